/*
 * A borderless, fixed-size modal dialog that mirrors the update flow's form state into its labels,
 * note, progress bar and Update button. It shows every control the form already holds, then
 * redraws one control each time the form reports a change by name. Its show, the Update button and
 * every way of closing are passed on to the flow, and the flow's progress reports drive the bar.
 * The language is written in at each show, and the captions and values are then laid out for their
 * new widths.
 */
#include "ui/windows/UpdateWindow.h"

#include <algorithm>

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>

#include "form/UpdateControlNames.h"
#include "i18n/TextSet.h"
#include "ui/binding/WindowTextWriter.h"
#include "ui/skin/ImageButton.h"
#include "ui/skin/SkinImage.h"
#include "ui/windows/WindowPlacement.h"

namespace fv::ui {
namespace {

namespace n = update_names;

constexpr int kCornerRadius = 15;

QRegion roundedRegion(const QRect& rect, int radius) {
    QPainterPath path;
    path.addRoundedRect(QRectF(rect), radius, radius);
    // The path becomes a polygon, so the mask's corner edges are stepped rather than smoothed.
    return QRegion(path.toFillPolygon().toPolygon());
}

}  // namespace

// animation_ is declared before flow_ in the class, so the timer is already built when it is
// handed to the flow here.
UpdateWindow::UpdateWindow(UpdateFlow::Context context,
                           std::function<void(UpdateWindow&)> applyLanguage, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      flow_(std::make_unique<UpdateFlow>(std::move(context), animation_)),
      applyLanguage_(std::move(applyLanguage)) {
    setObjectName("FormUpdate");
    setWindowTitle(QStringLiteral("Update Version"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kWidth, kHeight);
    setModal(true);
    buildWidgets();
    // Controls set before the window existed are shown once here; later changes arrive through
    // controlChanged.
    FormState& form = flow_->form();
    for (const QString& name : form.names())
        showControl(name);
    connect(&form, &FormState::controlChanged, this, &UpdateWindow::showControl);
    connect(flow_.get(), &UpdateFlow::progressChanged, this,
            [this](std::int64_t value, std::int64_t maximum) {
                // The bar counts in KiB so a package beyond 2 GiB still fits an int.
                const bool bytes = maximum < (std::int64_t(1) << 30);
                // Below 1 GiB the raw byte counts are used; from 1 GiB on, both are divided by
                // 1024, so 3 GiB (3221225472) becomes 3145728, well inside an int.
                const auto scale = [bytes](std::int64_t v) {
                    return static_cast<int>(bytes ? v : v / 1024);
                };
                // A zero or negative maximum leaves the bar at 0 of 1, its empty state, rather
                // than a zero range, which Qt shows as a busy bar.
                progress_->setMaximum(maximum > 0 ? scale(maximum) : 1);
                progress_->setValue(maximum > 0 ? scale(value) : 0);
                progress_->repaint();
            });
}

UpdateWindow::~UpdateWindow() = default;

QLabel* UpdateWindow::label(const char* name, const QString& text, QRect geometry) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geometry);
    return l;
}

void UpdateWindow::buildWidgets() {
    QLabel* title =
        label("Lab_UpdateVersionTitle_Update", "Update Version", QRect(20, 10, 500, 26));
    title->setStyleSheet("color: white; font-weight: bold;");
    close_ = new SkinImage(update_names::kCloseImage, this);
    close_->setPicture(Skin::Picture::Close);
    close_->setGeometry(kWidth - 32, 14, 18, 18);
    close_->setCursor(Qt::PointingHandCursor);
    close_->installEventFilter(this);

    // Room for the longer titles of other languages ("Installierte Version:").
    label("Lab_NowVersionTitle_Update", "Now Version:", QRect(20, 48, 160, 22));
    nowVersion_ = label(n::kNowVersionValue, {}, QRect(185, 48, 130, 22));
    label("Lab_NewVersionTitle_Update", "New Version:", QRect(330, 48, 160, 22));
    newVersion_ = label(n::kNewVersionValue, {}, QRect(495, 48, 150, 22));

    note_ = new QPlainTextEdit(this);
    note_->setObjectName(QString::fromLatin1(n::kReleaseNote));
    note_->setReadOnly(true);
    note_->setGeometry(20, 78, kWidth - 40, 170);

    message_ = label(n::kUpdateMessage, {}, QRect(20, 252, kWidth - 40, 40));
    message_->setWordWrap(true);
    progressLabel_ = label(n::kProgressLabel, {}, QRect(20, 296, 400, 20));
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QString::fromLatin1(n::kProgressBar));
    progress_->setGeometry(20, 318, kWidth - 40, 14);
    progress_->setTextVisible(false);
    // A range of 0 to 1 at value 0 shows an empty bar until the first progress report sets the
    // real range.
    progress_->setRange(0, 1);

