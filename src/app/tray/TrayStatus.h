// What the tray icon's tooltip tells: the summed speeds, the number of active tasks, the
// router's speed limits where one is set, and until when a timed pause holds.
#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>

#include "app/tray/SpeedLimit.h"
#include "app/tray/TransferDigest.h"
#include "i18n/ClientTexts.h"

namespace fv {

struct TrayStatus {
    TransferDigest::Totals speeds;
    int activeTasks = 0;
    SpeedLimit downLimit;
    SpeedLimit upLimit;
    std::optional<int64_t> pausedUntilMs;  // milliseconds since 1970

    // One line each, after the program's name; a limit only when one is set.
    QString toolTip(const ClientTexts& texts, const QLocale& locale) const;
    // The local time of a moment, as the menu and the tooltip show it ("18:42").
    static QString clockTime(int64_t msSinceEpoch, const QLocale& locale);
};

}  // namespace fv
