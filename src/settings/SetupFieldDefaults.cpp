/*
 * Puts the initial values, item lists, visibility and enabled state on the setup form's controls.
 * apply() runs the connection, BitTorrent and NZB parts in that order. The connection and NZB
 * parts differ between the setup pages and the stand-alone window. Several of these texts, such as
 * "100", "60", "240", "119" and "4", are the same ones SetupFieldRules restores when one of those
 * fields is left empty.
 */
#include "settings/SetupFieldDefaults.h"

#include "form/FormState.h"
#include "form/SetupControlNames.h"

namespace fv {

QStringList SetupFieldDefaults::authMethodItems() {
    return {QStringLiteral("http"), QStringLiteral("https")};
}

QStringList SetupFieldDefaults::encryptionItems() {
    return {QStringLiteral("Encryption Disable"), QStringLiteral("Encryption Enable"),
            QStringLiteral("Encryption Required")};
}

// Index 1, which is "https" in authMethodItems, gives "8443". Any other index, including a
// negative one for no choice, gives "80".
QString SetupFieldDefaults::authPortFor(int methodIndex) {
    return methodIndex == 1 ? QStringLiteral("8443") : QStringLiteral("80");
}

void SetupFieldDefaults::apply(FormState& form, SetupFormKind kind) {
    applyConnection(form, kind);
    applyBitTorrent(form);
    applyNzb(form, kind);
}

void SetupFieldDefaults::applyConnection(FormState& form, SetupFormKind kind) {
    const bool pages = kind == SetupFormKind::SetupPages;
    form.setChecked(setup_names::kLocal, true);
    form.setChecked(setup_names::kRemote, false);
    form.setItemIndex(setup_names::kDdnsChoice, 0);
    form.setText(setup_names::kDdnsName, kDdnsNamePlaceholder);
    form.setText(setup_names::kOtherAddress, kOtherAddressPlaceholder);
    form.setText(setup_names::kPort, kServicePort);
    form.setText(setup_names::kEditLocalIP, kLocalAddressPlaceholder);
    // The setup pages leave the user name and password empty, while the stand-alone window puts
    // kFactoryAccount in both.
    form.setText(setup_names::kUserName, pages ? QString() : QString(kFactoryAccount));
    form.setText(setup_names::kPassword, pages ? QString() : QString(kFactoryAccount));
    form.setChecked(setup_names::kChkBoxPw, false);
    // Both association boxes start checked but are hidden, so the user cannot change them here.
    form.setChecked(setup_names::kChkBoxAssBt, true);
    form.setChecked(setup_names::kChkBoxAssNZB, true);
    form.setVisible(setup_names::kChkBoxAssBt, false);
    form.setVisible(setup_names::kChkBoxAssNZB, false);
    form.setVisible(setup_names::kTestMessage, false);
    form.setVisible(setup_names::kDetectMessage, false);
    // The refresh interval is in seconds: 5 on the pages and 10 in the stand-alone window.
    form.setText(setup_names::kRefreshInterval, pages ? "5" : "10");
    if (!pages)
        return;
    // Only the setup pages have the local-address list, the mirrored local port, the
    // authentication fields, the service switch and the About page.
    form.setItems(setup_names::kLocalAddressList, {});
    form.setText(setup_names::kLocalAddressList, QString());
    form.setItems(setup_names::kComboBoxFVPort, {});
    form.setVisible(setup_names::kComboBoxFVPort, false);
    form.setText(setup_names::kEditFVPort2, kServicePort);
    form.setVisible(setup_names::kEditLocalIP, false);
    form.setItems(setup_names::kComboBoxAuthMethod, authMethodItems());
    form.setItemIndex(setup_names::kComboBoxAuthMethod, 0);
    // "80" is the value authPortFor(0) gives for the "http" entry chosen just above.
    form.setText(setup_names::kEditAuthPort, "80");
    form.setChecked(setup_names::kServiceEnable, true);
    form.setChecked(setup_names::kServiceDisable, false);
    form.setChecked(setup_names::kCheckVersionAtStart, false);
    form.setText(setup_names::kApplySent, QStringLiteral("Apply send"));
    form.setVisible(setup_names::kApplySent, false);
}

void SetupFieldDefaults::applyBitTorrent(FormState& form) {
    // The default-port box is checked, so the incoming-port edit starts disabled, the same state
    // the box's change rule sets.
    form.setChecked(setup_names::kChkBoxDefaultPort, true);
    form.setText(setup_names::kEditInPort, kDefaultIncomingPort);
    form.setEnabled(setup_names::kEditInPort, false);
    // A checked limit box means unlimited, so its edit and unit label start hidden, as
    // installUnlimitedBox would leave them.
    form.setChecked(setup_names::kChkBoxBTDLSp, true);
    form.setText(setup_names::kEditBTMaxDL, "100");
    form.setVisible(setup_names::kEditBTMaxDL, false);
    form.setVisible(setup_names::kLabelBTMaxDLUnit, false);
    form.setChecked(setup_names::kChkBoxBTULSp, true);
    form.setText(setup_names::kEditBTMaxUL, "100");
    form.setVisible(setup_names::kEditBTMaxUL, false);
    form.setVisible(setup_names::kLabelBTMaxULUnit, false);
    form.setItems(setup_names::kComboBoxBTEncry, encryptionItems());
    // Index 1 is "Encryption Enable" in encryptionItems.
    form.setItemIndex(setup_names::kComboBoxBTEncry, 1);
    form.setText(setup_names::kEditMaxPeer, "60");
    form.setText(setup_names::kEditMaxCon, "240");
    form.setChecked(setup_names::kChkBoxDHT, true);
    form.setChecked(setup_names::kChkBoxPEX, true);
}

void SetupFieldDefaults::applyNzb(FormState& form, SetupFormKind kind) {
    form.setText(setup_names::kEditUSENETServer, QString());
    form.setText(setup_names::kEditUSENETPort, "119");
    form.setText(setup_names::kEditUSENETUs, QString());
    form.setText(setup_names::kEditUSENETPs, QString());
    form.setText(setup_names::kEditUSENETConfPs, QString());
    form.setChecked(setup_names::kChkBoxNZBDLSp, true);
    form.setText(setup_names::kEditNZBMaxDL, "100");
    form.setVisible(setup_names::kEditNZBMaxDL, false);
    form.setVisible(setup_names::kLabelNZBMaxDLUnit, false);
    form.setText(setup_names::kEditNZBConNum, "4");
    // The SSL box starts checked only on the setup pages.
    form.setChecked(setup_names::kChkBoxNZBSSL, kind == SetupFormKind::SetupPages);
    form.setVisible(setup_names::kNzbMessage, false);
}

}  // namespace fv
