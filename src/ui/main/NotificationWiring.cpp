/*
 * Connects the client core's events to the notice logic and carries each notice out to the
 * desktop. The constructor hands NoticeCenter the seen-task record, a getter for the enabled kinds
 * and two action callbacks. It then routes reachability changes, upload halts and each rebuilt
 * task list into the center, which calls back into show. load fills the kinds and the seen-task
 * record that the center reads, so it belongs before notices are expected.
 */
#include "ui/main/NotificationWiring.h"

#include <QFileInfo>

#include "platform/DebugLog.h"
#include "settings/SetupDocument.h"
#include "share/TaskView.h"
#include "tasks/RefreshCycle.h"
#include "ui/windows/MainTray.h"

namespace fv::ui {

// kinds_ and seen_ are declared before center_, so both already exist when center_ receives &seen_
// and the kinds getter here.
NotificationWiring::NotificationWiring(MainTray& tray, ClientCore& core, const TaskRowSource& rows,
                                       QObject* parent)
    : QObject(parent),
      tray_(tray),
      core_(core),
      rows_(rows),
      desktop_(std::make_unique<DesktopNotifications>(QDBusConnection::sessionBus())),
      center_(NoticeCenter::Deps{this, &seen_, [this] { return kinds_; },
                                 [this](const QString& name, bool folder) {
                                     // An empty name stands for the download folder as a whole;
                                     // otherwise the finished task is viewed by name, with the
                                     // folder flag passed through.
                                     if (name.isEmpty())
                                         core_.taskView().openDownloadFolder();
                                     else
                                         core_.taskView().viewFinishedTask(name, folder);
                                 },
                                 [this] { core_.retrySending(); }}) {
    core_.refresh().setReachabilityHook([this](bool reachable) {
        if (reachable)
            center_.routerBack();
        else
            center_.routerUnreachable();
    });
    core_.queue().setHaltHook(
        [this](const QString& failureText) { center_.uploadsStopped(failureText); });
    // Each rebuild passes the current rows together with the router key computed at that moment.
    connect(&core_.model(), &TaskListModel::rebuilt, this,
            [this] { center_.rowsArrived(rows_, routerKey()); });
    connect(&tray_, &MainTray::noticeKindToggled, this, &NotificationWiring::toggle);
}

void NotificationWiring::setBus(const QDBusConnection& bus) {
    desktop_ = std::make_unique<DesktopNotifications>(bus);
}

// Builds a path in the settings file's folder: settings at /d/setup.ini and the name x.json give
// /d/x.json.
QString NotificationWiring::beside(const char* fileName) const {
    return QFileInfo(core_.setupDocument().path()).absolutePath() + QLatin1Char('/') +
           QLatin1String(fileName);
}

void NotificationWiring::load() {
    kinds_ = NoticeKinds::load(beside(NoticeKinds::kFileName));
    tray_.setNoticeKinds(kinds_);
    // The record is rebuilt with the new path before loading, which replaces any earlier one.
    seen_ = FinishedSeen(beside(FinishedSeen::kFileName));
    seen_.load();
}

// The address is trimmed and lower-cased, the port only trimmed. " Router.Local " and " 8080" give
// router.local:8080, so case or spacing differences yield the same key.
QString NotificationWiring::routerKey() const {
    const ConnectionProfile c = core_.records().connection();
    return c.ServerAddress.trimmed().toLower() + QLatin1Char(':') + c.ServerPort.trimmed();
}

void NotificationWiring::toggle(NoticeKind kind, bool on) {
    kinds_.set(kind, on);
    QString error;
    // A failed save is only logged; the new setting stays in force in memory for this run.
    if (!kinds_.save(beside(NoticeKinds::kFileName), &error))
        DebugLog::write(QStringLiteral("NoticeKinds: ") + error);
}

void NotificationWiring::show(const Notice& notice, OnAction onAction) {
    // With a notification service, the notice keeps its actions and is given a category chosen by
    // its kind.
    if (desktop_->available()) {
        DesktopNotifications::Notice n;
        n.appName = QStringLiteral("Ferrovane");
        n.icon = QLatin1String(MainTray::kIconName);
        n.title = notice.title;
        n.body = notice.body;
        n.actions = notice.actions;
        switch (notice.kind) {
            case NoticeKind::Finished:
            case NoticeKind::FinishedAway:
                n.category = QStringLiteral("transfer.complete");
                break;
            case NoticeKind::UploadsStopped:
                n.category = QStringLiteral("transfer.error");
                break;
            case NoticeKind::Watched:
                n.category = QStringLiteral("transfer");
                break;
            case NoticeKind::Connection:
                n.category = QStringLiteral("network");
                break;
        }
        // onAction goes with the notice to the desktop service; the tray fallback below drops it,
        // so actions run only from desktop notices.
        desktop_->show(n, std::move(onAction));
        return;
    }
    // No notification service: the tray's balloon, without actions.
    if (!tray_.showBalloon(notice.title, notice.body))
        DebugLog::write(QStringLiteral("Notice not shown (no notification service, no tray): ") +
                        notice.title);
}

}  // namespace fv::ui
