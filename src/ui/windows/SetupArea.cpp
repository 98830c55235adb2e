/*
 * Builds the setup area: a row of four clickable tab captions, a stacked widget holding the four
 * settings pages and then the wizard pages, and three image buttons at the foot. The constructor
 * lays out every control under a fixed object name. bind() hands those names to a FormBinder and
 * then follows the form's page and active-control entries; release() undoes that. Mouse releases
 * on tab captions, on "formClick" widgets and on "toggles" captions all pass through eventFilter.
 * It turns them into tabClicked, FormState::click or a click on the named box. layoutForTexts
 * refits widths after a language's texts are set, and placePanels keeps the foot buttons in the
 * lower corners when the area grows.
 */
#include "ui/windows/SetupArea.h"

#include <algorithm>
#include <cstring>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include "form/FormState.h"
#include "form/SetupControlNames.h"
#include "platform/VersionInfo.h"
#include "ui/binding/FieldNames.h"
#include "ui/binding/FormBinder.h"
#include "ui/skin/ImageButton.h"
#include "ui/skin/Skin.h"
#include "ui/windows/LinkSettingsRows.h"
#include "ui/windows/SetupRows.h"
#include "ui/windows/SetupTextLayout.h"
#include "ui/windows/WizardPages.h"

namespace fv::ui {
namespace {

// The area is placed at y = kTop in its parent, so with kTop = 46 its height is 430 - 46 = 384 and
// it ends 430 pixels down.
constexpr int kWidth = 683;
constexpr int kHeight = 430 - SetupArea::kTop;

// Each row holds a tab label's object name and its default text. The row index is also the page
// index in pages_, because the four sheets are inserted at 0 to 3; buildTabs, tabCaption,
// showPageNamed and paintEvent all index this table by that number.
const char* const kTabs[][2] = {{"lab_Setup_tabSheetConnection", "Connection"},
                                {"lab_Setup_tabSheetBitTorrent", "Bit Torrent"},
                                {"lab_Setup_tabSheetNZB", "NZB"},
                                {"lab_Setup_tabSheetAbout", "About"}};

}  // namespace

// page must lie in 0..3, since kTabs is indexed directly. When no such label exists, the table's
// default text is returned.
QString SetupArea::tabCaption(int page) const {
    const auto* tab = findChild<QLabel*>(QString::fromLatin1(kTabs[page][0]));
    return tab ? tab->text() : QString::fromLatin1(kTabs[page][1]);
}

// Falls back to the default text when the Apply caption label cannot be found.
QString SetupArea::applyCaption() const {
    const auto* caption = findChild<QLabel*>(QString::fromLatin1(setup_names::kApplyCaption));
    return caption ? caption->text() : QStringLiteral("Apply");
}

SetupArea::SetupArea(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("panel_Setup"));
    setGeometry(0, kTop, kWidth, kHeight);
    setAutoFillBackground(false);
    // The tabs are direct children of the area and are built before pages_ exists; only their
    // order among the children depends on this.
    buildTabs();
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QString::fromLatin1(setup_names::kPageShowing));
    // The stack starts below the tab row (tabs at y 10, 28 high) and is 683 - 34 = 649 wide and
    // 384 - 100 = 284 high, leaving the foot for the buttons.
    pages_->setGeometry(17, 44, kWidth - 34, kHeight - 100);
    buildConnectionPage();
    buildBitTorrentPage();
    buildNzbPage();
    buildAboutPage();
    // The wizard pages go in after the four sheets, so indexes 0 to 3 keep matching kTabs.
    WizardPages::build(pages_, pages_->width());
    // This runs after every page, wizard pages included, exists, so each caption that
    // Rows::captionedCheck marked with "toggles" gets the filter.
    for (QLabel* caption : findChildren<QLabel*>())
        if (caption->property("toggles").isValid())
            caption->installEventFilter(this);
    // Runs once all captions exist, since the field names are taken from them.
    refreshFieldNames();

    // Hidden until shown; placePanels keeps it 44 pixels above the bottom.
    auto* sent = new QLabel(QStringLiteral("Apply send"), this);
    sent->setObjectName(QString::fromLatin1(setup_names::kApplySent));
    sent->setGeometry(17, kHeight - 44, 300, 24);
    sent->hide();
    // The wizard gives the two panels other captions: Next or Finish, Previous or Auto Search.
    ok_ = new ImageButton(QString::fromLatin1(setup_names::kOkPanel),
                          QString::fromLatin1(setup_names::kOkButton), QStringLiteral("OK"), this);
    ok_->addCaption(QString::fromLatin1(setup_names::kFinishButton), QStringLiteral("Finish"));
    ok_->addCaption(QString::fromLatin1(setup_names::kNextButton), QStringLiteral("Next"));
    // Initial spot only, with OK one button width plus a 10 pixel gap left of Apply; placePanels
    // recomputes both from their actual widths.
    ok_->move(kWidth - 17 - 2 * ImageButton::kWidth - 10, kHeight - 50);
    apply_ = new ImageButton(QString::fromLatin1(setup_names::kApplyPanel),
                             QString::fromLatin1(setup_names::kApplyCaption),
                             QStringLiteral("Apply"), this);
    apply_->addCaption(QString::fromLatin1(setup_names::kPreviousCaption),
                       QStringLiteral("Previous"));
    apply_->addCaption(QString::fromLatin1(setup_names::kAutoSearchCaption),
                       QStringLiteral("Auto Search"));
    apply_->move(kWidth - 17 - ImageButton::kWidth, kHeight - 50);
    skip_ = new ImageButton(QString::fromLatin1(setup_names::kSkipPanel),
                            QString::fromLatin1(setup_names::kSkipCaption),
                            QStringLiteral("Skip Wizard"), this);
    skip_->move(17, kHeight - 50);
    skip_->hide();
    for (ImageButton* b : {ok_, apply_, skip_})
        b->setFollowsEnabledFlag(true);
    connect(ok_, &ImageButton::clicked, this, &SetupArea::okClicked);
    connect(apply_, &ImageButton::clicked, this, &SetupArea::applyClicked);
    connect(skip_, &ImageButton::clicked, this, &SetupArea::skipClicked);
    // The area starts hidden and is shown over the task-list page when needed.
    hide();
}

