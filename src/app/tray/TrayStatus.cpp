/*
 * Builds the tray tooltip from a TrayStatus snapshot: fixed lines for the name, speeds and active
 * count, optional lines for limits and a pause, joined by newlines. The pause end is shown through
 * clockTime().
 */
#include "app/tray/TrayStatus.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

namespace fv {

QString TrayStatus::clockTime(int64_t msSinceEpoch, const QLocale& locale) {
    // Hours and minutes in the locale's order; some locales' short form carries seconds.
    QString format = locale.timeFormat(QLocale::ShortFormat);
    // Removes a seconds field with its separator: "HH:mm:ss" becomes "HH:mm", and "h.mm.ss"
    // becomes "h.mm".
    format.remove(QRegularExpression(QStringLiteral("[:.]ss?")));
    return locale.toString(QDateTime::fromMSecsSinceEpoch(msSinceEpoch).time(), format);
}

QString TrayStatus::toolTip(const ClientTexts& texts, const QLocale& locale) const {
    // Speeds are shown with one decimal, so 12.345 KB/s appears as 12.3.
    QStringList lines{
        QStringLiteral("The New Ferrovane"),
        texts[Ct::TrayTipSpeeds].arg(speeds.down, 0, 'f', 1).arg(speeds.up, 0, 'f', 1),
        texts[Ct::TrayTipActive].arg(activeTasks)};
    if (downLimit.kind == SpeedLimit::Kind::Limited)
        lines << texts[Ct::TrayTipDownLimit].arg(downLimit.kbps);
    if (upLimit.kind == SpeedLimit::Kind::Limited)
        lines << texts[Ct::TrayTipUpLimit].arg(upLimit.kbps);
    if (pausedUntilMs)
        lines << texts[Ct::TrayPausedUntil].arg(clockTime(*pausedUntilMs, locale));
    return lines.join(QLatin1Char('\n'));
}

}  // namespace fv
