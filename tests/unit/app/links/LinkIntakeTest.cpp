// LinkIntake with the real helper against a seed on 127.0.0.1; the helper is bound to
// loopback and runs without the DHT.
#include "app/links/LinkIntake.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "LoopbackPort.h"
#include "LoopbackSeed.h"
#include "upload/TorrentReader.h"
#include "upload/UploadQueueEntry.h"

namespace fv {
namespace {

using test::LoopbackSeed;

constexpr int kResolveMs = 20'000;

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The info dictionary's bytes: the value of the top-level "info" key, found by walking the
// bencoding (strings skipped by their length, so a name holding "4:info" cannot mislead).
QByteArray infoSection(const QByteArray& torrent) {
    // Starts at 1 to step over the opening 'd' of the top-level dictionary, so only its key and
    // value pairs are walked.
    qsizetype pos = 1;
    // The walker is a std::function rather than a plain lambda so it can call itself for nested
    // lists and dictionaries. It moves the shared pos past one whole value and returns false on
    // cut-short or malformed input.
    std::function<bool()> skip = [&]() -> bool {
        if (pos >= torrent.size())
            return false;
        const char c = torrent[pos];
        if (c == 'i') {
            // An integer runs to the next 'e'. If there is none, indexOf gives -1, pos becomes 0
            // and the check reports failure.
            pos = torrent.indexOf('e', pos) + 1;
            return pos > 0;
        }
        // Lists and dictionaries are skipped item by item. A dictionary's keys and values are both
        // items, so they need no separate handling.
        if (c == 'l' || c == 'd') {
            ++pos;
            while (pos < torrent.size() && torrent[pos] != 'e') {
                if (!skip())
                    return false;
            }
            // Steps over the closing 'e'. If the input ended first, pos passes the size and the
            // value counts as cut short.
            ++pos;
            return pos <= torrent.size();
        }
        // Anything else is read as a string "<length>:<bytes>". At "4:info" the colon is one byte
        // on, and pos jumps 1 + 1 + 4 = 6 bytes to the next item.
        const qsizetype colon = torrent.indexOf(':', pos);
        if (colon < 0)
            return false;
        pos = colon + 1 + torrent.mid(pos, colon - pos).toLongLong();
        return pos <= torrent.size();
    };
    // Each pass reads one key and then its value. For "d4:infod4:name1:xee" the key spans bytes 1
    // to 6 ("4:info") and the value runs from byte 7 up to 18, giving "d4:name1:xe".
    while (pos < torrent.size() && torrent[pos] != 'e') {
        const qsizetype keyStart = pos;
        if (!skip())
            return {};
        const QByteArray key = torrent.mid(keyStart, pos - keyStart);
        const qsizetype valueStart = pos;
        if (!skip())
            return {};
        // The key is compared with its length prefix, so only a key that is exactly "info"
        // matches.
        if (key == "4:info")
            return torrent.mid(valueStart, pos - valueStart);
    }
    return {};
}

class LinkIntakeTest : public ::testing::Test {
  protected:
    // Every intake in a test uses data_ as its data folder. That is what lets a later intake see
    // the links an earlier one stored. The helper arguments bind it to loopback.
    LinkIntake::Options options() const {
        LinkIntake::Options o;
        o.dataFolder = data_.path();
        o.helperArguments = {QStringLiteral("--interface"), QStringLiteral("127.0.0.1")};
        return o;
    }
    // Starts from the intake's own settings and changes only the DHT and the time-out, so every
    // other setting keeps the intake's value.
    std::unique_ptr<LinkIntake> makeIntake(LinkIntake::Options o) {
        auto intake = std::make_unique<LinkIntake>(std::move(o));
        LinkSettings s = intake->settings();
        s.useDht = false;
        s.timeout = std::chrono::seconds(20);
        intake->setSettings(s);
        return intake;
    }
    std::unique_ptr<LinkIntake> makeIntake() { return makeIntake(options()); }

