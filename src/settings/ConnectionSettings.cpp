/*
 * Maps connection column elements to ConnectionSettings members, supplies the afterRead hook, and
 * converts a record to and from settings XML through a temporary SettingsFile. ColumnCodec::read
 * calls afterRead after every element it applies, which is how reading the auth method sets the
 * auth port.
 */
#include "settings/ConnectionSettings.h"

#include "settings/SettingsFile.h"
#include "settings/SetupFieldDefaults.h"

namespace fv {

using C = ConnectionSettings;

const std::vector<ColumnField<C>>& ConnectionSettings::fields() {
    static const std::vector<ColumnField<C>> kTable = {
        {"FVRadioRemote", &C::remote},
        {"FVRemoteRadioNo", &C::remoteChoice},
        {"FVAddressRemote0", &C::ddnsName},
        {"FVAddressRemote1", &C::otherAddress},
        {"FVAddressLocal", &C::localAddress},
        {"Port", &C::port},
        {"UserName", &C::userName},
        {"Password", &C::password},
        {"AssBt", &C::associateBt},
        {"AssNZB", &C::associateNzb},
        {"Autorefresh", &C::refreshSeconds},
        {"AuthMethod", &C::authMethod},
        {"AuthPort", &C::authPort},
        {"UpdateAtBegin", &C::checkVersionAtStart},
        {"WebDavHttpPort", &C::webDavHttpPort},
        {"WebDavHttpsPort", &C::webDavHttpsPort},
    };
    return kTable;
}

void ConnectionSettings::afterRead(ConnectionSettings& record,
                                   const SetupColumn::Element& element) {
    // After an AuthMethod-rule element is read with a value, authPort becomes authPortFor that
    // method, overwriting any AuthPort read earlier; an AuthPort element later in the document
    // replaces it again, because its own afterRead call does nothing.
    if (element.rule == SetupColumn::Rule::AuthMethod && record.authMethod)
        record.authPort = SetupFieldDefaults::authPortFor(*record.authMethod);
}

ConnectionSettings ConnectionSettings::fromXml(const QByteArray& fileBytes) {
    SettingsFile file{QString()};
    file.loadBytes(fileBytes);
    return file.connection();
}

QByteArray ConnectionSettings::toXml(const ConnectionSettings& record, SetupFormKind formKind) {
    SettingsFile file{QString()};
    file.put(record, formKind);
    return file.serialize();
}

}  // namespace fv
