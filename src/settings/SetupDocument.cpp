/*
 * Ties the setup XML file to the form fields and the shared settings records. A load reads the
 * whole file and then shows one column on the form. A save puts one column from the form into the
 * in-memory document and then writes the whole file. The commit methods copy the connection fields
 * into the records' connection profile, and they register a non-empty password with the debug log
 * as a secret.
 */
#include "settings/SetupDocument.h"

#include "form/FormState.h"
#include "form/SetupControlNames.h"
#include "platform/AppPaths.h"
#include "platform/DebugLog.h"
#include "router/SettingsRecords.h"
#include "settings/BitTorrentSettings.h"
#include "settings/ConnectionCommit.h"
#include "settings/ConnectionSettings.h"
#include "settings/NzbSettings.h"
#include "settings/SetupFormBinding.h"

#include <algorithm>

namespace fv {

// path_ is kept apart from file_ so that commitConnectionAtStartup can read the file again without
// disturbing the document held in file_.
SetupDocument::SetupDocument(FormState& fields, SettingsRecords& records, SetupFormKind formKind,
                             QString path)
    : fields_(fields), records_(records), formKind_(formKind), path_(path), file_(path) {}

SetupDocument::~SetupDocument() = default;

QString SetupDocument::defaultPath() {
    return AppPaths::setupFilePath();
}

bool SetupDocument::fileExists() const {
    return file_.exists();
}

bool SetupDocument::loadConnectionColumn() {
    return loadColumn(SetupColumnKind::Connection, "Load Setup XML file failed!",
                      "Load Setup XML Document from file failed!");
}

bool SetupDocument::loadBitTorrentColumn() {
    return loadColumn(SetupColumnKind::BitTorrent, "Load BT Setup XML file failed!",
                      "Load BT Setup XML Document from file failed!");
}

bool SetupDocument::loadNzbColumn() {
    return loadColumn(SetupColumnKind::Nzb, "Load NZB Setup XML file failed!",
                      "Load NZB Setup XML Document from file failed!");
}

// Each call reloads the whole file before showing one column. It returns true only when the file
// was read; on false the form fields are left untouched.
bool SetupDocument::loadColumn(SetupColumnKind kind, const char* missingLine,
                               const char* emptyLine) {
    switch (file_.load()) {
        case SettingsFile::Status::Missing:
            DebugLog::write(missingLine);
            return false;
        case SettingsFile::Status::Damaged:
            // Handled like an empty document: the fields keep their values and the next save
            // replaces the damaged file.
            DebugLog::write(emptyLine);
            return false;
        case SettingsFile::Status::Read:
            break;
    }
    showColumn(kind);
    return true;
}

// Only the connection column is shown with the records, which the binding receives as a pointer.
void SetupDocument::showColumn(SetupColumnKind kind) {
    switch (kind) {
        case SetupColumnKind::Connection:
            SetupFormBinding::show(file_.connection(), fields_, formKind_, &records_);
            break;
        case SetupColumnKind::BitTorrent:
            SetupFormBinding::show(file_.bitTorrent(), fields_, formKind_);
            break;
        case SetupColumnKind::Nzb:
            SetupFormBinding::show(file_.nzb(), fields_, formKind_);
            break;
    }
}

// When the file exists, its connection column is loaded and shown, and the load's result is not
// checked. Only a file that does not exist makes file_ start a new document.
void SetupDocument::openDocument() {
    if (fileExists())
        loadConnectionColumn();
    else
        file_.startNew();
}

bool SetupDocument::saveConnectionColumn() {
    return saveColumn(SetupColumnKind::Connection);
}

// Kind 1 saves the BitTorrent column and kind 2 the NZB column. Any other value is logged and
// returns false without touching the file.
bool SetupDocument::saveTransferColumn(int kind) {
    if (kind == 1)
        return saveColumn(SetupColumnKind::BitTorrent);
    if (kind == 2)
        return saveColumn(SetupColumnKind::Nzb);
    DebugLog::write(QStringLiteral("SaveToSetupXML: unknown kind %1").arg(kind));
    return false;
}

// The column is put into the in-memory document before the write, so a failed save still leaves
// the form's values in file_. The other columns are written as they were last loaded or put.
bool SetupDocument::saveColumn(SetupColumnKind kind) {
    switch (kind) {
        case SetupColumnKind::Connection:
            file_.put(SetupFormBinding::connection(fields_, formKind_, records_.connection()),
                      formKind_);
            break;
        case SetupColumnKind::BitTorrent:
            file_.put(SetupFormBinding::bitTorrent(fields_, formKind_), formKind_);
            break;
        case SetupColumnKind::Nzb:
            file_.put(SetupFormBinding::nzb(fields_, formKind_), formKind_);
            break;
    }
    QString error;
    if (!file_.save(&error)) {
        DebugLog::write(QStringLiteral("Save Setup XML file failed! - E.Message = ") + error);
        return false;
    }
    return true;
}

QByteArray SetupDocument::serialize() const {
    return file_.serialize();
}

// The address comes from the local-address list on the setup pages and from the local IP edit in
// the stand-alone window. The password is registered as a secret before it is stored.
void SetupDocument::commitConnectionFields() {
    const FormState& f = fields_;
    const bool pages = formKind_ == SetupFormKind::SetupPages;
    const bool remote = ConnectionCommit::isRemote(f);
    const QString address = ConnectionCommit::serverAddress(
        f, f.text(pages ? setup_names::kLocalAddressList : setup_names::kEditLocalIP));
    const QString password = f.text(setup_names::kPassword);
    if (!password.isEmpty())
        DebugLog::addSecret(password.toStdString());
    records_.editConnection([&](ConnectionProfile& c) {
        c.IsRemote = remote;
        c.ServerAddress = address;
        c.ServerPort = f.text(setup_names::kPort);
        c.UserName = f.text(setup_names::kUserName);
        c.Password = password;
        c.RefreshIntervalMs =
            ConnectionCommit::refreshIntervalMs(f.text(setup_names::kRefreshInterval));
        if (pages) {
            // An unchosen method gives a negative index, for example -1, which is clamped to 0.
            c.AuthMethod = std::max(0, f.itemIndex(setup_names::kComboBoxAuthMethod));
            c.AuthPort = f.text(setup_names::kEditAuthPort);
            // The authentication and version-check fields exist only on the setup pages; in the
            // stand-alone window the profile keeps its earlier values for them.
            c.CheckVersionAtStart = f.checked(setup_names::kCheckVersionAtStart);
        }
    });
}

// A file that is missing or damaged yields a default ConnectionSettings rather than an error. The
// stand-alone fields, when given, show the stored values without the records. The password is read
// back from the records after fillAtStart has filled the profile.
void SetupDocument::commitConnectionAtStartup(FormState* standAloneFields) {
    // The file once more; the in-memory document stays as it is.
    SettingsFile again(path_);
    const ConnectionSettings stored =
        again.load() == SettingsFile::Status::Read ? again.connection() : ConnectionSettings{};
    if (standAloneFields)
        SetupFormBinding::show(stored, *standAloneFields, SetupFormKind::StandAlone, nullptr);
    const QString localList = fields_.text(setup_names::kLocalAddressList);
    records_.editConnection(
        [&](ConnectionProfile& c) { ConnectionCommit::fillAtStart(c, stored, localList); });
    const QString password = records_.connection().Password;
    if (!password.isEmpty())
        DebugLog::addSecret(password.toStdString());
}

}  // namespace fv