    // Both folders are temporary and are removed with the fixture, so no test sees another's links
    // or seeds.
    QTemporaryDir data_;
    QTemporaryDir seedFolder_;
};

struct KindCase {
    const char* name;
    LoopbackSeed::Kind kind;
    // The algorithm whose hex digest of the info bytes must equal the seed's info hash: SHA-1 for
    // v1 and hybrid, SHA-256 for v2 only.
    QCryptographicHash::Algorithm hash;
};

class LinkIntakeKinds : public LinkIntakeTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(LinkIntakeKinds, WritesTheInfoAsReceivedUnderItsName) {
    LoopbackSeed seed(seedFolder_.path(), {GetParam().kind, false, 0});
    ASSERT_TRUE(seed.ready()) << seed.error().toStdString();
    auto intake = makeIntake();
    QSignalSpy resolved(intake.get(), &LinkIntake::resolved);
    QSignalSpy failed(intake.get(), &LinkIntake::failed);
    QSignalSpy progressed(intake.get(), &LinkIntake::progressed);

    const LinkId id = intake->add(seed.magnet());
    // The name is known right after add, before any metadata has arrived.
    EXPECT_EQ(intake->displayName(id), QStringLiteral("Sintel"));
    // On failure, the message shows the failed signal's text (its third argument), or "time-out"
    // when nothing failed.
    ASSERT_TRUE(resolved.wait(kResolveMs))
        << (failed.isEmpty() ? std::string("time-out")
                             : failed.first()[2].toString().toStdString());
    EXPECT_EQ(resolved.first()[0].value<LinkId>(), id);
    const QString file = resolved.first()[1].toString();
    // The file name is appended straight to resolvedFolder(), so that path ends in a separator.
    EXPECT_EQ(file, intake->resolvedFolder() + "Sintel.torrent");

