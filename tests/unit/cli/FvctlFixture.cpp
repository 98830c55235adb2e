/*
 * Runs the fvctl program under test against a per-test router simulator on loopback, and builds
 * the bencoded torrents the tests queue. SetUp starts the simulator before writing FVSetup.xml,
 * because the file needs the simulator's ports. start and run launch fvctl with
 * programEnvironment, which points it at two scratch folders: data_ for the settings and queue
 * files, files_ for resources and written inputs. The remaining helpers inspect the results: the
 * queue file loaded through TaskFile, and the requests and tasks the simulator recorded.
 */
#include "FvctlFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>

#include "ClientSettingsFile.h"
#include "upload/TaskFile.h"

namespace fv::test {
namespace {

// A bencoded string is its byte count, a colon, then the bytes: "abc" becomes "3:abc".
std::string bstr(const std::string& s) {
    return std::to_string(s.size()) + ":" + s;
}

// "dir/sub/name" becomes a path of three elements.
std::string fileDict(const std::string& path, std::int64_t length) {
    // Each slash-separated part becomes one bencoded string: "dir/sub/name" gives
    // "3:dir3:sub4:name". An empty path gives one empty element "0:".
    std::string elements;
    for (size_t start = 0;;) {
        const size_t slash = path.find('/', start);
        // On the last part slash is npos, so substr takes the rest of the path.
        elements += bstr(path.substr(start, slash - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return "d6:lengthi" + std::to_string(length) + "e4:pathl" + elements + "ee";
}

}  // namespace

std::string torrentBytes(const std::string& name, const std::vector<std::string>& files,
                         std::int64_t length) {
    // Dictionary keys are written in sorted order, as bencoding requires: length, name, piece
    // length, pieces, or files, name, piece length, pieces.
    std::string info = "d";
    if (files.size() == 1) {
        // In the single-file form the torrent is named after its file and the name argument goes
        // unused; onRouter relies on that naming.
        info += "6:lengthi" + std::to_string(length) + "e4:name" + bstr(files[0]);
    } else {
        info += "5:filesl";
        // Every file gets the same length.
        for (const auto& f : files)
            info += fileDict(f, length);
        info += "e4:name" + bstr(name);
    }
    // Twenty bytes hold one piece hash, matching a single piece: the default length of 1000 is
    // below the piece length of 16384.
    info += "12:piece lengthi16384e6:pieces20:" + std::string(20, 'p') + "e";
    // 30 is the byte length of the announce URL that follows.
    return "d8:announce30:http://127.0.0.1:6969/announce4:info" + info + "e";
}

void FvctlFixture::SetUp() {
    routersim::SimulatorConfig config;
    config.user = kUser;
    config.password = kPassword;
    config.discovery = false;
    sim = std::make_unique<routersim::Simulator>(config);
    std::string error;
    // If the simulator fails to start, the ASSERT returns from SetUp and no settings file is
    // written.
    ASSERT_TRUE(sim->start(&error)) << error;
    writeSettings(kUser, kPassword);
}

void FvctlFixture::TearDown() {
    sim->stop();
}

namespace {

bool acceptsConnections(std::uint16_t port) {
    // SOCK_CLOEXEC keeps the probe socket out of the fvctl processes the fixture starts.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return connected;
}

}  // namespace

void FvctlFixture::refuse(bool on) {
    sim->faults(routersim::Listener::Service).setRefuse(on);
    const std::uint16_t port = sim->port(routersim::Listener::Service);
    QElapsedTimer clock;
    clock.start();
    // The refuse switch may take effect a little later, so this polls every 2 ms for up to 5 s
    // until a connect result matches the switch. With on=true it waits until connects fail.
    while (acceptsConnections(port) == on && clock.elapsed() < 5000)
        QThread::msleep(2);
    ASSERT_NE(acceptsConnections(port), on) << "the listener did not follow the refuse switch";
}

void FvctlFixture::writeSettings(const std::string& user, const std::string& password) {
    routersim::ClientSettings s;
    s.address = "127.0.0.1";
    s.servicePort = sim->port(routersim::Listener::Service);
    s.authPort = sim->port(routersim::Listener::Auth);
    s.user = user;
    s.password = password;
    std::string error;
    ASSERT_TRUE(routersim::writeClientSettings(dataFile("FVSetup.xml").toStdString(), s, &error))
        << error;
}

std::unique_ptr<QProcess> FvctlFixture::start(const QStringList& arguments) const {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(programEnvironment());
    process->start(QStringLiteral(FVCTL_PATH), arguments);
    return process;
}

QProcessEnvironment FvctlFixture::programEnvironment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Entries from the environment list are inserted last, so they override these, as the
    // file-type test does with XDG_CONFIG_HOME.
    env.insert("FV_DATA_DIR", data_.path());
    env.insert("FV_RESOURCE_DIR", files_.path());
    env.insert("FV_LANGUAGE", language);
    env.insert("XDG_CONFIG_HOME", files_.path());
    env.insert("LC_ALL", "C");
    if (debugLog)
        env.insert("FV_DEBUG_LOG", "1");
    else
        env.remove("FV_DEBUG_LOG");
    env.remove("http_proxy");
    for (const auto& [name, value] : environment)
        env.insert(name, value);
    return env;
}

FvctlResult FvctlFixture::finish(QProcess& process) {
    FvctlResult r;
    if (process.state() != QProcess::NotRunning)
        process.waitForFinished(60000);
    if (process.state() != QProcess::NotRunning || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "fvctl did not end normally";
        process.kill();
        process.waitForFinished();
        return r;
    }
    r.exitCode = process.exitCode();
    r.out = QString::fromUtf8(process.readAllStandardOutput());
    r.err = QString::fromUtf8(process.readAllStandardError());
    return r;
}

FvctlResult FvctlFixture::run(const QStringList& arguments) const {
    auto process = start(arguments);
    return finish(*process);
}

QString FvctlFixture::writeFile(const QString& name, const std::string& bytes) const {
    // The file goes into files_, the resource folder, not the data folder. A failed open is
    // recorded, but the path is still returned.
    const QString path = files_.file(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes.data(), qint64(bytes.size()));
    return path;
}

std::vector<UploadQueueEntry> FvctlFixture::queueEntries() const {
    std::vector<UploadQueueEntry> entries;
    const auto loaded = TaskFile(dataFile("FVTask.xml")).load(&entries);
    // A missing queue file is not a failure here; only a damaged one is.
    EXPECT_NE(loaded, TaskFile::LoadResult::Damaged);
    return entries;
}

std::vector<std::string> FvctlFixture::controlTargets() const {
    std::vector<std::string> targets;
    for (const auto& r : sim->requests())
        if (r.target.find("fv_apply.cgi") != std::string::npos)
            targets.push_back(r.target);
    return targets;
}

int FvctlFixture::onRouter(const std::string& stem) const {
    const auto tasks = sim->board().tasks();
    return int(std::count_if(tasks.begin(), tasks.end(),
                             [&](const routersim::Task& t) { return t.name == stem + ".bin"; }));
}

int FvctlFixture::uploadPosts() const {
    const auto requests = sim->requests();
    return int(std::count_if(requests.begin(), requests.end(), [](const auto& r) {
        // Uploads are counted whether the router accepted them or not.
        return r.method == "POST" && r.target.find("fv_uploadbt.cgi") != std::string::npos;
    }));
}

}  // namespace fv::test
