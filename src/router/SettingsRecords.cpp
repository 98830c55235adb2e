/*
 * Each accessor holds the one mutex only while a whole record or a single field is copied in or
 * out, so no reader sees a record half-written.
 */
#include "router/SettingsRecords.h"

namespace fv {

ConnectionProfile SettingsRecords::connection() const {
    std::lock_guard lock(mutex_);
    return connection_;
}

void SettingsRecords::setConnection(const ConnectionProfile& value) {
    std::lock_guard lock(mutex_);
    connection_ = value;
}

// edit runs with the mutex held; calling any method of this object from inside it would lock the
// same non-recursive mutex again.
void SettingsRecords::editConnection(const std::function<void(ConnectionProfile&)>& edit) {
    std::lock_guard lock(mutex_);
    edit(connection_);
}

QString SettingsRecords::sessionTokenHeader() const {
    std::lock_guard lock(mutex_);
    return connection_.SessionTokenHeader;
}

void SettingsRecords::setSessionTokenHeader(const QString& header) {
    std::lock_guard lock(mutex_);
    connection_.SessionTokenHeader = header;
}

// Compares and clears under one lock. Suppose a request sent with cookie A fails while a login has
// meanwhile stored cookie B: B is kept. If A is still stored, it is cleared.
void SettingsRecords::endSessionIfStill(const QString& sentHeader) {
    std::lock_guard lock(mutex_);
    if (connection_.SessionTokenHeader == sentHeader)
        connection_.SessionTokenHeader.clear();
}

RouterBtSettings SettingsRecords::bt() const {
    std::lock_guard lock(mutex_);
    return bt_;
}

void SettingsRecords::setBt(const RouterBtSettings& value) {
    std::lock_guard lock(mutex_);
    bt_ = value;
}

RouterNzbSettings SettingsRecords::nzb() const {
    std::lock_guard lock(mutex_);
    return nzb_;
}

void SettingsRecords::setNzb(const RouterNzbSettings& value) {
    std::lock_guard lock(mutex_);
    nzb_ = value;
}

}  // namespace fv
