// Web links against a local server on 127.0.0.1 (http and https with a certificate the test
// makes): what is saved, under which name, and each refusal with its own kind.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cctype>

#include "LoopbackPort.h"
#include "app/links/LinkContent.h"
#include "app/links/LinkIntake.h"
#include "app/links/PublicAddress.h"
#include "app/links/WebLinkFetch.h"

namespace fv {
namespace {

// Runs the helper server named by FV_LINK_WEB_SERVER on a temporary folder and learns its
// addresses from the lines it prints. The http, https and other lines give ports, the ca line
// gives the certificate file, and ready ends the reading.
class WebServer {
  public:
    WebServer() {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(FV_LINK_WEB_SERVER), {folder_.path()});
        // Keeps reading while lines arrive within 20 s or are already buffered. If the server
        // prints nothing for 20 s, or exits, the constructor returns with whatever it has read so
        // far.
        while (process_.waitForReadyRead(20'000) || process_.canReadLine()) {
            while (process_.canReadLine()) {
                const QString line = QString::fromUtf8(process_.readLine()).trimmed();
                // Everything after the first space, so 'http 8080' yields '8080'.
                const QString value = line.section(u' ', 1);
                if (line.startsWith(u"http "))
                    http = "http://127.0.0.1:" + value;
                else if (line.startsWith(u"https "))
                    https = "https://127.0.0.1:" + value;
                else if (line.startsWith(u"other "))
                    other = "http://127.0.0.2:" + value;
                else if (line.startsWith(u"ca "))
                    ca = value;
                else if (line == u"ready")
                    return;
            }
        }
    }
    // Closing the server's input comes first. A server still running after 3 s is killed and then
    // waited on for up to 2 s more.
    ~WebServer() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(3000))
            process_.kill();
        process_.waitForFinished(2000);
    }
    // Judged by the ca line alone; the other addresses are not checked here.
    bool ready() const { return !ca.isEmpty(); }

    QString http, https, other, ca;

  private:
    QTemporaryDir folder_;
    QProcess process_;
};

// One server serves every test in the suite, and each test's SetUp stops it with a message when
// the server never reported its certificate.
class WebLinkTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { server_ = new WebServer; }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(server_->ready()) << "the test web server did not start"; }

    static WebServer* server_;
};
WebServer* WebLinkTest::server_ = nullptr;

// savedAs is the expected file name under the resolved folder, and failure is read only for rows
// whose savedAs is empty. trustCa passes the server's certificate as caFile; without it, https
// rows expect Certificate.
struct WebCase {
    const char* name;
    bool secure;
    const char* path;
    bool trustCa;
    const char* savedAs;  // "" when it fails
    LinkFailure failure;
};

class WebLinks : public WebLinkTest, public ::testing::WithParamInterface<WebCase> {};

TEST_P(WebLinks, EndAsTheRightFileOrTheRightFailure) {
    const WebCase& c = GetParam();
    QTemporaryDir data;
    LinkIntake::Options options;
    options.dataFolder = data.path();
    if (c.trustCa)
        options.caFile = server_->ca;
    LinkIntake intake(options);
    // Either signal ends the wait below. In resolved, the file path is argument 1; in failed, the
    // LinkFailure is argument 1 and its detail is argument 2.
    QSignalSpy resolved(&intake, &LinkIntake::resolved);
    QSignalSpy failed(&intake, &LinkIntake::failed);
    const QString url = (c.secure ? server_->https : server_->http) + c.path;
    intake.add(url);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !resolved.isEmpty() || !failed.isEmpty(); }, 30'000));
    if (*c.savedAs) {
        // When nothing was resolved the wait ended on failed, so its detail explains why.
        ASSERT_EQ(resolved.size(), 1) << failed.first()[2].toString().toStdString();
        const QString file = resolved.first()[1].toString();
        EXPECT_EQ(file, intake.resolvedFolder() + c.savedAs);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The saved body must be recognised as torrent or nzb content, not merely named so.
        EXPECT_NE(linkContentOf(f.readAll()), LinkContent::Other);
        // 0x0077 covers every group and other permission bit, so no one but the owner may read,
        // write or run the saved file.
        EXPECT_EQ(QFile::permissions(file) & 0x0077, QFile::Permissions());
    } else {
        ASSERT_EQ(failed.size(), 1);
        EXPECT_EQ(failed.first()[1].value<LinkFailure>(), c.failure)
            << failed.first()[2].toString().toStdString();
        // A refusal leaves nothing pending and writes no file into the resolved folder.
        EXPECT_TRUE(intake.pending().isEmpty());
        EXPECT_TRUE(QDir(intake.resolvedFolder()).entryList(QDir::Files).isEmpty());
    }
}

// Rows that save a file carry this failure value, which the test never reads for them.
constexpr LinkFailure kOk = LinkFailure::NotALink;

