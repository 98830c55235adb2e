/*
 * Gives the setup form its behaviour through change, exit and click handlers registered on
 * FormState. Numeric fields are repaired as they change and refilled on exit, the two service-port
 * fields mirror each other, and the mode radios enable the address fields.
 * installWithInitialValues sets the defaults before any handler exists, then applies the mode
 * enabling by hand. State shared between handlers: numeric_ (the maximum and default per field),
 * connectionFieldsChanged_, refreshExitValue_ and the service-port hook.
 */
#include "settings/SetupFieldRules.h"

#include "form/FormState.h"
#include "form/SetupControlNames.h"
#include "settings/NumericFieldRule.h"
#include "settings/SetupFieldDefaults.h"

#include <algorithm>
#include <utility>

namespace fv {

namespace {

constexpr qint64 kPortMax = 65535;
constexpr qint64 kSpeedMax = 999999;
// The refresh interval is in seconds; values below 5 are never kept on exit or on apply.
constexpr qint64 kRefreshMin = 5;

}  // namespace

SetupFieldRules::SetupFieldRules(FormState& form, SetupFormKind kind) : form_(form), kind_(kind) {}

// No change event fires for the defaults because no handler exists yet, which is why the mode
// enabling must be applied here explicitly.
void SetupFieldRules::installWithInitialValues() {
    SetupFieldDefaults::apply(form_, kind_);
    install();
    applyModeEnabling();
}

void SetupFieldRules::install() {
    // Numeric rules first: the mirrors registered afterwards must copy the repaired text.
    installNumericFields();
    installConnectionRules();
    installModeRules();
    installBitTorrentAndNzbRules();
}

// The page's numeric fields, each with the maximum its change rule enforces and the text its exit
// rule restores when it is empty. For example, the refresh interval allows up to 180 and NZB
// connections up to 10.
const std::vector<SetupFieldRules::NumericField>& SetupFieldRules::pageNumericFields() {
    static const std::vector<NumericField> kFields = {
        {setup_names::kRefreshInterval, {180, "10"}},
        {setup_names::kEditInPort, {kPortMax, SetupFieldDefaults::kDefaultIncomingPort}},
        {setup_names::kEditBTMaxDL, {kSpeedMax, "100"}},
        {setup_names::kEditBTMaxUL, {kSpeedMax, "100"}},
        {setup_names::kEditMaxPeer, {kSpeedMax, "60"}},
        {setup_names::kEditMaxCon, {kSpeedMax, "240"}},
        {setup_names::kEditUSENETPort, {kPortMax, "119"}},
        {setup_names::kEditNZBMaxDL, {kSpeedMax, "100"}},
        {setup_names::kEditNZBConNum, {10, "4"}},
    };
    return kFields;
}

// Both service-port fields take kPortMax and kServicePort; the mirrored second field exists only
// on the setup pages.
void SetupFieldRules::installNumericFields() {
    const bool pages = kind_ == SetupFormKind::SetupPages;
    addServicePortField(setup_names::kPort);
    if (pages)
        addServicePortField(setup_names::kEditFVPort2);
    for (const NumericField& f : pageNumericFields())
        addNumericField(QString::fromLatin1(f.name), f.spec.maximum, f.spec.defaultText);
}

void SetupFieldRules::installConnectionRules() {
    const bool pages = kind_ == SetupFormKind::SetupPages;
    if (pages) {
        // The two mirrors run in opposite directions, so typing into either port field copies the
        // text to the other.
        addMirror(setup_names::kPort, setup_names::kEditFVPort2);
        addMirror(setup_names::kEditFVPort2, setup_names::kPort);
        form_.onChange(setup_names::kLocalAddressList,
                       [this](const QString&) { localListChosen(); });
        form_.onChange(setup_names::kComboBoxFVPort, [this](const QString&) {
            // The hidden port list only changes by selection; an empty text is no port.
            if (!form_.text(setup_names::kComboBoxFVPort).isEmpty())
                form_.setText(setup_names::kEditFVPort2, form_.text(setup_names::kComboBoxFVPort));
        });
        // Choosing the method resets the authentication port; for example, choosing "https" puts
        // "8443".
        form_.onChange(setup_names::kComboBoxAuthMethod, [this](const QString& name) {
            form_.setText(setup_names::kEditAuthPort,
                          SetupFieldDefaults::authPortFor(form_.itemIndex(name)));
        });
        addServicePortExit(setup_names::kEditAuthPort);
        form_.onExit(setup_names::kEditAuthPort, [this](const QString&) { exitAuthPort(); });
    }
    // In the stand-alone window, only controls the form actually has get the flag. Each of their
    // changes sets connectionFieldsChanged_, and nothing in this file clears it.
    for (const char* name : {setup_names::kPort, setup_names::kEditFVPort2, setup_names::kUserName,
                             setup_names::kPassword, setup_names::kEditLocalIP,
                             setup_names::kDdnsName, setup_names::kOtherAddress,
                             setup_names::kComboBoxAuthMethod, setup_names::kEditAuthPort}) {
        if (pages || form_.has(name))
            addConnectionField(name);
    }
}

void SetupFieldRules::installModeRules() {
    // Each change handler acts only when its radio becomes checked, so the other radio being
    // unchecked by selectLocal or selectRemote starts nothing further.
    form_.onChange(setup_names::kLocal, [this](const QString& name) {
        if (form_.checked(name))
            selectLocal();
    });
    form_.onChange(setup_names::kRemote, [this](const QString& name) {
        if (form_.checked(name))
            selectRemote();
    });
    // The captions select their radio buttons; a click on a selected radio reruns its handler.
    for (const char* name : {setup_names::kLocal, setup_names::kLabelLocal})
        form_.onClick(name, [this](const QString&) { selectLocal(); });
    for (const char* name : {setup_names::kRemote, setup_names::kLabelRemote})
        form_.onClick(name, [this](const QString&) { selectRemote(); });
}

void SetupFieldRules::installBitTorrentAndNzbRules() {
    // Checking the box disables the port edit; unchecking it enables the edit and leaves its text
    // alone.
    form_.onChange(setup_names::kChkBoxDefaultPort, [this](const QString& name) {
        const bool useDefault = form_.checked(name);
        form_.setEnabled(setup_names::kEditInPort, !useDefault);
        // The stand-alone window only switches the field; the pages also put the default in.
        if (useDefault && kind_ == SetupFormKind::SetupPages)
            form_.setText(setup_names::kEditInPort, SetupFieldDefaults::kDefaultIncomingPort);
    });
    // A click on a check box's caption toggles the box, as the radio captions select theirs.
    const std::pair<const char*, const char*> captions[] = {
        {setup_names::kLabStatusIPBitTorrentDefaultPortTitle, setup_names::kChkBoxDefaultPort},
        {setup_names::kLabelPw, setup_names::kChkBoxPw},
    };
    // A caption toggles its box only while the box is enabled.
    for (const auto& [caption, box] : captions) {
        const QString target = QString::fromLatin1(box);
        form_.onClick(caption, [this, target](const QString&) {
            if (form_.enabled(target))
                form_.setChecked(target, !form_.checked(target));
        });
    }
    installUnlimitedBox(setup_names::kChkBoxBTDLSp, setup_names::kEditBTMaxDL,
                        setup_names::kLabelBTMaxDLUnit);
    installUnlimitedBox(setup_names::kChkBoxBTULSp, setup_names::kEditBTMaxUL,
                        setup_names::kLabelBTMaxULUnit);
    installUnlimitedBox(setup_names::kChkBoxNZBDLSp, setup_names::kEditNZBMaxDL,
                        setup_names::kLabelNZBMaxDLUnit);
}

// A checked box means unlimited and hides the edit and its unit; unchecking the box shows both.
void SetupFieldRules::installUnlimitedBox(const QString& box, const QString& edit,
                                          const QString& unit) {
    form_.onChange(box, [this, edit, unit](const QString& name) {
        const bool limited = !form_.checked(name);
        form_.setVisible(edit, limited);
        form_.setVisible(unit, limited);
    });
}

void SetupFieldRules::addNumericChangeRule(const QString& name, qint64 maximum) {
    form_.onChange(name, [this, maximum](const QString& field) {
        // Setting the repaired text is itself a change; the rule then finds it valid.
        const QString settled = NumericFieldRule::settle(form_.text(field), maximum);
        // setText is called only when the repaired text differs, so a text that is already valid
        // fires no further change.
        if (settled != form_.text(field))
            form_.setText(field, settled);
    });
}

void SetupFieldRules::addServicePortField(const QString& name) {
    numeric_[name] = {kPortMax, SetupFieldDefaults::kServicePort};
    addNumericChangeRule(name, kPortMax);
    addServicePortExit(name);
}

void SetupFieldRules::addNumericField(const QString& name, qint64 maximum,
                                      const QString& defaultText) {
    numeric_[name] = {maximum, defaultText};
    addNumericChangeRule(name, maximum);
    // The refresh interval exits to refreshExitValue_ instead of the table default, and it is also
    // reset when below 5, not only when empty.
    if (name == QLatin1String(setup_names::kRefreshInterval))
        form_.onExit(name, [this](const QString&) { exitRefresh(); });
    else
        form_.onExit(name, [this](const QString& field) { exitNumeric(field); });
}

void SetupFieldRules::addMirror(const QString& from, const QString& to) {
    form_.onChange(from,
                   [this, to](const QString& field) { form_.setText(to, form_.text(field)); });
}

void SetupFieldRules::addConnectionField(const QString& name) {
    form_.onChange(name, [this](const QString&) { connectionFieldsChanged_ = true; });
}

void SetupFieldRules::addServicePortExit(const QString& name) {
    form_.onExit(name, [this](const QString&) { exitServicePort(); });
}

// The hook is told the default port text each time an empty kPort is refilled on exit.
void SetupFieldRules::setServicePortDefaultedHook(std::function<void(const QString&)> hook) {
    servicePortDefaultedHook_ = std::move(hook);
}

// Only an empty field is refilled; a field not in numeric_ is ignored.
void SetupFieldRules::exitNumeric(const QString& name) {
    auto it = numeric_.find(name);
    if (it != numeric_.end() && form_.text(name).isEmpty())
        form_.setText(name, it->second.defaultText);
}

// For example, "3" or an empty or unreadable text is replaced with refreshExitValue_, while "7" is
// kept.
void SetupFieldRules::exitRefresh() {
    const auto value = NumericFieldRule::parse(form_.text(setup_names::kRefreshInterval));
    if (!value || *value < kRefreshMin)
        form_.setText(setup_names::kRefreshInterval, refreshExitValue_);
}

// Whichever field's exit runs this, only kPort is tested and refilled.
void SetupFieldRules::exitServicePort() {
    if (!form_.text(setup_names::kPort).isEmpty())
        return;
    form_.setText(setup_names::kPort, SetupFieldDefaults::kServicePort);
    if (servicePortDefaultedHook_)
        servicePortDefaultedHook_(SetupFieldDefaults::kServicePort);
}

void SetupFieldRules::exitAuthPort() {
    // An emptied authentication port falls back to the port of the chosen method, the same
    // value choosing the method would have put there.
    if (form_.text(setup_names::kEditAuthPort).isEmpty())
        form_.setText(
            setup_names::kEditAuthPort,
            SetupFieldDefaults::authPortFor(form_.itemIndex(setup_names::kComboBoxAuthMethod)));
}

// For example, "7" is remembered as "7", while "2" or an empty text is remembered as "10". This
// sets what exitRefresh puts back later.
void SetupFieldRules::rememberRefreshExitValue() {
    const auto value = NumericFieldRule::parse(form_.text(setup_names::kRefreshInterval));
    refreshExitValue_ =
        (value && *value >= kRefreshMin) ? QString::number(*value) : QStringLiteral("10");
}

// For example, "3" sets the field to "5" and returns 5000, and "180" returns 180000. When the text
// still does not parse, the 5-second minimum is used.
int32_t SetupFieldRules::applyRefreshChange() {
    const auto value = NumericFieldRule::parse(form_.text(setup_names::kRefreshInterval));
    if (!value || *value < kRefreshMin)
        form_.setText(setup_names::kRefreshInterval, QString::number(kRefreshMin));
    // The field's rule keeps it at 180 or less, so the product fits.
    const auto seconds = NumericFieldRule::parse(form_.text(setup_names::kRefreshInterval));
    return static_cast<int32_t>(std::min<qint64>(seconds.value_or(kRefreshMin), 180) * 1000);
}

void SetupFieldRules::localListChosen() {
    // Only a chosen entry carries a port; typed text leaves the port alone.
    const int index = form_.itemIndex(setup_names::kLocalAddressList);
    const QStringList entries = form_.items(setup_names::kLocalAddressList);
    // Entries are compared by text, so typed text that does not equal the entry at the current
    // index leaves the port list alone.
    if (index < 0 || index >= entries.size() ||
        entries.at(index) != form_.text(setup_names::kLocalAddressList))
        return;
    // The port list is indexed in step with the address list; when it has fewer entries, the port
    // choice is not changed.
    if (index < form_.items(setup_names::kComboBoxFVPort).size())
        form_.setItemIndex(setup_names::kComboBoxFVPort, index);
}

void SetupFieldRules::selectLocal() {
    // Both radios are set explicitly, so a click on a caption leaves exactly one checked.
    form_.setChecked(setup_names::kLocal, true);
    form_.setChecked(setup_names::kRemote, false);
    setModeEnabling(false);
}

void SetupFieldRules::selectRemote() {
    form_.setChecked(setup_names::kRemote, true);
    form_.setChecked(setup_names::kLocal, false);
    setModeEnabling(true);
}

void SetupFieldRules::applyModeEnabling() {
    // Remote enabling needs remote checked and local unchecked; both checked, or neither, gives
    // local enabling.
    setModeEnabling(form_.checked(setup_names::kRemote) && !form_.checked(setup_names::kLocal));
}

void SetupFieldRules::setModeEnabling(bool remote) {
    for (const char* name :
         {setup_names::kDdnsName, setup_names::kOtherAddress, setup_names::kDdnsChoice})
        form_.setEnabled(name, remote);
    if (kind_ == SetupFormKind::StandAlone) {
        // One port field serves both modes there and stays enabled.
        form_.setEnabled(setup_names::kEditLocalIP, !remote);
        return;
    }
    // On the setup pages, kPort is for remote mode, while the local list and its mirrored port are
    // for local mode.
    form_.setEnabled(setup_names::kPort, remote);
    form_.setEnabled(setup_names::kLocalAddressList, !remote);
    form_.setEnabled(setup_names::kEditFVPort2, !remote);
}

}  // namespace fv
