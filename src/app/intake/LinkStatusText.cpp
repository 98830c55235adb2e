/*
 * Turns one link's progress into one status line: the elapsed time as minutes and seconds, inside
 * one of three texts chosen by how far the fetch has got.
 */
#include "app/intake/LinkStatusText.h"

namespace fv {

QString LinkStatusText::elapsed(std::chrono::milliseconds time) {
    // Whole seconds, and a negative duration shows as 0:00; for example, 3723000 ms gives 3723 s,
    // which is 1 hour, 2 minutes and 3 seconds, shown as 1:02:03.
    const long long total = std::max<long long>(0, time.count() / 1000);
    const long long hours = total / 3600;
    const long long minutes = (total / 60) % 60;
    const long long seconds = total % 60;
    const QString ss = QStringLiteral("%1").arg(seconds, 2, 10, QLatin1Char('0'));
    if (hours > 0)
        return QStringLiteral("%1:%2:%3").arg(hours).arg(minutes, 2, 10, QLatin1Char('0')).arg(ss);
    return QStringLiteral("%1:%2").arg(minutes).arg(ss);
}

QString LinkStatusText::progress(const LinkProgress& progress, const ClientTexts& texts) {
    const QString time = elapsed(progress.elapsed);
    // Metadata comes before bytes and bytes before peers; bytes are rounded up to kilobytes, so 1
    // byte shows as 1.
    if (progress.metadataReceived)
        return texts[Ct::LinkStatusMetadata].arg(time);
    if (progress.bytesReceived > 0)
        return texts[Ct::LinkStatusDownloading]
            .arg((progress.bytesReceived + 1023) / 1024)
            .arg(time);
    return texts[Ct::LinkStatusPeers].arg(progress.peersFound).arg(time);
}

}  // namespace fv