    const QByteArray written = readAll(file);
    const QByteArray original = readAll(seed.torrentPath());
    ASSERT_FALSE(infoSection(written).isEmpty());
    // Only the info dictionary must match; the rest of the written file may differ from the seed's
    // torrent.
    EXPECT_EQ(infoSection(written), infoSection(original));
    const QByteArray hash = QCryptographicHash::hash(infoSection(written), GetParam().hash);
    EXPECT_EQ(QString::fromLatin1(hash.toHex()), seed.infoHashHex());
    // The file choice can read it (hybrid torrents list their files the v1 way too).
    if (GetParam().kind != LoopbackSeed::Kind::V2) {
        const TorrentReadResult scan = scanTorrentBytes(written.toStdString());
        EXPECT_EQ(scan.structure, TorrentStructure::Torrent);
        EXPECT_GE(scan.entries.size(), 4u);
    }
    ASSERT_FALSE(progressed.isEmpty());
    // The last progress report must show at least one peer and that the metadata arrived.
    EXPECT_GE(progressed.last()[1].value<LinkProgress>().peersFound, 1);
    EXPECT_TRUE(progressed.last()[1].value<LinkProgress>().metadataReceived);
    // Still pending until the queue has it; nothing else was written.
    EXPECT_EQ(intake->pending(), QList<LinkId>{id});
    // The resolved folder holds that one file and nothing else.
    EXPECT_EQ(QDir(intake->resolvedFolder()).entryList(QDir::Files), QStringList{"Sintel.torrent"});
}

INSTANTIATE_TEST_SUITE_P(
    Table, LinkIntakeKinds,
    ::testing::Values(KindCase{"V1", LoopbackSeed::Kind::V1, QCryptographicHash::Sha1},
                      KindCase{"Hybrid", LoopbackSeed::Kind::Hybrid, QCryptographicHash::Sha1},
                      KindCase{"V2", LoopbackSeed::Kind::V2, QCryptographicHash::Sha256}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    QString link;
    LinkFailure failure;
};

class LinkIntakeRefuses : public LinkIntakeTest,
                          public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(LinkIntakeRefuses, FailsLaterWithItsKindAndKeepsNothing) {
    auto intake = makeIntake();
    QSignalSpy failed(intake.get(), &LinkIntake::failed);
    const LinkId id = intake->add(GetParam().link);
    // Never inside add: the caller has the id before it hears of it.
    EXPECT_TRUE(failed.isEmpty());
    ASSERT_TRUE(failed.wait(5000));
    EXPECT_EQ(failed.first()[0].value<LinkId>(), id);
    // The failed signal's second argument carries the LinkFailure kind.
    EXPECT_EQ(failed.first()[1].value<LinkFailure>(), GetParam().failure);
    // A refused link is not kept as pending.
    EXPECT_TRUE(intake->pending().isEmpty());
}

// Plain text and an ftp link are NotALink. A magnet with no xt is NoHash, an ed2k topic is
// UnknownHashKind, and a three-character btih is BadHash.
INSTANTIATE_TEST_SUITE_P(
    Table, LinkIntakeRefuses,
    ::testing::Values(RefusedCase{"Text", "hello", LinkFailure::NotALink},
                      RefusedCase{"FtpLink", "ftp://h/x.torrent", LinkFailure::NotALink},
                      RefusedCase{"MagnetWithoutTopic", "magnet:?dn=x", LinkFailure::NoHash},
                      RefusedCase{"OtherHash",
                                  "magnet:?xt=urn:ed2k:31D6CFE0D16AE931B73C59D7E0C089C0",
                                  LinkFailure::UnknownHashKind},
                      RefusedCase{"ShortHash", "magnet:?xt=urn:btih:abc", LinkFailure::BadHash}),
    [](const auto& info) { return std::string(info.param.name); });

struct HelperCase {
    const char* name;
    QString script;  // empty: no helper at that path
    LinkFailure failure;
};

class LinkIntakeHelperFaults : public LinkIntakeTest,
                               public ::testing::WithParamInterface<HelperCase> {};

TEST_P(LinkIntakeHelperFaults, AreReportedNotSwallowed) {
    LinkIntake::Options o = options();
    // The helper path points at a script in the temporary data folder, not at the real program.
    o.helperPath = data_.filePath("helper.sh");
    // With an empty script nothing is written, so the path names no file and HelperMissing is
    // expected.
    if (!GetParam().script.isEmpty()) {
        QFile f(o.helperPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\n" + GetParam().script + "\n").toUtf8());
        f.close();
        // Owner read, write and execute, so the script can be started directly through its
        // #!/bin/sh line.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    auto intake = makeIntake(o);
    QSignalSpy failed(intake.get(), &LinkIntake::failed);
    intake->add(QStringLiteral("magnet:?xt=urn:btih:c12fe1c06bba254a9dc9f519b335aa7c1367a88a"));
    ASSERT_TRUE(failed.wait(10'000));
    EXPECT_EQ(failed.first()[1].value<LinkFailure>(), GetParam().failure);
    EXPECT_TRUE(intake->pending().isEmpty());
    // Whatever the fault, nothing is left in the resolved folder.
    EXPECT_TRUE(QDir(intake->resolvedFolder()).entryList(QDir::Files).isEmpty());
}

// The scripts show the lines the intake reads from the helper: "peers N" for progress, "saved" for
// a written file, and "failed <kind> <text>" for a failure. Ending with no verdict, by exit code
// or by SIGKILL, counts as a crash. "saved" with no file is CannotWrite, and a failed line wins
// even after a peers line.
INSTANTIATE_TEST_SUITE_P(
    Table, LinkIntakeHelperFaults,
    ::testing::Values(HelperCase{"Missing", "", LinkFailure::HelperMissing},
                      HelperCase{"EndsSilently", "exit 3", LinkFailure::HelperCrashed},
                      HelperCase{"Killed", "kill -9 $$", LinkFailure::HelperCrashed},
                      HelperCase{"SavedButNoFile", "echo saved", LinkFailure::CannotWrite},
                      HelperCase{"DiskFull",
                                 "echo 'peers 2'; echo 'failed disk-full /x: No space left'",
                                 LinkFailure::DiskFull},
                      HelperCase{"PrivateWithoutTracker",
                                 "echo 'failed private-without-tracker Sintel'",
                                 LinkFailure::PrivateWithoutTracker}),
    [](const auto& info) { return std::string(info.param.name); });

struct NameCase {
    const char* name;
    QString link;
    QString shown;
};

class LinkNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(LinkNames, AreWhatAPersonKnowsTheLinkBy) {
    // nameOf is static, so it needs no intake or helper.
    EXPECT_EQ(LinkIntake::nameOf(GetParam().link), GetParam().shown);
}

// The name comes from dn, with '+' and %20 decoded as spaces, even for a magnet refused for
// lacking a hash; otherwise the hash text is used. A web link gives its trimmed, percent-decoded
// last path segment without the query, or its host when the path is empty. Text of 100 characters
// is cut to 59 plus an ellipsis.
INSTANTIATE_TEST_SUITE_P(
    Table, LinkNames,
    ::testing::Values(
        NameCase{"MagnetName",
                 "magnet:?xt=urn:btih:c12fe1c06bba254a9dc9f519b335aa7c1367a88a&dn=A+b", "A b"},
        NameCase{"NameOfARefusedMagnet", "magnet:?dn=Sintel%202", "Sintel 2"},
        NameCase{"HashWithoutName", "magnet:?xt=urn:btih:c12fe1c06bba254a9dc9f519b335aa7c1367a88a",
                 "c12fe1c06bba254a9dc9f519b335aa7c1367a88a"},
        NameCase{"UrlFile", " https://h/d/a%20b.torrent?x=1 ", "a b.torrent"},
        NameCase{"UrlWithoutFile", "https://files.example/", "files.example"},
        NameCase{"LongTextShortened", QString(100, u'x'), QString(59, u'x') + QChar(0x2026)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinkIntakeTest, NobodyAnsweringEndsWithNoPeersAfterTheTimeOut) {
    auto intake = makeIntake();
    LinkSettings s = intake->settings();
    // Shortened to 2 s so the failure comes from the time-out and comes quickly.
    s.timeout = std::chrono::seconds(2);
    intake->setSettings(s);
    QSignalSpy failed(intake.get(), &LinkIntake::failed);
    // Used as a port where nothing listens, so the link's only peer cannot be reached.
    const quint16 closed = test::freeLoopbackPort(SOCK_STREAM, "127.0.0.1");
    QElapsedTimer clock;
    clock.start();
    intake->add(QStringLiteral("magnet:?xt=urn:btih:c12fe1c06bba254a9dc9f519b335aa7c1367a88a"
                               "&x.pe=127.0.0.1:%1")
                    .arg(closed));
    ASSERT_TRUE(failed.wait(15'000));
    EXPECT_EQ(failed.first()[1].value<LinkFailure>(), LinkFailure::NoPeers);
    // At least the 2 s time-out, less 100 ms of timer slack: a peer that cannot be reached does
    // not end the search early.
    EXPECT_GE(clock.elapsed(), 1900);
    EXPECT_TRUE(intake->pending().isEmpty());
}

// Longer than one argument may be (128 KB): it reaches the helper all the same.
TEST_F(LinkIntakeTest, ALinkLongerThanAnArgumentReachesTheHelper) {
    auto intake = makeIntake();
    LinkSettings s = intake->settings();
    // One second keeps the test short; only the kind of failure matters here.
    s.timeout = std::chrono::seconds(1);
    intake->setSettings(s);
    QSignalSpy failed(intake.get(), &LinkIntake::failed);
    const quint16 closed = test::freeLoopbackPort(SOCK_STREAM, "127.0.0.1");
    intake->add(QStringLiteral("magnet:?xt=urn:btih:c12fe1c06bba254a9dc9f519b335aa7c1367a88a"
                               "&x.pe=127.0.0.1:%1&dn=")
                    .arg(closed) +
                QString(200 * 1024, u'x'));
    ASSERT_TRUE(failed.wait(15'000));
    // NoPeers shows the helper started and searched for the link's peer. The failure text is
    // printed if another kind comes back.
    EXPECT_EQ(failed.first()[1].value<LinkFailure>(), LinkFailure::NoPeers)
        << failed.first()[2].toString().toStdString();
}

// Ten thousand trackers once cost half a minute before the helper's own time-out began.
TEST_F(LinkIntakeTest, TenThousandTrackersLeaveTheTimeOutItsLength) {
    auto intake = makeIntake();
    LinkSettings s = intake->settings();
    s.timeout = std::chrono::seconds(2);
    intake->setSettings(s);
    QSignalSpy failed(intake.get(), &LinkIntake::failed);
    const quint16 closed = test::freeLoopbackPort(SOCK_STREAM, "127.0.0.1");
    QString link = QStringLiteral(
                       "magnet:?xt=urn:btih:c12fe1c06bba254a9dc9f519b335aa7c1367a88a"
                       "&x.pe=127.0.0.1:%1")
                       .arg(closed);
    // Ten thousand tr entries are appended to the one link.
    for (int i = 0; i < 10'000; ++i)
        link += QStringLiteral("&tr=udp%3A%2F%2F127.0.0.1%3A%1%2Fa%2").arg(closed).arg(i);
    QElapsedTimer clock;
    clock.start();
    intake->add(link);
    ASSERT_TRUE(failed.wait(60'000));
    EXPECT_EQ(failed.first()[1].value<LinkFailure>(), LinkFailure::NoPeers)
        << failed.first()[2].toString().toStdString();
    // With a 2 s time-out, ending under 7 s shows the trackers delayed the start of the time-out
    // by a few seconds at most.
    EXPECT_LT(clock.elapsed(), 7000);
}

// Runs the program at FV_HOSTILE_METADATA_PEER, given at build time, with a metadata size as its
// one argument. Its stdout carries "port N" once it listens and "requests N" when it ends.
class HostilePeer {
  public:
    explicit HostilePeer(const QString& metadataSize) {
        // The program's stderr goes straight to the test's own, so only stdout is read here.
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(FV_HOSTILE_METADATA_PEER), {metadataSize});
        // Reads lines until one gives the port. If none comes within 10 s of silence, port stays 0
        // and the test stops at its assert.
        while (port == 0 && process_.waitForReadyRead(10'000)) {
            const QByteArray line = process_.readLine().trimmed();
            if (line.startsWith("port "))
                port = line.mid(5).toInt();
        }
    }
    // The metadata requests it was sent.
    int stop() {
        // Closes the program's input, then waits up to 5 s for it to exit before reading what it
        // printed.
        process_.closeWriteChannel();
        process_.waitForFinished(5000);
        const QByteArray rest = process_.readAll();
        const qsizetype at = rest.indexOf("requests ");
        // Gives -1 when no "requests " line came. For example, "requests 2" gives 2 after the
        // 9-character prefix.
        return at < 0 ? -1 : rest.mid(at + 9).trimmed().toInt();
    }
    // Kills the program if stop was never reached, for example after an assert ended the test
    // early.
    ~HostilePeer() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(2000);
        }
    }

    // Stays 0 until the program reports its listening port.
    int port = 0;

  private:
    QProcess process_;
};

class LinkIntakeHostileMetadata : public LinkIntakeTest,
                                  public ::testing::WithParamInterface<const char*> {};

// A peer declaring metadata of no, a negative or an impossible size had the helper ask it
// for the same piece as fast as it answered until the time-out.
TEST_P(LinkIntakeHostileMetadata, EndsAtOnceWithTheReason) {
    // The peer starts first so its port can go into the link.
    HostilePeer peer(QString::fromLatin1(GetParam()));
    ASSERT_NE(peer.port, 0);
    auto intake = makeIntake();
    LinkSettings s = intake->settings();
    // With a 20 s time-out, ending far sooner shows the bad size alone stopped the search.
    s.timeout = std::chrono::seconds(20);
    intake->setSettings(s);
    QSignalSpy failed(intake.get(), &LinkIntake::failed);
    QElapsedTimer clock;
    clock.start();
    intake->add(QStringLiteral("magnet:?xt=urn:btih:c12fe1c06bba254a9dc9f519b335aa7c1367a88a"
                               "&x.pe=127.0.0.1:%1")
                    .arg(peer.port));
    ASSERT_TRUE(failed.wait(40'000));
    EXPECT_EQ(failed.first()[1].value<LinkFailure>(), LinkFailure::BadMetadata)
        << failed.first()[2].toString().toStdString();
    // The failure text must contain the declared size exactly as given.
    EXPECT_TRUE(failed.first()[2].toString().contains(QString::fromLatin1(GetParam())))
        << failed.first()[2].toString().toStdString();
    // libtorrent takes a few seconds to call on the peer; the time-out would be 20.
    EXPECT_LT(clock.elapsed(), 12'000);
    // The peer saw at most two metadata requests before the helper gave up.
    EXPECT_LE(peer.stop(), 2);
}

// Sizes of zero, minus one and 2^31, one above the largest signed 32-bit value. The instances are
// named by position because the parameter is a bare string.
INSTANTIATE_TEST_SUITE_P(Table, LinkIntakeHostileMetadata,
                         ::testing::Values("0", "-1", "2147483648"), [](const auto& info) {
                             return std::string(info.index == 0   ? "Zero"
                                                : info.index == 1 ? "Negative"
                                                                  : "TwoGigabytes");
                         });

// True when a process named fv-magnet has this test as its parent, read from /proc/<pid>/stat,
// whose text is "pid (name) state ppid ...".
bool helperChildRunning() {
    const QString self = QString::number(QCoreApplication::applicationPid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        const QByteArray stat = readAll("/proc/" + pid + "/stat");
        // The last ')' is used in case a name holds one itself. Entries that are not processes
        // have no stat file, read as empty, and are skipped.
        const qsizetype close = stat.lastIndexOf(')');
        if (close < 0 || !stat.contains("(fv-magnet)"))
            continue;
        // After ") " the first field is the state and the second is the parent pid.
        const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
        if (fields.size() > 1 && fields[1] == self.toLatin1())
            return true;
    }
    return false;
}

TEST_F(LinkIntakeTest, CancelKillsTheHelperAndLeavesNothing) {
    const quint16 closed = test::freeLoopbackPort(SOCK_STREAM, "127.0.0.1");
    auto intake = makeIntake();
    QSignalSpy failed(intake.get(), &LinkIntake::failed);
    const LinkId id =
        intake->add(QStringLiteral("magnet:?xt=urn:btih:c12fe1c06bba254a9dc9f519b335aa7c1367a88a"
                                   "&x.pe=127.0.0.1:%1")
                        .arg(closed));
    // Gives the intake 300 ms to start its helper before checking for it.
    QTest::qWait(300);
    ASSERT_TRUE(helperChildRunning());
    intake->cancel(id);
    // cancel reports Cancelled before it returns, without going through the event loop.
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed.first()[1].value<LinkFailure>(), LinkFailure::Cancelled);
    // The helper is gone by the time cancel returns.
    EXPECT_FALSE(helperChildRunning());
    EXPECT_TRUE(intake->pending().isEmpty());
    EXPECT_TRUE(QDir(intake->resolvedFolder()).entryList(QDir::Files).isEmpty());
    // A restart finds nothing to resume.
    auto again = makeIntake();
    EXPECT_TRUE(again->pending().isEmpty());
}

TEST_F(LinkIntakeTest, APendingLinkResolvesAfterARestart) {
    QString magnet;
    int port = 0;
    {
        LoopbackSeed seed(seedFolder_.path(), {LoopbackSeed::Kind::V1, false, 0});
        ASSERT_TRUE(seed.ready()) << seed.error().toStdString();
        magnet = seed.magnet();
        port = seed.port();
    }
    LinkId id = 0;
    {
        // The seed is away: the link stays unresolved when the program ends.
        auto first = makeIntake();
        id = first->add(magnet);
        // Half a second lets the helper start and find nobody.
        QTest::qWait(500);
        EXPECT_EQ(first->pending(), QList<LinkId>{id});
    }
    // Destroying the intake ended its helper, but left the link stored.
    EXPECT_FALSE(helperChildRunning());
    // Reuses the first seed's port so the stored magnet leads to this seed.
    LoopbackSeed seed(seedFolder_.path(), {LoopbackSeed::Kind::V1, false, port});
    ASSERT_TRUE(seed.ready()) << seed.error().toStdString();
    auto second = makeIntake();
    // The link text stored by the first intake is read back by the second.
    EXPECT_EQ(second->linkText(id), magnet);
    QSignalSpy resolved(second.get(), &LinkIntake::resolved);
    // Pending links are not restarted when the intake is created; resumePending has to be called.
    second->resumePending();
    ASSERT_TRUE(resolved.wait(kResolveMs));
    EXPECT_EQ(resolved.first()[0].value<LinkId>(), id);
    const QString file = resolved.first()[1].toString();

    // Resolved but the file choice never confirmed: the next start offers it again.
    auto third = makeIntake();
    QSignalSpy offered(third.get(), &LinkIntake::resolved);
    third->resumePending();
    // Offering an already resolved link needs no search, so 2 s is enough, and the same file path
    // comes back.
    ASSERT_TRUE(offered.wait(2000));
    EXPECT_EQ(offered.first()[1].toString(), file);

    // Queued: no longer pending, the file stays while it waits, and goes once sent.
    UploadQueueEntry entry{"Sintel.torrent", UploadQueueEntry::kWaiting, "All", file};
    // A kWaiting queue entry whose path is the resolved file takes the link out of pending.
    third->queueChanged({entry});
    EXPECT_TRUE(third->pending().isEmpty());
    EXPECT_TRUE(QFile::exists(file));
    auto fourth = makeIntake();
    // The change is stored, so a new intake also finds nothing pending.
    EXPECT_TRUE(fourth->pending().isEmpty());
    entry.Status = UploadQueueEntry::kDone;
    third->queueChanged({entry});
    // Once the entry is done, the resolved file is deleted.
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(LinkIntakeTest, AQueueReadAsEmptyDeletesNoQueuedFile) {
    auto intake = makeIntake();
    // The folder is made by hand because nothing has been resolved yet.
    QDir().mkpath(intake->resolvedFolder());
    const QString file = intake->resolvedFolder() + "Waiting.torrent";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A minimal bencoded torrent whose info dictionary holds only a name.
    f.write("d4:infod4:name1:xee");
    f.close();
    intake->queueChanged({{"Waiting.torrent", UploadQueueEntry::kWaiting, "All", file}});
    // An empty queue list right after one that held the file must not be read as the file having
    // been sent.
    intake->queueChanged({});
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(LinkIntakeTest, CancelAfterResolvingDropsTheUnqueuedFile) {
    auto intake = makeIntake();
    LoopbackSeed seed(seedFolder_.path(), {LoopbackSeed::Kind::V1, false, 0});
    ASSERT_TRUE(seed.ready()) << seed.error().toStdString();
    QSignalSpy resolved(intake.get(), &LinkIntake::resolved);
    QSignalSpy failed(intake.get(), &LinkIntake::failed);
    const LinkId id = intake->add(seed.magnet());
    ASSERT_TRUE(resolved.wait(kResolveMs));
    // The file is resolved but held by no queue entry, so cancelling deletes it.
    intake->cancel(id);
    EXPECT_FALSE(QFile::exists(resolved.first()[1].toString()));
    EXPECT_TRUE(intake->pending().isEmpty());
    // Cancelling a resolved link reports no failure, unlike cancelling during a search.
    EXPECT_TRUE(failed.isEmpty());
}

}  // namespace
}  // namespace fv
