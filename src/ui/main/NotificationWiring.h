// The client's desktop notifications put together: the core's events (a list from the router,
// the router lost past the grace and back, the upload queue halted) go to the notice logic,
// and its notices to the desktop's notification service, or to the tray's balloon where the
// desktop has none. Their actions open through the share as the task menu does, or retry the
// queue. The record of tasks already told and the kinds the user turned off live in the data
// folder, beside the settings file.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <memory>

#include "app/core/ClientCore.h"
#include "app/tray/FinishedSeen.h"
#include "app/tray/NoticeCenter.h"
#include "app/tray/NoticeKind.h"
#include "platform/DesktopNotifications.h"

namespace fv::ui {

class MainTray;

class NotificationWiring final : public QObject, public NoticeOutlet {
    Q_OBJECT

  public:
    // rows: the task list as the router's last list filled it.
    NotificationWiring(MainTray& tray, ClientCore& core, const TaskRowSource& rows,
                       QObject* parent = nullptr);

    // The bus the notices go to: the session bus unless replaced (tests bring their own).
    void setBus(const QDBusConnection& bus);
    // The records of an earlier run (at start-up, once the settings file is known).
    void load();
    void applyTexts(const ClientTexts& texts) { center_.setTexts(texts); }
    NoticeCenter& center() { return center_; }

    // NoticeOutlet
    void show(const Notice& notice, OnAction onAction) override;

  private:
    QString beside(const char* fileName) const;
    QString routerKey() const;
    void toggle(NoticeKind kind, bool on);

    MainTray& tray_;
    ClientCore& core_;
    const TaskRowSource& rows_;
    std::unique_ptr<DesktopNotifications> desktop_;
    NoticeKinds kinds_;
    FinishedSeen seen_;
    NoticeCenter center_;
};

}  // namespace fv::ui
