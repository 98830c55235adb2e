#include "app/links/LinkStore.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/AtomicFile.h"

namespace fv {
namespace {

constexpr qint64 kMaxFileBytes = 4 << 20;
constexpr int kMaxTimeoutSeconds = 24 * 3600;

LinkSettings settingsFrom(const QJsonObject& o) {
    LinkSettings s;
    s.useDht = o.value(u"useDht").toBool(s.useDht);
    const int timeout = o.value(u"timeoutSeconds").toInt(int(s.timeout.count()));
    if (timeout >= 1 && timeout <= kMaxTimeoutSeconds)
        s.timeout = std::chrono::seconds(timeout);
    const int port = o.value(u"listenPort").toInt(0);
    s.listenPort = port >= 0 && port <= 65535 ? port : 0;
    s.privacyNoticeShown = o.value(u"privacyNoticeShown").toBool(false);
    return s;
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
    if (AtomicFile::read(path_, &bytes, kMaxFileBytes))
        doc = QJsonDocument::fromJson(bytes, &error);
    if (!doc.isObject()) {
        QFile::remove(path_ + ".damaged");
        QFile::rename(path_, path_ + ".damaged");
        return false;
    }
    const QJsonObject root = doc.object();
    settings = settingsFrom(root.value(u"settings").toObject());
    lastId = quint64(std::max<qint64>(0, root.value(u"lastId").toInteger()));
    for (const QJsonValue v : root.value(u"links").toArray()) {
        const QJsonObject o = v.toObject();
        PendingLink link;
        link.id = quint64(o.value(u"id").toInteger());
        link.link = o.value(u"link").toString();
        link.resolvedFile = o.value(u"resolvedFile").toString();
        if (link.id == 0 || link.link.isEmpty())
            continue;
        lastId = std::max(lastId, link.id);
        links.push_back(std::move(link));
    }
    return true;
}

bool LinkStore::save(QString* error) const {
    QJsonArray array;
    for (const PendingLink& link : links) {
        QJsonObject o{{QStringLiteral("id"), qint64(link.id)}, {QStringLiteral("link"), link.link}};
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
