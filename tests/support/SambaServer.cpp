/*
 * Runs a private smbd for tests. start() checks that smbd and smbpasswd exist and that the process
 * runs as root, then picks a free loopback port and creates the scratch subfolders. It then writes
 * users.map and smb.conf, registers the account through smbpasswd, launches smbd in its own
 * session and host-name namespace, and polls the port until it accepts. Every file smbd reads or
 * writes sits under dir_, so two servers share no state. The destructor stops smbd, first with a
 * request and then by force, and addFile and addFolder can fill the share at any time.
 */
#include "SambaServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <pwd.h>
#include <sched.h>
#include <unistd.h>

namespace fv::test {
namespace {

// PATH is searched first, then the sbin folders an ordinary PATH often lacks; an empty result
// means the program was not found.
QString findProgram(const QString& name) {
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(name, {"/usr/sbin", "/sbin", "/usr/bin"});
    return path;
}

// Listening on port 0 lets the kernel choose a free port, which is released again when probe goes
// out of scope; 0 is returned only when listen fails.
quint16 freePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

}  // namespace

// SIGTERM comes first with 5 s to exit, then SIGKILL with 2 s more; nothing happens when start()
// never launched smbd or it has already exited.
SambaServer::~SambaServer() {
    if (smbd_ && smbd_->state() != QProcess::NotRunning) {
        smbd_->terminate();
        if (!smbd_->waitForFinished(5000)) {
            smbd_->kill();
            smbd_->waitForFinished(2000);
        }
    }
}

bool SambaServer::start(const QString& password, QString* reason, const QString& accountName) {
    // Stored before any check, so user() reports the sign-in name even after a failed start.
    accountName_ = accountName;
    const QString smbd = findProgram("smbd");
    if (smbd.isEmpty() || findProgram("smbpasswd").isEmpty()) {
        *reason =
            "smbd or smbpasswd is not installed (Debian package \"samba\"; "
            "scripts/ensure-deps.sh installs it)";
        return false;
    }
    if (::geteuid() != 0) {
        *reason =
            "smbd serves files as the account's Unix user and must run as root for that; "
            "run the tests as root (CI does)";
        return false;
    }
    // Only the name is taken from the passwd entry; root is assumed when the lookup finds none.
    const passwd* pw = ::getpwuid(::geteuid());
    user_ = pw ? QString::fromLocal8Bit(pw->pw_name) : QStringLiteral("root");
    port_ = freePort();
    if (port_ == 0) {
        *reason = "no free loopback port";
        return false;
    }
    // smb.conf points smbd at each of these folders, so they exist before smbd or smbpasswd reads
    // it; Complete and InComplete are the share's two fixed folders.
    for (const char* sub : {"private", "lock", "state", "cache", "pid", "ncalrpc", "log",
                            "share/Complete", "share/InComplete"})
        QDir().mkpath(dir_.file(sub));
    // smb.conf must be written first because smbpasswd is given it with -c to find the tdbsam
    // database.
    if (!writeConfig(reason) || !addAccount(password, reason))
        return false;
    smbd_ = std::make_unique<QProcess>();
    smbd_->setProcessChannelMode(QProcess::MergedChannels);
    // Merged output goes to log/stdout, which log() reads back for the failure message.
    smbd_->setStandardOutputFile(dir_.file("log/stdout"));
    // smbd signals its whole process group when it stops; in a session of its own that group
    // holds only smbd and its children, never the test.
    //
    // Each connection's sign-in looks up the DNS name of the machine smbd runs on (its host
    // name, whatever "netbios name" says). Where the machine's name is in neither /etc/hosts
    // nor a name server that answers, that lookup holds the sign-in past the client's
    // time-out, so smbd gets a host name of its own, which /etc/hosts always resolves.
    smbd_->setChildProcessModifier([] {
        ::setsid();
        static constexpr char kHostName[] = "localhost";
        // The host name changes only inside the new UTS namespace, so the machine's own name is
        // untouched; if unshare fails, smbd keeps the real name.
        if (::unshare(CLONE_NEWUTS) == 0)
            ::sethostname(kHostName, sizeof kHostName - 1);
    });
    // --foreground keeps smbd as the child QProcess watches; -d 1 keeps the log short and -s
    // selects the private configuration.
    smbd_->start(smbd, {"--foreground", "--no-process-group", "--debug-stdout", "-d", "1", "-s",
                        dir_.file("smb.conf")});
    // Two stages: the process must start within 5 s, then the port must accept a connection within
    // 15 s.
    if (!smbd_->waitForStarted(5000) || !waitUntilListening(15000)) {
        *reason = "smbd did not start: " + log();
        return false;
    }
    return true;
}

bool SambaServer::writeConfig(QString* reason) {
    const QString d = dir_.path();
    // %1 is the port, %2 the scratch folder and %3 the Unix user; arg(d, user_) fills %2 and %3 in
    // one pass, so a % inside either value is not substituted again.
    const QString conf = QStringLiteral(
                             "[global]\n"
                             "  smb ports = %1\n"
                             "  interfaces = 127.0.0.1\n"
                             "  bind interfaces only = yes\n"
                             "  disable netbios = yes\n"
                             "  netbios name = FVTESTSHARE\n"
                             "  server role = standalone server\n"
                             "  map to guest = never\n"
                             "  restrict anonymous = 2\n"
                             "  username map = %2/users.map\n"
                             "  private dir = %2/private\n"
                             "  lock directory = %2/lock\n"
                             "  state directory = %2/state\n"
                             "  cache directory = %2/cache\n"
                             "  pid directory = %2/pid\n"
                             "  ncalrpc dir = %2/ncalrpc\n"
                             "  log file = %2/log/smbd.log\n"
                             "  passdb backend = tdbsam:%2/private/passdb.tdb\n"
                             "  load printers = no\n"
                             "  printing = bsd\n"
                             "  printcap name = /dev/null\n"
                             "  disable spoolss = yes\n"
                             "[Download2]\n"
                             "  path = %2/share\n"
                             "  read only = yes\n"
                             "  valid users = %3\n")
                             .arg(port_)
                             .arg(d, user_);
    QFile map(dir_.file("users.map"));
    // users.map is always created, because smb.conf names it; it stays empty unless an account
    // name is given, and then maps the Unix user to that name.
    if (!map.open(QIODevice::WriteOnly) ||
        (!accountName_.isEmpty() &&
         map.write((user_ + " = " + accountName_ + "\n").toUtf8()) < 0)) {
        *reason = "cannot write users.map";
        return false;
    }
    QFile f(dir_.file("smb.conf"));
    if (!f.open(QIODevice::WriteOnly) || f.write(conf.toUtf8()) < 0) {
        *reason = "cannot write smb.conf";
        return false;
    }
    return true;
}

bool SambaServer::addAccount(const QString& password, QString* reason) {
    QProcess smbpasswd;
    smbpasswd.setProcessChannelMode(QProcess::MergedChannels);
    // -s reads the password from standard input instead of a terminal prompt, and -a adds user_ to
    // the database named in the given smb.conf.
    smbpasswd.start(findProgram("smbpasswd"), {"-c", dir_.file("smb.conf"), "-s", "-a", user_});
    if (!smbpasswd.waitForStarted(5000)) {
        *reason = "smbpasswd did not start";
        return false;
    }
    // smbpasswd asks for the new password and then its confirmation, so the same line is sent
    // twice.
    const QByteArray twice = (password + '\n' + password + '\n').toUtf8();
    smbpasswd.write(twice);
    // Closing the input gives smbpasswd end of file, so it does not wait for more.
    smbpasswd.closeWriteChannel();
    if (!smbpasswd.waitForFinished(15000) || smbpasswd.exitCode() != 0) {
        *reason = "smbpasswd failed: " + QString::fromLocal8Bit(smbpasswd.readAll());
        return false;
    }
    return true;
}

bool SambaServer::waitUntilListening(int ms) const {
    // Each round costs up to 200 ms of connect plus 100 ms of sleep while waited grows by only
    // 100, so the real wait can be longer than ms; an exited smbd ends it at once.
    for (int waited = 0; waited < ms; waited += 100) {
        if (smbd_->state() == QProcess::NotRunning)
            return false;
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port_);
        if (probe.waitForConnected(200))
            return true;
        QThread::msleep(100);
    }
    return false;
}

QString SambaServer::log() const {
    QFile f(dir_.file("log/stdout"));
    if (!f.open(QIODevice::ReadOnly))
        return "(no log)";
    // Only the last 2000 bytes are kept, enough for the error without flooding the test output.
    return QString::fromLocal8Bit(f.readAll().right(2000));
}

void SambaServer::addFile(const QString& relative, const QByteArray& bytes) {
    // relative may name subfolders; their parents are created before the file is written.
    const QString path = dir_.file("share/" + relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

void SambaServer::addFolder(const QString& relative) {
    QDir().mkpath(dir_.file("share/" + relative));
}

}  // namespace fv::test
