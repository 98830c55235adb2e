/*
 * Runs each datagram through a fixed order of checks and turns the survivors into table rows.
 * Every accepted reply's info block goes into store_, which the MAC check reads for the rest of
 * the search.
 */
#include "discovery/DiscoveryReplyHandler.h"

#include <algorithm>

#include "platform/DebugLog.h"

namespace fv {

// A MAC counts as seen when its kMacSize bytes match those of any stored block. Only replies that
// passed every check are stored, so a rejected reply never blocks a later one with the same MAC.
bool DiscoveryReplyHandler::macSeen(const InfoBlock& info) const {
    const auto mac = info.begin() + info_block::kMac;
    return std::any_of(store_.begin(), store_.end(), [&](const InfoBlock& stored) {
        return std::equal(mac, mac + info_block::kMacSize, stored.begin() + info_block::kMac);
    });
}

bool DiscoveryReplyHandler::handle(QByteArrayView datagram, const QString& sourceAddress) {
    DebugLog::write("process_UNPACK_GET_INFO - 0");
    const DiscoveryReply reply = parseDiscoveryReply(datagram);
    if (!reply.accepted()) {
        DebugLog::write("responseUnpackGetInfo ERROR");
        return false;
    }
    if (macSeen(reply.info))
        return false;
    DebugLog::write(QStringLiteral("Router IP : ") + sourceAddress);
    DiscoveredRouter row = DiscoveredRouter::fromReply(reply, sourceAddress);
    // An empty row holds its address only until the router's own reply comes: anyone can
    // send a cut packet first, and it must not hide the router for the whole search.
    const std::optional<DiscoveredRouter> listed = table_.firstWithAddress(sourceAddress);
    // Two empty replies from one address keep the first; a full reply after an empty one passes on
    // and replaces it below.
    if (listed && (!listed->saysNothing() || row.saysNothing()))
        return false;
    if (reply.info[info_block::kMode] >= 2)
        return false;
    if (storedCount() >= kStoreCapacity)
        return false;
    // Storing only here means the capacity counts replies that added or replaced a row.
    store_.push_back(reply.info);
    if (listed)
        table_.removeFirstWithAddress(sourceAddress);

    DebugLog::write(QStringLiteral("process_UNPACK_GET_INFO - productId:") + row.device);
    DebugLog::write(
        QStringLiteral("process_UNPACK_GET_INFO - GetDDNS, DDNS=[%1]").arg(row.ddnsName));
    DebugLog::write(QStringLiteral("process_UNPACK_GET_INFO - getHttpPort:") + row.webDavHttpPort);
    table_.add(std::move(row));
    return true;
}

}  // namespace fv