// Four tabs 120 wide at a stride of 124, so their left edges are 17, 141, 265 and 389.
void SetupArea::buildTabs() {
    int x = 17;
    for (int i = 0; i < 4; ++i) {
        // The caption sits on a panel of its own; the connection test disables the panels.
        const QString caption = QString::fromLatin1(kTabs[i][0]);
        auto* panel = new QWidget(this);
        // The panel's name is the label's with "lab_" replaced by "panel_", e.g.
        // "lab_Setup_tabSheetNZB" becomes "panel_Setup_tabSheetNZB".
        panel->setObjectName(
            QString(caption).replace(QLatin1String("lab_"), QLatin1String("panel_")));
        panel->setGeometry(x, 10, 120, 28);
        auto* tab = new QLabel(QString::fromLatin1(kTabs[i][1]), panel);
        tab->setObjectName(caption);
        tab->setAlignment(Qt::AlignCenter);
        tab->setGeometry(0, 0, 120, 28);
        tab->setCursor(Qt::PointingHandCursor);
        // eventFilter reads this "page" property and emits tabClicked with it.
        tab->setProperty("page", i);
        tab->installEventFilter(this);
        x += 124;
    }
}

// The page is created without a parent; insertWidget reparents it to the stack, which then owns
// it.
QWidget* SetupArea::page(int index, const QString& name) {
    auto* p = new QWidget;
    p->setObjectName(name);
    pages_->insertWidget(index, p);
    return p;
}

