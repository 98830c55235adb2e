// A notification area as a desktop's panel offers it over D-Bus: the
// org.kde.StatusNotifierWatcher service with a host registered, recording the items that
// register with it. Served on a bus connection of the test's own.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>

namespace fv::test {

class FakeStatusNotifierWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)

  public:
    static constexpr const char* kService = "org.kde.StatusNotifierWatcher";
    static constexpr const char* kPath = "/StatusNotifierWatcher";

    explicit FakeStatusNotifierWatcher(QDBusConnection bus) : bus_(std::move(bus)) {}
    ~FakeStatusNotifierWatcher() override { stop(); }

    // Takes the service's name and tells the bus a host is there, as a panel starting does.
    bool start() {
        if (!bus_.registerObject(QString::fromLatin1(kPath), this,
                                 QDBusConnection::ExportAllSlots |
                                     QDBusConnection::ExportAllProperties |
                                     QDBusConnection::ExportAllSignals) ||
            !bus_.registerService(QString::fromLatin1(kService)))
            return false;
        bus_.send(QDBusMessage::createSignal(QString::fromLatin1(kPath),
                                             QString::fromLatin1(kService),
                                             QStringLiteral("StatusNotifierHostRegistered")));
        return true;
    }
    // The panel quits.
    void stop() {
        bus_.unregisterService(QString::fromLatin1(kService));
        bus_.unregisterObject(QString::fromLatin1(kPath));
    }

    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList registeredItems() const { return items; }

    // Every registration, in order (the item's service name, or its path with its sender).
    QStringList items;

  public slots:
    void RegisterStatusNotifierItem(const QString& service, const QDBusMessage& message) {
        items << (service.startsWith(QLatin1Char('/')) ? message.service() + service : service);
    }
    void RegisterStatusNotifierHost(const QString&) {}

  signals:
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierItemUnregistered(const QString& service);
    void StatusNotifierHostRegistered();

  private:
    QDBusConnection bus_;
};

}  // namespace fv::test
