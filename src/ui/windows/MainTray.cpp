/*
 * Builds the tray's whole menu once in the constructor and later reaches each entry by its object
 * name, which is also the key the language texts use. applyTexts stores the client texts, writes
 * the captions and rebuilds both speed-limit submenus from status_, the router's state kept here.
 * The setters update status_ and then refresh the menu marks and the tooltip. The QSystemTrayIcon
 * is made only once TrayHostWatch reports a notification area, so until then every setter only
 * updates status_. Menu entries never act themselves: each emits a signal for the client wiring.
 */
#include "ui/windows/MainTray.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>
#include <array>
#include <vector>

#include "ui/skin/Skin.h"
#include "ui/windows/TrayHostWatch.h"

namespace fv::ui {
namespace {

// How long a balloon notice stays, in milliseconds, as showMessage takes it.
constexpr int kBalloonMs = 8000;

// Prefix of the limit entries' object names; the suffix comes from limitEntryName.
const char* directionPrefix(SpeedDirection direction) {
    return direction == SpeedDirection::Download ? "DownLimit" : "UpLimit";
}

// The limits a menu offers: Unlimited, the presets, and the router's own value when it is
// none of them (so the current limit is always marked).
std::vector<SpeedLimit> offeredLimits(SpeedDirection direction, SpeedLimit current) {
    // Unlimited always comes first.
    std::vector<SpeedLimit> limits{SpeedLimit::unlimited()};
    // Only a Limited current value can need an entry of its own; any other kind is already
    // covered.
    bool currentOffered = current.kind != SpeedLimit::Kind::Limited;
    const auto& presets =
        direction == SpeedDirection::Download ? kDownloadPresetsKBps : kUploadPresetsKBps;
    for (int kbps : presets) {
        // Inserts the current limit before the first larger preset, so ascending presets stay in
        // order: with presets 100, 500, 1000 and a current 300 KB/s the list is Unlimited, 100,
        // 300, 500, 1000.
        if (current.kind == SpeedLimit::Kind::Limited && !currentOffered && current.kbps < kbps) {
            limits.push_back(current);
            currentOffered = true;
        }
        // A current value equal to a preset is marked as offered, so it is not added twice.
        currentOffered = currentOffered || current == SpeedLimit::limited(kbps);
        limits.push_back(SpeedLimit::limited(kbps));
    }
    // A current value above every preset goes last.
    if (!currentOffered)
        limits.push_back(current);
    return limits;
}

}  // namespace

QIcon MainTray::appIcon() {
    // The installed theme's icon by name, which a StatusNotifier host draws itself at its own
    // size; the skin's logo where the icon is not installed (the build tree, the tests).
    QIcon drawn;
    // The fallback holds one pixmap per common tray size, so Qt can pick the nearest.
    for (int size : {16, 22, 24, 32, 48, 64})
        drawn.addPixmap(Skin::pixmap(Skin::Picture::Logo, QSize(size, size), 2.0));
    return QIcon::fromTheme(QLatin1String(kIconName), drawn);
}

QString MainTray::limitEntryName(SpeedDirection direction, SpeedLimit limit) {
    // Every kind but Limited is named "Unlimited", so such kinds share one entry name.
    const QString value = limit.kind == SpeedLimit::Kind::Limited ? QString::number(limit.kbps)
                                                                  : QStringLiteral("Unlimited");
    return QLatin1String(directionPrefix(direction)) + value + QStringLiteral("_TrayPopup_Main");
}

QString MainTray::pauseEntryName(int minutes) {
    return QStringLiteral("PauseFor%1_TrayPopup_Main").arg(minutes);
}

QString MainTray::noticeEntryName(NoticeKind kind) {
    // Named by the enum's integer value, so renumbering NoticeKind renames the entries.
    return QStringLiteral("Notify%1_TrayPopup_Main").arg(static_cast<int>(kind));
}

// menu_ is made without a parent; the destructor deletes it.
MainTray::MainTray(QObject* parent) : QObject(parent), menu_(new QMenu) {
    // Show, Exit and the hidden items take their texts by their own language keys
    // ("Show_TrayPopup_Main->Caption"); the others by the client's texts.
    QAction* show = addEntry(menu_, QStringLiteral("Show_TrayPopup_Main"));
    show->setText(QStringLiteral("Show"));
    connect(show, &QAction::triggered, this, &MainTray::showRequested);
    menu_->addSeparator();
    connect(addEntry(menu_, QStringLiteral("PauseAll_TrayPopup_Main")), &QAction::triggered, this,
            &MainTray::pauseAllRequested);
    connect(addEntry(menu_, QStringLiteral("ResumeAll_TrayPopup_Main")), &QAction::triggered, this,
            &MainTray::resumeAllRequested);
    // Submenu titles are empty here; applyTexts finds them by their menu action's object name.
    pauseMenu_ = menu_->addMenu(QString());
    pauseMenu_->menuAction()->setObjectName(QStringLiteral("PauseFor_TrayPopup_Main"));
    for (int minutes : kPauseMinutes)
        connect(addEntry(pauseMenu_, pauseEntryName(minutes)), &QAction::triggered, this,
                [this, minutes] { emit pauseForRequested(minutes); });
    // An information line, not a command: setPausedUntil alone shows it.
    pausedUntil_ = addEntry(menu_, QStringLiteral("PausedUntil_TrayPopup_Main"));
    pausedUntil_->setEnabled(false);
    pausedUntil_->setVisible(false);
    menu_->addSeparator();
    downMenu_ = menu_->addMenu(QString());
    downMenu_->menuAction()->setObjectName(QStringLiteral("DownLimit_TrayPopup_Main"));
    upMenu_ = menu_->addMenu(QString());
    upMenu_->menuAction()->setObjectName(QStringLiteral("UpLimit_TrayPopup_Main"));
    // Built here from the default status_ before any texts exist; applyTexts below rebuilds both
    // with the Unlimited caption.
    buildLimitMenu(SpeedDirection::Download);
    buildLimitMenu(SpeedDirection::Upload);
    menu_->addSeparator();
    connect(addEntry(menu_, QStringLiteral("OpenFolder_TrayPopup_Main")), &QAction::triggered, this,
            &MainTray::openFolderRequested);
    connect(addEntry(menu_, QStringLiteral("AddLink_TrayPopup_Main")), &QAction::triggered, this,
            &MainTray::addLinkFromClipboardRequested);
    noticeMenu_ = menu_->addMenu(QString());
    noticeMenu_->menuAction()->setObjectName(QStringLiteral("Notify_TrayPopup_Main"));
    for (NoticeKind kind : kAllNoticeKinds) {
        QAction* a = addEntry(noticeMenu_, noticeEntryName(kind));
        a->setCheckable(true);
        // Every kind starts checked until setNoticeKinds reports the stored choice.
        a->setChecked(true);
        connect(a, &QAction::triggered, this,
                [this, kind](bool on) { emit noticeKindToggled(kind, on); });
    }
    QAction* veyra = addEntry(menu_, QStringLiteral("Veyra_TrayPopup_Main"));
    veyra->setText(QStringLiteral("Veyra"));
    veyra->setVisible(false);
    connect(veyra, &QAction::triggered, this, &MainTray::veyraRequested);
    QAction* samba = addEntry(menu_, QStringLiteral("Samba_TrayPopup_Main"));
    samba->setText(QStringLiteral("Samba"));
    samba->setVisible(false);
    connect(samba, &QAction::triggered, this, &MainTray::sambaRequested);
    menu_->addSeparator();
    QAction* exit = addEntry(menu_, QStringLiteral("Exit_TrayPopup_Main"));
    exit->setText(QStringLiteral("Exit"));
    connect(exit, &QAction::triggered, this, &MainTray::exitRequested);
    connect(menu_, &QMenu::aboutToShow, this, &MainTray::menuAboutToShow);
    // English until a language's texts are applied.
    applyTexts(ClientTexts::english());

    auto* hosts = new TrayHostWatch(this);
    connect(hosts, &TrayHostWatch::appeared, this, &MainTray::hostAppeared);
    // Without a host now, hostAppeared makes the icon later.
    if (hosts->present())
        makeIcon();
}

// The text stays empty; the object name is what applyTexts and the language texts look up.
QAction* MainTray::addEntry(QMenu* menu, const QString& name) {
    QAction* a = menu->addAction(QString());
    a->setObjectName(name);
    return a;
}

void MainTray::buildLimitMenu(SpeedDirection direction) {
    const bool down = direction == SpeedDirection::Download;
    QMenu* menu = down ? downMenu_ : upMenu_;
    const SpeedLimit current = down ? status_.downLimit : status_.upLimit;
    // Removes the old entries, so every rebuild starts from status_ alone.
    menu->clear();
    auto* group = new QActionGroup(menu);
    // A click marks its entry at once; the mark goes back to what the router has until the
    // router took the new limit (a failed write leaves the old one marked).
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // Captures current by value. Each change of limits rebuilds the menu, so the captured value
    // always matches the limit the menu was built for.
    auto keepMark = [menu, direction, current] {
        for (QAction* a : menu->actions())
            a->setChecked(a->objectName() == limitEntryName(direction, current));
    };
    for (const SpeedLimit& limit : offeredLimits(direction, current)) {
        const QString text = limit.kind == SpeedLimit::Kind::Limited
                                 ? QStringLiteral("%1 KB/s").arg(limit.kbps)
                                 : texts_[Ct::TrayUnlimited];
        QAction* a = addEntry(menu, limitEntryName(direction, limit));
        a->setText(text);
        a->setCheckable(true);
        // Only the entry equal to the router's value starts checked.
        a->setChecked(limit == current);
        a->setActionGroup(group);
        // The mark is restored before the signal, so it stays on the router's value until
        // setLimits rebuilds the menu.
        connect(a, &QAction::triggered, this, [this, direction, limit, current, keepMark] {
            keepMark();
            // A click on the current limit changes nothing at the router.
            if (!(limit == current))
                emit limitRequested(direction, limit);
        });
    }
}

void MainTray::makeIcon() {
    // A child of this object, so it goes when the tray goes; the menu it shows stays owned here.
    icon_ = new QSystemTrayIcon(appIcon(), this);
    icon_->setObjectName(QStringLiteral("TrayIcon_Main"));
    icon_->setContextMenu(menu_);
    // Takes the tooltip from status_ as it stands, including every update made before the icon
    // existed.
    icon_->setToolTip(toolTip());
    // Trigger is the primary click (a StatusNotifier host's Activate); the menu comes by
    // itself on Context, and a double click already brought a Trigger first.
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::Trigger)
            emit clicked();
    });
    icon_->show();
}

