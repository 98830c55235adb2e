/*
 * Keeps, for each page, a snapshot of its fields' control states taken from the form. changed
 * compares the form as it is now against that snapshot. discard writes the snapshot back through
 * the form's setters and then takes a new one. The snapshots live in a four-slot array indexed by
 * the page's enum value, and a page that was never kept has no snapshot and counts as unchanged.
 */
#include "app/setup/SetupPageChanges.h"
#include "form/SetupControlNames.h"

namespace fv {
namespace {

// Relies on SetupPage's values being 0 to 3, which matches the four slots of kept_.
size_t slot(SetupPage page) {
    return static_cast<size_t>(page);
}

}  // namespace

const std::vector<const char*>& SetupPageChanges::fields(SetupPage page) {
    // The service switch is left out: it acts on the router when it is clicked.
    static const std::vector<const char*> kConnection = {setup_names::kLocal,
                                                         setup_names::kRemote,
                                                         setup_names::kDdnsChoice,
                                                         setup_names::kDdnsName,
                                                         setup_names::kOtherAddress,
                                                         setup_names::kLocalAddressList,
                                                         setup_names::kPort,
                                                         setup_names::kEditFVPort2,
                                                         setup_names::kUserName,
                                                         setup_names::kPassword,
                                                         setup_names::kComboBoxAuthMethod,
                                                         setup_names::kEditAuthPort};
    static const std::vector<const char*> kBitTorrent = {
        setup_names::kChkBoxDefaultPort, setup_names::kEditInPort,   setup_names::kChkBoxBTDLSp,
        setup_names::kEditBTMaxDL,       setup_names::kChkBoxBTULSp, setup_names::kEditBTMaxUL,
        setup_names::kComboBoxBTEncry,   setup_names::kEditMaxPeer,  setup_names::kEditMaxCon,
        setup_names::kChkBoxDHT,         setup_names::kChkBoxPEX};
    static const std::vector<const char*> kNzb = {
        setup_names::kEditUSENETServer, setup_names::kEditUSENETPort,   setup_names::kEditUSENETUs,
        setup_names::kEditUSENETPs,     setup_names::kEditUSENETConfPs, setup_names::kChkBoxNZBDLSp,
        setup_names::kEditNZBMaxDL,     setup_names::kEditNZBConNum,    setup_names::kChkBoxNZBSSL};
    static const std::vector<const char*> kAbout = {setup_names::kCheckVersionAtStart};
    // About falls through to the return after the switch, so a page outside the four cases gets
    // the About list.
    switch (page) {
        case SetupPage::Connection:
            return kConnection;
        case SetupPage::BitTorrent:
            return kBitTorrent;
        case SetupPage::Nzb:
            return kNzb;
        case SetupPage::About:
            break;
    }
    return kAbout;
}

// What the user sets: the text, the check mark and the chosen entry (a list's entries are
// offered, not set).
bool SetupPageChanges::sameValue(const ControlState& a, const ControlState& b) {
    // A control's items are not compared, so a list refilled with other entries but the same text,
    // check and index counts as unchanged.
    return a.text == b.text && a.checked == b.checked && a.itemIndex == b.itemIndex;
}

void SetupPageChanges::keep(SetupPage page) {
    Kept kept;
    for (const char* name : fields(page))
        kept.fields[QString::fromLatin1(name)] = form_.control(QString::fromLatin1(name));
    // The new snapshot replaces the old one as a whole, which also clears any applyFailed flag.
    kept_[slot(page)] = std::move(kept);
}

void SetupPageChanges::applyFailed(SetupPage page) {
    // A page that was never kept has nothing to flag, so the failure is dropped.
    if (kept_[slot(page)])
        kept_[slot(page)]->applyFailed = true;
}

bool SetupPageChanges::changed(SetupPage page) const {
    const std::optional<Kept>& kept = kept_[slot(page)];
    if (!kept)
        return false;
    // After a failed apply the page counts as changed even when every field still matches.
    if (kept->applyFailed)
        return true;
    for (const auto& [name, value] : kept->fields) {
        if (!sameValue(form_.control(name), value))
            return true;
    }
    return false;
}

std::vector<SetupPage> SetupPageChanges::changedPages() const {
    std::vector<SetupPage> pages;
    for (SetupPage page :
         {SetupPage::Connection, SetupPage::BitTorrent, SetupPage::Nzb, SetupPage::About}) {
        if (changed(page))
            pages.push_back(page);
    }
    return pages;
}

void SetupPageChanges::discard(SetupPage page) {
    const std::optional<Kept>& kept = kept_[slot(page)];
    // A page that was never kept has nothing to restore and stays unkept.
    if (!kept)
        return;
    // Through the setters, so that each field's rules run as when the user sets it.
    for (const char* field : fields(page)) {
        const QString name = QString::fromLatin1(field);
        // at() finds every name, because keep stored exactly the names that fields() lists for the
        // page.
        const ControlState& value = kept->fields.at(name);
        // Items are restored before the index and text, so the restored index points into the
        // restored entries. Each setter runs only when its value differs, so the rules of
        // unchanged fields do not fire.
        if (form_.items(name) != value.items)
            form_.setItems(name, value.items);
        if (form_.checked(name) != value.checked)
            form_.setChecked(name, value.checked);
        if (form_.itemIndex(name) != value.itemIndex)
            form_.setItemIndex(name, value.itemIndex);
        if (form_.text(name) != value.text)
            form_.setText(name, value.text);
    }
    // Snapshotting again after the setters records whatever the fields' rules left behind, and it
    // clears applyFailed.
    keep(page);
}

}  // namespace fv
