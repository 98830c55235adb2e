// Ten thousand refresh cycles of the client's one assembly against the simulated router on
// loopback, with tasks that appear, change and disappear as they do on a busy router: the heap
// in use at the end is what it was after the first hundred cycles (within 1%), and under
// LeakSanitizer (the asan preset) nothing is left unfreed at exit.
//
// The simulator runs in this process too; its request log is emptied every cycle so that what
// is measured is the client's heap.
#include <malloc.h>
#include <unistd.h>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../e2e/ManualClientCore.h"
#include "../e2e/SimConnection.h"
#include "Simulator.h"
#include "TestEnvironment.h"
#include "tasks/RefreshCycle.h"

namespace fv {
namespace {

constexpr int kWarmUpCycles = 100;

// glibc counts the freed chunks it keeps for reuse (the per-thread caches and the fast bins)
// as in use, and mallinfo2 sees only the main thread's arena: tens of kilobytes that come and
// go with the order of frees and with which thread freed last, the size of the bound itself.
// The soak runs with those caches off and one arena for every thread, so that in use is what
// the program holds.
constexpr const char* kExactHeapTunables =
    "glibc.malloc.tcache_count=0:glibc.malloc.mxfast=0:glibc.malloc.arena_max=1";

void runWithExactHeapFigures() {
    const char* set = std::getenv("GLIBC_TUNABLES");
    if (set && std::strstr(set, kExactHeapTunables))
        return;
    std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(cmdline)), {});
    std::vector<std::string> args;
    for (std::size_t at = 0; at < all.size();) {
        const std::size_t end = std::min(all.find('\0', at), all.size());
        args.emplace_back(all, at, end - at);
        at = end + 1;
    }
    if (args.empty())
        return;
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string tunables =
        set && *set ? std::string(set) + ":" + kExactHeapTunables : kExactHeapTunables;
    setenv("GLIBC_TUNABLES", tunables.c_str(), 1);
    execv("/proc/self/exe", argv.data());  // on failure the figures are only rougher
}

// Before main, so that the allocator starts with them.
[[maybe_unused]] const bool exactHeapFigures = (runWithExactHeapFigures(), true);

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
