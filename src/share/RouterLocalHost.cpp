/*
 * Picks the router host: the trimmed environment value when it is set, otherwise the trimmed
 * server address.
 */
#include "share/RouterLocalHost.h"

namespace fv {

QString RouterLocalHost::configured() {
    return qEnvironmentVariable(kVariable).trimmed();
}

QString RouterLocalHost::effective(const QString& configured, const QString& serverAddress) {
    const QString host = configured.trimmed();
    return host.isEmpty() ? serverAddress.trimmed() : host;
}

}  // namespace fv
