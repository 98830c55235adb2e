/*
 * Shows a frameless tool panel centred over the main window, which stays disabled until the panel
 * closes. Showing the panel starts two clocks. timer_ (by default a Qt timer built with 1000)
 * drives ticker_, and each tick's outcome either updates the text, closes the panel, or emits
 * gaveUp and closes it. spin_ turns the dot wheel every 100 ms. end(), an outcome of Close or
 * GiveUp, and any other close all end in closeEvent. closeEvent stops both clocks, and the widget
 * then deletes itself.
 */
#include "ui/windows/BusyOverlay.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "ui/skin/Skin.h"

namespace fv::ui {
namespace {
constexpr int kWidth = 220;
}  // namespace

BusyOverlay::BusyOverlay(QWidget* mainWindow, std::unique_ptr<Timer> timer)
    : QWidget(mainWindow, Qt::Tool | Qt::FramelessWindowHint),
      mainWindow_(mainWindow),
      timer_(timer ? std::move(timer) : std::make_unique<QtTimer>(1000)),
      label_(new QLabel(this)),
      spin_(new QTimer(this)) {
    setObjectName(QStringLiteral("form_ProgBar"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    resize(kWidth, 110);
    label_->setObjectName(QStringLiteral("lab_ProgBar"));
    label_->setGeometry(0, 70, width(), 24);
    label_->setAlignment(Qt::AlignCenter);
    QPalette pal = label_->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    label_->setPalette(pal);
    timer_->setHandler([this] { onTick(); });
    spin_->setInterval(100);
    connect(spin_, &QTimer::timeout, this, [this] {
        // Steps of 30 degrees match the twelve dots. The wheel moves one dot per 100 ms, so a full
        // turn takes 1.2 s.
        angle_ = (angle_ + 30) % 360;
        update();
    });
}

BusyOverlay::~BusyOverlay() {
    // The handler captures this, so the timer is stopped and its handler dropped before the
    // overlay's members are destroyed.
    timer_->setEnabled(false);
    timer_->setHandler(nullptr);
}

void BusyOverlay::showEvent(QShowEvent*) {
    if (mainWindow_)
        mainWindow_->setEnabled(false);
    fitText();
    label_->show();
    ticker_.start();
    timer_->setEnabled(true);
    spin_->start();
    // Centred only after fitText, because fitText may have widened the panel.
    if (mainWindow_)
        move(mainWindow_->geometry().center() - rect().center());
    raise();
    activateWindow();
}

// The word shows at once, and the panel is as wide as its longest frame needs ("connecting"
// is much longer in some languages), so the text neither waits a second nor runs off it.
void BusyOverlay::fitText() {
    const QString word = texts_[Msg::FormProgressMsg0];
    // The five-dot frame is the widest one, and 32 px is added as margin. For example, an advance
    // of 150 gives 182, so the panel stays 220 wide. An advance of 250 widens it to 282.
    const int needed = label_->fontMetrics().horizontalAdvance(word + QStringLiteral(".....")) + 32;
    resize(std::max(kWidth, needed), height());
    label_->setGeometry(0, 70, width(), 24);
    label_->setText(word + QLatin1Char('.'));
}

void BusyOverlay::onTick() {
    switch (ticker_.tick()) {
        case BusyOverlayTicker::Outcome::Continue:
            label_->setText(ticker_.text());
            break;
        case BusyOverlayTicker::Outcome::Close:
            finish();
            break;
        case BusyOverlayTicker::Outcome::GiveUp:
            // The timer is stopped before gaveUp is emitted, so no further tick runs while the
            // wizard reacts.
            timer_->setEnabled(false);
            emit gaveUp();
            finish();
            break;
    }
}

void BusyOverlay::end() {
    ticker_.setRunning(false);
    finish();
}

void BusyOverlay::finish() {
    timer_->setEnabled(false);
    spin_->stop();
    close();
}

void BusyOverlay::closeEvent(QCloseEvent* event) {
    timer_->setEnabled(false);
    spin_->stop();
    // Re-enabled here rather than in finish(), so a close that did not come through finish() also
    // gives the main window back.
    if (mainWindow_)
        mainWindow_->setEnabled(true);
    QWidget::closeEvent(event);
}

void BusyOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 220));
    p.drawRoundedRect(QRectF(rect()), 12, 12);
    const QPointF c(width() / 2.0, 40);
    for (int i = 0; i < 12; ++i) {
        QColor dot = Skin::accent().lighter(130);
        // The alpha rises with each dot's angle from the wheel's start. At angle 0, dot 0 gets 40
        // and dot 11 gets 40 + 215*330/360 = 237, which draws a fading tail that turns as angle_
        // grows.
        dot.setAlpha(40 + (215 * ((i * 30 + angle_) % 360)) / 360);
        p.save();
        p.translate(c);
        p.rotate(i * 30.0);
        p.setBrush(dot);
        p.drawRoundedRect(QRectF(-2, -22, 4, 9), 2, 2);
        p.restore();
    }
}

}  // namespace fv::ui
