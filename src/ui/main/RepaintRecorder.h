// What the windows repaint, as the backing store repaints it: every paint event of a window's
// widgets is mapped into the window and joined into one region per repaint of that window.
// Benchmarks log the repaints (FV_PAINT_LOG names the file; see scripts/redraw-bench.sh) and
// window tests assert which rectangles a change repainted.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QWidget;

namespace fv::ui {

class RepaintRecorder : public QObject {
    Q_OBJECT

  public:
    struct Repaint {
        qint64 atMs = 0;  // since the recorder started
        QString window;   // the window's objectName
        QRegion region;   // in the window's coordinates
        // Paint events delivered for it (a transparent widget repaints what lies beneath too).
        int paintEvents = 0;
        QStringList widgets;  // objectNames (class names where unnamed), each once
        qint64 area() const;
    };
    using Sink = std::function<void(const Repaint&)>;

    // Records the paint events of every widget of this application from now on.
    explicit RepaintRecorder(Sink sink, QObject* parent = nullptr);
    ~RepaintRecorder() override;

    // With FV_PAINT_LOG set: a recorder writing one line per repaint to that file, else none.
    static std::unique_ptr<RepaintRecorder> logFromEnvironment();
    // "<ms> <window> rects=<n> area=<px> paints=<n> <widget>,<widget>,..."
    static QString logLine(const Repaint& repaint);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void finishRepaints();

    Sink sink_;
    QElapsedTimer clock_;
    struct Open {
        QPointer<QWidget> window;
        Repaint repaint;
    };
    std::map<const QWidget*, Open> open_;
    bool finishQueued_ = false;
};

}  // namespace fv::ui
