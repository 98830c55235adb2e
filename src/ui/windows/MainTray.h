// The notification-area icon and its menu: "Show", Pause All and Resume All, a timed pause
// ("Pause all for" 30 minutes, 1 hour, 3 hours, and until when it holds), the router's
// download and upload speed limits (a few choices and Unlimited, the current one marked),
// "Open download folder", the notification kinds to show, and "Exit" (with the hidden
// "Samba" and "Veyra" items). Its tooltip tells the speeds, the active tasks, the limits and
// the pause. Every entry only asks; the client wiring carries it out, window shown or not.
//
// Qt speaks the desktop's StatusNotifier protocol where a host runs and falls back to the
// XEmbed tray. Qt decides between the two once, when its first icon is made, and keeps that
// answer for good; so the icon is made only when a notification area is there, which may be
// long after the start (the session starts its panel after its programs), and shown again
// whenever one appears.
#pragma once

#include <QLocale>
#include <QObject>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

#include "app/tray/NoticeKind.h"
#include "app/tray/SpeedLimit.h"
#include "app/tray/TrayStatus.h"
#include "i18n/ClientTexts.h"

class QAction;
class QActionGroup;
class QIcon;
class QMenu;
class QSystemTrayIcon;

namespace fv::ui {

class MainTray : public QObject {
    Q_OBJECT

  public:
    explicit MainTray(QObject* parent = nullptr);
    ~MainTray() override;

    static constexpr const char* kIconName = "com.ferrovane.Ferrovane";
    // The application's icon: the theme's by name, else the skin's logo.
    static QIcon appIcon();
    // The timed pauses offered, in minutes.
    static constexpr std::array<int, 3> kPauseMinutes = {30, 60, 180};

    // Whether the desktop shows notification-area icons now.
    bool available() const;
    // The icon, once a notification area appeared (null until then).
    QSystemTrayIcon* icon() const { return icon_; }
    // A notification area appeared: the icon is made, or shown there anew.
    void hostAppeared();
    QMenu* menu() const { return menu_; }
    // An entry of the menu or of its submenus, by object name.
    QAction* action(const QString& objectName) const;

    // The language's texts for the entries, the tooltip and the notices.
    void applyTexts(const ClientTexts& texts);
    void setTransfers(const TransferDigest::Totals& speeds, int activeTasks);
    // The router's current limits: marked in the menu and told in the tooltip.
    void setLimits(SpeedLimit down, SpeedLimit up);
    // Until when a timed pause holds (none: no timed pause).
    void setPausedUntil(std::optional<int64_t> msSinceEpoch);
    // Which notification kinds are on (checked in the menu).
    void setNoticeKinds(const NoticeKinds& kinds);
    QString toolTip() const;
    // A notice as the tray's own balloon, where the desktop has no notification service.
    // False when the tray cannot show one either.
    bool showBalloon(const QString& title, const QString& text);

    // Object names of the limit entries: "DownLimit500_TrayPopup_Main",
    // "UpLimitUnlimited_TrayPopup_Main".
    static QString limitEntryName(SpeedDirection direction, SpeedLimit limit);
    static QString pauseEntryName(int minutes);
    static QString noticeEntryName(NoticeKind kind);

  signals:
    void clicked();
    void showRequested();
    void exitRequested();
    void pauseAllRequested();
    void resumeAllRequested();
    void pauseForRequested(int minutes);
    void limitRequested(fv::SpeedDirection direction, fv::SpeedLimit limit);
    void openFolderRequested();
    // The clipboard's links and files, as Ctrl+V in the window takes them.
    void addLinkFromClipboardRequested();
    void noticeKindToggled(fv::NoticeKind kind, bool on);
    // The menu is about to open: a moment to bring its marks up to date.
    void menuAboutToShow();
    // The hidden items; nothing in the program shows them.
    void sambaRequested();
    void veyraRequested();

  private:
    void makeIcon();
    QAction* addEntry(QMenu* menu, const QString& name);
    void buildLimitMenu(SpeedDirection direction);
    void refreshToolTip();

    QMenu* menu_;
    QMenu* downMenu_ = nullptr;
    QMenu* upMenu_ = nullptr;
    QMenu* pauseMenu_ = nullptr;
    QMenu* noticeMenu_ = nullptr;
    QAction* pausedUntil_ = nullptr;
    QSystemTrayIcon* icon_ = nullptr;
    ClientTexts texts_;
    QLocale locale_;
    TrayStatus status_;
};

}  // namespace fv::ui