void SetupArea::buildConnectionPage() {
    Rows rows(page(0, QString::fromLatin1(setup_names::kConnectionSheet)));
    // Each pair of options decides on its own, so each sits in a group of its own.
    auto* mode = new QWidget(rows.page());
    mode->setGeometry(0, 0, 190, 3 * kSetupRowHeight + 10);
    auto* local = new QRadioButton(mode);
    local->setObjectName(QString::fromLatin1(setup_names::kLocal));
    local->setGeometry(16, 10, 20, 24);
    // The row's caption names its address list; the option in its group of its own is
    // named after it too.
    QLabel* localCaption = rows.caption(QString::fromLatin1(setup_names::kLabelLocal),
                                        QStringLiteral("Local:"), 40, 150);
    auto* list = rows.field<QComboBox>(QString::fromLatin1(setup_names::kLocalAddressList), 200);
    list->setEditable(true);
    localCaption->setBuddy(list);
    field_names::nameAfter(local, {localCaption->objectName()});
    // The port caption spans 400 to 460 and its field 462 to 532; SetupTextLayout later moves both
    // next to Auto Detection.
    rows.caption(QStringLiteral("LabelPortTitle2_Setup"), QStringLiteral("Port:"), 400, 60)
        ->setBuddy(rows.field<QLineEdit>(QString::fromLatin1(setup_names::kEditFVPort2), 70, 462));
    rows.next();
    auto* remote = new QRadioButton(mode);
    remote->setObjectName(QString::fromLatin1(setup_names::kRemote));
    remote->setGeometry(16, 10 + kSetupRowHeight, 20, 24);
    QLabel* remoteCaption = rows.caption(QString::fromLatin1(setup_names::kLabelRemote),
                                         QStringLiteral("Remote (DDNS):"), 40, 150);
    auto* choice = rows.field<QComboBox>(QString::fromLatin1(setup_names::kDdnsChoice), 120);
    choice->addItems({QStringLiteral("DDNS name"), QStringLiteral("Other address")});
    remoteCaption->setBuddy(choice);
    field_names::nameAfter(remote, {remoteCaption->objectName()});
    // The name field is what the choice's first entry calls it.
    field_names::nameAfter(
        rows.field<QLineEdit>(QString::fromLatin1(setup_names::kDdnsName), 120, 326),
        {choice->objectName() + QStringLiteral("#0")});
    auto* suffix = rows.caption(QStringLiteral("LabelDDNSSuffix_Setup"),
                                QString::fromLatin1(setup_names::kDdnsDomainSuffix), 450, 110);
    // A fixed, greyed label that shows the domain suffix after the DDNS name field.
    suffix->setEnabled(false);
    rows.next();
    rows.caption(QStringLiteral("LabelOthersIP_Setup"), QStringLiteral("Other address:"), 40, 150)
        ->setBuddy(rows.field<QLineEdit>(QString::fromLatin1(setup_names::kOtherAddress), 200));
    rows.caption(QStringLiteral("LabelPortTitle_Setup"), QStringLiteral("Port:"), 400, 60)
        ->setBuddy(rows.field<QLineEdit>(QString::fromLatin1(setup_names::kPort), 70, 462));
    rows.next();
    rows.edit(QString::fromLatin1(setup_names::kUserName), QStringLiteral("LabelUsTitle_Setup"),
              QStringLiteral("Account:"));
    rows.next();
    QLineEdit* password =
        masked(rows.edit(QString::fromLatin1(setup_names::kPassword),
                         QStringLiteral("LabelPstTitle_Setup"), QStringLiteral("Password:")));
    // The box is narrowed to 20 pixels and has no text, so its caption is the separate label at x
    // 412.
    QCheckBox* show = rows.check(QString::fromLatin1(setup_names::kChkBoxPw), QString(), 390);
    show->setGeometry(390, rows.y(), 20, 24);
    rows.caption(QString::fromLatin1(setup_names::kLabelPw), QStringLiteral("Show Password"), 412,
                 150)
        ->setBuddy(show);
    // password is the context object, so the connection ends when the field is destroyed.
    connect(show, &QCheckBox::toggled, password, [password](bool on) {
        password->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password);
    });
    rows.next();
    rows.caption(QStringLiteral("Lab_AuthMethodTitle_Setup"), QStringLiteral("Auth. Method:"))
        ->setBuddy(
            rows.field<QComboBox>(QString::fromLatin1(setup_names::kComboBoxAuthMethod), 90));
    rows.caption(QStringLiteral("Lab_AuthPortTitle_Setup"), QStringLiteral("Auth. Port:"), 300, 190)
        ->setBuddy(rows.field<QLineEdit>(QString::fromLatin1(setup_names::kEditAuthPort), 70, 492));
    rows.next();
    // The fourth argument is x, so the button sits at the left margin rather than at the field
    // column.
    auto* test = rows.field<QPushButton>(QString::fromLatin1(setup_names::kTestButton), 150, 16);
    test->setText(QStringLiteral("Connection test"));
    // The second radio holder keeps Enable and Disable exclusive apart from Local and Remote; each
    // step of 180 holds a radio button and its 150 wide caption.
    auto* service = new QWidget(rows.page());
    service->setGeometry(kSetupFieldLeft, rows.y(), 420, kSetupRowHeight);
    const char* const options[][3] = {
        {setup_names::kServiceEnable, "LabelFVEnable_Setup", "Enable"},
        {setup_names::kServiceDisable, "LabelFVDisable_Setup", "Disable"}};
    int x = 0;
    for (const auto& [radio, captionName, text] : options) {
        auto* option = new QRadioButton(service);
        option->setObjectName(QString::fromLatin1(radio));
        option->setGeometry(x, 0, 20, 24);
        auto* caption = new QLabel(QString::fromLatin1(text), service);
        caption->setObjectName(QString::fromLatin1(captionName));
        caption->setGeometry(x + 22, 0, 150, 24);
        caption->setBuddy(option);
        x += 180;
    }
    rows.next();
    rows.message(QString::fromLatin1(setup_names::kTestMessage), kWidth - 40);
    rows.next();
    rows.message(QString::fromLatin1(setup_names::kDetectMessage), kWidth - 40);
    // Beside the local address it fills, and beside the account it sets up.
    auto* detect = new QPushButton(QStringLiteral("Auto Detection"), rows.page());
    detect->setObjectName(QString::fromLatin1(setup_names::kDetectButton));
    // At y 10, the first row, ending at 540 + 104 = 644, the page's right edge for buttons.
    detect->setGeometry(540, 10, 104, kSetupRowHeight - 4);
    auto* wizard = new QPushButton(QStringLiteral("Setup Wizard"), rows.page());
    wizard->setObjectName(QString::fromLatin1(setup_names::kWizardButton));
    // At 10 + 3 * 28 = 94, the fourth row, which is the account row.
    wizard->setGeometry(494, 10 + 3 * kSetupRowHeight, 150, kSetupRowHeight - 4);
    // Folders whose files go to the router by themselves: beside the connection they use.
    watchButton_ = new QPushButton(rows.page());
    watchButton_->setObjectName(QStringLiteral("WatchFoldersButton_Setup"));
    // At 10 + 9 * 28 - 6 = 256; setWatchFoldersText reads this y and height, so the geometry must
    // be set first.
    watchButton_->setGeometry(494, 10 + 9 * kSetupRowHeight - 6, 150, kSetupRowHeight - 4);
    setWatchFoldersText(QStringLiteral("Watched folders…"));
    connect(watchButton_, &QPushButton::clicked, this, &SetupArea::watchFoldersClicked);
}

