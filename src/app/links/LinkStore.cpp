/*
 * Reads and writes the pending-links file as one JSON object with a "settings" object, a "lastId"
 * number and a "links" array of id, link text and optional resolved file. load() starts from an
 * empty store, reads the file through AtomicFile under a size cap, and then either sets the whole
 * file aside as damaged or reads the settings through SettingsReader and then the links. save()
 * writes the same three keys back through AtomicFile, so load() reads exactly what save() wrote.
 */
#include "app/links/LinkStore.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/AtomicFile.h"

namespace fv {
namespace {

// The size cap passed to AtomicFile::read: 4 << 20 bytes, 4 MiB.
constexpr qint64 kMaxFileBytes = 4 << 20;
// The upper bound for timeoutSeconds, one day (86 400 s); a stored value above it falls back to
// the default.
constexpr int kMaxTimeoutSeconds = 24 * 3600;

// Reads the settings object value by value; a value of the wrong type counts as damage.
// A privacy choice that cannot be read is off; the others keep their default.
struct SettingsRead {
    LinkSettings settings;
    // Cleared by any value of the wrong type; numbers out of range fall back without clearing it.
    bool wellFormed = true;
};

class SettingsReader {
  public:
    explicit SettingsReader(const QJsonObject& o) : o_(o) {}

    bool flag(QStringView key, bool fallback, bool privacy) {
        const QJsonValue v = o_.value(key);
        if (v.isUndefined())
            return fallback;
        if (!v.isBool()) {
            wellFormed = false;
            // A privacy flag of the wrong type reads as off, so damage to the file can never turn
            // the DHT on.
            return privacy ? false : fallback;
        }
        return v.toBool();
    }

    int number(QStringView key, int fallback, int low, int high) {
        const QJsonValue v = o_.value(key);
        if (v.isUndefined())
            return fallback;
        if (!v.isDouble()) {
            wellFormed = false;
            return fallback;
        }
        // toInteger returns its default for a fractional double, and low - 1 lies outside the
        // range, so a stored 1.5 ends as the fallback rather than 1.
        const qint64 n = v.toInteger(qint64(low) - 1);
        // Example: a timeoutSeconds of 0 with low 1 gives the 120 s default, and the file still
        // counts as well formed.
        return n >= low && n <= high ? int(n) : fallback;
    }

    bool wellFormed = true;

  private:
    QJsonObject o_;
};

SettingsRead settingsFrom(const QJsonValue& value) {
    // A file with no settings object is not damage: the full defaults hold, the DHT included.
    if (value.isUndefined())
        return {LinkSettings{}, true};
    if (!value.isObject())
        return {LinkSettings::privateFallback(), false};
    SettingsReader r(value.toObject());
    const LinkSettings d;
    LinkSettings s;
    s.useDht = r.flag(u"useDht", d.useDht, true);
    s.timeout = std::chrono::seconds(
        r.number(u"timeoutSeconds", int(d.timeout.count()), 1, kMaxTimeoutSeconds));
    s.listenPort = r.number(u"listenPort", 0, 0, 65535);
    s.privacyNoticeShown = r.flag(u"privacyNoticeShown", false, false);
    return {s, r.wellFormed};
}

// The file as it was, kept for a person to look at.
void setAside(const QString& path, bool keepOriginal) {
    // QFile::copy and QFile::rename do not overwrite an existing file, so an older .damaged file
    // is removed first; only the latest damage is kept.
    QFile::remove(path + ".damaged");
    if (keepOriginal)
        QFile::copy(path, path + ".damaged");
    else
        QFile::rename(path, path + ".damaged");
}

QJsonObject toJson(const LinkSettings& s) {
    return QJsonObject{{QStringLiteral("useDht"), s.useDht},
                       {QStringLiteral("timeoutSeconds"), int(s.timeout.count())},
                       {QStringLiteral("listenPort"), s.listenPort},
                       {QStringLiteral("privacyNoticeShown"), s.privacyNoticeShown}};
}

}  // namespace

bool LinkStore::load() {
    settings = {};
    links.clear();
    lastId = 0;
    if (!QFile::exists(path_))
        return true;
    QByteArray bytes;
    QJsonParseError error{};
    QJsonDocument doc;
    // When the read fails, doc stays null and the file is handled as damaged, the same as
    // unparsable JSON.
    if (AtomicFile::read(path_, &bytes, kMaxFileBytes))
        doc = QJsonDocument::fromJson(bytes, &error);
    if (!doc.isObject()) {
        settings = LinkSettings::privateFallback();
        // The file is moved rather than copied, so its content survives the next save to the same
        // path.
        setAside(path_, false);
        return false;
    }
    const QJsonObject root = doc.object();
    const SettingsRead read = settingsFrom(root.value(u"settings"));
    settings = read.settings;
    // Its links are still good; the copy shows what was wrong with its settings.
    if (!read.wellFormed)
        setAside(path_, true);
    // A negative or missing lastId reads as 0.
    lastId = quint64(std::max<qint64>(0, root.value(u"lastId").toInteger()));
    for (const QJsonValue v : root.value(u"links").toArray()) {
        const QJsonObject o = v.toObject();
        PendingLink link;
        // An entry that is not an object reads as id 0 and is dropped below, along with entries
        // that have no link text.
        link.id = quint64(o.value(u"id").toInteger());
        link.link = o.value(u"link").toString();
        link.resolvedFile = o.value(u"resolvedFile").toString();
        if (link.id == 0 || link.link.isEmpty())
            continue;
        // Raised to the highest kept id, so lastId is never below any link's id even when the
        // stored value was lower.
        lastId = std::max(lastId, link.id);
        links.push_back(std::move(link));
    }
    return read.wellFormed;
}

bool LinkStore::save(QString* error) const {
    QJsonArray array;
    for (const PendingLink& link : links) {
        QJsonObject o{{QStringLiteral("id"), qint64(link.id)}, {QStringLiteral("link"), link.link}};
        // An unresolved link has no resolvedFile key; load() reads the missing key as empty.
        if (!link.resolvedFile.isEmpty())
            o.insert(u"resolvedFile", link.resolvedFile);
        array.append(o);
    }
    const QJsonObject root{{QStringLiteral("settings"), toJson(settings)},
                           {QStringLiteral("lastId"), qint64(lastId)},
                           {QStringLiteral("links"), array}};
    return AtomicFile::write(path_, QJsonDocument(root).toJson(), error);
}

}  // namespace fv
