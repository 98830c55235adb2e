// Decides which desktop notifications the client gives and with which texts and actions:
// a task that finished while the client watched ("Open", "Show folder"); the tasks that
// finished while it was closed or did not reach the router, together, on the first list after
// its return; the upload queue halted ("Retry"); the router unreachable past the grace
// period, and back, once each. Every finished task is recorded per router before it is told
// (FinishedSeen), so none is told twice, also not after a restart; the kinds the user turned
// off are recorded all the same, so turning one on later does not bring a flood.
//
// UI thread only. The outlet shows the notices (the desktop's service or the tray's balloon).
#pragma once

#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "app/tasklist/TaskRowSource.h"
#include "app/tray/FinishedSeen.h"
#include "app/tray/NoticeKind.h"
#include "i18n/ClientTexts.h"

namespace fv {

struct Notice {
    NoticeKind kind = NoticeKind::Finished;
    QString title;
    QString body;
    std::vector<std::pair<QString, QString>> actions;  // key, label
};

class NoticeOutlet {
  public:
    using OnAction = std::function<void(const QString& actionKey)>;
    virtual ~NoticeOutlet() = default;
    virtual void show(const Notice& notice, OnAction onAction) = 0;
};

class NoticeCenter {
  public:
    static constexpr const char* kOpen = "open";
    static constexpr const char* kShowFolder = "folder";
    static constexpr const char* kRetry = "retry";
    // A summary names at most this many tasks.
    static constexpr int kMaxNamesShown = 5;

    struct Deps {
        NoticeOutlet* outlet = nullptr;
        FinishedSeen* seen = nullptr;
        std::function<NoticeKinds()> kinds;  // all on when empty
        // A finished task opened through the share: its file, or its folder.
        std::function<void(const QString& name, bool folder)> openFinished;
        std::function<void()> retryUploads;
    };

    explicit NoticeCenter(Deps deps) : d_(std::move(deps)) {}
    void setTexts(const ClientTexts& texts) { texts_ = texts; }

    // The list of a refresh that reached the router (router: its address and port).
    void rowsArrived(const TaskRowSource& rows, const QString& router);
    // The router failed past the grace period; it answers again.
    void routerUnreachable();
    void routerBack();
    // The upload queue halted with this failure line.
    void uploadsStopped(const QString& failureText);
    // What a watched folder did with a file (queued, sent, set aside), as the status line says.
    void watched(const QString& text);

  private:
    bool enabled(NoticeKind kind) const;
    void tell(Notice notice, NoticeOutlet::OnAction onAction = {});
    void tellFinished(const QString& name);
    void tellFinishedAway(const QStringList& names);

    Deps d_;
    ClientTexts texts_;
    // Until the first list of this run, and again while the router cannot be reached: what
    // finishes meanwhile is told together on the return.
    bool away_ = true;
    bool toldUnreachable_ = false;
};

}  // namespace fv