// The right edge stays at 644 while the width is the larger of 150 and the size hint; a 210 wide
// hint gives x = 434.
void SetupArea::setWatchFoldersText(const QString& text) {
    constexpr int kRight = 644;
    constexpr int kNarrowest = 150;
    watchButton_->setText(text);
    const int width = std::max(kNarrowest, watchButton_->sizeHint().width());
    watchButton_->setGeometry(kRight - width, watchButton_->y(), width, watchButton_->height());
}

void SetupArea::buildBitTorrentPage() {
    // The field column starts at 280 here, since this page's captions are longer.
    Rows rows(page(1, QString::fromLatin1(setup_names::kBitTorrentSheet)), 280);
    rows.captionedCheck(QString::fromLatin1(setup_names::kChkBoxDefaultPort),
                        QString::fromLatin1(setup_names::kLabStatusIPBitTorrentDefaultPortTitle),
                        QStringLiteral("Use the default port"), 16, 400);
    rows.next();
    rows.edit(QString::fromLatin1(setup_names::kEditInPort),
              QStringLiteral("LabelInPortTitle_Setup"), QStringLiteral("Incoming Port:"), 90);
    rows.next();
    // One pass per speed row: caption and a 90 wide edit at 280 (ending at 370), the "KB/s" unit
    // at 376, and the "Unlimited" box at 430.
    for (const auto& [box, boxCaption, edit, editCaption, unit, label] :
         {std::array<const char*, 6>{setup_names::kChkBoxBTDLSp,
                                     "lab_Status_IP_Setup_BitTorrent_BTDLSp_Title",
                                     setup_names::kEditBTMaxDL, "LabelBTMaxDLTitle_Setup",
                                     setup_names::kLabelBTMaxDLUnit, "Maximum download speed:"},
          std::array<const char*, 6>{setup_names::kChkBoxBTULSp,
                                     "lab_Status_IP_Setup_BitTorrent_BTUpSp_Title",
                                     setup_names::kEditBTMaxUL, "LabelBTMaxULTitle_Setup",
                                     setup_names::kLabelBTMaxULUnit, "Maximum upload speed:"}}) {
        rows.caption(QString::fromLatin1(editCaption), QString::fromLatin1(label))
            ->setBuddy(rows.field<QLineEdit>(QString::fromLatin1(edit), 90));
        rows.caption(QString::fromLatin1(unit), QStringLiteral("KB/s"), 376, 40);
        rows.captionedCheck(QString::fromLatin1(box), QString::fromLatin1(boxCaption),
                            QStringLiteral("Unlimited"), 430, 170);
        rows.next();
    }
    rows.caption(QStringLiteral("LabeBTEncryTitle_Setup"),
                 QStringLiteral("Bit Torrent protocol encryption:"))
        ->setBuddy(rows.field<QComboBox>(QString::fromLatin1(setup_names::kComboBoxBTEncry), 200));
    rows.next();
    rows.edit(QString::fromLatin1(setup_names::kEditMaxPeer),
              QStringLiteral("LabelMaxPeerTitle_Setup"),
              QStringLiteral("Maximum peers allowed per torrent:"), 90);
    rows.next();
    rows.edit(QString::fromLatin1(setup_names::kEditMaxCon),
              QStringLiteral("LabelMaxConTitle_Setup"),
              QStringLiteral("Global maximum connection:"), 90);
    rows.next();
    // DHT and PEX share one row: the DHT box at 16 with its caption from 38 to 278, and the PEX
    // box at 280.
    rows.captionedCheck(QString::fromLatin1(setup_names::kChkBoxDHT),
                        QStringLiteral("lab_Setup_BitTorrent_DHT_Title"),
                        QStringLiteral("DHT network"), 16, 240);
    rows.captionedCheck(QString::fromLatin1(setup_names::kChkBoxPEX),
                        QStringLiteral("lab_Status_IP_Setup_BitTorrent_PEX_Title"),
                        QStringLiteral("PEX network"), 280, 320);
}

