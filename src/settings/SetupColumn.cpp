/*
 * Holds the tables that map each column of the setup XML document (connection, BitTorrent and NZB)
 * to the form controls it holds, each with a rule for reading and writing its value. name() and
 * elements() choose by column kind and fall back to the connection column, and find() looks up one
 * entry by its XML element name. xmlSafe() strips characters that XML 1.0 cannot hold.
 */
#include "settings/SetupColumn.h"
#include "form/SetupControlNames.h"

#include <cstring>

namespace fv {

namespace {

using Rule = SetupColumn::Rule;

// The two WebDAV entries name no form control; their values are handled by their own rules.
const std::vector<SetupColumn::Element> kConnection = {
    {"FVRadioRemote", setup_names::kRemote, Rule::RemoteMode},
    {"FVRemoteRadioNo", setup_names::kDdnsChoice, Rule::ChoiceIndex, 1},
    {"FVAddressRemote0", setup_names::kDdnsName, Rule::Text},
    {"FVAddressRemote1", setup_names::kOtherAddress, Rule::Text},
    {"FVAddressLocal", setup_names::kLocalAddressList, Rule::LocalAddress},
    {"Port", setup_names::kPort, Rule::Text},
    {"UserName", setup_names::kUserName, Rule::Text},
    {"Password", setup_names::kPassword, Rule::SecretText},
    {"AssBt", setup_names::kChkBoxAssBt, Rule::CheckZeroClears},
    {"AssNZB", setup_names::kChkBoxAssNZB, Rule::CheckZeroClears},
    {"Autorefresh", setup_names::kRefreshInterval, Rule::Text},
    {"AuthMethod", setup_names::kComboBoxAuthMethod, Rule::AuthMethod, 1, false},
    {"AuthPort", setup_names::kEditAuthPort, Rule::Text, 0, false},
    {"UpdateAtBegin", setup_names::kCheckVersionAtStart, Rule::CheckZeroClears, 0, false},
    {"WebDavHttpPort", "", Rule::WebDavHttpPort, 0, false},
    {"WebDavHttpsPort", "", Rule::WebDavHttpsPort, 0, false},
};

const std::vector<SetupColumn::Element> kBitTorrent = {
    {"BTDefaultPortChkBox", setup_names::kChkBoxDefaultPort, Rule::CheckStrict},
    {"BTInPort", setup_names::kEditInPort, Rule::Text},
    {"MaxDLSpChkBox", setup_names::kChkBoxBTDLSp, Rule::CheckStrict},
    {"MaxDLSp", setup_names::kEditBTMaxDL, Rule::Text},
    {"MaxULSpChkBox", setup_names::kChkBoxBTULSp, Rule::CheckStrict},
    {"MaxULSp", setup_names::kEditBTMaxUL, Rule::Text},
    {"BTEncryComboBox", setup_names::kComboBoxBTEncry, Rule::ChoiceIndex, 2},
    {"MaxPeer", setup_names::kEditMaxPeer, Rule::Text},
    {"MaxConnect", setup_names::kEditMaxCon, Rule::Text},
    {"DHT", setup_names::kChkBoxDHT, Rule::CheckZeroClears},
    {"PEX", setup_names::kChkBoxPEX, Rule::CheckZeroClears},
};

const std::vector<SetupColumn::Element> kNzb = {
    {"USENETServer", setup_names::kEditUSENETServer, Rule::Text},
    {"USENETPort", setup_names::kEditUSENETPort, Rule::Text},
    {"USENETUs", setup_names::kEditUSENETUs, Rule::Text},
    {"USENETPs", setup_names::kEditUSENETPs, Rule::SecretText},
    {"USENETConfPs", setup_names::kEditUSENETConfPs, Rule::SecretText},
    {"NZBMaxDL", setup_names::kEditNZBMaxDL, Rule::Text},
    {"NZBConNum", setup_names::kEditNZBConNum, Rule::Text},
};

}  // namespace

// Connection, and any value outside the three kinds, gives "ConColumn".
const char* SetupColumn::name(SetupColumnKind kind) {
    switch (kind) {
        case SetupColumnKind::BitTorrent:
            return "BTColumn";
        case SetupColumnKind::Nzb:
            return "NZBColumn";
        case SetupColumnKind::Connection:
            break;
    }
    return "ConColumn";
}

// Returns a reference to a namespace-level table, so it stays valid for the whole run of the
// program.
const std::vector<SetupColumn::Element>& SetupColumn::elements(SetupColumnKind kind) {
    switch (kind) {
        case SetupColumnKind::BitTorrent:
            return kBitTorrent;
        case SetupColumnKind::Nzb:
            return kNzb;
        case SetupColumnKind::Connection:
            break;
    }
    return kConnection;
}

// A linear scan with an exact, case-sensitive strcmp; element must not be null. Returns nullptr
// when no entry of that column has the name.
const SetupColumn::Element* SetupColumn::find(SetupColumnKind kind, const char* element) {
    for (const Element& e : elements(kind)) {
        if (std::strcmp(e.element, element) == 0)
            return &e;
    }
    return nullptr;
}

QString SetupColumn::xmlSafe(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A well-formed pair is copied whole. A lone high or low surrogate falls through to the
        // range test, and since 0xD800 to 0xDFFF lies in neither range, it is dropped.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        const char16_t u = c.unicode();
        const bool allowed = u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xD7FF) ||
                             (u >= 0xE000 && u <= 0xFFFD);
        if (allowed)
            out += c;
    }
    return out;
}

}  // namespace fv
