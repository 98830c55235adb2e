/*
 * Derives the connection record's mode, address, port, account and refresh period, either from the
 * form's fields or from the stored connection settings. serverAddress picks the address by mode,
 * localAddress strips the device name from a local-list entry, and refreshIntervalMs turns seconds
 * into milliseconds that fit an int32. fillAtStart combines these with settledNumber, so each
 * stored value overrides its field's initial value.
 */
#include "settings/ConnectionCommit.h"

#include "form/FormState.h"
#include "form/SetupControlNames.h"
#include "router/SettingsRecords.h"
#include "settings/ConnectionSettings.h"
#include "settings/NumericFieldRule.h"
#include "settings/SetupFieldDefaults.h"

#include <algorithm>

namespace fv {

namespace {

// A stored numeric text as its field ends up: the numeric rule settles it, and a field left
// empty gets what leaving it gives.
QString settledNumber(const std::optional<QString>& stored, qint64 maximum,
                      const QString& initial) {
    // An absent stored value, or one the numeric rule settles to empty text, gives the initial
    // value instead.
    if (!stored)
        return initial;
    const QString settled = NumericFieldRule::settle(*stored, maximum);
    return settled.isEmpty() ? initial : settled;
}

}  // namespace

QString ConnectionCommit::localAddress(const QString& listText) {
    const qsizetype bracket = listText.indexOf(QLatin1Char('('));
    if (bracket < 0)
        return listText;
    qsizetype end = bracket;
    while (end > 0 && listText.at(end - 1).isSpace())
        --end;
    return listText.left(end);
}

int32_t ConnectionCommit::refreshIntervalMs(const QString& secondsText) {
    constexpr qint64 kFallbackSeconds = 10;
    // INT32_MAX / 1000 is 2147483 seconds, so s * 1000 is at most 2147483000 and the cast below
    // cannot overflow.
    constexpr qint64 kMaxSeconds = INT32_MAX / 1000;
    const auto seconds = NumericFieldRule::parse(secondsText);
    // "abc", "0" or "-3" gives 10 s, so 10000 ms; "30" gives 30000 ms.
    const qint64 s =
        (!seconds || *seconds <= 0) ? kFallbackSeconds : std::min<qint64>(*seconds, kMaxSeconds);
    return static_cast<int32_t>(s * 1000);
}

bool ConnectionCommit::isRemote(const FormState& fields) {
    // Both radios checked counts as local; remote needs the remote radio checked and the local one
    // clear.
    return fields.checked(setup_names::kRemote) && !fields.checked(setup_names::kLocal);
}

QString ConnectionCommit::serverAddress(const FormState& fields, const QString& localListText) {
    return serverAddress(isRemote(fields), fields.itemIndex(setup_names::kDdnsChoice),
                         fields.text(setup_names::kDdnsName),
                         fields.text(setup_names::kOtherAddress), localListText);
}

QString ConnectionCommit::serverAddress(bool remote, int choice, const QString& ddnsName,
                                        const QString& otherAddress, const QString& localListText) {
    if (!remote)
        return localAddress(localListText);
    // Only index 1 takes the other address verbatim; any other index, including -1 for no
    // selection, uses the DDNS name with the suffix appended.
    if (choice == 1)
        return otherAddress;
    return ddnsName + QLatin1String(kMakerDdnsSuffix);
}

void ConnectionCommit::fillAtStart(ConnectionProfile& c, const ConnectionSettings& stored,
                                   const QString& localListText) {
    using D = SetupFieldDefaults;
    const QString account = QString::fromLatin1(D::kFactoryAccount);
    // The port and the refresh field share their initial value with the value an emptied
    // field gets on leaving it ("8081" and "10").
    const QString port = settledNumber(stored.port, 65535, D::kServicePort);
    const QString refresh = settledNumber(stored.refreshSeconds, 180, QStringLiteral("10"));
    // An unset mode counts as local, so the address then comes from localListText.
    const bool remote = stored.remote.value_or(false);
    c.IsRemote = remote;
    c.ServerAddress = serverAddress(
        remote, stored.remoteChoice.value_or(0), stored.ddnsName.value_or(D::kDdnsNamePlaceholder),
        stored.otherAddress.value_or(D::kOtherAddressPlaceholder), localListText);
    c.ServerPort = port;
    // The factory account fills the user name and the password, each independently, when that
    // value is not stored.
    c.UserName = stored.userName.value_or(account);
    c.Password = stored.password.value_or(account);
    c.RefreshIntervalMs = refreshIntervalMs(refresh);
}

}  // namespace fv