void SetupArea::buildNzbPage() {
    // Same 280 field column as the Bit Torrent page.
    Rows rows(page(2, QString::fromLatin1(setup_names::kNzbSheet)), 280);
    const char* const edits[][3] = {
        {setup_names::kEditUSENETServer, "LabelUSENETServerTitle_Setup", "USENET Server:"},
        {setup_names::kEditUSENETPort, "LabelUSENETPortTitle_Setup", "USENET Server Port:"},
        {setup_names::kEditUSENETUs, "LabelUSENETUsTitle_Setup", "User Name:"},
        {setup_names::kEditUSENETPs, "LabelUSENETPsTitle_Setup", "Password:"},
        {setup_names::kEditUSENETConfPs, "LabelUSENETConfPsTitle_Setup", "Confirm Password:"},
    };
    for (const auto& [edit, caption, text] : edits) {
        QLineEdit* e = rows.edit(QString::fromLatin1(edit), QString::fromLatin1(caption),
                                 QString::fromLatin1(text), 220);
        // Masking is decided by the control name alone: only edits whose name contains "Ps_" get
        // password echo.
        if (QByteArray(edit).contains("Ps_"))
            masked(e);
        rows.next();
    }
    rows.caption(QStringLiteral("LabelNZBMaxDLTitle_Setup"),
                 QStringLiteral("Maximum download speed:"))
        ->setBuddy(rows.field<QLineEdit>(QString::fromLatin1(setup_names::kEditNZBMaxDL), 90));
    rows.caption(QString::fromLatin1(setup_names::kLabelNZBMaxDLUnit), QStringLiteral("KB/s"), 376,
                 40);
    // A plain check box that carries its own text, unlike the captioned boxes on the Bit Torrent
    // page.
    rows.check(QString::fromLatin1(setup_names::kChkBoxNZBDLSp), QStringLiteral("Unlimited"), 430);
    rows.next();
    rows.edit(QString::fromLatin1(setup_names::kEditNZBConNum),
              QStringLiteral("LabelNZBConNum_Setup"),
              QStringLiteral("Number of connections per NZB task:"), 90);
    rows.next();
    rows.captionedCheck(QString::fromLatin1(setup_names::kChkBoxNZBSSL),
                        QStringLiteral("LabelNZBSSL_Setup"),
                        QStringLiteral("SSL/TLS connection only"), 16, 400);
    rows.next();
    rows.message(QString::fromLatin1(setup_names::kNzbMessage), kWidth - 40);
}

