/*
 * Puts a scratch directory holding a shell script named xdg-open at the front of PATH for the
 * object's life; the script appends its arguments to a targets file beside it, which targets()
 * reads back, and the destructor restores the saved PATH.
 */
#include "FakeDesktopHandler.h"

#include <QFile>

#include "platform/AtomicFile.h"

namespace fv::test {

FakeDesktopHandler::FakeDesktopHandler() : previousPath_(qgetenv("PATH")) {
    answer(0);
    qputenv("PATH", dir_.path().toUtf8() + ":" + previousPath_);
}

FakeDesktopHandler::~FakeDesktopHandler() {
    qputenv("PATH", previousPath_);
}

void FakeDesktopHandler::answer(int exitCode) {
    // A negative code makes the script exec sleep, so it keeps running for five seconds instead of
    // exiting.
    const QByteArray end =
        exitCode < 0 ? QByteArray("exec sleep 5\n") : "exit " + QByteArray::number(exitCode) + "\n";
    const QString script = dir_.file("xdg-open");
    AtomicFile::write(script, "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" +
                                  dir_.file("targets").toUtf8() + "'\n" + end);
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QStringList FakeDesktopHandler::targets() const {
    QFile f(dir_.file("targets"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace fv::test
