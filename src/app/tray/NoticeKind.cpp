/*
 * Reads and writes the per-kind switches as a JSON object with one boolean per key; kKeys follows
 * the enum's order, so index i of kKeys names kind i.
 */
#include "app/tray/NoticeKind.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "platform/AtomicFile.h"

namespace fv {
namespace {

// Size cap passed to AtomicFile::read; when the read fails, load returns every kind on.
constexpr qint64 kMaxFileBytes = 4096;
constexpr std::array<const char*, kAllNoticeKinds.size()> kKeys = {
    "finished", "uploadsStopped", "connection", "finishedAway", "watched"};

}  // namespace

NoticeKinds NoticeKinds::parse(const QByteArray& bytes) {
    NoticeKinds kinds;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!doc.isObject())
        return kinds;
    const QJsonObject o = doc.object();
    for (size_t i = 0; i < kKeys.size(); ++i) {
        const QJsonValue v = o.value(QLatin1String(kKeys[i]));
        // A missing or non-boolean value leaves that kind at its default, on.
        if (v.isBool())
            kinds.on[i] = v.toBool();
    }
    return kinds;
}

QByteArray NoticeKinds::serialize() const {
    QJsonObject o;
    for (size_t i = 0; i < kKeys.size(); ++i)
        o.insert(QLatin1String(kKeys[i]), on[i]);
    // Every kind is written, so the saved file lists all five keys.
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

NoticeKinds NoticeKinds::load(const QString& path) {
    QByteArray bytes;
    if (!AtomicFile::read(path, &bytes, kMaxFileBytes))
        return {};
    return parse(bytes);
}

bool NoticeKinds::save(const QString& path, QString* error) const {
    return AtomicFile::write(path, serialize(), error);
}

}  // namespace fv
