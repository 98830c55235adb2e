// The file choice of the real client (RunningClient, as `ferrovane` assembles it) for a
// generated season-pack torrent of 2,000 and of 50,000 files in folders, opened and closed ten
// times each: how long after the hand-off (addFileToQueue) the choice is drawn, the longest
// the UI thread is held while it opens, filters and checks a folder, what the open choice
// costs in resident memory, and how far resident memory stays above where it started once
// the choice is closed. Prints one line per opening and a summary against the bounds.
//
//   cmake --build --preset plain --target fv_choice_bench
//   QT_QPA_PLATFORM=offscreen build/plain/tests/bench/fv_choice_bench
//
// The router is fv-routersim's simulator on loopback.
#include <unistd.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "ClientSettingsFile.h"
#include "SeasonPackTorrent.h"
#include "Simulator.h"
#include "TestEnvironment.h"
#include "UiThreadStallMeter.h"
#include "app/startup/ProgramEntry.h"
#include "platform/FreedMemory.h"
#include "ui/main/RunningClient.h"
#include "ui/windows/FileSelectionWindow.h"

namespace {

constexpr double kShownBoundMs = 150;
constexpr qint64 kHoldBoundMs = 50;
constexpr double kOpenCostBoundMb = 20;
constexpr double kAfterCloseBoundMb = 2;
constexpr int kRounds = 10;

// Resident memory, or with heapOnly the part not backed by files (code and data of the
// libraries the first choice pulls in are file-backed).
double residentMb(bool heapOnly = false) {
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 3)
        return 0;
    const long long pages = fields[1].toLongLong() - (heapOnly ? fields[2].toLongLong() : 0);
    return double(pages) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Notes when the choice window first paints.
class FirstPaint : public QObject {
  public:
    std::optional<qint64> at;
    QElapsedTimer* clock = nullptr;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!at && e->type() == QEvent::Paint && o->isWidgetType() &&
            static_cast<QWidget*>(o)->window()->objectName() == QLatin1String("FormBtSelect"))
            at = clock->elapsed();
        return false;
    }
};

fv::ui::FileSelectionWindow* openChoice() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("FormBtSelect") && w->isVisible())
            return static_cast<fv::ui::FileSelectionWindow*>(w);
    return nullptr;
}

struct Round {
    double shownMs = 0;
    qint64 openHoldMs = 0;
    qint64 useHoldMs = 0;
    double openCostMb = 0;
    double afterCloseMb = 0;      // above the resident memory before the first opening
    double roundMb = 0;           // above the resident memory before this opening
    double afterCloseHeapMb = 0;  // afterCloseMb without file-backed pages
};

bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QTest::qWait(2);
    return done();
}

