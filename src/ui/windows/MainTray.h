// The notification-area icon with its "Show" and "Exit" menu (and the hidden "Samba" and
// "Veyra" items), the speed tooltip and the finished-task notice. Qt speaks the desktop's
// StatusNotifier protocol where a host runs and falls back to the XEmbed tray. Qt decides
// between the two once, when its first icon is made, and keeps that answer for good; so the
// icon is made only when a notification area is there, which may be long after the start
// (the session starts its panel after its programs), and shown again whenever one appears.
#pragma once

#include <QObject>
#include <QStringList>

class QAction;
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

    // Whether the desktop shows notification-area icons now.
    bool available() const;
    // The icon, once a notification area appeared (null until then).
    QSystemTrayIcon* icon() const { return icon_; }
    // A notification area appeared: the icon is made, or shown there anew.
    void hostAppeared();
    QMenu* menu() const { return menu_; }
    QAction* action(const QString& objectName) const;
    void setSummary(const QString& speeds);
    QString toolTip() const { return toolTip_; }
    void notifyFinished(const QStringList& names);
    // The title of the finished-task notice.
    void setFinishedTitle(const QString& text) { finishedTitle_ = text; }

  signals:
    void clicked();
    void showRequested();
    void exitRequested();
    // The hidden items; nothing in the program shows them.
    void sambaRequested();
    void veyraRequested();

  private:
    void makeIcon();

    QMenu* menu_;
    QSystemTrayIcon* icon_ = nullptr;
    QString toolTip_ = QStringLiteral("The New Ferrovane");
    QString finishedTitle_ = QStringLiteral("Download finished");
};

}  // namespace fv::ui
