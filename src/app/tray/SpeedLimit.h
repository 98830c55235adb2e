// The router's BitTorrent speed limits as the tray offers them: read from the BitTorrent
// record (Down_limit/Up_limit "0" is unlimited, "1" limits to Down_rate/Up_rate in KB/s) and
// put back into it, every other value of the record kept as the router gave it.
#pragma once

#include <array>
#include <optional>

#include "router/SettingsRecords.h"

namespace fv {

enum class SpeedDirection { Download, Upload };

struct SpeedLimit {
    enum class Kind { Unknown, Unlimited, Limited };
    Kind kind = Kind::Unknown;
    int kbps = 0;  // Limited only

    static SpeedLimit unlimited() { return {Kind::Unlimited, 0}; }
    static SpeedLimit limited(int kbps) { return {Kind::Limited, kbps}; }
    bool operator==(const SpeedLimit&) const = default;

    // The limit of one direction; Unknown when the record was never read or holds no
    // usable limit.
    static SpeedLimit of(const RouterBtSettings& bt, SpeedDirection direction);
    // The record with one direction's limit replaced. An unlimited choice keeps the old
    // rate, so the Bit Torrent page still shows it for the next time. The fields the router
    // does not report (peer_port_change, bt_port_tmp, Select_port) are filled from the
    // reported port as the page's apply fills them.
    static RouterBtSettings applied(RouterBtSettings bt, SpeedDirection direction,
                                    SpeedLimit limit);
};

// The choices the tray offers besides Unlimited, in KB/s.
inline constexpr std::array<int, 4> kDownloadPresetsKBps = {100, 500, 1000, 5000};
inline constexpr std::array<int, 4> kUploadPresetsKBps = {20, 50, 100, 500};

}  // namespace fv
