#include "platform/DesktopNotifications.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include "platform/DebugLog.h"

namespace fv {
namespace {

const QString kInterface = QString::fromLatin1(DesktopNotifications::kService);
// The service decides how long a notice stays.
constexpr int kServerDefaultTimeout = -1;
// Beyond this many unanswered notices, the oldest actions are forgotten.
constexpr size_t kMaxPending = 64;

}  // namespace

DesktopNotifications::DesktopNotifications(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {
    if (!bus_.isConnected())
        return;
    bus_.connect(kInterface, QString::fromLatin1(kPath), kInterface,
                 QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(uint, QString)));
    bus_.connect(kInterface, QString::fromLatin1(kPath), kInterface,
                 QStringLiteral("NotificationClosed"), this, SLOT(onClosed(uint, uint)));
}

bool DesktopNotifications::available() const {
    if (!bus_.isConnected() || !bus_.interface())
        return false;
    QDBusConnectionInterface* bus = bus_.interface();
    if (bus->isServiceRegistered(kInterface).value())
        return true;
    // A daemon the bus starts on the first call (dunst, xfce4-notifyd) counts as there.
    const QDBusReply<QStringList> activatable = bus->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(kInterface);
}

void DesktopNotifications::show(const Notice& notice, OnAction onAction) {
    if (!bus_.isConnected())
        return;
    QStringList actions;
    for (const auto& [key, label] : notice.actions)
        actions << key << label;
    QVariantMap hints;
    if (!notice.category.isEmpty())
        hints.insert(QStringLiteral("category"), notice.category);
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("com.ferrovane.Ferrovane"));
    QDBusMessage call = QDBusMessage::createMethodCall(kInterface, QString::fromLatin1(kPath),
                                                       kInterface, QStringLiteral("Notify"));
    call << notice.appName << uint(0) << notice.icon << notice.title << notice.body << actions
         << hints << kServerDefaultTimeout;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, onAction = std::move(onAction)](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                const QDBusPendingReply<uint> reply = *w;
                if (reply.isError()) {
                    DebugLog::write(QStringLiteral("Notify failed: ") + reply.error().message());
                    return;
                }
                if (!onAction)
                    return;
                if (pending_.size() >= kMaxPending)
                    pending_.erase(pending_.begin());
                pending_[reply.value()] = onAction;
            });
}

void DesktopNotifications::onActionInvoked(uint id, const QString& actionKey) {
    const auto it = pending_.find(id);
    if (it == pending_.end())
        return;  // another program's notice, or one this client no longer answers for
    const OnAction action = it->second;
    pending_.erase(it);
    action(actionKey);
}

void DesktopNotifications::onClosed(uint id, uint) {
    pending_.erase(id);
}

}  // namespace fv
