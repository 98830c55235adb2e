/*
 * Watches every paint event in the application through an event filter on the application object,
 * and gathers the events per top-level window. Each widget's region is moved into window
 * coordinates and merged into one open Repaint per window. A zero-delay timer, queued on the first
 * event, closes every open repaint on the next turn of the event loop and hands each one to the
 * sink.
 */
#include "ui/main/RepaintRecorder.h"

#include <QCoreApplication>
#include <QFile>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>

namespace fv::ui {

// Sums the rectangles' areas in 64 bits: two 100x50 rects give 10000. QRegion keeps its rectangles
// non-overlapping, so no pixel is counted twice.
qint64 RepaintRecorder::Repaint::area() const {
    qint64 sum = 0;
    for (const QRect& r : region)
        sum += qint64(r.width()) * r.height();
    return sum;
}

RepaintRecorder::RepaintRecorder(Sink sink, QObject* parent)
    : QObject(parent), sink_(std::move(sink)) {
    clock_.start();
    QCoreApplication::instance()->installEventFilter(this);
}

// The recorder may be destroyed after the application object; the filter is only removed while an
// application still exists.
RepaintRecorder::~RepaintRecorder() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

std::unique_ptr<RepaintRecorder> RepaintRecorder::logFromEnvironment() {
    const QString path = qEnvironmentVariable("FV_PAINT_LOG");
    if (path.isEmpty())
        return nullptr;
    // The sink holds a shared handle to the file, so the file lives as long as the callback. Each
    // line is flushed at once, which keeps the log complete if the program ends abruptly.
    auto file = std::make_shared<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return nullptr;
    return std::make_unique<RepaintRecorder>([file](const Repaint& repaint) {
        file->write(logLine(repaint).toUtf8() + '\n');
        file->flush();
    });
}

QString RepaintRecorder::logLine(const Repaint& repaint) {
    return QStringLiteral("%1 %2 rects=%3 area=%4 paints=%5 %6")
        .arg(repaint.atMs)
        .arg(repaint.window.isEmpty() ? QStringLiteral("-") : repaint.window)
        .arg(repaint.region.rectCount())
        .arg(repaint.area())
        .arg(repaint.paintEvents)
        .arg(repaint.widgets.join(QLatin1Char(',')));
}

bool RepaintRecorder::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Paint || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    QWidget* window = widget->window();
    // operator[] creates an empty entry for a window not yet seen in this turn; its null window
    // pointer marks it as new and gets it stamped with the time.
    Open& open = open_[window];
    if (!open.window) {
        open.window = window;
        open.repaint = Repaint{clock_.elapsed(), window->objectName(), {}, 0, {}};
    }
    const QRegion region = static_cast<QPaintEvent*>(event)->region();
    // Offsets the widget's region by its position in the window: a child at (10,20) painting
    // (0,0,5,5) adds (10,20,5,5).
    open.repaint.region += region.translated(widget->mapTo(window, QPoint(0, 0)));
    ++open.repaint.paintEvents;
    const QString name = widget->objectName().isEmpty()
                             ? QString::fromLatin1(widget->metaObject()->className())
                             : widget->objectName();
    if (!open.repaint.widgets.contains(name))
        open.repaint.widgets << name;
    // A window's repaint sends all its paint events at once; it is complete when the event
    // loop turns again.
    if (!finishQueued_) {
        finishQueued_ = true;
        QTimer::singleShot(0, this, &RepaintRecorder::finishRepaints);
    }
    // The event is never consumed, so painting proceeds unchanged.
    return false;
}

void RepaintRecorder::finishRepaints() {
    finishQueued_ = false;
    std::map<const QWidget*, Open> done;
    // Swapping the map out first means paint events raised while the sink runs start new open
    // repaints, instead of changing the map being iterated.
    done.swap(open_);
    for (auto& [window, open] : done)
        if (sink_)
            sink_(open.repaint);
}

}  // namespace fv::ui