    ok_ = new ImageButton("BtnOK_Update", n::kUpdateButton, "Update", this);
    ok_->move(kWidth - 2 * ImageButton::kWidth - 40, kHeight - ImageButton::kHeight - 12);
    cancel_ = new ImageButton("BtnCancel_Update", n::kCancelButton, "Cancel", this);
    cancel_->move(kWidth - ImageButton::kWidth - 24, kHeight - ImageButton::kHeight - 12);
    // A click starts an update only while the button is enabled, and its enabled state comes from
    // the form through showControl.
    connect(ok_, &ImageButton::clicked, this, [this] {
        if (ok_->isEnabled())
            flow_->updateClicked();
    });
    connect(cancel_, &ImageButton::clicked, this, &QDialog::reject);
}

// Copies one named control's state from the form into its widget; names with no widget here are
// ignored, and the version labels and the note take only the text.
void UpdateWindow::showControl(const QString& name) {
    const FormState& form = flow_->form();
    const ControlState& c = form.control(name);
    if (name == QLatin1String(n::kNowVersionValue)) {
        nowVersion_->setText(c.text);
    } else if (name == QLatin1String(n::kNewVersionValue)) {
        newVersion_->setText(c.text);
    } else if (name == QLatin1String(n::kReleaseNote)) {
        // Setting the same text again would scroll the note back to its top, so it is replaced
        // only when it changed.
        if (note_->toPlainText() != c.text) {
            note_->setPlainText(c.text);
            note_->verticalScrollBar()->setValue(0);  // the note is read from its top
        }
    } else if (name == QLatin1String(n::kUpdateMessage)) {
        message_->setText(c.text);
        message_->setVisible(c.visible);
    } else if (name == QLatin1String(n::kProgressLabel)) {
        progressLabel_->setText(c.text);
        progressLabel_->setVisible(c.visible);
    } else if (name == QLatin1String(n::kProgressBar)) {
        progress_->setVisible(c.visible);
    } else if (name == QLatin1String(n::kUpdateButton)) {
        ok_->setEnabled(c.enabled);
        ok_->caption()->setEnabled(c.enabled);
    }
}

// Writes the update window's texts and lays the widgets out for their new lengths before
// writer.fit() runs, then gives the flow the message and client texts.
void UpdateWindow::applyTexts(const TextSet& texts) {
    WindowTextWriter writer(*this);
    writer.write(texts.texts(LanguageWindow::Update));
    layoutForTexts();
    writer.fit();
    flow_->setTexts(texts.messages, texts.client);
}

void UpdateWindow::layoutForTexts() {
    // The buttons as wide as their captions at the lower right; each version follows its
    // caption however long the language makes it.
    for (ImageButton* b : {ok_, cancel_})
        b->setWidth(b->neededWidth());
    const int buttonsTop = kHeight - ImageButton::kHeight - 12;
    cancel_->move(kWidth - 24 - cancel_->width(), buttonsTop);
    ok_->move(cancel_->x() - 16 - ok_->width(), buttonsTop);
    // If the now-version caption measures 90 px, it spans x 20 to 113, its value starts at 119
    // and, 130 px wide, ends at 248; 248 + 16 is less than 330, so the new-version caption starts
    // at 330.
    int x = 20;
    for (QLabel* value : {nowVersion_, newVersion_}) {
        auto* caption = findChild<QLabel*>(value == nowVersion_ ? "Lab_NowVersionTitle_Update"
                                                                : "Lab_NewVersionTitle_Update");
        const int width = caption->fontMetrics().horizontalAdvance(caption->text()) + 4;
        caption->setGeometry(x, caption->y(), width, caption->height());
        value->move(caption->geometry().right() + 6, value->y());
        x = std::max(330, value->geometry().right() + 16);
    }
}

void UpdateWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The language is written at each show, so texts changed while the window was hidden are
    // current.
    if (applyLanguage_)
        applyLanguage_(*this);
    // Over the middle of the main window, then brought to the front as the original did:
    // restored, raised, focused.
    if (QWidget* owner = parentWidget())
        centreOver(*this, owner);
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    flow_->formShow();
}

// Cancel, the close image and Escape all come through reject() to done(), so the flow hears of the
// close before the dialog closes and, with WA_DeleteOnClose, is deleted.
void UpdateWindow::done(int result) {
    flow_->closed();
    QDialog::done(result);
}

void UpdateWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0xf4, 0xf6, 0xf8));
    p.fillRect(QRect(0, 0, width(), 44), QColor(0x2b, 0x4a, 0x6f));
}

void UpdateWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    setMask(roundedRegion(rect(), kCornerRadius));
}

void UpdateWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    moving_ = true;
    // The offset between the pointer and the window's top-left corner is kept, so the window moves
    // with the pointer without jumping under it.
    moveOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void UpdateWindow::mouseMoveEvent(QMouseEvent* event) {
    if (moving_ && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - moveOffset_);
}

void UpdateWindow::mouseReleaseEvent(QMouseEvent*) {
    moving_ = false;
}

bool UpdateWindow::eventFilter(QObject* watched, QEvent* event) {
    // The close image closes the window on button release, as a button does, and the event is
    // consumed.
    if (watched == close_ && event->type() == QEvent::MouseButtonRelease) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace fv::ui