std::optional<Round> oneRound(fv::ui::RunningClient& client, const QString& torrent, double startMb,
                              double startHeapMb) {
    Round r;
    FirstPaint paint;
    QElapsedTimer clock;
    paint.clock = &clock;
    qApp->installEventFilter(&paint);
    const double beforeMb = residentMb();
    {
        fv::test::UiThreadStallMeter opening(kHoldBoundMs);
        clock.start();
        client.wiring().addFileToQueue(torrent);
        if (!waitFor([&] { return paint.at.has_value(); }, 10000))
            return std::nullopt;
        r.shownMs = double(*paint.at);
        QTest::qWait(100);  // the first layouts and paints after showing
        r.openHoldMs = opening.longestMs();
    }
    qApp->removeEventFilter(&paint);
    r.openCostMb = residentMb() - beforeMb;
    fv::ui::FileSelectionWindow* w = openChoice();
    if (!w)
        return std::nullopt;
    {
        fv::test::UiThreadStallMeter using_(kHoldBoundMs);
        auto* view = w->findChild<QTreeView*>("ListView_BtSelect");
        auto* filter = w->findChild<QLineEdit*>("FilterEdit_BtSelect");
        // Typing a filter key by key, then a folder opened and its box clicked, then the
        // filter cleared.
        QTest::keyClicks(filter, "Disc 3", Qt::NoModifier, 30);
        QTest::qWait(50);
        QTest::keyClick(filter, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(filter, Qt::Key_Backspace);
        QTest::qWait(50);
        const QModelIndex season = view->model()->index(0, 0);
        view->expand(season);
        QTest::qWait(50);
        const QModelIndex disc = view->model()->index(0, 0, season);
        view->expand(disc);
        QTest::qWait(50);
        const QRect box = view->visualRect(season);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(box.left() + 10, box.center().y()));
        QTest::qWait(50);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(box.left() + 10, box.center().y()));
        QTest::qWait(100);
        r.useHoldMs = using_.longestMs();
    }
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(200);
    r.afterCloseMb = residentMb() - startMb;
    r.roundMb = residentMb() - beforeMb;
    r.afterCloseHeapMb = residentMb(true) - startHeapMb;
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    fv::keepHeapCompact();  // as ferrovane's main does
    QApplication app(argc, argv);
    fv::test::ScratchDir dir;
    qputenv("FV_DATA_DIR", dir.path().toUtf8());
    routersim::SimulatorConfig config;
    config.discovery = false;
    routersim::Simulator sim(config);
    std::string error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "simulator: %s\n", error.c_str());
        return 2;
    }
    routersim::ClientSettings settings;
    settings.servicePort = sim.port(routersim::Listener::Service);
    settings.user = config.user;
    settings.password = config.password;
    if (!routersim::writeClientSettings(dir.file("FVSetup.xml").toStdString(), settings, &error)) {
        std::fprintf(stderr, "settings: %s\n", error.c_str());
        return 2;
    }
    fv::ui::RunningClient client(fv::StartupEnvironment::system(), {"ferrovane"});
    if (!client.start())
        return 2;
    client.window().show();
    QTest::qWait(1500);  // the first refreshes

    bool allWithin = true;
    for (const int files : {2000, 50000}) {
        const QString torrent = dir.file(QStringLiteral("pack%1.torrent").arg(files));
        QFile f(torrent);
        const std::string bytes = fv::test::seasonPackTorrent(files);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes.data(), qint64(bytes.size())) < 0)
            return 2;
        f.close();
        std::printf("%d files (%.1f MB torrent)\n", files, double(bytes.size()) / 1e6);
        std::printf(
            "round  shown_ms  open_hold_ms  use_hold_ms  open_cost_MB  round_left_MB  "
            "after_close_MB  not_file_backed_MB\n");
        const double startMb = residentMb();
        const double startHeapMb = residentMb(true);
        Round worst;
        for (int round = 0; round < kRounds; ++round) {
            const auto r = oneRound(client, torrent, startMb, startHeapMb);
            if (!r) {
                std::printf("the choice did not open\n");
                return 1;
            }
            std::printf("%5d  %8.1f  %12lld  %11lld  %12.1f  %13.1f  %14.1f  %18.1f\n", round + 1,
                        r->shownMs, (long long)r->openHoldMs, (long long)r->useHoldMs,
                        r->openCostMb, r->roundMb, r->afterCloseMb, r->afterCloseHeapMb);
            worst.shownMs = std::max(worst.shownMs, r->shownMs);
            worst.openHoldMs = std::max(worst.openHoldMs, r->openHoldMs);
            worst.useHoldMs = std::max(worst.useHoldMs, r->useHoldMs);
            worst.openCostMb = std::max(worst.openCostMb, r->openCostMb);
            worst.afterCloseMb = r->afterCloseMb;  // after the last close
            worst.afterCloseHeapMb = r->afterCloseHeapMb;
        }
        const bool within = worst.shownMs <= kShownBoundMs && worst.openHoldMs <= kHoldBoundMs &&
                            worst.useHoldMs <= kHoldBoundMs &&
                            worst.openCostMb <= kOpenCostBoundMb &&
                            worst.afterCloseMb <= kAfterCloseBoundMb;
        allWithin = allWithin && within;
        std::printf(
            "worst: shown %.1f ms (<= %.0f), UI thread held %lld ms opening and %lld ms "
            "filtering/checking (<= %lld), open choice %.1f MB (<= %.0f), after ten "
            "closes %+.1f MB (<= %.0f; not file-backed %+.1f MB): %s\n\n",
            worst.shownMs, kShownBoundMs, (long long)worst.openHoldMs, (long long)worst.useHoldMs,
            (long long)kHoldBoundMs, worst.openCostMb, kOpenCostBoundMb, worst.afterCloseMb,
            kAfterCloseBoundMb, worst.afterCloseHeapMb, within ? "within" : "OUTSIDE");
    }
    client.finish();
    sim.stop();
    return allWithin ? 0 : 1;
}
