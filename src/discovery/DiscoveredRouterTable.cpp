/*
 * Rows stay in one vector sorted by device name; add places a row by binary search, and both
 * address lookups scan from the front, so they meet the same first row.
 */
#include "discovery/DiscoveredRouterTable.h"

#include <algorithm>

namespace fv {

void DiscoveredRouterTable::add(DiscoveredRouter row) {
    // upper_bound puts an equal name after those already there: with rows A, B, B, C a new B lands
    // at index 3, keeping arrival order.
    const auto at = std::upper_bound(
        rows_.begin(), rows_.end(), row,
        [](const DiscoveredRouter& a, const DiscoveredRouter& b) { return a.device < b.device; });
    rows_.insert(at, std::move(row));
}

void DiscoveredRouterTable::removeFirstWithAddress(const QString& ipAddress) {
    const auto at = std::find_if(rows_.begin(), rows_.end(), [&](const DiscoveredRouter& row) {
        return row.ipAddress == ipAddress;
    });
    if (at != rows_.end())
        rows_.erase(at);
}

std::optional<DiscoveredRouter> DiscoveredRouterTable::firstWithAddress(
    const QString& ipAddress) const {
    for (const DiscoveredRouter& row : rows_)
        if (row.ipAddress == ipAddress)
            return row;
    return std::nullopt;
}

}  // namespace fv
