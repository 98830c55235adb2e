/*
 * Shows or changes settings for the settings command. parseChanges checks every KEY=VALUE first
 * and sorts it into a connection, watch, BitTorrent or NZB change. Connection changes go to the
 * settings file and watch changes to the watch file, and the command stops there when nothing else
 * was asked. Otherwise it loads a session and reads the router's settings. A plain call prints
 * them by section; "set" applies the changes to copies of the records and writes back each kind
 * that changed, BitTorrent before NZB. One BtField table drives showing, parsing and applying the
 * BitTorrent keys.
 */
#include "cli/SettingsCommand.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "cli/CliExit.h"
#include "cli/CliSession.h"
#include "cli/ConnectionEdit.h"
#include "cli/RouterFailure.h"
#include "cli/WatchEdit.h"
#include "platform/AppPaths.h"
#include "settings/FileTypeAssociation.h"
#include "settings/RouterSettingsRead.h"
#include "settings/RouterSettingsReply.h"
#include "settings/RouterSettingsRules.h"
#include "settings/RouterSettingsWrite.h"
#include "settings/WatchSettings.h"

namespace fv::cli {
namespace {

constexpr const char* kMasked = "****";

// The pointer-to-member lets one key table both read a field (bt->*member) and set it (bt.*member)
// by name.
struct BtField {
    const char* key;
    QString RouterBtSettings::*member;
    bool reported;  // the router's read reply carries it (the others are only sent)
};

// The read reply's fields in its order, then those the write alone carries.
const std::vector<BtField>& btFields() {
    // Built once on first use: the read reply's fields in their order, then the three fields only
    // a write carries.
    static const std::vector<BtField> kFields = [] {
        std::vector<BtField> all;
        for (const auto& f : btReplyFields())
            all.push_back({f.key, f.member, true});
        all.push_back({"peer_port_change", &RouterBtSettings::peer_port_change, false});
        all.push_back({"bt_port_tmp", &RouterBtSettings::bt_port_tmp, false});
        all.push_back({"Select_port", &RouterBtSettings::Select_port, false});
        return all;
    }();
    return kFields;
}

// An empty secret stays empty, so an unset NZB password shows as blank while any other value shows
// as the mask.
QString masked(const QString& secret) {
    return secret.isEmpty() ? QString() : QString::fromLatin1(kMasked);
}

struct Shown {
    QString section;
    std::vector<std::pair<QString, QString>> values;
};

// The watch file is read afresh each time this section is built.
Shown watchSection() {
    WatchSettings settings;
    WatchSettingsFile(WatchSettingsFile::defaultPath()).load(&settings);
    return {QStringLiteral("watch"), WatchEdit::shown(settings)};
}

// With bt and nzb null only the connection and watch sections are built; that is the case after a
// failed router read. The connection password is masked even when empty.
std::vector<Shown> sectionsOf(const ConnectionProfile& conn, const RouterBtSettings* bt,
                              const RouterNzbSettings* nzb) {
    std::vector<Shown> out;
    out.push_back({QStringLiteral("connection"),
                   {{"ServerAddress", conn.ServerAddress},
                    {"ServerPort", conn.ServerPort},
                    {"UserName", conn.UserName},
                    {"Password", QString::fromLatin1(kMasked)},
                    {"RefreshIntervalMs", QString::number(conn.RefreshIntervalMs)},
                    {"IsRemote", conn.IsRemote ? QStringLiteral("1") : QStringLiteral("0")}}});
    if (bt) {
        Shown s{QStringLiteral("bittorrent"), {}};
        // Only reported fields are shown; peer_port_change, bt_port_tmp and Select_port are left
        // out because the router never reports them.
        for (const BtField& f : btFields())
            if (f.reported)
                s.values.emplace_back(QString::fromLatin1(f.key), bt->*f.member);
        out.push_back(std::move(s));
    }
    if (nzb) {
        Shown s{QStringLiteral("nzb"), {}};
        for (const auto& f : nzbReplyFields()) {
            const QString v = nzb->*f.member;
            // Only the NZB Password field is masked; every other NZB value is shown as the router
            // gave it.
            s.values.emplace_back(QString::fromLatin1(f.key),
                                  f.member == &RouterNzbSettings::Password ? masked(v) : v);
        }
        out.push_back(std::move(s));
    }
    out.push_back(watchSection());
    return out;
}

// Each section prints a bracketed heading, then one line per value with the key padded to 18
// columns; "ServerAddress" (13 characters) gets 5 spaces before its value.
void printText(const std::vector<Shown>& sections, CliOutput& io) {
    for (const Shown& s : sections) {
        io.line(QStringLiteral("[%1]").arg(s.section));
        for (const auto& [key, value] : s.values)
            io.line(QStringLiteral("  %1%2").arg(key.leftJustified(18), value));
    }
}

// Sections become objects keyed by section name. error and exitCode are added only when error is
// non-empty, so an empty section list with an error yields a document holding just those two.
QByteArray jsonOf(const std::vector<Shown>& sections, const QString& error, int exitCode) {
    QJsonObject doc;
    for (const Shown& s : sections) {
        QJsonObject o;
        for (const auto& [key, value] : s.values)
            o[key] = value;
        doc[s.section] = o;
    }
    if (!error.isEmpty()) {
        doc["error"] = error;
        doc["exitCode"] = exitCode;
    }
    return QJsonDocument(doc).toJson(QJsonDocument::Indented);
}

// result is filled only if the callback runs before readRouterSettings returns; otherwise a
// default-constructed Result comes back.
RouterSettingsRead::Result readNow(CliSession& session) {
    RouterSettingsRead::Result result;
    session.core().readRouterSettings([&](const RouterSettingsRead::Result& r) { result = r; });
    return result;
}

}  // namespace

void SettingsCommand::configure(QCommandLineParser& parser) const {
    parser.addOption({QStringLiteral("json"), QStringLiteral("Prints one JSON document.")});
    parser.addPositionalArgument(
        QStringLiteral("set"),
        QStringLiteral("\"set\" followed by KEY=VALUE pairs changes router values. Keys: "
                       "Peer_port Auth_type Max_torrent_peer Max_peer Enable_dht Down_limit "
                       "Down_rate Up_limit Up_rate Enable_pex Enable_peer_port peer_port_change "
                       "bt_port_tmp Select_port (BitTorrent); Host Port Encryption Username "
                       "Password Connections DownloadRate (NZB); connection.ServerAddress "
                       "connection.ServerPort connection.UserName connection.Password "
                       "connection.RefreshSeconds connection.Remote (the stored connection); "
                       "connection.AssBt connection.AssNZB (1: this user's default program "
                       "for .torrent / .nzb files, 0: not); watch.enabled=1|0, "
                       "watch.downloads=1 (watch the Downloads folder), watch.add=PATH, "
                       "watch.folder=PATH, watch.torrents=all|choose, watch.after=move|delete, "
                       "watch.remove=PATH (the watched folders; torrents and after apply to the "
                       "folder named before them)."),
        QStringLiteral("[set KEY=VALUE...]"));
}

// exitCode starts as kExitUsage for malformed or unknown keys and becomes kExitBadInput only when
// every key was known but some values were refused.
std::optional<std::vector<SettingsCommand::Change>> SettingsCommand::parseChanges(
    const QStringList& arguments, QString* error, int* exitCode) {
    *exitCode = kExitUsage;
    std::vector<Change> changes;
    QStringList refused;  // every value the setup pages would not take, each with its reason
    for (const QString& a : arguments) {
        const qsizetype eq = a.indexOf(QLatin1Char('='));
        // indexOf gives -1 when there is no '=' and 0 for an empty key such as "=5"; both are
        // rejected.
        if (eq <= 0) {
            *error = QStringLiteral("\"%1\" is not KEY=VALUE").arg(a);
            return std::nullopt;
        }
        const QString key = a.left(eq);
        // Only the first '=' splits, so "Host=a=b" gives key Host and value "a=b"; the value may
        // be empty.
        const QString value = a.mid(eq + 1);
        if (key.startsWith(WatchEdit::kPrefix)) {
            // The stored key drops the prefix, so "watch.add=PATH" is kept as field "add".
            const QString field = key.mid(WatchEdit::kPrefix.size());
            if (!WatchEdit::knows(field)) {
                *error =
                    QStringLiteral("unknown settings key \"%1\"; see \"fvctl settings --help\"")
                        .arg(key);
                return std::nullopt;
            }
            changes.push_back({kWatch, field, value});
            continue;
        }
        const QLatin1String prefix(ConnectionEdit::kPrefix);
        if (key.startsWith(prefix)) {
            const QString field = key.mid(prefix.size());
            if (!ConnectionEdit::knows(field)) {
                *error =
                    QStringLiteral("unknown settings key \"%1\"; see \"fvctl settings --help\"")
                        .arg(key);
                return std::nullopt;
            }
            // A refused connection value is collected rather than returned, so every refusal is
            // reported together; unknown keys still stop at once.
            if (const QString why = ConnectionEdit::check(field, value); !why.isEmpty())
                refused << why;
            changes.push_back({kConnection, field, value});
            continue;
        }
        std::optional<int> kind;
        // A key in both tables ends up as Nzb, because the NZB loop runs second.
        for (const BtField& f : btFields())
            if (key == QLatin1String(f.key))
                kind = RouterSettingsWrite::BitTorrent;
        for (const auto& f : nzbReplyFields())
            if (key == QLatin1String(f.key))
                kind = RouterSettingsWrite::Nzb;
        if (!kind) {
            *error = QStringLiteral("unknown settings key \"%1\"; see \"fvctl settings --help\"")
                         .arg(key);
            return std::nullopt;
        }
        // As the Bit Torrent and NZB pages take it, or not at all.
        const RouterSettingsRules::Verdict verdict = RouterSettingsRules::check(key, value);
        if (!verdict.reason.isEmpty())
            refused << verdict.reason;
        // The stored value is the one the rules return, not the raw text, so any adjustment the
        // rules make is what gets written.
        changes.push_back({*kind, key, verdict.value});
    }
    // Refusals are reported only after every argument was scanned, all at once, and nothing has
    // been written yet.
    if (!refused.isEmpty()) {
        *error = refused.join(QLatin1Char('\n')) + QStringLiteral("\nnothing was changed");
        *exitCode = kExitBadInput;
        return std::nullopt;
    }
    // Reached by "set" with no pairs after it.
    if (changes.empty()) {
        *error = QStringLiteral("\"settings set\" needs at least one KEY=VALUE");
        return std::nullopt;
    }
    return changes;
}

void SettingsCommand::apply(const std::vector<Change>& changes, RouterBtSettings& bt,
                            RouterNzbSettings& nzb) {
    for (const Change& c : changes) {
        // Connection keys are stored without their prefix, so "connection.Password" is kept as key
        // "Password" and would otherwise overwrite the NZB Password field.
        if (c.kind == kConnection || c.kind == kWatch)
            continue;  // the stored connection has keys of the same names
        for (const BtField& f : btFields())
            if (c.key == QLatin1String(f.key))
                bt.*f.member = c.value;
        for (const auto& f : nzbReplyFields())
            if (c.key == QLatin1String(f.key))
                nzb.*f.member = c.value;
    }
}

int SettingsCommand::execute(const QCommandLineParser& parser, CliOutput& io) {
    const bool json = parser.isSet(QStringLiteral("json"));
    const QStringList positionals = parser.positionalArguments();
    const bool setting = !positionals.isEmpty();
    // Any first positional other than "set" is a usage error; with no positionals the command only
    // shows settings.
    if (setting && positionals.first() != QLatin1String("set")) {
        io.error(QStringLiteral("unknown settings action \"%1\"; see \"fvctl settings --help\"")
                     .arg(positionals.first()));
        return kExitUsage;
    }
    std::vector<Change> changes;
    if (setting) {
        // Every argument is checked before the router is asked anything.
        QString error;
        int exitCode = kExitUsage;
        // mid(1) drops the "set" word itself.
        auto parsed = parseChanges(positionals.mid(1), &error, &exitCode);
        if (!parsed) {
            // A multi-line error holds one refusal per line; each is printed separately.
            for (const QString& line : error.split(QLatin1Char('\n')))
                io.error(line);
            return exitCode;
        }
        changes = std::move(*parsed);
    }
    // The stored connection needs no router: it goes into the file first, also when there is
    // none yet.
    std::vector<std::pair<QString, QString>> connection;
    // Connection changes are written first and need no router or loaded session.
    for (const Change& c : changes)
        if (c.kind == kConnection)
            connection.emplace_back(c.key, c.value);
    if (!connection.empty()) {
        QString why;
        if (!ConnectionEdit::apply(AppPaths::setupFilePath(), connection, &why)) {
            io.error(QStringLiteral("the settings file cannot be written: ") + why);
            return kExitLocalFiles;
        }
        io.line(QStringLiteral("connection settings saved"));
        // The file-type options take effect at once, as the window's Apply does.
        FileTypeDefaults defaults(FileTypeDefaults::user());
        // Only failed association steps are reported; other outcomes pass silently.
        for (const auto& step :
             FileTypeAssociation::followFile(AppPaths::setupFilePath(), defaults))
            if (step.outcome == FileTypeDefaults::Outcome::Failed)
                io.error(step.line);
        // When every change was a connection change the command is done; otherwise it goes on to
        // the watch and router changes.
        if (connection.size() == changes.size())
            return kExitOk;
    }
    std::vector<std::pair<QString, QString>> watch;
    for (const Change& c : changes)
        if (c.kind == kWatch)
            watch.emplace_back(c.key, c.value);
    if (!watch.empty()) {
        const WatchSettingsFile file(WatchSettingsFile::defaultPath());
        WatchSettings settings;
        file.load(&settings);
        // All watch changes are applied to the loaded copy before saving, so a bad value leaves
        // the file as it was.
        if (const QString why = WatchEdit::apply(settings, watch); !why.isEmpty()) {
            io.error(why + QStringLiteral("; nothing was changed"));
            return kExitBadInput;
        }
        QString why;
        if (!file.save(settings, &why)) {
            io.error(QStringLiteral("the watch settings cannot be written: ") + why);
            return kExitLocalFiles;
        }
        for (const auto& [key, value] : WatchEdit::shown(settings))
            io.line(QStringLiteral("watch.%1 %2").arg(key, value));
        // The sum equals the total only when no BitTorrent or NZB key is left, so the router is
        // never contacted.
        if (connection.size() + watch.size() == changes.size())
            return kExitOk;
    }

    CliSession session;
    QString error;
    if (!session.load(&error)) {
        if (json)
            io.out() << jsonOf({}, error, kExitLocalFiles);
        io.error(error);
        return kExitLocalFiles;
    }
    const ConnectionProfile conn = session.records().connection();
    const RouterSettingsRead::Result read = readNow(session);
    // On a failed read the JSON document still carries the connection and watch sections together
    // with the error.
    if (!read.complete()) {
        const RouterFailure failure = RouterFailure::forKind(read.failure, io.texts());
        if (json)
            io.out() << jsonOf(sectionsOf(conn, nullptr, nullptr), failure.message,
                               failure.exitCode);
        io.error(failure.message);
        return failure.exitCode;
    }

    RouterBtSettings bt = session.records().bt();
    RouterNzbSettings nzb = session.records().nzb();
    if (setting) {
        // The BitTorrent values from before the changes, kept to tell whether Peer_port moved.
        const RouterBtSettings before = bt;
        apply(changes, bt, nzb);
        bool btChanged = false;
        bool nzbChanged = false;
        bool peerPortHelpersGiven = false;
        for (const Change& c : changes) {
            if (c.kind == kConnection || c.kind == kWatch)
                continue;
            (c.kind == RouterSettingsWrite::BitTorrent ? btChanged : nzbChanged) = true;
            peerPortHelpersGiven |=
                c.key == QLatin1String("peer_port_change") || c.key == QLatin1String("bt_port_tmp");
        }
        // The router's read reply leaves these out; the set-up page sends whether the port
        // moved and the port it had, so the same is sent here unless given.
        if (btChanged && !peerPortHelpersGiven) {
            // If Peer_port goes from 6881 to 6882, peer_port_change becomes "1" and bt_port_tmp
            // "6881"; if it stays the same, peer_port_change is "0".
            bt.peer_port_change =
                bt.Peer_port == before.Peer_port ? QStringLiteral("0") : QStringLiteral("1");
            bt.bt_port_tmp = before.Peer_port;
        }
        // An empty Select_port is sent as "0"; a given value is kept.
        if (bt.Select_port.isEmpty())
            bt.Select_port = QStringLiteral("0");
        // The write below is passed only the kind, so the changed values go into the session's
        // records first.
        session.records().setBt(bt);
        session.records().setNzb(nzb);
        // BitTorrent is written before NZB; a failed BitTorrent write returns before NZB is tried.
        for (const int kind :
             {int(RouterSettingsWrite::BitTorrent), int(RouterSettingsWrite::Nzb)}) {
            if (kind == RouterSettingsWrite::BitTorrent ? !btChanged : !nzbChanged)
                continue;
            RouterSettingsWrite::Result written;
            session.core().writeRouterSettings(
                kind, [&](const RouterSettingsWrite::Result& r) { written = r; });
            // written stays default-constructed if the callback does not run before the call
            // returns.
            if (!written.written) {
                const RouterFailure failure = RouterFailure::forKind(written.failure, io.texts());
                io.error(failure.message);
                return failure.exitCode;
            }
            io.line(kind == RouterSettingsWrite::BitTorrent
                        ? QStringLiteral("BitTorrent settings written")
                        : QStringLiteral("NZB settings written"));
        }
        return kExitOk;
    }

    // Reached only without "set", after a complete read.
    const std::vector<Shown> sections = sectionsOf(conn, &bt, &nzb);
    if (json)
        io.out() << jsonOf(sections, {}, kExitOk);
    else
        printText(sections, io);
    return kExitOk;
}

}  // namespace fv::cli
