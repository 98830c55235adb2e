/*
 * This code tells whether a system tray host exists, and emits appeared when one shows up. It uses
 * two routes: the StatusNotifierWatcher service on the D-Bus session bus, and, under X11, the
 * owner of screen 0's system tray selection. On the bus it listens for the watcher service
 * registering and for its host-registered signal. Under X11 it polls every two seconds until a
 * tray owner is found, then stops. present() asks both routes synchronously. Nothing here stops
 * appeared from firing more than once.
 */
#include "ui/windows/TrayHostWatch.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QTimer>

#if __has_include(<xcb/xcb.h>) && QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
// Defined only when the xcb headers exist and Qt was built with xcb.
#define FV_TRAY_XCB 1
#endif

#include <cstdlib>

namespace fv::ui {
namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
// A watcher that does not answer must not hold up the window.
constexpr int kBusTimeoutMs = 1000;
constexpr int kXembedPollMs = 2000;

}  // namespace

TrayHostWatch::TrayHostWatch(QObject* parent) : QObject(parent) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        // Only registration is watched; a watcher leaving is not reported.
        auto* services = new QDBusServiceWatcher(kWatcherService, bus,
                                                 QDBusServiceWatcher::WatchForRegistration, this);
        connect(services, &QDBusServiceWatcher::serviceRegistered, this,
                &TrayHostWatch::onWatcherRegistered);
        // Bound to the service's name, so a watcher that restarts is heard again.
        bus.connect(kWatcherService, kWatcherPath, kWatcherService,
                    QStringLiteral("StatusNotifierHostRegistered"), this, SLOT(onHostRegistered()));
    }
#ifdef FV_TRAY_XCB
    // Only when the running application's native interface is X11; otherwise no poll runs.
    if (qGuiApp && qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xembedPoll_ = new QTimer(this);
        xembedPoll_->setInterval(kXembedPollMs);
        connect(xembedPoll_, &QTimer::timeout, this, [this] {
            if (!xembedTrayPresent())
                return;
            xembedPoll_->stop();
            emit appeared();
        });
        // No poll starts if a tray is already there; otherwise the timer stops itself at the first
        // tray it finds.
        if (!xembedTrayPresent())
            xembedPoll_->start();
    }
#endif
}

bool TrayHostWatch::present() const {
    return statusNotifierHostPresent() || xembedTrayPresent();
}

bool TrayHostWatch::statusNotifierHostPresent() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without the service registered no call is made, so an absent watcher costs no timeout.
    if (!bus.isConnected() || !bus.interface() ||
        !bus.interface()->isServiceRegistered(kWatcherService).value())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        kWatcherService, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get.setArguments({kWatcherService, QStringLiteral("IsStatusNotifierHostRegistered")});
    // A blocking call of up to 1000 ms. An error reply, a timeout or an empty argument list all
    // read as no host.
    const QDBusMessage reply = bus.call(get, QDBus::Block, kBusTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    // Properties.Get answers with a QDBusVariant, which is unwrapped before toBool.
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

bool TrayHostWatch::xembedTrayPresent() {
#ifdef FV_TRAY_XCB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return false;
    // The tray of the first screen, as the icon docks there.
    const QByteArray name = QByteArrayLiteral("_NET_SYSTEM_TRAY_S0");
    // only_if_exists is 0, so the atom is created if the server lacks it.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.constData()), nullptr);
    if (!atom)
        return false;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
    // Both replies come from xcb's malloc and are released with free; free(nullptr) is harmless
    // when a reply failed.
    const bool present = owner && owner->owner != XCB_NONE;
    std::free(owner);
    std::free(atom);
    return present;
#else
    return false;
#endif
}

void TrayHostWatch::onWatcherRegistered() {
    // A watcher with its host already registered says so only through its property.
    if (statusNotifierHostPresent())
        emit appeared();
}

void TrayHostWatch::onHostRegistered() {
    // The signal itself says a host registered, so no query is needed.
    emit appeared();
}

}  // namespace fv::ui
