// Ten thousand refresh cycles of the client's one assembly against the simulated router on
// loopback, with tasks that appear, change and disappear as they do on a busy router: the heap
// in use at the end is what it was after the first hundred cycles (within 1%), and under
// LeakSanitizer (the asan preset) nothing is left unfreed at exit.
//
// The simulator runs in this process too; its request log is emptied every cycle so that what
// is measured is the client's heap.
#include <malloc.h>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include "../e2e/ManualClientCore.h"
#include "../e2e/SimConnection.h"
#include "Simulator.h"
#include "TestEnvironment.h"
#include "tasks/RefreshCycle.h"

namespace fv {
namespace {

constexpr int kWarmUpCycles = 100;

int cycles() {
    const int asked = qEnvironmentVariableIntValue("FV_SOAK_CYCLES");
    return asked > 0 ? asked : 10000;
}

std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

// A router whose list keeps moving: every cycle the running tasks advance; every few cycles
// the oldest task goes and a new one comes, one is paused and another resumed.
class BusyRouter {
  public:
    explicit BusyRouter(routersim::Simulator& sim) : sim_(sim) {
        for (int i = 0; i < 24; ++i)
            addTask();
    }
    void step(int cycle) {
        sim_.board().advance(2.0);
        if (cycle % 3 == 0) {
            sim_.board().command("cancel", ids_.front());
            ids_.pop_front();
            addTask();
        }
        if (cycle % 5 == 0)
            sim_.board().command(cycle % 10 == 0 ? "paused" : "start", ids_[ids_.size() / 2]);
    }
    std::size_t taskCount() const { return ids_.size(); }

  private:
    void addTask() {
        routersim::Task t;
        t.name = "Churn.Release." + std::to_string(next_++) + ".1080p.mkv";
        t.type = next_ % 4 == 0 ? "NZB" : "BT";
        t.sizeBytes = std::int64_t(700 + next_ % 900) << 20;
        t.doneBytes = t.sizeBytes / 7;
        t.downBytesPerSec = 300000 + next_ % 7 * 100000;
        t.upBytesPerSec = 20000;
        ids_.push_back(sim_.board().add(t));
    }

    routersim::Simulator& sim_;
    std::deque<std::string> ids_;
    int next_ = 1;
};

TEST(RefreshSoak, TenThousandRefreshesLeaveTheHeapAsItWas) {
    routersim::Simulator sim;
    std::string error;
    ASSERT_TRUE(sim.start(&error)) << error;
    test::ScratchDir dir;
    test::ManualClientCore client(dir.path());
    ConnectionProfile conn = test::connectionTo(sim);
    conn.RefreshIntervalMs = 5000;
    client.core().records().setConnection(conn);
    client.core().refresh().show();
    BusyRouter router(sim);

    std::size_t afterWarmUp = 0;
    const int total = cycles();
    for (int cycle = 1; cycle <= total; ++cycle) {
        router.step(cycle);
        ASSERT_TRUE(client.refreshTimer().fire()) << "cycle " << cycle;
        client.runner().runAll();
        QCoreApplication::processEvents();
        sim.clearRequests();
        ASSERT_EQ(std::size_t(client.core().model().rowCount()), router.taskCount())
            << "cycle " << cycle << ": the list did not follow the router";
        if (cycle == kWarmUpCycles)
            afterWarmUp = heapInUse();
    }
    const std::size_t atEnd = heapInUse();
    sim.stop();
    if (afterWarmUp == 0) {
        // LeakSanitizer's allocator keeps no such figures; it checks for leaks at exit.
        std::printf("refresh soak: %d cycles; heap figures not kept by this allocator\n", total);
        return;
    }
    const double growth = 100.0 * (double(atEnd) - double(afterWarmUp)) / double(afterWarmUp);
    std::printf(
        "refresh soak: %d cycles, heap in use after %d: %zu bytes, at the end: %zu bytes "
        "(%+.3f%%)\n",
        total, kWarmUpCycles, afterWarmUp, atEnd, growth);
    RecordProperty("heap_after_warm_up", std::to_string(afterWarmUp));
    RecordProperty("heap_at_end", std::to_string(atEnd));
    EXPECT_LE(atEnd, afterWarmUp + afterWarmUp / 100) << "the heap grew by " << growth << "%";
}

}  // namespace
}  // namespace fv
