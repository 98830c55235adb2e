/*
 * Checks and writes the connection.* keys fvctl can set. keys lists the accepted names and knows
 * tests a name against them. check returns an error text for a value out of its key's range, or an
 * empty string. apply loads the settings file, puts the changes into its connection record and
 * saves it. apply does not check the values itself, so anything it is given is stored as it is.
 */
#include "cli/ConnectionEdit.h"

#include "platform/DebugLog.h"
#include "settings/ConnectionSettings.h"
#include "settings/SettingsFile.h"

namespace fv::cli {
namespace {

// The round trip through QString::number rejects every form but the plain one: "80" passes, while
// "080", "+80" and " 80" fail even though they convert.
bool wholeNumberIn(const QString& value, qint64 low, qint64 high) {
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    return ok && n >= low && n <= high && QString::number(n) == value;
}

}  // namespace

const std::vector<const char*>& ConnectionEdit::keys() {
    static const std::vector<const char*> kKeys = {"ServerAddress", "ServerPort",     "UserName",
                                                   "Password",      "RefreshSeconds", "Remote",
                                                   "AssBt",         "AssNZB"};
    return kKeys;
}

bool ConnectionEdit::knows(const QString& key) {
    for (const char* k : keys())
        if (key == QLatin1String(k))
            return true;
    return false;
}

QString ConnectionEdit::check(const QString& key, const QString& value) {
    if (key == QLatin1String("ServerPort") && !wholeNumberIn(value, 1, 65535))
        return QStringLiteral("connection.ServerPort takes a whole number from 1 to 65535");
    if (key == QLatin1String("RefreshSeconds") && !wholeNumberIn(value, 5, 180))
        return QStringLiteral("connection.RefreshSeconds takes a whole number from 5 to 180");
    if (key == QLatin1String("Remote") && value != QLatin1String("0") &&
        value != QLatin1String("1"))
        return QStringLiteral("connection.Remote takes 0 (local) or 1 (remote)");
    // AssBt and AssNZB share one message, with the key's name filled in.
    for (const char* option : {"AssBt", "AssNZB"})
        if (key == QLatin1String(option) && value != QLatin1String("0") &&
            value != QLatin1String("1"))
            return QStringLiteral(
                       "connection.%1 takes 1 (the default program for the type) or "
                       "0 (not)")
                .arg(QLatin1String(option));
    // Blanks alone count as no address. UserName and Password have no rule here, so any value,
    // even an empty one, passes.
    if (key == QLatin1String("ServerAddress") && value.trimmed().isEmpty())
        return QStringLiteral("connection.ServerAddress needs an address");
    return QString();
}

bool ConnectionEdit::apply(const QString& path,
                           const std::vector<std::pair<QString, QString>>& changes,
                           QString* error) {
    SettingsFile file(path);
    // Only a damaged file stops the edit; any other load status carries on from what connection()
    // then holds.
    if (file.load() == SettingsFile::Status::Damaged) {
        *error = QStringLiteral("the settings file cannot be read: ") + path;
        return false;
    }
    ConnectionSettings c = file.connection();
    // Remote is applied in a pass of its own first, so an address given in the same call goes to
    // the new mode's slot whatever the argument order. For example, "ServerAddress=x Remote=1"
    // stores x as otherAddress.
    for (const auto& [key, value] : changes) {
        if (key == QLatin1String("Remote"))
            c.remote = value == QLatin1String("1");
    }
    for (const auto& [key, value] : changes) {
        if (key == QLatin1String("ServerAddress")) {
            // The address goes where the mode in use reads it from.
            if (c.remote.value_or(false)) {
                c.otherAddress = value;
                c.remoteChoice = 1;
            } else {
                c.localAddress = value;
            }
        } else if (key == QLatin1String("ServerPort")) {
            c.port = value;
        } else if (key == QLatin1String("UserName")) {
            c.userName = value;
        } else if (key == QLatin1String("Password")) {
            DebugLog::addSecret(value.toStdString());
            c.password = value;
        } else if (key == QLatin1String("RefreshSeconds")) {
            c.refreshSeconds = value;
        } else if (key == QLatin1String("AssBt")) {
            c.associateBt = value == QLatin1String("1");
        } else if (key == QLatin1String("AssNZB")) {
            c.associateNzb = value == QLatin1String("1");
        }
    }
    file.put(c, SetupFormKind::SetupPages);
    // The whole connection record is put back as the setup pages would write it; the save's own
    // error text reaches the caller through error.
    return file.save(error);
}

}  // namespace fv::cli