void MainTray::hostAppeared() {
    // The first host to appear creates the icon.
    if (!icon_) {
        makeIcon();
        return;
    }
    // A host that restarted knows nothing of the icon: announce it again.
    icon_->hide();
    icon_->show();
}

MainTray::~MainTray() {
    // The icon, the host watch and the action groups are QObject children; only the parentless
    // menu needs deleting by hand.
    delete menu_;
}

QAction* MainTray::action(const QString& objectName) const {
    // findChild searches recursively, so this reaches entries in the submenus, which are children
    // of menu_.
    return menu_->findChild<QAction*>(objectName);
}

void MainTray::applyTexts(const ClientTexts& texts) {
    texts_ = texts;
    const std::pair<const char*, Ct> entries[] = {
        {"PauseAll_TrayPopup_Main", Ct::TrayPauseAll},
        {"ResumeAll_TrayPopup_Main", Ct::TrayResumeAll},
        {"PauseFor_TrayPopup_Main", Ct::TrayPauseFor},
        {"DownLimit_TrayPopup_Main", Ct::TrayDownloadLimit},
        {"UpLimit_TrayPopup_Main", Ct::TrayUploadLimit},
        {"OpenFolder_TrayPopup_Main", Ct::TrayOpenFolder},
        {"AddLink_TrayPopup_Main", Ct::TrayAddLink},
        {"Notify_TrayPopup_Main", Ct::TrayNotifications},
    };
    // Names with no entry are skipped.
    for (const auto& [name, text] : entries)
        if (QAction* a = action(QLatin1String(name)))
            a->setText(texts_[text]);
    const Ct pauses[] = {Ct::TrayPause30Minutes, Ct::TrayPause1Hour, Ct::TrayPause3Hours};
    // pauses must list its texts in the same order as kPauseMinutes (30, 60, 180).
    for (size_t i = 0; i < kPauseMinutes.size(); ++i)
        action(pauseEntryName(kPauseMinutes[i]))->setText(texts_[pauses[i]]);
    const Ct kinds[] = {Ct::TrayNotifyFinished, Ct::TrayNotifyUploads, Ct::TrayNotifyConnection,
                        Ct::TrayNotifyAway, Ct::TrayNotifyWatched};
    for (NoticeKind kind : kAllNoticeKinds)
        action(noticeEntryName(kind))->setText(texts_[kinds[static_cast<size_t>(kind)]]);
    // Rebuilt so the Unlimited entries take the new language's word.
    buildLimitMenu(SpeedDirection::Download);
    buildLimitMenu(SpeedDirection::Upload);
    // Rewrites the pause line in the new language.
    setPausedUntil(status_.pausedUntilMs);
}

