// The kinds of desktop notification the client gives, each of which the user turns on or off
// in the tray menu; the choice is kept in the data folder ("FVNotify.json").
#pragma once

#include <QByteArray>
#include <QString>
#include <array>

namespace fv {

enum class NoticeKind : int {
    Finished,        // a task finished
    UploadsStopped,  // the upload queue stopped on a refused file or an unreachable router
    Connection,      // the router unreachable past the grace period, and back
    FinishedAway,    // tasks that finished while the client did not see the router
    Watched,         // a file from a watched folder queued, sent or set aside
};
inline constexpr std::array<NoticeKind, 5> kAllNoticeKinds = {
    NoticeKind::Finished, NoticeKind::UploadsStopped, NoticeKind::Connection,
    NoticeKind::FinishedAway, NoticeKind::Watched};

struct NoticeKinds {
    static constexpr const char* kFileName = "FVNotify.json";

    std::array<bool, kAllNoticeKinds.size()> on = {true, true, true, true, true};

    bool enabled(NoticeKind kind) const { return on[static_cast<size_t>(kind)]; }
    void set(NoticeKind kind, bool value) { on[static_cast<size_t>(kind)] = value; }
    bool operator==(const NoticeKinds&) const = default;

    // Every kind is on unless the file turns it off; an unreadable file changes nothing.
    static NoticeKinds parse(const QByteArray& bytes);
    QByteArray serialize() const;
    static NoticeKinds load(const QString& path);
    bool save(const QString& path, QString* error = nullptr) const;
};

}  // namespace fv
