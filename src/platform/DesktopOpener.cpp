#include "platform/DesktopOpener.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>
#include <memory>

#include "platform/DebugLog.h"

namespace fv {
namespace {

QProcess* handlerProcess(const QString& url, QObject* parent) {
    // QDesktopServices does the same on a Linux desktop but needs a GUI application, which
    // fvctl is not; xdg-open serves both. The program it starts may outlive xdg-open and
    // write long after: it gets no pipe of ours.
    auto* p = new QProcess(parent);
    p->setProgram(QStringLiteral("xdg-open"));
    p->setArguments({url});
    p->setStandardInputFile(QProcess::nullDevice());
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    return p;
}

void logOutcome(const QString& url, DesktopOpener::Result r) {
    switch (r) {
        case DesktopOpener::Result::Opened:
            return;
        case DesktopOpener::Result::NoProgram:
            DebugLog::write(QStringLiteral("DesktopOpener: no program opens ") + url);
            return;
        case DesktopOpener::Result::Failed:
            DebugLog::write(QStringLiteral("DesktopOpener: the program failed to open ") + url);
            return;
        case DesktopOpener::Result::NotStarted:
            DebugLog::write(QStringLiteral("DesktopOpener: xdg-open did not start for ") + url);
            return;
    }
}

}  // namespace

DesktopOpener::Result DesktopOpener::resultOfExit(bool crashed, int exitCode) {
    if (crashed)
        return Result::Failed;
    switch (exitCode) {
        case 0:
            return Result::Opened;
        case 3:  // "a required tool could not be found": nothing handles this kind
            return Result::NoProgram;
        default:  // 1 syntax, 2 no such file, 4 the action failed
            return Result::Failed;
    }
}

void DesktopOpener::openWithDesktop(const QString& url, Done done, int graceMs) {
    // Kept by the application: it ends with the handler, and the program that handler
    // started keeps running when the client quits.
    QProcess* p = handlerProcess(url, QCoreApplication::instance());
    auto told = std::make_shared<bool>(false);
    auto tell = [url, done = std::move(done), told](Result r) {
        if (std::exchange(*told, true))
            return;
        logOutcome(url, r);
        if (done)
            done(r);
    };
    QObject::connect(p, &QProcess::finished, p, [p, tell](int code, QProcess::ExitStatus status) {
        tell(resultOfExit(status == QProcess::CrashExit, code));
        p->deleteLater();
    });
    QObject::connect(p, &QProcess::errorOccurred, p, [p, tell](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        tell(Result::NotStarted);
        p->deleteLater();
    });
    QTimer::singleShot(graceMs, p, [tell] { tell(Result::Opened); });
    p->start();
}

DesktopOpener::Result DesktopOpener::openAndWait(const QString& url, int graceMs) {
    QProcess* p = handlerProcess(url, nullptr);
    p->start();
    Result r = Result::Opened;
    if (!p->waitForStarted())
        r = Result::NotStarted;
    else if (p->waitForFinished(graceMs))
        r = resultOfExit(p->exitStatus() == QProcess::CrashExit, p->exitCode());
    logOutcome(url, r);
    if (p->state() == QProcess::NotRunning)
        delete p;
    // else: left to run; deleting it would end the handler's program with it.
    return r;
}

}  // namespace fv