// Five hops still save a.torrent, while six end as RedirectLoop just like a true loop.
// NamedByTheServer takes its name from the server, and RecognisedByContent keeps the path's name
// but gains the extension of what the body turned out to be.
INSTANTIATE_TEST_SUITE_P(
    Table, WebLinks,
    ::testing::Values(
        WebCase{"Torrent", false, "/a.torrent", true, "a.torrent", kOk},
        WebCase{"NamedByTheServer", false, "/dl?id=7", true, "Named.torrent", kOk},
        WebCase{"RecognisedByContent", false, "/wrongtype", true, "wrongtype.torrent", kOk},
        WebCase{"Nzb", false, "/a.nzb", true, "a.nzb", kOk},
        WebCase{"NzbOverHttps", true, "/a.nzb", true, "a.nzb", kOk},
        WebCase{"FiveRedirects", false, "/hop/5", true, "a.torrent", kOk},
        WebCase{"SixRedirects", false, "/hop/6", true, "", LinkFailure::RedirectLoop},
        WebCase{"RedirectLoop", false, "/loop", true, "", LinkFailure::RedirectLoop},
        WebCase{"HtmlPage", false, "/page.html", true, "", LinkFailure::NotTorrentOrNzb},
        WebCase{"SizedBodyAboveTheCap", false, "/big", true, "", LinkFailure::TooLarge},
        WebCase{"UnsizedBodyAboveTheCap", false, "/bigunsized", true, "", LinkFailure::TooLarge},
        WebCase{"NotFound", false, "/missing", true, "", LinkFailure::Http},
        WebCase{"HttpsToHttp", true, "/down", true, "", LinkFailure::Downgrade},
        WebCase{"UntrustedCertificate", true, "/a.torrent", false, "", LinkFailure::Certificate}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebLinkTest, NothingListeningIsANetworkFailure) {
    // A free loopback port with nothing listening on it.
    const quint16 closed = test::freeLoopbackPort(SOCK_STREAM, "127.0.0.1");
    WebFetchRequest request;
    request.url = QStringLiteral("http://127.0.0.1:%1/a.torrent").arg(closed);
    EXPECT_EQ(fetchWebLink(request).failure, LinkFailure::Network);
}

TEST_F(WebLinkTest, AStalledServerEndsAfterTheStallTime) {
    WebFetchRequest request;
    request.url = server_->http + "/stall";
    // The detail carries the stall time in seconds, hence the "2" expected below.
    request.stallSeconds = 2;
    QElapsedTimer clock;
    clock.start();
    const WebFetchResult result = fetchWebLink(request);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failure, LinkFailure::Stalled);
    EXPECT_EQ(result.detail, "2");
    // The server would hold the answer for 20 s.
    EXPECT_LT(clock.elapsed(), 12'000);
}

// Two bytes every half second never trip the stall rule; the link time-out ends it.
TEST_F(WebLinkTest, ATricklingServerEndsAtTheLinkTimeOut) {
    QTemporaryDir data;
    LinkIntake::Options options;
    options.dataFolder = data.path();
    LinkIntake intake(options);
    LinkSettings settings = intake.settings();
    // A 2 s link time-out, which the TooSlow detail repeats as "2". The elapsed bounds allow for
    // timer slack on either side.
    settings.timeout = std::chrono::seconds(2);
    intake.setSettings(settings);
    QSignalSpy failed(&intake, &LinkIntake::failed);
    QElapsedTimer clock;
    clock.start();
    intake.add(server_->http + "/trickle");
    ASSERT_TRUE(failed.wait(20'000)) << "still running after 20 s";
    EXPECT_EQ(failed.first()[1].value<LinkFailure>(), LinkFailure::TooSlow);
    EXPECT_EQ(failed.first()[2].toString(), "2");
    EXPECT_GE(clock.elapsed(), 1900);
    EXPECT_LT(clock.elapsed(), 6000);
}

struct HopCase {
    const char* name;
    bool fromOther;  // the link starts on 127.0.0.2, which the test calls public
    const char* path;
    LinkFailure failure;  // kOk: fetched
};

class RedirectScope : public WebLinkTest, public ::testing::WithParamInterface<HopCase> {};

// Marks rows where the fetch must succeed.
constexpr LinkFailure kFetched = LinkFailure::NotALink;

// Only loopback can be used here: 127.0.0.2 stands for the internet, 127.0.0.1 for this
// network.
TEST_P(RedirectScope, APublicLinkNeverLeadsIntoThisNetwork) {
    const HopCase& c = GetParam();
    WebFetchRequest request;
    request.url = (c.fromOther ? server_->other : server_->http) + c.path;
    request.isPublic = [](QByteArrayView a) { return a == addressFromText("127.0.0.2"); };
    const WebFetchResult result = fetchWebLink(request);
    if (c.failure == kFetched) {
        EXPECT_TRUE(result.ok) << result.detail.toStdString();
        EXPECT_EQ(linkContentOf(result.body), LinkContent::Torrent);
    } else {
        EXPECT_EQ(result.failure, c.failure) << result.detail.toStdString();
        // The detail names the address the redirect was refused for, and no body comes back.
        EXPECT_EQ(result.detail, "127.0.0.1");
        EXPECT_TRUE(result.body.isEmpty());
    }
}

// Starting on a private address lifts the rule, so PrivateFromTheStart and PrivateToPublic both
// fetch.
INSTANTIATE_TEST_SUITE_P(
    Table, RedirectScope,
    ::testing::Values(HopCase{"PublicToPrivate", true, "/to-first", LinkFailure::RedirectToPrivate},
                      HopCase{"PublicToPublic", true, "/to-other", kFetched},
                      HopCase{"PublicWithinItself", true, "/hop/2", kFetched},
                      HopCase{"PrivateFromTheStart", false, "/to-first", kFetched},
                      HopCase{"PrivateToPublic", false, "/to-other", kFetched}),
    [](const auto& info) { return std::string(info.param.name); });

struct AddressCase {
    const char* address;
    bool isPublic;
};

class PublicAddressTable : public ::testing::TestWithParam<AddressCase> {};

TEST_P(PublicAddressTable, TellsTheInternetFromThisNetwork) {
    EXPECT_EQ(isPublicAddress(addressFromText(QString::fromLatin1(GetParam().address))),
              GetParam().isPublic);
}

// Loopback, private, link-local, shared 100.64/10, unspecified, multicast and broadcast addresses
// are not public; 172.16 to 172.31 is private while 172.32 is public. An IPv4-mapped IPv6 address
// is judged by its IPv4 part, and text that does not parse is not public.
INSTANTIATE_TEST_SUITE_P(
    Table, PublicAddressTable,
    ::testing::Values(AddressCase{"93.184.216.34", true}, AddressCase{"8.8.8.8", true},
                      AddressCase{"127.0.0.1", false}, AddressCase{"127.255.0.9", false},
                      AddressCase{"10.1.2.3", false}, AddressCase{"172.16.0.1", false},
                      AddressCase{"172.31.255.255", false}, AddressCase{"172.32.0.1", true},
                      AddressCase{"192.168.1.1", false}, AddressCase{"169.254.169.254", false},
                      AddressCase{"100.64.0.1", false}, AddressCase{"0.0.0.0", false},
                      AddressCase{"224.0.0.251", false}, AddressCase{"255.255.255.255", false},
                      AddressCase{"2606:2800:220:1::", true}, AddressCase{"::1", false},
                      AddressCase{"::", false}, AddressCase{"fd12:3456::1", false},
                      AddressCase{"fe80::1", false}, AddressCase{"ff02::1", false},
                      AddressCase{"::ffff:192.168.1.1", false},
                      AddressCase{"::ffff:127.0.0.1", false}, AddressCase{"::ffff:8.8.8.8", true},
                      AddressCase{"not an address", false}),
    [](const auto& info) {
        std::string name = info.param.address;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST_F(WebLinkTest, CancelStopsABodyOnTheWay) {
    // The flag is already set before the call, and the fetch of the large body ends as Cancelled.
    std::atomic<bool> cancelled{true};
    WebFetchRequest request;
    request.url = server_->http + "/big";
    request.cancelled = &cancelled;
    EXPECT_EQ(fetchWebLink(request).failure, LinkFailure::Cancelled);
}

struct ContentCase {
    const char* name;
    QByteArray body;
    LinkContent content;
};

class LinkContentTable : public ::testing::TestWithParam<ContentCase> {};

TEST_P(LinkContentTable, JudgesByTheBytes) {
    EXPECT_EQ(linkContentOf(GetParam().body), GetParam().content);
}

// A torrent is a complete bencoded dictionary with an info key, and an nzb is well-formed XML
// whose root is nzb, with or without a namespace prefix. The word nzb elsewhere, broken XML, empty
// input and binary input are all Other.
INSTANTIATE_TEST_SUITE_P(
    Table, LinkContentTable,
    ::testing::Values(
        ContentCase{"Torrent", "d4:infod4:name1:xee", LinkContent::Torrent},
        // Kept, so the file choice refuses it naming the path.
        ContentCase{"TorrentWithUnsafePath", "d4:infod6:lengthi1e4:name2:..ee",
                    LinkContent::Torrent},
        ContentCase{"DictWithoutInfo", "d4:name1:xe", LinkContent::Other},
        ContentCase{"TruncatedTorrent", "d4:infod4:name1:x", LinkContent::Other},
        ContentCase{"Nzb", "<?xml version='1.0'?><nzb><file/></nzb>", LinkContent::Nzb},
        ContentCase{"PrefixedNzb", "<n:nzb xmlns:n='urn:x'/>", LinkContent::Nzb},
        ContentCase{"OtherXml", "<rss><channel/></rss>", LinkContent::Other},
        ContentCase{"NzbWordInHtml", "<html><body>nzb</body></html>", LinkContent::Other},
        ContentCase{"BrokenXml", "<nzb><file>", LinkContent::Other},
        ContentCase{"Empty", "", LinkContent::Other},
        ContentCase{"Binary", QByteArray("\x00\x01\xff", 3), LinkContent::Other}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fv
