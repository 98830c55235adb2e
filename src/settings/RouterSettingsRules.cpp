/*
 * Checks one key/value pair of router settings against the setup pages' rules: a required NZB key
 * must not be blank, a numeric key must parse to a whole number from 0 to its page field's
 * maximum, and a choice key must be one of its listed values. check tries the tables in that order
 * and returns the first verdict that applies: the value, normalized for numbers, plus an error
 * text that is empty on a pass. Keys in no table pass unchanged.
 */
#include "settings/RouterSettingsRules.h"

#include <QStringList>
#include <algorithm>

#include "form/SetupControlNames.h"
#include "settings/NumericFieldRule.h"
#include "settings/SetupFieldRules.h"

namespace fv {
namespace {

struct NumericKey {
    const char* key;
    const char* field;  // the page's field (SetupFieldRules::pageNumericFields)
    const char* page;
};

// Peer_port and bt_port_tmp share the incoming-port field's rule; "Port" here is the NZB port.
constexpr NumericKey kNumeric[] = {
    {"Peer_port", setup_names::kEditInPort, "Bit Torrent"},
    {"bt_port_tmp", setup_names::kEditInPort, "Bit Torrent"},
    {"Down_rate", setup_names::kEditBTMaxDL, "Bit Torrent"},
    {"Up_rate", setup_names::kEditBTMaxUL, "Bit Torrent"},
    {"Max_torrent_peer", setup_names::kEditMaxPeer, "Bit Torrent"},
    {"Max_peer", setup_names::kEditMaxCon, "Bit Torrent"},
    {"Port", setup_names::kEditUSENETPort, "NZB"},
    {"DownloadRate", setup_names::kEditNZBMaxDL, "NZB"},
    {"Connections", setup_names::kEditNZBConNum, "NZB"},
};

struct ChoiceKey {
    const char* key;
    const char* values;  // the page's values, joined by "|"
    const char* what;
};

constexpr ChoiceKey kChoices[] = {
    {"Enable_dht", "0|1", "the DHT box: 1 on, 0 off"},
    {"Enable_pex", "0|1", "the PEX box: 1 on, 0 off"},
    {"Down_limit", "0|1", "0 unlimited, 1 limited to Down_rate"},
    {"Up_limit", "0|1", "0 unlimited, 1 limited to Up_rate"},
    {"Enable_peer_port", "0|1", "0 the default port, 1 Peer_port"},
    {"peer_port_change", "0|1", "1 when the port changes, 0 otherwise"},
    {"Select_port", "0|1", "0 or 1"},
    {"Auth_type", "0|1|2", "0 encryption disabled, 1 enabled, 2 required"},
    {"Encryption", "yes|no", "yes for SSL/TLS only, no otherwise"},
};

// The NZB page's Apply refuses these empty, with its own words.
struct RequiredKey {
    const char* key;
    Msg message;
};

constexpr RequiredKey kRequired[] = {
    {"Host", Msg::FormSetupMsg9},
    {"Port", Msg::FormSetupMsg10},
    {"Username", Msg::FormSetupMsg11},
    {"Password", Msg::FormSetupMsg12},
};

// A linear search by name; nullptr when the page has no such field, and then every value fails the
// numeric check, with 0 shown as the maximum.
const SetupFieldRules::NumericSpec* specOf(const char* field) {
    for (const auto& f : SetupFieldRules::pageNumericFields())
        if (std::string_view(f.name) == field)
            return &f.spec;
    return nullptr;
}

}  // namespace

RouterSettingsRules::Verdict RouterSettingsRules::check(const QString& key, const QString& value,
                                                        const MessageTexts& texts) {
    // A non-blank required key falls through to the later tables, so "Port" still gets its numeric
    // check; a blank "Port" is reported here with the page's own message.
    for (const RequiredKey& r : kRequired)
        if (key == QLatin1String(r.key) && value.trimmed().isEmpty())
            return {value, QStringLiteral("%1: %2").arg(key, texts[r.message])};
    for (const NumericKey& n : kNumeric) {
        if (key != QLatin1String(n.key))
            continue;
        const SetupFieldRules::NumericSpec* spec = specOf(n.field);
        const std::optional<qint64> number = NumericFieldRule::parse(value);
        // A passing value comes back rebuilt from the parsed number, so one that parse reads as 80
        // is returned as "80" however it was spelled.
        if (spec && number && *number >= 0 && *number <= spec->maximum)
            return {QString::number(*number), QString()};
        // For example: Connections: "x" is not a whole number from 0 to the field's maximum, which
        // the NZB page takes there.
        return {value, QStringLiteral("%1: \"%2\" is not a whole number from 0 to %3, which the "
                                      "%4 page takes there")
                           .arg(key, value)
                           .arg(spec ? spec->maximum : 0)
                           .arg(QLatin1String(n.page))};
    }
    for (const ChoiceKey& c : kChoices) {
        if (key != QLatin1String(c.key))
            continue;
        const QStringList allowed = QString::fromLatin1(c.values).split(QLatin1Char('|'));
        // The match is exact and case-sensitive, so "Yes" or " 1" fails.
        if (allowed.contains(value))
            return {value, QString()};
        return {value,
                QStringLiteral("%1: \"%2\" is none of %3 (%4)")
                    .arg(key, value, allowed.join(QStringLiteral(", ")), QLatin1String(c.what))};
    }
    return {value, QString()};
}

}  // namespace fv
