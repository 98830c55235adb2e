/*
 * Maps BitTorrentSettings members to their column element names and converts a record to and from
 * settings XML through a temporary SettingsFile with an empty path. fromXml loads the bytes and
 * reads the BitTorrent column back; toXml puts the record for the given form kind and serializes
 * the file.
 */
#include "settings/BitTorrentSettings.h"

#include "settings/SettingsFile.h"

namespace fv {

using B = BitTorrentSettings;

const std::vector<ColumnField<B>>& BitTorrentSettings::fields() {
    // Built once on the first call and then returned by reference; each entry pairs an element
    // name with the member it fills.
    static const std::vector<ColumnField<B>> kTable = {
        {"BTDefaultPortChkBox", &B::defaultPort},
        {"BTInPort", &B::incomingPort},
        {"MaxDLSpChkBox", &B::unlimitedDownload},
        {"MaxDLSp", &B::maxDownload},
        {"MaxULSpChkBox", &B::unlimitedUpload},
        {"MaxULSp", &B::maxUpload},
        {"BTEncryComboBox", &B::encryption},
        {"MaxPeer", &B::maxPeers},
        {"MaxConnect", &B::maxConnections},
        {"DHT", &B::dht},
        {"PEX", &B::pex},
    };
    return kTable;
}

BitTorrentSettings BitTorrentSettings::fromXml(const QByteArray& fileBytes) {
    SettingsFile file{QString()};
    file.loadBytes(fileBytes);
    return file.bitTorrent();
}

QByteArray BitTorrentSettings::toXml(const BitTorrentSettings& record, SetupFormKind formKind) {
    SettingsFile file{QString()};
    file.put(record, formKind);
    return file.serialize();
}

}  // namespace fv
