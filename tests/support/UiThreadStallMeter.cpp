/*
 * Measures how long the UI thread is held. A 10 ms QTimer runs tick(), which subtracts the growth
 * in run-queue wait from the time since the last tick. A watchdog thread checks every 5 ms, and
 * when the last tick is older than the bound it sends SIGUSR2 to the UI thread, whose handler
 * records a backtrace into process-wide globals, and reads the thread's wait channel and kernel
 * stack from /proc. The next tick() turns that backtrace into text and stores it with the
 * watchdog's reading when the hold beats the bound and every earlier hold.
 */
#include "UiThreadStallMeter.h"

#include <execinfo.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFile>

#include <csignal>
#include <cstdlib>

#include "platform/ThreadWait.h"

namespace fv::test {
namespace {

// One meter at a time: the signal handler writes where the UI thread stands into these.
constexpr int kMaxFrames = 48;
void* g_frames[kMaxFrames];
// Set by the handler, then read and reset by symbolizedStack(); 0 means no stack is waiting.
std::atomic<int> g_frameCount{0};

// Runs on the UI thread itself when the watchdog signals it, so the frames are those of the held
// thread.
void sampleStack(int) {
    g_frameCount = backtrace(g_frames, kMaxFrames);
}

qint64 steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toStdString() : std::string();
}

std::string symbolizedStack() {
    // exchange(0) takes the sample, so one backtrace is reported at most once.
    const int count = g_frameCount.exchange(0);
    if (count <= 0)
        return {};
    std::string text;
    char** names = backtrace_symbols(g_frames, count);
    for (int i = 0; names && i < count; ++i)
        text += std::string("  ") + names[i] + "\n";
    std::free(names);
    return text;
}

}  // namespace

UiThreadStallMeter::UiThreadStallMeter(qint64 boundMs) : boundMs_(boundMs) {
    std::signal(SIGUSR2, sampleStack);
    g_frameCount = 0;
    clock_.start();
    // Baseline for tick(), which subtracts only the run-queue wait added since the previous tick.
    waited_ = threadRunQueueWaitMs();
    lastTickMs_ = steadyMs();
    const pthread_t ui = pthread_self();
    const long uiTid = ::syscall(SYS_gettid);
    watchdog_ = std::thread([this, ui, uiTid] {
        const QString wchan = QStringLiteral("/proc/self/task/%1/wchan").arg(uiTid);
        const QString kernelStack = QStringLiteral("/proc/self/task/%1/stack").arg(uiTid);
        // One sample per stall: a stall is known by the lastTickMs_ value it began at, so that
        // value is not sampled twice.
        qint64 sampledFor = -1;
        while (!stop_) {
            ::usleep(5000);
            const qint64 last = lastTickMs_;
            if (steadyMs() - last > boundMs_ && sampledFor != last) {
                sampledFor = last;
                pthread_kill(ui, SIGUSR2);
                // The kernel's side says whether the thread sleeps, and on what (the stack
                // only for root).
                std::string kernel =
                    "kernel wait channel: " + readText(wchan) + "\n" + readText(kernelStack);
                const std::lock_guard lock(sampleMutex_);
                watchSample_ = std::move(kernel);
            }
        }
    });
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    timer_.start(10);
}

UiThreadStallMeter::~UiThreadStallMeter() {
    stop_ = true;
    watchdog_.join();
    std::signal(SIGUSR2, SIG_DFL);
}

void UiThreadStallMeter::tick() {
    const qint64 waited = threadRunQueueWaitMs();
    // Example: 180 ms since the last tick while the run-queue wait rose from 40 to 70 ms gives
    // held = 150 ms.
    const qint64 held = clock_.restart() - (waited - waited_);
    waited_ = waited;
    lastTickMs_ = steadyMs();
    // Taken on every tick, so a stack from a hold that set no record cannot attach to a later one.
    std::string stack = symbolizedStack();
    if (held > longest_) {
        longest_ = held;
        if (held > boundMs_) {
            const std::lock_guard lock(sampleMutex_);
            longestSample_ = "held " + std::to_string(held) + " ms; " + watchSample_ +
                             "\nUI thread stack during the hold:\n" + stack;
        }
    }
}

}  // namespace fv::test