void SetupArea::buildAboutPage() {
    Rows rows(page(3, QString::fromLatin1(setup_names::kAboutSheet)));
    rows.caption(QStringLiteral("LabelVersion_About"),
                 QStringLiteral("The New Ferrovane, version ") + VersionInfo::programVersion(), 16,
                 500);
    // Leaves one empty row under the version line.
    rows.next(2);
    rows.captionedCheck(QString::fromLatin1(setup_names::kCheckVersionAtStart),
                        QStringLiteral("Lab_ChkVerAtStartDec_About"),
                        QStringLiteral("Check New version at start up"), 16, 400);
    rows.next();
    QLabel* check = rows.caption(QString::fromLatin1(setup_names::kCheckVersionLink),
                                 QStringLiteral("Check version"), 16, 300);
    check->setCursor(Qt::PointingHandCursor);
    check->setStyleSheet(QStringLiteral("color: #1f5fa8; text-decoration: underline;"));
    // bind() installs the event filter on widgets with this property, so a release on the link
    // becomes setup_->click with its object name.
    check->setProperty("formClick", true);
    rows.next(2);
    // Handed the row cursor as it stands after the blank row.
    linkRows_ = new LinkSettingsRows(rows);
}

void SetupArea::bind(FormState& setup) {
    setup_ = &setup;
    // The binder is parented to the area and is also deleted by release().
    binder_ = new FormBinder(setup, this);
    // Installed here and not in the constructor because a formClick only matters once a form is
    // bound.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->property("formClick").toBool())
            w->installEventFilter(this);
    // The controls the setup form declares; the page control follows the form below.
    QStringList names;
    // The page control is left out so the binder does not drive the stack; the connection below
    // shows the page by name instead.
    for (const char* name : setup_names::kAll)
        if (std::strcmp(name, setup_names::kPageShowing) != 0)
            names << QString::fromLatin1(name);
    binder_->bind(this, names);
    // Both entries are read back from the form on each change; the setup_ check keeps the lambda
    // inert once release() has cleared it.
    connect(&setup, &FormState::controlChanged, this, [this](const QString& name) {
        if (name == QLatin1String(setup_names::kPageShowing) && setup_)
            showPageNamed(setup_->text(name));
        if (name == QLatin1String(setup_names::kActiveControl) && setup_)
            focusField(setup_->text(name));
    });
    // Shows the page the form names already, since no change signal comes for the value it holds
    // now.
    showPageNamed(setup.text(QString::fromLatin1(setup_names::kPageShowing)));
}

void SetupArea::refreshFieldNames() {
    field_names::refresh(this);
}

// Deleting the binder first means no binding outlives the form. The disconnect drops every
// connection from the form to this area, and the null setup_ stops eventFilter from forwarding
// clicks.
void SetupArea::release() {
    delete binder_;
    binder_ = nullptr;
    if (setup_)
        disconnect(setup_, nullptr, this, nullptr);
    setup_ = nullptr;
}

