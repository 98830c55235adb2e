/*
 * Installs the wizard's own rules on the FormState shared with the setup pages. It sets the
 * starting values, mirrors the wizard fields into the page fields through
 * SetupFieldRules::addMirror, and wires the address list and the radio choices.
 * installWithInitialValues() has to run once before any input, because it sets up every handler.
 * selectLocal() and selectRemote() first run the page rules' mode handler, then set the wizard's
 * own enabling and check the matching page radio, so the wizard and the pages agree on the mode.
 */
#include "settings/WizardFieldRules.h"

#include "form/FormState.h"
#include "form/SetupControlNames.h"
#include "settings/ConnectionCommit.h"
#include "settings/SetupFieldRules.h"

namespace fv {
namespace {

// Short aliases for the wizard controls referred to more than once below.
constexpr const char* kLocal = setup_names::kRadioBtnWizard1Local;
constexpr const char* kRemote = setup_names::kWizardRemote;
constexpr const char* kByName = setup_names::kWizardRemoteByName;
constexpr const char* kOther = setup_names::kRadioBtnWizard1RemoteRemote1;
constexpr const char* kLocalList = setup_names::kComboBoxLocalIPWizard1;
constexpr const char* kPortList = setup_names::kComboBoxFVPortWizard1;
constexpr const char* kLocalPort = setup_names::kEditFVPortWizard1;
constexpr const char* kRemotePort = setup_names::kEditFVPort2Wizard1;
constexpr const char* kGeneral = setup_names::kRadioBtnGeneralWizard2;
constexpr const char* kAdvanced = setup_names::kRadioBtnAdvancedWizard2;
constexpr const char* kAdvancedPanel = setup_names::kPanelWizard2Advanced;
// What "Remote (DDNS)" enables and "Local" disables; the captions of the two remote options
// look as available as their buttons.
constexpr const char* kRemoteControls[] = {setup_names::kWizardDdnsName,
                                           setup_names::kWizardOtherAddress,
                                           kByName,
                                           kOther,
                                           kRemotePort,
                                           setup_names::kLabWizard1RadioTitleRemote0,
                                           setup_names::kLabWizard1RadioTitleRemote1};

}  // namespace

// Both references are held, and the handlers capture this, so the form and the page rules must
// outlive this object.
WizardFieldRules::WizardFieldRules(FormState& form, SetupFieldRules& pageRules)
    : form_(form), pageRules_(pageRules) {}

void WizardFieldRules::installWithInitialValues() {
    // These values are set before installMirrors(), so no mirror exists yet to carry them into the
    // page fields.
    form_.setChecked(kLocal, true);
    form_.setText(setup_names::kWizardLocalAddress, QStringLiteral("192.168.1.1"));
    form_.setText(kLocalPort, QStringLiteral("8081"));
    form_.setText(kRemotePort, QStringLiteral("8081"));
    form_.setChecked(kByName, true);
    form_.setItems(setup_names::kWizardAuthMethod,
                   {QStringLiteral("http"), QStringLiteral("https")});
    form_.setItemIndex(setup_names::kWizardAuthMethod, 0);
    form_.setText(setup_names::kWizardAuthPort, QStringLiteral("80"));
    form_.setChecked(kGeneral, true);
    form_.setVisible(kAdvancedPanel, false);
    for (const char* label : {setup_names::kWizardFailure1, setup_names::kWizardFailure2})
        form_.setVisible(label, false);
    // The failure text is set while its label is still hidden.
    form_.setText(setup_names::kWizardFailure2, QStringLiteral("*Invalid account or password"));
    form_.setChecked(setup_names::kWizardAgreement, false);
    installMirrors();
    installChoices();
    // Applies the Local enabling, and checks the Local radio on the wizard and on the page.
    selectLocal();
}

void WizardFieldRules::installMirrors() {
    // Each pair copies a change of the first control into the second. The pairs that run both ways
    // end after one round, because addMirror ignores a copy that the target already holds.
    // Example: typing "8082" in kLocalPort copies it to kPort and kRemotePort; the kRemotePort
    // mirror back finds "8082" already there and stops.
    const char* const copies[][2] = {
        {setup_names::kWizardLocalAddress, setup_names::kEditLocalIP},
        {setup_names::kWizardDdnsName, setup_names::kDdnsName},
        {setup_names::kWizardOtherAddress, setup_names::kOtherAddress},
        {kLocalPort, setup_names::kPort},
        {kLocalPort, kRemotePort},
        {kRemotePort, kLocalPort},
        {kPortList, kRemotePort},
        {setup_names::kWizardUserName, setup_names::kUserName},
        {setup_names::kUserName, setup_names::kWizardUserName},
        {setup_names::kWizardPassword, setup_names::kPassword},
        {setup_names::kPassword, setup_names::kWizardPassword},
        {setup_names::kWizardAuthPort, setup_names::kEditAuthPort},
    };
    for (const auto& [from, to] : copies)
        pageRules_.addMirror(QString::fromLatin1(from), QString::fromLatin1(to));
    // Both port fields get the numeric rule up to 65535 and the shared service-port exit.
    pageRules_.addServicePortField(QString::fromLatin1(kLocalPort));
    pageRules_.addServicePortField(QString::fromLatin1(kRemotePort));
    // What is typed or chosen in the address list is the address the wizard tests, and the
    // connection page's list takes it too, since the connection record reads that list.
    form_.onChange(kLocalList, [this](const QString&) {
        const QString text = form_.text(kLocalList);
        // The wizard's address field gets the text as ConnectionCommit::localAddress turns it,
        // while the page list gets the raw text, and only when it differs.
        form_.setText(setup_names::kWizardLocalAddress, ConnectionCommit::localAddress(text));
        if (form_.text(setup_names::kLocalAddressList) != text)
            form_.setText(setup_names::kLocalAddressList, text);
        localListChosen();
    });
    form_.onChange(setup_names::kWizardAuthMethod, [this](const QString&) {
        // The page's method list follows the wizard's. Choosing index 1 resets the port to "8443",
        // and any other index resets it to "80", overwriting a typed port; that port then mirrors
        // into kEditAuthPort.
        const int index = form_.itemIndex(setup_names::kWizardAuthMethod);
        if (form_.itemIndex(setup_names::kComboBoxAuthMethod) != index)
            form_.setItemIndex(setup_names::kComboBoxAuthMethod, index);
        form_.setText(setup_names::kWizardAuthPort,
                      index == 1 ? QStringLiteral("8443") : QStringLiteral("80"));
    });
}

// An entry chosen from the list brings its router's port, which sits at the same position.
void WizardFieldRules::localListChosen() {
    const int index = form_.itemIndex(kLocalList);
    const QStringList entries = form_.items(kLocalList);
    // Acts only when the text is exactly the selected entry (an entry picked, not typed over) and
    // the port list has an entry at that index. Example: with three addresses and three ports,
    // picking entry 2 selects port entry 2 and copies its text.
    if (index < 0 || index >= entries.size() || entries.at(index) != form_.text(kLocalList))
        return;
    if (index >= form_.items(kPortList).size())
        return;
    form_.setItemIndex(kPortList, index);
    // Setting kLocalPort also runs its mirrors into kPort and kRemotePort.
    form_.setText(kLocalPort, form_.text(kPortList));
    form_.setText(setup_names::kComboBoxFVPort, form_.text(kPortList));
}

void WizardFieldRules::installChoices() {
    form_.onClick(kLocal, [this](const QString&) { selectLocal(); });
    form_.onClick(kRemote, [this](const QString&) { selectRemote(); });
    form_.onClick(kByName, [this](const QString&) { selectDdnsName(); });
    form_.onClick(kOther, [this](const QString&) { selectOtherAddress(); });
    // The General and Advanced buttons uncheck each other here, and only Advanced shows the
    // advanced panel.
    form_.onClick(kGeneral, [this](const QString&) {
        form_.setChecked(kAdvanced, false);
        form_.setVisible(kAdvancedPanel, false);
    });
    form_.onClick(kAdvanced, [this](const QString&) {
        form_.setChecked(kGeneral, false);
        form_.setVisible(kAdvancedPanel, true);
    });
}

void WizardFieldRules::selectLocal() {
    // The page rules run first, and the wizard's enabling is applied after them.
    pageRules_.selectLocal();
    form_.setChecked(kLocal, true);
    form_.setChecked(kRemote, false);
    for (const char* name : kRemoteControls)
        form_.setEnabled(name, false);
    for (const char* name : {kLocalList, setup_names::kWizardLocalAddress, kLocalPort})
        form_.setEnabled(name, true);
    form_.setChecked(setup_names::kLocal, true);
}

// Switching to Remote always returns to the DDNS-name option through selectDdnsName(), so an
// earlier "other address" choice is not kept.
void WizardFieldRules::selectRemote() {
    pageRules_.selectRemote();
    form_.setChecked(kByName, true);
    form_.setChecked(kLocal, false);
    form_.setChecked(kRemote, true);
    for (const char* name : {kLocalList, setup_names::kWizardLocalAddress, kLocalPort})
        form_.setEnabled(name, false);
    for (const char* name : kRemoteControls)
        form_.setEnabled(name, true);
    form_.setChecked(setup_names::kRemote, true);
    selectDdnsName();
}

void WizardFieldRules::selectDdnsName() {
    // The page's DDNS choice follows: index 0 means by name and 1 means other address, as in
    // selectOtherAddress().
    form_.setItemIndex(setup_names::kDdnsChoice, 0);
    form_.setChecked(kByName, true);
    form_.setChecked(kOther, false);
    form_.setEnabled(setup_names::kWizardDdnsName, true);
    form_.setEnabled(setup_names::kWizardOtherAddress, false);
}

void WizardFieldRules::selectOtherAddress() {
    form_.setItemIndex(setup_names::kDdnsChoice, 1);
    form_.setChecked(kOther, true);
    form_.setChecked(kByName, false);
    form_.setEnabled(setup_names::kWizardOtherAddress, true);
    form_.setEnabled(setup_names::kWizardDdnsName, false);
}

}  // namespace fv
