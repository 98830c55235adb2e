/*
 * Maps NzbSettings members to their NZB column element names and converts a record to and from
 * settings XML through a temporary SettingsFile with an empty path: fromXml loads the bytes and
 * reads the NZB column, toXml puts the record for the given form kind and serializes.
 */
#include "settings/NzbSettings.h"

#include "settings/SettingsFile.h"

namespace fv {

using N = NzbSettings;

const std::vector<ColumnField<N>>& NzbSettings::fields() {
    // The confirm-password element has its own member, read and written apart from the password.
    static const std::vector<ColumnField<N>> kTable = {
        {"USENETServer", &N::server},
        {"USENETPort", &N::port},
        {"USENETUs", &N::userName},
        {"USENETPs", &N::password},
        {"USENETConfPs", &N::confirmPassword},
        {"NZBMaxDL", &N::maxDownload},
        {"NZBConNum", &N::connections},
    };
    return kTable;
}

NzbSettings NzbSettings::fromXml(const QByteArray& fileBytes) {
    SettingsFile file{QString()};
    file.loadBytes(fileBytes);
    return file.nzb();
}

QByteArray NzbSettings::toXml(const NzbSettings& record, SetupFormKind formKind) {
    SettingsFile file{QString()};
    file.put(record, formKind);
    return file.serialize();
}

}  // namespace fv
