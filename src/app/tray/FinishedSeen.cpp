/*
 * Holds, per router, a bounded set of task keys in insertion order and stores it as JSON: a
 * "routers" object that maps each router to its keys, oldest first. add keeps the set and the
 * deque in step, and parse replays the keys through add so the same limits apply to a loaded file.
 * load replaces the whole state but keeps the path, and save writes through AtomicFile.
 */
#include "app/tray/FinishedSeen.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/AtomicFile.h"
#include "platform/DebugLog.h"

namespace fv {
namespace {

// 4 MiB cap on what load reads.
constexpr qint64 kMaxFileBytes = 4 << 20;
const QLatin1String kRouters("routers");

}  // namespace

QString FinishedSeen::taskKey(const QString& id, const QString& name) {
    // The identifier is compared without case and the name is kept as is, after a tab; for example
    // "AB12" and "x.iso" give "ab12\tx.iso".
    return id.toLower() + QLatin1Char('\t') + name;
}

bool FinishedSeen::knows(const QString& router) const {
    return routers_.count(router) != 0;
}

bool FinishedSeen::contains(const QString& router, const QString& taskKey) const {
    const auto it = routers_.find(router);
    return it != routers_.end() && it->second.keys.count(taskKey) != 0;
}

void FinishedSeen::meet(const QString& router) {
    if (knows(router))
        return;
    // At the limit, the router that comes first in the map's key order is removed, not the one met
    // longest ago.
    if (routers_.size() >= kMaxRouters)
        routers_.erase(routers_.begin());
    // operator[] inserts an empty entry, which is what knows() looks for.
    routers_[router];
}

bool FinishedSeen::add(const QString& router, const QString& taskKey) {
    meet(router);
    Router& r = routers_[router];
    if (!r.keys.insert(taskKey).second)
        return false;
    r.order.push_back(taskKey);
    // Keeps at most kMaxPerRouter keys: the 1001st add drops the oldest key from both containers.
    while (r.order.size() > kMaxPerRouter) {
        r.keys.erase(r.order.front());
        r.order.pop_front();
    }
    return true;
}

FinishedSeen FinishedSeen::parse(const QByteArray& bytes) {
    FinishedSeen seen;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    const QJsonObject routers = doc.object().value(kRouters).toObject();
    for (auto it = routers.begin(); it != routers.end(); ++it) {
        if (!it.value().isArray())
            continue;
        // A router whose value is an array becomes known even if the array is empty or holds no
        // strings; a router with a non-array value is skipped entirely.
        seen.meet(it.key());
        for (const QJsonValue& v : it.value().toArray())
            if (v.isString())
                seen.add(it.key(), v.toString());
    }
    return seen;
}

QByteArray FinishedSeen::serialize() const {
    QJsonObject routers;
    for (const auto& [router, r] : routers_) {
        QJsonArray keys;
        for (const QString& k : r.order)
            keys.append(k);
        routers.insert(router, keys);
    }
    QJsonObject o;
    o.insert(kRouters, routers);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

void FinishedSeen::load() {
    QByteArray bytes;
    if (path_.isEmpty() || !AtomicFile::read(path_, &bytes, kMaxFileBytes))
        return;
    // Assigning the parsed object would clear the path, so the path is saved and put back.
    const QString path = path_;
    *this = parse(bytes);
    path_ = path;
}

bool FinishedSeen::save(QString* error) const {
    // With no path there is nothing to write, and this counts as success.
    if (path_.isEmpty())
        return true;
    QString why;
    const bool saved = AtomicFile::write(path_, serialize(), &why);
    if (!saved) {
        DebugLog::write(QStringLiteral("FinishedSeen: ") + why);
        if (error)
            *error = why;
    }
    return saved;
}

}  // namespace fv
