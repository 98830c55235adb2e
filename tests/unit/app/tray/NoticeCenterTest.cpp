// Which notices the client gives, with what texts and actions: finished tasks once each (also
// across a restart, through the per-router record), the ones that finished while away told
// together, the router lost and back once each, the queue's halt with Retry, and the kinds the
// user turned off.
#include <gtest/gtest.h>

#include <QFile>

#include "../tasklist/TableRows.h"
#include "TestEnvironment.h"
#include "app/tray/NoticeCenter.h"

namespace fv {
namespace {

// The router key used by every test here except the one that brings in a second router; the record
// and the first-contact rule are kept per key.
const QString kRouter = "192.168.1.1:80";

// Keeps each notice together with the callback the center gave for it, so a test can later press
// an action by calling onAction with the action's key.
struct Shown {
    Notice notice;
    NoticeOutlet::OnAction onAction;
};

// Nothing is displayed: every notice the center sends is appended to shown in order, which lets
// tests count notices, read their texts and invoke their actions.
class RecordingOutlet : public NoticeOutlet {
  public:
    void show(const Notice& notice, OnAction onAction) override {
        shown.push_back({notice, std::move(onAction)});
    }
    std::vector<Shown> shown;
};

// Builds a task table whose rows carry the id, a name of "name-" plus the id, and the status in
// the fourth column, with the other columns fixed. Bodies such as "name-A" in the expectations
// come from this naming.
test::TableRows rowsWith(std::vector<std::pair<const char*, const char*>> tasks) {
    test::TableRows t;
    for (auto [id, status] : tasks)
        t.rows.push_back({id, {QString("name-") + id, "BT", "", status, "", "", ""}});
    return t;
}

// One run of the client over the record in the data folder.
struct ClientRun {
    // The record is loaded before the center exists, so routers met and tasks told in an earlier
    // run are known from the first table. The kinds callback returns a copy of the member at each
    // call, so changing kinds after construction takes effect at once. The opener records (name,
    // folder) pairs and the retry callback only counts.
    explicit ClientRun(const QString& recordPath) : seen(recordPath) {
        seen.load();
        center = std::make_unique<NoticeCenter>(
            NoticeCenter::Deps{&outlet, &seen, [this] { return kinds; },
                               [this](const QString& name, bool folder) {
                                   opened.push_back({name, folder});
                               },
                               [this] { ++retries; }});
    }
    // Titles of all notices shown so far, in the order they were sent.
    QStringList titles() const {
        QStringList t;
        for (const Shown& s : outlet.shown)
            t << s.notice.title;
        return t;
    }
    RecordingOutlet outlet;
    FinishedSeen seen;
    NoticeKinds kinds;
    // Declared after outlet and seen, so it is destroyed before the objects its Deps point to.
    std::unique_ptr<NoticeCenter> center;
    std::vector<std::pair<QString, bool>> opened;
    int retries = 0;
};

class NoticeCenterTest : public ::testing::Test {
  protected:
    // One record path per test: every ClientRun built in the same test reads and writes this file,
    // which is how the restart tests see what an earlier run left.
    QString record() const { return dir.file(FinishedSeen::kFileName); }
    test::ScratchDir dir;
};

TEST_F(NoticeCenterTest, AFinishedTaskIsToldOnceWithOpenAndShowFolder) {
    ClientRun run(record());
    // The first table from a router only meets it: b, already Finished here, is never told.
    run.center->rowsArrived(rowsWith({{"a", "Downloading"}, {"b", "Finished"}}), kRouter);
    EXPECT_TRUE(run.outlet.shown.empty()) << "the first contact with a router tells nothing old";
    run.center->rowsArrived(rowsWith({{"a", "Downloading"}, {"b", "Finished"}}), kRouter);
    // Between this table and the last, a has gone and A, b and zzz999 are present; the check below
    // wants exactly one notice, for A, whose status here is Seeding.
    run.center->rowsArrived(rowsWith({{"A", "Seeding"}, {"b", "Finished"}, {"zzz999", "Finished"}}),
                            kRouter);
    ASSERT_EQ(run.outlet.shown.size(), 1u);
    const Notice& n = run.outlet.shown[0].notice;
    EXPECT_EQ(n.kind, NoticeKind::Finished);
    EXPECT_EQ(n.title, "Download finished");
    EXPECT_EQ(n.body, "name-A");
    ASSERT_EQ(n.actions.size(), 2u);
    // Each action is a (key, label) pair; the key is what onAction receives.
    EXPECT_EQ(n.actions[0], std::pair(QString("open"), QString("Open")));
    EXPECT_EQ(n.actions[1], std::pair(QString("folder"), QString("Show folder")));
    // Finished and seeding in turn: still the same task.
    run.center->rowsArrived(rowsWith({{"A", "Finished"}, {"b", "Finished"}}), kRouter);
    EXPECT_EQ(run.outlet.shown.size(), 1u);

    struct Case {
        const char* key;
        std::pair<QString, bool> opened;
    };
    // Each key is passed back through the stored callback: "open" asks for the task by name with
    // folder false, "folder" asks for the same name with folder true.
    for (const Case& c : {Case{"open", {"name-A", false}}, Case{"folder", {"name-A", true}}}) {
        run.opened.clear();
        run.outlet.shown[0].onAction(c.key);
        ASSERT_EQ(run.opened.size(), 1u) << c.key;
        EXPECT_EQ(run.opened[0], c.opened) << c.key;
    }
}

TEST_F(NoticeCenterTest, TasksFinishedWhileTheClientWasClosedAreToldTogetherOnce) {
    {
        ClientRun first(record());
        // Task 4 is already Finished at the first contact, so it is remembered as old and must
        // stay out of the later summary.
        first.center->rowsArrived(rowsWith({{"1", "Downloading"},
                                            {"2", "Downloading"},
                                            {"3", "Downloading"},
                                            {"4", "Finished"}}),
                                  kRouter);
    }
    const auto later =
        rowsWith({{"1", "Finished"}, {"2", "Seeding"}, {"3", "Finished"}, {"4", "Finished"}});
    {
        ClientRun second(record());
        // Tasks 1 and 3 are Finished and 2 is Seeding; all three count as finished, giving one
        // summary whose title carries the count 3 and whose body lists the names in row order, one
        // per line, while 4 is left out.
        second.center->rowsArrived(later, kRouter);
        ASSERT_EQ(second.outlet.shown.size(), 1u);
        const Notice& n = second.outlet.shown[0].notice;
        EXPECT_EQ(n.kind, NoticeKind::FinishedAway);
        EXPECT_EQ(n.title, "3 downloads finished while you were away");
        EXPECT_EQ(n.body, "name-1\nname-2\nname-3");
        // On the summary, "folder" is asked with an empty name and folder true, not with one
        // task's name.
        second.outlet.shown[0].onAction("folder");
        ASSERT_EQ(second.opened.size(), 1u);
        EXPECT_EQ(second.opened[0], std::pair(QString(), true)) << "the download folder";
        // The same table again adds nothing, so the three tasks were marked as told when the
        // summary went out.
        second.center->rowsArrived(later, kRouter);
        EXPECT_EQ(second.outlet.shown.size(), 1u);
    }
    ClientRun third(record());
    // A fresh run over the same record tells none of them, so the told tasks reached the file
    // before the second run ended.
    third.center->rowsArrived(later, kRouter);
    EXPECT_TRUE(third.outlet.shown.empty()) << "no repeat after a restart";
}

TEST_F(NoticeCenterTest, TheRecordIsKeptPerRouter) {
    ClientRun run(record());
    // Meets kRouter with task 1 still running.
    run.center->rowsArrived(rowsWith({{"1", "Downloading"}}), kRouter);
    // The same id under another key is a different router met for the first time, so its finished
    // task 1 counts as old.
    run.center->rowsArrived(rowsWith({{"1", "Finished"}}), "10.0.0.1:80");
    EXPECT_TRUE(run.outlet.shown.empty()) << "another router, met for the first time";
    // Back on kRouter, task 1 moved from Downloading to Finished and is told; the other router's
    // record did not absorb it.
    run.center->rowsArrived(rowsWith({{"1", "Finished"}}), kRouter);
    EXPECT_EQ(run.titles(), QStringList{"Download finished"});
}

TEST_F(NoticeCenterTest, TheRouterLostAndBackAreToldOnceEach) {
    ClientRun run(record());
    run.center->rowsArrived(rowsWith({{"1", "Downloading"}, {"2", "Downloading"}}), kRouter);
    // routerBack without a preceding loss must not produce a notice.
    run.center->routerBack();
    EXPECT_TRUE(run.outlet.shown.empty()) << "back without having been lost";
    run.center->routerUnreachable();
    // The second loss in a row adds no notice.
    run.center->routerUnreachable();
    // Meanwhile one task finished: told as finished while away, on the return.
    run.center->routerBack();
    // Only the first return after a loss is told; the repeat adds nothing.
    run.center->routerBack();
    // After the return, the finish is told as a one-task summary with a singular title, not as a
    // plain finished notice.
    run.center->rowsArrived(rowsWith({{"1", "Finished"}, {"2", "Downloading"}}), kRouter);
    EXPECT_EQ(run.titles(),
              (QStringList{"The router cannot be reached", "The router can be reached again",
                           "1 download finished while you were away"}));
    EXPECT_EQ(run.outlet.shown[0].notice.kind, NoticeKind::Connection);
    EXPECT_EQ(run.outlet.shown[2].notice.body, "name-1");
    // A summary of one task opens that task by name, the same as the plain finished notice does.
    run.outlet.shown[2].onAction("open");
    ASSERT_EQ(run.opened.size(), 1u);
    EXPECT_EQ(run.opened[0], std::pair(QString("name-1"), false));
}

TEST_F(NoticeCenterTest, AHaltedQueueIsToldWithRetry) {
    ClientRun run(record());
    // The text after the "FAIL:" prefix becomes the notice body.
    run.center->uploadsStopped("FAIL:The router refused big.torrent.");
    ASSERT_EQ(run.outlet.shown.size(), 1u);
    const Notice& n = run.outlet.shown[0].notice;
    EXPECT_EQ(n.kind, NoticeKind::UploadsStopped);
    EXPECT_EQ(n.title, "Uploads stopped");
    EXPECT_EQ(n.body, "The router refused big.torrent.");
    ASSERT_EQ(n.actions.size(), 1u);
    EXPECT_EQ(n.actions[0].first, "retry");
    // The retry action runs the retry callback exactly once.
    run.outlet.shown[0].onAction("retry");
    EXPECT_EQ(run.retries, 1);
}

TEST_F(NoticeCenterTest, AKindTurnedOffIsNotShownButStillRecorded) {
    for (NoticeKind off : kAllNoticeKinds) {
        // Every iteration builds a new run on the same path, so the old record is removed first;
        // otherwise the router would already be known and the first table would not just meet it.
        QFile::remove(record());
        ClientRun run(record());
        // Applied after construction; this works because the kinds callback reads the member at
        // each call.
        run.kinds.set(off, false);
        run.center->rowsArrived(rowsWith({{"1", "Downloading"}, {"2", "Downloading"}}), kRouter);
        run.center->routerUnreachable();
        // Lost then back gives the two connection notices.
        run.center->routerBack();
        // Task 1 finishing right after the return is told as a one-task summary.
        run.center->rowsArrived(rowsWith({{"1", "Finished"}, {"2", "Downloading"}}), kRouter);
        // Task 2 finishing now is a plain finished notice.
        run.center->rowsArrived(rowsWith({{"1", "Finished"}, {"2", "Finished"}}), kRouter);
        run.center->uploadsStopped("FAIL:x");
        // A sixth notice, whose kind is set by the center.
        run.center->watched("a.torrent from a watched folder is queued");
        for (const Shown& s : run.outlet.shown)
            EXPECT_NE(s.notice.kind, off) << static_cast<int>(off);
        // Six notices with every kind on; the router's connection gives two of them.
        EXPECT_EQ(run.outlet.shown.size(), off == NoticeKind::Connection ? 4u : 5u)
            << static_cast<int>(off);
        // Turning the kind on again must not replay what was suppressed: finished tasks were still
        // marked as told while their kind was off.
        run.kinds.set(off, true);
        const size_t before = run.outlet.shown.size();
        run.center->rowsArrived(rowsWith({{"1", "Finished"}, {"2", "Finished"}}), kRouter);
        EXPECT_EQ(run.outlet.shown.size(), before) << "turned on again: no flood of old ones";
    }
}

TEST(FinishedSeen, AReadBackRecordKnowsWhatWasSeenAndDropsTheOldest) {
    FinishedSeen seen;
    // A router is known only after meet; adding keys is a separate step.
    EXPECT_FALSE(seen.knows(kRouter));
    seen.meet(kRouter);
    EXPECT_TRUE(seen.knows(kRouter));
    // Adds kMaxPerRouter + 2 keys, numbered from 0, to one router; the checks below hold with
    // kMaxPerRouter at 1000, where keys 0 to 1001 go in and the two oldest, 0 and 1, fall out.
    for (size_t i = 0; i < FinishedSeen::kMaxPerRouter + 2; ++i)
        seen.add(kRouter, FinishedSeen::taskKey(QString::number(i), "n"));
    // The checks run on a parsed copy, so they cover both the dropping and the round trip through
    // serialize.
    const FinishedSeen back = FinishedSeen::parse(seen.serialize());
    EXPECT_TRUE(back.knows(kRouter));
    EXPECT_FALSE(back.contains(kRouter, FinishedSeen::taskKey("0", "n")));
    EXPECT_FALSE(back.contains(kRouter, FinishedSeen::taskKey("1", "n")));
    EXPECT_TRUE(back.contains(kRouter, FinishedSeen::taskKey("2", "n")));
    EXPECT_TRUE(back.contains(kRouter, FinishedSeen::taskKey("1001", "n")));
    // The same identifier on a new task (the router reused it) is a new task.
    EXPECT_FALSE(back.contains(kRouter, FinishedSeen::taskKey("1001", "other")));
    // Each input, whether empty, of the wrong JSON shape or not valid text, parses to a record
    // that knows no router.
    for (const char* bad : {"", "[]", "{\"routers\":[]}", "{\"routers\":{\"r\":5}}", "\xff{"})
        EXPECT_FALSE(FinishedSeen::parse(QByteArray(bad)).knows("r")) << bad;
}

}  // namespace
}  // namespace fv