// The logic names the field that should take the keyboard (the empty account, say); the
// name is used once, so the same field can be asked for again.
void SetupArea::focusField(const QString& name) {
    if (name.isEmpty())
        return;
    // Hidden fields, such as those on a page not showing, do not take focus, but the request is
    // cleared all the same.
    if (auto* field = findChild<QWidget*>(name); field && field->isVisible())
        field->setFocus(Qt::OtherFocusReason);
    setup_->setText(QString::fromLatin1(setup_names::kActiveControl), QString());
}

// A name matching no page leaves the current page as it was; if a wizard page matches, the index
// is 4 or more and no tab is bold.
void SetupArea::showPageNamed(const QString& sheet) {
    for (int i = 0; i < pages_->count(); ++i) {
        QWidget* p = pages_->widget(i);
        if (p->objectName() == sheet)
            pages_->setCurrentWidget(p);
    }
    const int current = pages_->currentIndex();
    for (int i = 0; i < 4; ++i) {
        auto* tab = findChild<QLabel*>(QString::fromLatin1(kTabs[i][0]));
        QFont f = tab->font();
        f.setBold(i == current);
        tab->setFont(f);
    }
    update();
}

// Button widths come first because placePanels reads them; the text layout and link rows are refit
// before the panels are placed.
void SetupArea::layoutForTexts() {
    for (ImageButton* b : {ok_, apply_, skip_})
        b->setWidth(b->neededWidth());
    SetupTextLayout::apply(*this);
    linkRows_->layoutForTexts();
    placePanels();
}

void SetupArea::resizeEvent(QResizeEvent*) {
    placePanels();
}

// Never uses less than the design size. At width 900, Apply starts at 900 - 17 - its width, and OK
// ends 10 pixels left of it.
void SetupArea::placePanels() {
    const int w = std::max(width(), kWidth);
    const int h = std::max(height(), kHeight);
    if (auto* sent = findChild<QLabel*>(QString::fromLatin1(setup_names::kApplySent)))
        sent->move(17, h - 44);
    apply_->move(w - 17 - apply_->width(), h - 50);
    ok_->move(apply_->x() - 10 - ok_->width(), h - 50);
    skip_->move(17, h - 50);
}

void SetupArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The tab panels and labels do not fill their own background, so the shapes painted here show
    // through them.
    p.fillRect(rect(), QColor(0xf2, 0xf5, 0xf8));
    p.setPen(QPen(Skin::lineRule(), 1));
    p.setBrush(Qt::white);
    // Grows the rectangle by half a pixel each side, so the 1 pixel frame falls just outside the
    // stack.
    p.drawRoundedRect(QRectF(pages_->geometry()).adjusted(-0.5, -0.5, 0.5, 0.5), 8, 8);
    // The selected tab stands out of the row of tabs.
    const int current = pages_->currentIndex();
    for (int i = 0; i < 4; ++i) {
        const QWidget* panel = findChild<QLabel*>(QString::fromLatin1(kTabs[i][0]))->parentWidget();
        if (panel->isHidden())
            continue;  // the wizard hides the tabs
        const QRect r = panel->geometry();
        p.setBrush(i == current ? Skin::accent().lighter(170) : QColor(0xe4, 0xe9, 0xee));
        // Shrinks by half a pixel so the frame stays inside the panel's bounds.
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
}

// The checks run in order, so a widget marked formClick is handled as a form click only while a
// form is bound; otherwise it falls through to the page and toggles checks. Each handled release
// is consumed.
bool SetupArea::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && watched->property("formClick").toBool() &&
        setup_) {
        setup_->click(watched->objectName());
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && watched->property("page").isValid()) {
        emit tabClicked(watched->property("page").toInt());
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && watched->property("toggles").isValid()) {
        // Through the box, so the form sees a click on the box, as the box itself gives.
        if (auto* box = findChild<QAbstractButton*>(watched->property("toggles").toString()))
            box->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace fv::ui
