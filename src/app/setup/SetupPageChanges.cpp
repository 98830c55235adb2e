#include "app/setup/SetupPageChanges.h"

namespace fv {
namespace {

size_t slot(SetupPage page) {
    return static_cast<size_t>(page);
}

}  // namespace

const std::vector<const char*>& SetupPageChanges::fields(SetupPage page) {
    // The service switch is left out: it acts on the router when it is clicked.
    static const std::vector<const char*> connection = {
        "RadioBtnLocal_Setup", "RadioBtnRemote_Setup",      "RaGpDDNSAddress_Setup",
        "EditDDNSKova_Setup",  "EditOthersIP_Setup",        "ComboBoxLocalIP_Setup",
        "EditFVPort_Setup",    "EditFVPort2_Setup",         "EditFVUs_Setup",
        "EditFVPs_Setup",      "ComboBox_AuthMethod_Setup", "Edit_AuthPort_Setup"};
    static const std::vector<const char*> bitTorrent = {
        "ChkBoxDefaultPort_Setup", "EditInPort_Setup",   "ChkBoxBTDLSp_Setup",
        "EditBTMaxDL_Setup",       "ChkBoxBTULSp_Setup", "EditBTMaxUL_Setup",
        "ComboBoxBTEncry_Setup",   "EditMaxPeer_Setup",  "EditMaxCon_Setup",
        "ChkBoxDHT_Setup",         "ChkBoxPEX_Setup"};
    static const std::vector<const char*> nzb = {
        "EditUSENETServer_Setup", "EditUSENETPort_Setup",   "EditUSENETUs_Setup",
        "EditUSENETPs_Setup",     "EditUSENETConfPs_Setup", "ChkBoxNZBDLSp_Setup",
        "EditNZBMaxDL_Setup",     "EditNZBConNum_Setup",    "ChkBoxNZBSSL_Setup"};
    static const std::vector<const char*> about = {"ChkBox_ChkVerAtStart_About"};
    switch (page) {
        case SetupPage::Connection:
            return connection;
        case SetupPage::BitTorrent:
            return bitTorrent;
        case SetupPage::Nzb:
            return nzb;
        case SetupPage::About:
            break;
    }
    return about;
}

// What the user sets: the text, the check mark and the chosen entry (a list's entries are
// offered, not set).
bool SetupPageChanges::sameValue(const ControlState& a, const ControlState& b) {
    return a.text == b.text && a.checked == b.checked && a.itemIndex == b.itemIndex;
}

void SetupPageChanges::keep(SetupPage page) {
    Kept kept;
    for (const char* name : fields(page))
        kept.fields[QString::fromLatin1(name)] = form_.control(QString::fromLatin1(name));
    kept_[slot(page)] = std::move(kept);
}

void SetupPageChanges::applyFailed(SetupPage page) {
    if (kept_[slot(page)])
        kept_[slot(page)]->applyFailed = true;
}

bool SetupPageChanges::changed(SetupPage page) const {
    const std::optional<Kept>& kept = kept_[slot(page)];
    if (!kept)
        return false;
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
    if (!kept)
        return;
    // Through the setters, so that each field's rules run as when the user sets it.
    for (const char* field : fields(page)) {
        const QString name = QString::fromLatin1(field);
        const ControlState& value = kept->fields.at(name);
        if (form_.items(name) != value.items)
            form_.setItems(name, value.items);
        if (form_.checked(name) != value.checked)
            form_.setChecked(name, value.checked);
        if (form_.itemIndex(name) != value.itemIndex)
            form_.setItemIndex(name, value.itemIndex);
        if (form_.text(name) != value.text)
            form_.setText(name, value.text);
    }
    keep(page);
}

}  // namespace fv
