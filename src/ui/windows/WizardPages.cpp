/*
 * Builds the four pages of the setup wizard into a stacked widget, in stack order: a welcome page
 * with the agreement check box, the router address page with local and remote choices, the account
 * page and the completion page. Every widget gets an object name, and the pages are laid out row
 * by row through Rows, with fixed x positions and widths in pixels. Small helpers here add a page,
 * wrapped text, a heading, a radio button whose caption is a label of its own, and a caption
 * coloured as a link.
 */
#include "ui/windows/WizardPages.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include "form/SetupControlNames.h"
#include "ui/binding/FieldNames.h"
#include "ui/windows/SetupRows.h"
#include "ui/windows/TrailingLinkPlacer.h"

namespace fv::ui {
namespace {

namespace n = setup_names;

QWidget* addPage(QStackedWidget* pages, int index) {
    auto* p = new QWidget;
    // The page's name carries its index, tabSheetSetupWizard0 to 3, and matches its place in the
    // stack only because build() adds the pages in that order.
    p->setObjectName(QStringLiteral("tabSheetSetupWizard%1").arg(index));
    pages->addWidget(p);
    return p;
}

// Wrapped caption for running text; x defaults to 16, the page's left margin.
QLabel* text(Rows& rows, const QString& name, const QString& value, int width, int x = 16) {
    QLabel* l = rows.caption(name, value, x, width);
    l->setWordWrap(true);
    return l;
}

// A page's heading: bold and larger than its text.
void title(Rows& rows, const QString& name, const QString& value, int width) {
    QLabel* l = text(rows, name, value, width);
    QFont f = l->font();
    f.setBold(true);
    f.setPixelSize(16);
    l->setFont(f);
}

// A radio button whose caption is a label of its own (named for the language file) when
// captionName is given; a click on the caption selects the button.
QRadioButton* radio(QWidget* parent, const QString& name, const QString& caption, int x, int y,
                    int width = 150, const QString& captionName = QString()) {
    // With a caption label, the button keeps no text and only a 20 px width for its indicator, and
    // the label takes the rest: x 16 and width 180 put the button at 16 to 35 and the label at 38,
    // 158 px wide.
    auto* r = new QRadioButton(captionName.isEmpty() ? caption : QString(), parent);
    r->setObjectName(name);
    r->setGeometry(x, y, captionName.isEmpty() ? width : 20, 24);
    if (!captionName.isEmpty()) {
        auto* l = new QLabel(caption, parent);
        l->setObjectName(captionName);
        l->setGeometry(x + 22, y, width - 22, 24);
        // The label carries the button's object name in its toggles property, and has the button
        // as its buddy.
        l->setProperty("toggles", name);
        l->setCursor(Qt::PointingHandCursor);
        l->setBuddy(r);
    }
    return r;
}

QLabel* link(Rows& rows, const QString& name, const QString& value, int x, int width) {
    QLabel* l = rows.caption(name, value, x, width);
    QPalette pal = l->palette();
    // Links are drawn in the skin's accent colour through the palette's WindowText role.
    pal.setColor(QPalette::WindowText, Skin::accent());
    l->setPalette(pal);
    return l;
}

}  // namespace

void WizardPages::build(QStackedWidget* pages, int width) {
    buildWelcome(addPage(pages, 0), width);
    buildAddress(addPage(pages, 1), width);
    buildAccount(addPage(pages, 2), width);
    buildCompletion(addPage(pages, 3), width);
}

void WizardPages::buildWelcome(QWidget* page, int width) {
    Rows rows(page);
    // Texts start at x 16 and are width - 32 wide, which leaves 16 px on each side of the page.
    title(rows, QStringLiteral("Lab_SetupWizard0_Dec0"),
          QStringLiteral("Welcome to Ferrovane Wizard!"), width - 32);
    rows.next(2);
    text(rows, QStringLiteral("Lab_SetupWizard0_Dec1"),
         QStringLiteral("This wizard will help you connect to Ferrovane Server."), width - 32);
    rows.next();
    text(rows, QStringLiteral("Lab_SetupWizard0_Dec2"),
         QStringLiteral("Please check if you install Ferrovane application in Polaros and enable "
                        "the function before starting to use utility."),
         width - 32)
        ->setFixedHeight(2 * kSetupRowHeight);
    rows.next(3);
    auto* agree = rows.field<QCheckBox>(QString::fromLatin1(setup_names::kWizardAgreement), 20, 16);
    // Named by the sentence beside it, links included, as it reads in the language shown.
    field_names::nameAfter(agree, {QString::fromLatin1(setup_names::kLabWizard0Dec3),
                                   QString::fromLatin1(setup_names::kLabWizard0Terms),
                                   QString::fromLatin1(setup_names::kLabWizard0Dec5),
                                   QString::fromLatin1(setup_names::kLabWizard0Privacy)});
    // The sentence's pieces share one row: the sentence at 40 ends at 309, the terms link at 312
    // ends at 431, "and" at 434 ends at 461, and the privacy link starts at 464, each 2 px after
    // the one before.
    rows.caption(QString::fromLatin1(setup_names::kLabWizard0Dec3),
                 QStringLiteral("By using Ferrovane Utility, you agree to the"), 40, 270);
    link(rows, QString::fromLatin1(setup_names::kLabWizard0Terms),
         QStringLiteral("KOVA Terms of Use"), 312, 120);
    rows.caption(QString::fromLatin1(setup_names::kLabWizard0Dec5), QStringLiteral("and"), 434, 28);
    link(rows, QString::fromLatin1(setup_names::kLabWizard0Privacy),
         QStringLiteral("KOVA Privacy Policy"), 464, 150);
    rows.next();
    // Next and Skip Wizard wait for the agreement; this says so while they wait.
    QLabel* hint =
        text(rows, QString::fromLatin1(setup_names::kWizardAgreementHint),
             QStringLiteral("Tick the box above to agree before you go on."), width - 56, 40);
    // The hint starts at x 40 and is width - 56 wide, so it ends where the other texts end, at
    // width - 16; its colour is a darker shade of the accent than the links.
    QPalette pal = hint->palette();
    pal.setColor(QPalette::WindowText, Skin::accent().darker(135));
    hint->setPalette(pal);
}

void WizardPages::buildAddress(QWidget* page, int width) {
    Rows rows(page, 230);
    // The question, or in its place why the router was not found: two lines for the languages
    // that need them.
    QLabel* question = text(rows, QString::fromLatin1(setup_names::kWizardAddressText),
                            QStringLiteral("Please choose the way which your client device "
                                           "connecting to the router."),
                            width - 32);
    QLabel* failure =
        rows.message(QString::fromLatin1(setup_names::kWizardAddressFailure), width - 32);
    failure->setText(
        QStringLiteral("Failed connect to server! Please check if you installed and "
                       "enable Ferrovane application in Polaros."));
    // Both get the same fixed height, two rows less 4 px, and top alignment, so either one takes
    // the same room on the page.
    for (QLabel* l : {question, failure}) {
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setFixedHeight(2 * kSetupRowHeight - 4);
    }
    rows.next(2);
    // Radio buttons are exclusive among siblings, so the mode widget makes Local and Remote one
    // group, apart from the two remote options.
    auto* mode = new QWidget(page);
    mode->setGeometry(0, rows.y(), 200, 2 * kSetupRowHeight);
    radio(mode, QString::fromLatin1(setup_names::kRadioBtnWizard1Local), QStringLiteral("Local:"),
          16, 0, 180, QStringLiteral("Lab_SetupWizard1_radioTitle_Local"));
    radio(mode, QString::fromLatin1(n::kWizardRemote), QStringLiteral("Remote (DDNS):"), 16,
          kSetupRowHeight, 180, QStringLiteral("Lab_SetupWizard1_radioTitle_Remote"));
    // The address edit sits under the list of found routers, which covers it. Both are named
    // after the local option, whose row they are on.
    const QStringList local = {QStringLiteral("Lab_SetupWizard1_radioTitle_Local")};
    // Hidden at first; the combo box of found routers on the same row takes its place.
    auto* address = rows.field<QLineEdit>(QString::fromLatin1(n::kWizardLocalAddress), 200);
    address->hide();
    field_names::nameAfter(address, local);
    auto* found =
        rows.field<QComboBox>(QString::fromLatin1(setup_names::kComboBoxLocalIPWizard1), 200);
    // Editable, so an address that is not in the list can be typed.
    found->setEditable(true);
    field_names::nameAfter(found, local);
    rows.caption(QStringLiteral("Lab_SetupWizard1_Title_PortNum"), QStringLiteral("Port:"), 440, 40)
        ->setBuddy(
            rows.field<QLineEdit>(QString::fromLatin1(setup_names::kEditFVPortWizard1), 70, 482));
    // The found routers' ports, kept for the port field, which shows the chosen one.
    rows.field<QComboBox>(QString::fromLatin1(setup_names::kComboBoxFVPortWizard1), 70, 482)
        ->hide();
    rows.next();
    // The two ways to reach the router from outside, each with its caption, under "Remote".
    auto* remote = new QWidget(page);
    // The group's top is one row height below the current row, and its two radios are one row
    // apart.
    remote->setGeometry(24, rows.y() + kSetupRowHeight, 204, 2 * kSetupRowHeight);
    rows.next();
    // Each remote option is named by its caption, and so is the field it chooses.
    const QString byName = QString::fromLatin1(setup_names::kLabWizard1RadioTitleRemote0);
    const QString byAddress = QString::fromLatin1(setup_names::kLabWizard1RadioTitleRemote1);
    radio(remote, QString::fromLatin1(n::kWizardRemoteByName), QStringLiteral("DDNS name"), 16, 0,
          186, byName);
    field_names::nameAfter(rows.field<QLineEdit>(QString::fromLatin1(n::kWizardDdnsName), 120),
                           {byName});
    // The domain suffix is a disabled caption, shown greyed beside the DDNS name field.
    rows.caption(QStringLiteral("Lab_SetupWizard1_Suffix"),
                 QString::fromLatin1(n::kDdnsDomainSuffix), 354, 110)
        ->setEnabled(false);
    rows.next();
    radio(remote, QString::fromLatin1(setup_names::kRadioBtnWizard1RemoteRemote1),
          QStringLiteral("Other address"), 16, kSetupRowHeight, 186, byAddress);
    field_names::nameAfter(rows.field<QLineEdit>(QString::fromLatin1(n::kWizardOtherAddress), 200),
                           {byAddress});
    rows.caption(QStringLiteral("Lab_SetupWizard1_Title_PortNum2"), QStringLiteral("Port:"), 440,
                 40)
        ->setBuddy(
            rows.field<QLineEdit>(QString::fromLatin1(setup_names::kEditFVPort2Wizard1), 70, 482));
    rows.next(2);
    rows.field<QPushButton>(QString::fromLatin1(n::kWizardAutoDetect), 150, 16)
        ->setText(QStringLiteral("Auto Detection"));
    rows.next();
    rows.message(QString::fromLatin1(setup_names::kWizardDetectMessage), width - 32);
    QLabel* notFound =
        rows.message(QString::fromLatin1(setup_names::kWizardDetectFailure), width - 32);
    notFound->setCursor(Qt::PointingHandCursor);
    notFound->setProperty("formClick", true);
}

void WizardPages::buildAccount(QWidget* page, int width) {
    Rows rows(page, 200);
    text(rows, QStringLiteral("LabelTitle_SetupWizard2"),
         QStringLiteral("Sign in with your KOVA router account"), width - 32);
    rows.next(2);
    rows.edit(QString::fromLatin1(n::kWizardUserName), QStringLiteral("LabelUstTitle_SetupWizard2"),
              QStringLiteral("Account:"));
    rows.next();
    // masked() is applied to the edit that rows.edit() returns, and that same edit is the one Show
    // Password switches.
    QLineEdit* password =
        masked(rows.edit(QString::fromLatin1(n::kWizardPassword),
                         QStringLiteral("LabelPwTitle_SetupWizard2"), QStringLiteral("Password:")));
    auto* show = rows.captionedCheck(QStringLiteral("ChkBoxPw_SetupWizard2"),
                                     QStringLiteral("LabelPw_SetupWizard2"),
                                     QStringLiteral("Show Password"), 390, 220);
    // The edit is the connection's context, so the connection ends when the edit is deleted; the
    // check box switches it between plain and masked echo.
    QObject::connect(show, &QCheckBox::toggled, password, [password](bool on) {
        password->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password);
    });
    rows.next();
    // Like the mode widget on the address page, this widget makes General and Advanced a group of
    // their own.
    auto* kind = new QWidget(page);
    kind->setGeometry(0, rows.y(), 400, kSetupRowHeight);
    // General's button is at 200 to 219 with its label at 222, 78 px wide; Advanced's is at 304
    // with its label at 326, 108 px wide.
    radio(kind, QString::fromLatin1(setup_names::kRadioBtnGeneralWizard2),
          QStringLiteral("General"), 200, 0, 100,
          QStringLiteral("Label_GeneralTitle_SetupWizard2"));
    radio(kind, QString::fromLatin1(setup_names::kRadioBtnAdvancedWizard2),
          QStringLiteral("Advanced"), 304, 0, 130,
          QStringLiteral("Label_AdvancedTitle_SetupWizard2"));
    rows.next();
    auto* advanced = new QWidget(page);
    advanced->setObjectName(QString::fromLatin1(setup_names::kPanelWizard2Advanced));
    // Its rows line up with the page's and it holds both whole.
    advanced->setGeometry(0, rows.y() - kSetupRowTop, width, kSetupRowTop + 2 * kSetupRowHeight);
    Rows inner(advanced, 200);
    auto* method = inner.field<QComboBox>(QString::fromLatin1(n::kWizardAuthMethod), 90);
    method->addItems({QStringLiteral("http"), QStringLiteral("https")});
    inner
        .caption(QStringLiteral("Lab_AuthMethod_SetupWizard2"),
                 QStringLiteral("Authorisation Method:"))
        ->setBuddy(method);
    inner.next();
    inner.edit(QString::fromLatin1(n::kWizardAuthPort), QStringLiteral("Lab_AuthPort_SetupWizard2"),
               QStringLiteral("Authorisation Port:"), 70);
    // The panel starts hidden; rows.next(2) steps past the two rows it covers, so what follows is
    // placed below it even while it is hidden.
    advanced->hide();
    rows.next(2);
    rows.message(QString::fromLatin1(n::kWizardFailure1), width - 32);
    // In the same place: Next refuses an empty account before asking the router anything.
    rows.message(QString::fromLatin1(setup_names::kWizardNoAccount), width - 32)
        ->setText(QStringLiteral("Please key in the account of your router."));
    rows.next();
    rows.message(QString::fromLatin1(n::kWizardFailure2), width - 32)
        ->setText(QStringLiteral("*Invalid account or password"));
}

void WizardPages::buildCompletion(QWidget* page, int width) {
    Rows rows(page);
    title(rows, QStringLiteral("Lab_SetupWizard3_Dec0"), QStringLiteral("Complete the setting!"),
          width - 32);
    rows.next(2);
    text(rows, QStringLiteral("Lab_SetupWizard3_Dec1"),
         QStringLiteral("You also can modify the configuration in the setting area."), width - 32);
    rows.next();
    // The sentence and the link are two separate captions, so the link can be coloured apart from
    // the sentence.
    QLabel* sentence = rows.caption(
        QStringLiteral("Lab_SetupWizard3_Dec2"),
        QStringLiteral("If any question, please refer to Ferrovane utility"), 16, width - 32);
    // The FAQ link is first placed at x 348; the TrailingLinkPlacer is then given the sentence,
    // the link and the row height.
    QLabel* faq =
        link(rows, QStringLiteral("Lab_SetupWizard3_FAQ"), QStringLiteral("FAQ."), 348, 60);
    new TrailingLinkPlacer(sentence, faq, kSetupRowHeight);
}

}  // namespace fv::ui
