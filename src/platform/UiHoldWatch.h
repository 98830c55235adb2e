// How long the UI thread is held, watched from its own event loop: a 10 ms timer notes the
// gap between two of its ticks, less the time the thread waited for a CPU. Each hold longer
// than kReportAboveMs goes to the debug log as "UI thread held N ms", and the end logs the
// longest as "UI thread held at most N ms". Started only when FV_HOLD_WATCH is set (the
// journeys do, and read the lines back); otherwise nothing ticks.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <memory>

namespace fv {

class UiHoldWatch : public QObject {
  public:
    static constexpr qint64 kReportAboveMs = 50;

    UiHoldWatch();
    ~UiHoldWatch() override;
    UiHoldWatch(const UiHoldWatch&) = delete;
    UiHoldWatch& operator=(const UiHoldWatch&) = delete;

    // A watch when FV_HOLD_WATCH is set, else none.
    static std::unique_ptr<UiHoldWatch> fromEnvironment();
    qint64 longestMs() const { return longest_; }

  private:
    void tick();

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 waitedMs_ = 0;
    qint64 longest_ = 0;
};

}  // namespace fv
