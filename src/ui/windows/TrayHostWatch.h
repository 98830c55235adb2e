// Tells when a notification area is there to show the tray icon: a StatusNotifier host on
// the session bus (through its org.kde.StatusNotifierWatcher) or an XEmbed system tray on
// the X11 screen. Desktops often start theirs after the programs of the session, and one may
// restart at any time, so the watch reports every appearance.
#pragma once

#include <QObject>

class QTimer;

namespace fv::ui {

class TrayHostWatch : public QObject {
    Q_OBJECT

  public:
    explicit TrayHostWatch(QObject* parent = nullptr);

    // Whether a host is there now. Asks the session bus, with a short time-out.
    bool present() const;

  signals:
    // A host appeared (or announced itself again).
    void appeared();

  private slots:
    void onWatcherRegistered();
    void onHostRegistered();

  private:
    static bool statusNotifierHostPresent();
    static bool xembedTrayPresent();

    // X11 announces a new tray manager only to clients that listen on the root window;
    // until a first tray shows, the tray selection is looked at now and then. Qt's icon
    // follows later XEmbed trays by itself.
    QTimer* xembedPoll_ = nullptr;
};

}  // namespace fv::ui
