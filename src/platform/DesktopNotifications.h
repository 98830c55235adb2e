// The desktop's notification service, org.freedesktop.Notifications on the session bus, which
// GNOME, KDE, Xfce and the notification daemons of other desktops provide whether or not a
// tray is shown. A notice goes out with its actions; the action the user picks comes back
// as a signal with the notice's id. Calls never wait for the service: a service that hangs
// costs a notice, not the window.
//
// UI thread only.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace fv {

class DesktopNotifications : public QObject {
    Q_OBJECT

  public:
    static constexpr const char* kService = "org.freedesktop.Notifications";
    static constexpr const char* kPath = "/org/freedesktop/Notifications";

    struct Notice {
        QString appName;
        QString icon;  // a theme icon name or a file URL
        QString title;
        QString body;
        // Action keys and their labels, in the order shown.
        std::vector<std::pair<QString, QString>> actions;
        QString category;  // "transfer.complete", "transfer.error", "network", ...
    };
    using OnAction = std::function<void(const QString& actionKey)>;

    explicit DesktopNotifications(QDBusConnection bus, QObject* parent = nullptr);

    // Whether a notification service runs on the bus or can be started by it.
    bool available() const;
    // Sends the notice; onAction runs with the key of the action the user picks.
    void show(const Notice& notice, OnAction onAction = {});

  private slots:
    void onActionInvoked(uint id, const QString& actionKey);
    void onClosed(uint id, uint reason);

  private:
    QDBusConnection bus_;
    // The actions of the notices the service still shows, by its ids.
    std::map<uint, OnAction> pending_;
};

}  // namespace fv
