/*
 * Keeps one timed pause: pauseFor() pauses every task, records the resume time in a file and
 * starts a timer that calls check() each second. When check() finds the time reached and the
 * router reachable, drop() clears the time, stops the timer and deletes the file, and then
 * resumeAll() runs. restore() rereads the file at start and arms the timer again, and cancel()
 * drops a pause without resuming. Every change to the resume time ends in the changed hook.
 */
#include "app/tray/PauseSchedule.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cmath>

#include "platform/AtomicFile.h"
#include "platform/DebugLog.h"

namespace fv {
namespace {

// The most bytes AtomicFile::read takes of the record; the record holds a single number.
constexpr qint64 kMaxFileBytes = 4096;
const QLatin1String kResumeKey("resumeAtMs");
// JSON numbers hold whole numbers exactly up to 2^53.
constexpr double kLargestExact = 9007199254740992.0;

}  // namespace

PauseSchedule::PauseSchedule(Deps deps) : d_(std::move(deps)) {
    // The timer stays off until arm(); it runs only while a resume time is set.
    d_.checkTimer->setInterval(kCheckIntervalMs);
    d_.checkTimer->setHandler([this] { check(); });
}

QByteArray PauseSchedule::serialize(int64_t resumeAtMs) {
    QJsonObject o;
    o.insert(kResumeKey, static_cast<double>(resumeAtMs));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<int64_t> PauseSchedule::parse(const QByteArray& bytes) {
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!doc.isObject())
        return std::nullopt;
    const QJsonValue v = doc.object().value(kResumeKey);
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    // Zero, negatives, fractions and values past 2^53 give none, which keeps the cast below in
    // range; 1500.0 passes, 12.5 does not.
    if (!std::isfinite(d) || d != std::floor(d) || d <= 0 || d > kLargestExact)
        return std::nullopt;
    return static_cast<int64_t>(d);
}

void PauseSchedule::restore() {
    QByteArray bytes;
    if (!AtomicFile::read(d_.path, &bytes, kMaxFileBytes))
        return;
    const std::optional<int64_t> at = parse(bytes);
    if (!at) {
        DebugLog::write(QStringLiteral("PauseSchedule: ") + d_.path +
                        QStringLiteral(" holds no resume time; removed"));
        QFile::remove(d_.path);
        return;
    }
    // A stored time five hours ahead becomes now plus three hours; a time already past stays as it
    // is, and the first check acts on it.
    resumeAt_ = std::min(*at, d_.wallClock->nowMs() + kLongestMs);
    arm();
    if (d_.changed)
        d_.changed();
}

bool PauseSchedule::pauseFor(int minutes, QString* error) {
    d_.pauseAll();
    // Widened before multiplying so the product cannot overflow int; 30 minutes adds 1 800 000 ms.
    resumeAt_ = d_.wallClock->nowMs() + int64_t{minutes} * 60 * 1000;
    arm();
    QString why;
    // The pause and the timer are in force before the write, so a failed write only loses the
    // resume across a restart.
    const bool stored = AtomicFile::write(d_.path, serialize(*resumeAt_), &why);
    if (!stored) {
        DebugLog::write(QStringLiteral("PauseSchedule: ") + why);
        if (error)
            *error = why;
    }
    if (d_.changed)
        d_.changed();
    return stored;
}

void PauseSchedule::cancel() {
    if (!resumeAt_)
        return;
    drop();
}

void PauseSchedule::check() {
    if (!resumeAt_ || d_.wallClock->nowMs() < *resumeAt_)
        return;
    // Not yet reachable: the next check tries again.
    if (d_.routerReachable && !d_.routerReachable())
        return;
    // drop() runs before resumeAll(), so the changed hook already reports no pause and a second
    // check cannot resume again.
    drop();
    d_.resumeAll();
}

void PauseSchedule::arm() {
    d_.checkTimer->setEnabled(true);
}

void PauseSchedule::drop() {
    resumeAt_.reset();
    d_.checkTimer->setEnabled(false);
    // A record that is already gone is no failure; only one that exists and cannot be removed is
    // logged.
    if (QFile::exists(d_.path) && !QFile::remove(d_.path))
        DebugLog::write(QStringLiteral("PauseSchedule: cannot remove ") + d_.path);
    if (d_.changed)
        d_.changed();
}

}  // namespace fv