void MainTray::setTransfers(const TransferDigest::Totals& speeds, int activeTasks) {
    status_.speeds = speeds;
    status_.activeTasks = activeTasks;
    refreshToolTip();
}

void MainTray::setLimits(SpeedLimit down, SpeedLimit up) {
    // Unchanged limits leave the submenus and their marks as they are.
    if (down == status_.downLimit && up == status_.upLimit)
        return;
    status_.downLimit = down;
    status_.upLimit = up;
    buildLimitMenu(SpeedDirection::Download);
    buildLimitMenu(SpeedDirection::Upload);
    refreshToolTip();
}

void MainTray::setPausedUntil(std::optional<int64_t> msSinceEpoch) {
    status_.pausedUntilMs = msSinceEpoch;
    // The line shows only while a timed pause holds; its text is set only when there is a time.
    pausedUntil_->setVisible(msSinceEpoch.has_value());
    if (msSinceEpoch)
        pausedUntil_->setText(
            texts_[Ct::TrayPausedUntil].arg(TrayStatus::clockTime(*msSinceEpoch, locale_)));
    refreshToolTip();
}

void MainTray::setNoticeKinds(const NoticeKinds& kinds) {
    for (NoticeKind kind : kAllNoticeKinds)
        action(noticeEntryName(kind))->setChecked(kinds.enabled(kind));
}

QString MainTray::toolTip() const {
    return status_.toolTip(texts_, locale_);
}

void MainTray::refreshToolTip() {
    // Without an icon, status_ alone keeps the values until makeIcon reads them.
    if (icon_)
        icon_->setToolTip(toolTip());
}

bool MainTray::available() const {
    // Asking Qt before a host exists would settle its choice of protocol too early.
    return icon_ && QSystemTrayIcon::isSystemTrayAvailable();
}

bool MainTray::showBalloon(const QString& title, const QString& text) {
    // Returns false with no icon, no tray, or a tray that cannot show messages, so the caller can
    // use another way.
    if (!available() || !QSystemTrayIcon::supportsMessages())
        return false;
    icon_->showMessage(title, text, QSystemTrayIcon::Information, kBalloonMs);
    return true;
}

}  // namespace fv::ui
