/*
 * Stores one pin per router key in a tab-separated text file. It rereads the file on every lookup
 * and rewrites the whole file, sorted by key, on each remember().
 */
#include "share/CertificatePins.h"

#include <QFileInfo>

#include "platform/AtomicFile.h"
#include "platform/DebugLog.h"

namespace fv {

namespace {
constexpr qint64 kMaxFile = 1 << 20;
}

QString CertificatePins::besideSettings(const QString& setupFilePath) {
    return QFileInfo(setupFilePath).absolutePath() + QLatin1Char('/') + QLatin1String(kFileName);
}

QString CertificatePins::routerKey(const QString& address, const QString& port) {
    // Example: " Router.LAN " and " 443" give "router.lan:443", so spelling and spacing
    // differences map to one pin.
    return address.trimmed().toLower() + QLatin1Char(':') + port.trimmed();
}

std::map<QString, std::string> CertificatePins::load() const {
    std::map<QString, std::string> pins;
    QByteArray bytes;
    // A missing or unreadable file, or one over 1 MiB, gives no pins, so every router looks
    // unseen.
    if (!AtomicFile::read(path_, &bytes, kMaxFile))
        return pins;
    for (const QByteArray& line : bytes.split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        // Lines without a tab or with an empty key are skipped; keys are not trimmed, and a
        // repeated key keeps its last pin.
        if (tab <= 0)
            continue;
        const QByteArray pin = line.mid(tab + 1).trimmed();
        if (!pin.isEmpty())
            pins[QString::fromUtf8(line.left(tab))] = pin.toStdString();
    }
    return pins;
}

std::optional<std::string> CertificatePins::pinFor(const QString& router) const {
    const auto pins = load();
    const auto found = pins.find(router);
    if (found == pins.end())
        return std::nullopt;
    return found->second;
}

bool CertificatePins::remember(const QString& router, const std::string& pin) {
    auto pins = load();
    // Replaces any pin already stored for the key; lines that load() skipped are not written back.
    pins[router] = pin;
    QByteArray bytes;
    for (const auto& [key, value] : pins)
        bytes += key.toUtf8() + '\t' + QByteArray::fromStdString(value) + '\n';
    QString error;
    if (!AtomicFile::write(path_, bytes, &error)) {
        DebugLog::write(QStringLiteral("CertificatePins: ") + error);
        return false;
    }
    return true;
}

}  // namespace fv
