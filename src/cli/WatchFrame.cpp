/*
 * Builds one frame of the watched task list as a single string. Into a pipe or file each frame is
 * a timestamp line followed by the lines. On a terminal, escape sequences move the cursor home and
 * overwrite the previous frame in place.
 */
#include "cli/WatchFrame.h"

namespace fv::cli {
namespace {

const char* const kClearScreen = "\x1b[2J";
const char* const kHome = "\x1b[H";
const char* const kClearLineEnd = "\x1b[K";
const char* const kClearBelow = "\x1b[J";

}  // namespace

QString WatchFrame::draw(const QStringList& lines, bool terminal, const QDateTime& readAt,
                         bool first) {
    // The read time is shown in ISO form in both modes.
    const QString stamp = readAt.toString(Qt::ISODate);
    QString out;
    if (!terminal) {
        out += QStringLiteral("--- %1\n").arg(stamp);
        for (const QString& line : lines)
            out += line + '\n';
        return out;
    }
    // Only the first frame clears the whole screen; later frames overwrite in place.
    if (first)
        out += QLatin1String(kClearScreen);
    out += QLatin1String(kHome);
    out += QStringLiteral("%1  (Ctrl+C ends)").arg(stamp) + QLatin1String(kClearLineEnd) + '\n';
    // Clearing to the end of each line removes the leftover tail of a longer old line.
    for (const QString& line : lines)
        out += line + QLatin1String(kClearLineEnd) + '\n';
    // Clears whatever lies below the new frame, for when the old list had more lines.
    out += QLatin1String(kClearBelow);
    return out;
}

}  // namespace fv::cli
