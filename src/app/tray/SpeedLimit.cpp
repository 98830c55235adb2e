#include "app/tray/SpeedLimit.h"

namespace fv {
namespace {

// The router keeps its rates as whole KB/s; anything beyond this is not one it gave.
constexpr int kMaxKBps = 10'000'000;

}  // namespace

SpeedLimit SpeedLimit::of(const RouterBtSettings& bt, SpeedDirection direction) {
    const bool down = direction == SpeedDirection::Download;
    const QString& on = down ? bt.Down_limit : bt.Up_limit;
    const QString& rate = down ? bt.Down_rate : bt.Up_rate;
    if (on.trimmed() == QLatin1String("0"))
        return unlimited();
    if (on.trimmed() != QLatin1String("1"))
        return {};
    bool ok = false;
    const int kbps = rate.trimmed().toInt(&ok);
    if (!ok || kbps < 0 || kbps > kMaxKBps)
        return {};
    return limited(kbps);
}

RouterBtSettings SpeedLimit::applied(RouterBtSettings bt, SpeedDirection direction,
                                     SpeedLimit limit) {
    const bool down = direction == SpeedDirection::Download;
    QString& on = down ? bt.Down_limit : bt.Up_limit;
    QString& rate = down ? bt.Down_rate : bt.Up_rate;
    switch (limit.kind) {
        case Kind::Unlimited:
            on = QStringLiteral("0");
            break;
        case Kind::Limited:
            on = QStringLiteral("1");
            rate = QString::number(limit.kbps);
            break;
        case Kind::Unknown:
            break;
    }
    // The write-only fields as the Bit Torrent page's apply fills them: the port as read.
    bt.peer_port_change = bt.Enable_peer_port;
    bt.bt_port_tmp = bt.Peer_port;
    bt.Select_port = QStringLiteral("0");
    return bt;
}

}  // namespace fv
