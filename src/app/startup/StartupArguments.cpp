#include "app/startup/StartupArguments.h"

#include <QDir>

#include "app/intake/IntakeText.h"

namespace fv {

// Index 0 is the program name; value(1) yields an empty string when no argument was given.
QString StartupArguments::firstArgument(const QStringList& arguments) {
    return IntakeText::argument(arguments.value(1), QDir::currentPath());
}

QString StartupArguments::extension(const QString& path) {
    // Only a dot in the last path component counts: for "/a.b/file" the slash is at 4, so
    // nameStart is 5 and the dot at 2 gives no extension; for "/x/f.torrent" the dot at 4 is at or
    // past nameStart 3, giving ".torrent".
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot >= nameStart ? path.mid(dot) : QString();
}

bool StartupArguments::queueableAtFirstStart(const QString& path) {
    if (path.isEmpty())
        return false;
    // The comparison is case-insensitive, so "FILE.TORRENT" is queued too.
    const QString ext = extension(path).toLower();
    return ext == QLatin1String(".torrent") || ext == QLatin1String(".nzb");
}

}  // namespace fv
