// Time from LinkIntake::add to resolved for a magnet on loopback: a seed on 127.0.0.1, the
// real helper without the DHT, each round in a fresh data folder. Prints every round and the
// median. A plain program, not run by the tests:
//   cmake --build --preset plain --target fv_link_bench && build/plain/tests/bench/fv_link_bench
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "LoopbackSeed.h"
#include "app/links/LinkIntake.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    QTemporaryDir seedFolder;
    fv::test::LoopbackSeed seed(seedFolder.path(),
                                {fv::test::LoopbackSeed::Kind::Hybrid, false, 0});
    if (!seed.ready()) {
        std::fprintf(stderr, "%s\n", qPrintable(seed.error()));
        return 1;
    }
    std::vector<qint64> times;
    for (int i = 0; i < rounds; ++i) {
        QTemporaryDir data;
        fv::LinkIntake::Options options;
        options.dataFolder = data.path();
        options.helperArguments = {QStringLiteral("--interface"), QStringLiteral("127.0.0.1")};
        fv::LinkIntake intake(options);
        fv::LinkSettings settings = intake.settings();
        settings.useDht = false;
        intake.setSettings(settings);
        QSignalSpy resolved(&intake, &fv::LinkIntake::resolved);
        QElapsedTimer clock;
        clock.start();
        intake.add(seed.magnet());
        if (!resolved.wait(30'000)) {
            std::fprintf(stderr, "round %d: not resolved\n", i + 1);
            return 1;
        }
        times.push_back(clock.elapsed());
        std::printf("round %2d: %lld ms\n", i + 1, static_cast<long long>(times.back()));
    }
    std::vector<qint64> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    const double median =
        n % 2 ? double(sorted[n / 2]) : (double(sorted[n / 2 - 1]) + double(sorted[n / 2])) / 2;
    std::printf("median of %zu: %.0f ms (min %lld, max %lld)\n", n, median,
                static_cast<long long>(sorted.front()), static_cast<long long>(sorted.back()));
    return 0;
}
