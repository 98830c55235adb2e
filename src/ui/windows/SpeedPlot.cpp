#include "ui/windows/SpeedPlot.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ui/skin/Skin.h"

namespace fv::ui {
namespace {

constexpr int kLabelWidth = 58;
constexpr int kPixelSize = 11;
// A legend entry: a short stroke in the line's colour, then its word.
constexpr int kSwatchWidth = 10;
constexpr int kSwatchGap = 4;
constexpr int kEntryGap = 10;
constexpr int kTitleGap = 12;
constexpr int kRightPad = 6;

QLabel* makeLabel(const QString& name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont f = l->font();
    f.setPixelSize(kPixelSize);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Skin::mutedInk());
    l->setPalette(pal);
    return l;
}

}  // namespace

SpeedPlot::SpeedPlot(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SpeedPlot_Main"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    title_ = makeLabel(QStringLiteral("lab_SpeedPlotTitle"), this);
    legend_ = {makeLabel(QStringLiteral("lab_SpeedPlotDown"), this),
               makeLabel(QStringLiteral("lab_SpeedPlotUp"), this)};
    setTexts(QStringLiteral("Speed, last 10 minutes"), QStringLiteral("Down"),
             QStringLiteral("Up"));
}

QColor SpeedPlot::downColour() {
    return Skin::accent();
}

QColor SpeedPlot::upColour() {
    return QColor(0x3a, 0xa6, 0x5c);
}

void SpeedPlot::setHistory(const SpeedHistory* history) {
    history_ = history;
    update();
}

void SpeedPlot::samplesAdded() {
    const double top = axis().topKBps;
    if (top != shownTopKBps_) {
        shownTopKBps_ = top;
        update();
        return;
    }
    // The lines' area as the paint clips them: the title, the legend and the labels stay.
    update(plotArea().adjusted(-1, -1, 1, 1).toAlignedRect());
}

void SpeedPlot::setTexts(const QString& title, const QString& down, const QString& up) {
    fullTitle_ = title;
    title_->setText(title);
    legend_[0]->setText(down);
    legend_[1]->setText(up);
    setAccessibleName(title);
    layoutTexts();
    update();
}

SpeedHistory::Axis SpeedPlot::axis() const {
    return SpeedHistory::axisFor(history_ ? history_->peakKBps() : 0.0);
}

void SpeedPlot::resizeEvent(QResizeEvent*) {
    layoutTexts();
}

void SpeedPlot::layoutTexts() {
    // The skin's style sheet sets the labels' font only when they are polished; measured
    // before, a longer title (Russian) wrapped inside a row that was too short for it.
    title_->ensurePolished();
    for (QLabel* word : legend_)
        word->ensurePolished();
    const QFontMetrics fm(title_->font());
    const int row = fm.height();
    std::array<int, 2> words{};
    int legendWidth = 0;
    for (size_t i = 0; i < legend_.size(); ++i) {
        words[i] = fm.horizontalAdvance(legend_[i]->text());
        legendWidth += (i ? kEntryGap : 0) + kSwatchWidth + kSwatchGap + words[i];
    }
    const int room = width() - kRightPad;
    // The title keeps to one row, cut short with the whole of it as the tip where even a row
    // of its own is too narrow: wrapped, it left the lines no room.
    const QString title = fm.elidedText(fullTitle_, Qt::ElideRight, room);
    title_->setText(title);
    title_->setToolTip(title == fullTitle_ ? QString() : fullTitle_);
    const int titleWidth = fm.horizontalAdvance(title);
    // Beside the title where both fit; else the legend takes a row of its own, right-aligned.
    const bool oneRow = titleWidth + kTitleGap + legendWidth <= room;
    title_->setGeometry(0, 0, titleWidth + 1, row);
    const int legendTop = oneRow ? 0 : row;
    int x = room;
    for (int i = static_cast<int>(legend_.size()) - 1; i >= 0; --i) {
        x -= words[size_t(i)];
        legend_[size_t(i)]->setGeometry(x, legendTop, words[size_t(i)] + 1, row);
        x -= kSwatchGap + kSwatchWidth + kEntryGap;
    }
    textBottom_ = legendTop + row;
}

QRectF SpeedPlot::plotArea() const {
    // Room for half an axis label above the top line and below the bottom one.
    return QRectF(kLabelWidth + 0.5, textBottom_ + 6.5, width() - kLabelWidth - 6.0,
                  height() - textBottom_ - 14.0);
}

void SpeedPlot::paintEvent(QPaintEvent* event) {
    // A new sample repaints the lines' area only: the legend and the labels are left out then.
    const QRect dirty = event->rect();
    QPainter p(this);
    QFont f = font();
    f.setPixelSize(kPixelSize);
    p.setFont(f);
    const QRectF plot = plotArea();
    if (plot.width() < 10 || plot.height() < 10)
        return;

    // The legend's strokes, left of their words.
    for (size_t i = 0; i < legend_.size() && dirty.top() < textBottom_; ++i) {
        const QRect word = legend_[i]->geometry();
        const qreal y = word.center().y() + 0.5;
        const qreal right = word.left() - kSwatchGap;
        p.setPen(QPen(i == 0 ? downColour() : upColour(), 2));
        p.drawLine(QPointF(right - kSwatchWidth, y), QPointF(right, y));
    }

    // Frame, middle line and their labels.
    const SpeedHistory::Axis a = axis();
    p.setPen(QPen(Skin::lineRule(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(plot);
    const qreal middle = std::round(plot.top() + plot.height() / 2) + 0.5;
    p.drawLine(QPointF(plot.left(), middle), QPointF(plot.right(), middle));
    const QRectF labels(0, 0, kLabelWidth - 4, 0);
    if (dirty.left() < labels.right()) {
        p.setPen(Skin::mutedInk());
        p.drawText(labels.adjusted(0, plot.top() - 7, 0, plot.top() + 7),
                   Qt::AlignRight | Qt::AlignVCenter, a.label(1.0));
        p.drawText(labels.adjusted(0, middle - 7, 0, middle + 7), Qt::AlignRight | Qt::AlignVCenter,
                   a.label(0.5));
        p.drawText(labels.adjusted(0, plot.bottom() - 7, 0, plot.bottom() + 7),
                   Qt::AlignRight | Qt::AlignVCenter, a.label(0.0));
    }

    if (!history_ || history_->samples().empty())
        return;
    const auto& samples = history_->samples();
    const int64_t end = samples.back().atMs;
    const int64_t start = end - SpeedHistory::kSpanMs;
    auto point = [&](int64_t at, double kbps) {
        const double fx = double(at - start) / double(SpeedHistory::kSpanMs);
        const double fy = std::clamp(kbps / a.topKBps, 0.0, 1.0);
        return QPointF(plot.left() + fx * plot.width(), plot.bottom() - fy * plot.height());
    };
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(plot.adjusted(-1, -1, 1, 1));
    for (const bool down : {false, true}) {
        QPainterPath path;
        for (size_t i = 0; i < samples.size(); ++i) {
            const auto& s = samples[i];
            const QPointF pt = point(s.atMs, down ? s.downKBps : s.upKBps);
            if (i == 0)
                path.moveTo(pt);
            else
                path.lineTo(pt);
        }
        p.setPen(QPen(down ? downColour() : upColour(), 1.5, Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.drawPath(path);
    }
}

}  // namespace fv::ui
