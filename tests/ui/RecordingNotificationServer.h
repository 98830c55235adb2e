// A desktop notification service as GNOME, KDE or dunst offer it: the
// org.freedesktop.Notifications interface on a bus connection of the test's own, keeping
// every notice it was sent (texts and actions) and playing the user's click on an action.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <vector>

namespace fv::test {

class RecordingNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

  public:
    static constexpr const char* kService = "org.freedesktop.Notifications";
    static constexpr const char* kPath = "/org/freedesktop/Notifications";

    struct Call {
        uint id = 0;
        QString appName;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;  // key, label, key, label, ...
        QVariantMap hints;
    };

    explicit RecordingNotificationServer(QDBusConnection bus) : bus_(std::move(bus)) {}
    ~RecordingNotificationServer() override {
        bus_.unregisterService(QString::fromLatin1(kService));
        bus_.unregisterObject(QString::fromLatin1(kPath));
    }

    bool start() {
        return bus_.registerObject(QString::fromLatin1(kPath), this,
                                   QDBusConnection::ExportAllSlots) &&
               bus_.registerService(QString::fromLatin1(kService));
    }

    // The user clicks the action of a notice the service shows.
    void invoke(uint id, const QString& actionKey) {
        QDBusMessage signal = QDBusMessage::createSignal(
            QString::fromLatin1(kPath), QString::fromLatin1(kService), "ActionInvoked");
        signal << id << actionKey;
        bus_.send(signal);
        QDBusMessage closed = QDBusMessage::createSignal(
            QString::fromLatin1(kPath), QString::fromLatin1(kService), "NotificationClosed");
        closed << id << uint(2);
        bus_.send(closed);
    }

    std::vector<Call> calls;

  public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& icon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int) {
        Call c{
            replacesId != 0 ? replacesId : nextId_++, appName, icon, summary, body, actions, hints};
        calls.push_back(c);
        return c.id;
    }
    QStringList GetCapabilities() { return {"actions", "body"}; }
    void CloseNotification(uint) {}

  private:
    QDBusConnection bus_;
    uint nextId_ = 1;
};

}  // namespace fv::test
