#include "ui/windows/MainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <algorithm>

#include "app/tasklist/TaskLinesView.h"
#include "app/tasklist/TaskListControl.h"
#include "app/tasklist/TaskMenuPlan.h"
#include "form/FormState.h"
#include "form/MainControlNames.h"
#include "form/SetupControlNames.h"
#include "i18n/MessageTexts.h"
#include "i18n/TextSet.h"
#include "platform/DebugLog.h"
#include "share/TaskViewAction.h"
#include "ui/binding/FormBinder.h"
#include "ui/binding/WindowTextWriter.h"
#include "ui/skin/AccessibleWidgets.h"
#include "ui/skin/ElidingLabel.h"
#include "ui/skin/ImageButton.h"
#include "ui/skin/SizeGrip.h"
#include "ui/skin/Skin.h"
#include "ui/skin/SkinImage.h"
#include "ui/skin/SkinScrollBar.h"
#include "ui/skin/TitleButton.h"
#include "ui/windows/LinkProgressPanel.h"
#include "ui/windows/LinkSettingsRows.h"
#include "ui/windows/MainTray.h"
#include "ui/windows/SetupArea.h"
#include "ui/windows/SkinnedTaskList.h"
#include "ui/windows/SpeedPlot.h"
#include "ui/windows/TaskFilterBar.h"
#include "ui/windows/TaskMenuWindow.h"
#include "ui/windows/UploadStatusRow.h"

namespace fv::ui {

const std::array<const char*, 8> MainWindow::kButtonNames = {
    main_names::kAddButton,    main_names::kRemoveButton,   main_names::kPauseButton,
    main_names::kResumeButton, main_names::kPauseAllButton, main_names::kResumeAllButton,
    main_names::kClearButton,  main_names::kSetupButton};

namespace {

constexpr std::array<const char*, 8> kCaptionNames = {
    "lab_btnAddTask",  "lab_btnRemove",    "lab_btnPause",         "lab_btnResume",
    "lab_btnPauseAll", "lab_btnResumeAll", "lab_btnClearComplete", "lab_btnSetup"};
constexpr std::array<const char*, 8> kCaptions = {"Add Task",       "Remove",    "Pause",
                                                  "Resume",         "Pause All", "Resume All",
                                                  "Clear Complete", "Settings"};
constexpr int kMargin = 17;
constexpr int kButtonTop = 58;
constexpr int kListTop = 103;
// The size grip's strokes lie within this many pixels of the lower right corner.
constexpr int kGripReach = 20;
constexpr int kStatusTop = 300;
// How far in from the right and bottom edges a press resizes the window.
// The search field and status choice sit in the header, right of the title.
constexpr int kFilterLeft = 262;
constexpr int kFilterWidth = 340;
// The speed plot fills the status card's right-hand part, beside the status lines.
constexpr int kPlotWidth = 240;
constexpr int kPlotLeft = kMargin + 650 - kPlotWidth - 6;

bool takesTabFocus(const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() &&
           w->isVisible() && w->isEnabled();
}

// The control Tab (or Shift+Tab) reaches from `from` without leaving scope; nullptr if none.
QWidget* nextFocusWithin(QWidget* from, QWidget* scope, bool forward) {
    QWidget* w = from;
    do {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (scope->isAncestorOf(w) && takesTabFocus(w))
            return w;
    } while (w != from);
    return nullptr;
}

bool busyCursorShowing() {
    const QCursor* c = QApplication::overrideCursor();
    return c && (c->shape() == Qt::WaitCursor || c->shape() == Qt::BusyCursor);
}

void setColour(QWidget* w, const QColor& colour) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, colour);
    w->setPalette(pal);
}

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      timerBlackLV_(std::make_unique<QtTimer>(1000)) {
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("The New Ferrovane"));
    setAttribute(Qt::WA_TranslucentBackground);
    // The skin's size is the default and the smallest; a taller window shows more lines.
    setMinimumSize(kWidth, kHeight);
    setBaseSize(kWidth, kHeight);
    setSizeIncrement(1, SkinnedTaskList::kLineHeight);
    resize(kWidth, kHeight);
    setMouseTracking(true);
    setAcceptDrops(true);
    setWindowIcon(MainTray::appIcon());

    // Before any skinned widget exists, so each gets its interface from the start.
    installAccessibleInterfaces();
    buildHeader();
    buildButtons();
    list_ = new SkinnedTaskList(this);
    list_->move(kMargin, kListTop);
    attachFocusFrame(list_);
    filterBar_ = new TaskFilterBar(this);
    filterBar_->setGeometry(kFilterLeft, (kHeaderHeight - TaskFilterBar::kHeight) / 2, kFilterWidth,
                            TaskFilterBar::kHeight);
    connect(filterBar_, &TaskFilterBar::filterChanged, this, &MainWindow::filterChanged);
    auto* find = new QShortcut(QKeySequence::Find, this);
    find->setContext(Qt::WindowShortcut);
    connect(find, &QShortcut::activated, filterBar_, &TaskFilterBar::focusSearch);
    // A text field with the focus pastes into itself; anywhere else the window takes the
    // clipboard's links and files.
    auto* paste = new QShortcut(QKeySequence::Paste, this);
    paste->setContext(Qt::WindowShortcut);
    connect(paste, &QShortcut::activated, this, [this] {
        if (!setupArea_->isVisible())
            emit pasteRequested();
    });
    buildStatus();
    plot_ = new SpeedPlot(this);
    plot_->setGeometry(kPlotLeft, kStatusTop - 4, kPlotWidth, 74);
    plot_->setHistory(&history_);

    linkPanel_ = new LinkProgressPanel(this);
    tableView_ = new TaskMenuWindow(this);
    setupArea_ = new SetupArea(this);
    tray_ = new MainTray(this);

    connect(list_, &SkinnedTaskList::sortRequested, this, [this](int column) {
        if (!rows_)
            return;
        rows_->sortByColumn(column);
        list_->setSortIndicator(rows_->sortIndicator());
        list_->restoreState(rows_->topRow(), rows_->selectedRow());
    });
    connect(list_, &SkinnedTaskList::viewStateChanged, this, [this](int top, int selected) {
        if (rows_)
            rows_->setViewState(top, selected);
        closeMenuIfMoved();
    });
    connect(list_, &SkinnedTaskList::selectionChanged, tableView_, &QWidget::hide);
    connect(list_, &SkinnedTaskList::viewRequested, this, [this](int) { onView(); });
    connect(list_, &SkinnedTaskList::menuRequested, this, &MainWindow::openTaskMenu);
    connect(list_, &SkinnedTaskList::removeRequested, this, &MainWindow::onRemoveKey);
    connect(tableView_, &TaskMenuWindow::entryChosen, this, &MainWindow::onMenuEntry);
    connect(tray_, &MainTray::clicked, this, &MainWindow::toggleFromTray);
    connect(tray_, &MainTray::showRequested, this, &MainWindow::showFromTray);
    connect(tray_, &MainTray::exitRequested, this, &MainWindow::exitFromTray);
    connect(tray_, &MainTray::sambaRequested, this, &MainWindow::sambaRequested);
    connect(tray_, &MainTray::veyraRequested, this, &MainWindow::veyraRequested);
    timerBlackLV_->setHandler([this] {
        list_->timerTick();
        updatePlotRoom();
    });

    // Tab walks the buttons, then the list, then the refresh field.
    QWidget* previous = buttons_[0];
    for (size_t i = 1; i < buttons_.size(); ++i) {
        setTabOrder(previous, buttons_[i]);
        previous = buttons_[i];
    }
    setTabOrder(previous, list_);
    setTabOrder(list_, refreshEdit_);
    setTabOrder(refreshEdit_, changeButton_);
    setTabOrder(changeButton_, addLink_);
    setTabOrder(addLink_, filterBar_->searchField());
    setTabOrder(filterBar_->searchField(), filterBar_->statusChoice());

    // Where each control sits at the skin's size; a larger window moves them from there.
    for (QWidget* w : {static_cast<QWidget*>(minimize_), static_cast<QWidget*>(close_),
                       static_cast<QWidget*>(filterBar_)})
        anchors_.push_back({w, w->geometry(), Anchor::Right});
    for (const char* name :
         {main_names::kConnectStatusTitle, main_names::kOnlinePicture, main_names::kOfflinePicture,
          main_names::kConnectStatus, main_names::kCommandSent, main_names::kFetchFailure,
          main_names::kUploadStatus, main_names::kUploadFailure, main_names::kUploadCountdown,
          main_names::kRetryButton, main_names::kDeleteButton})
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(name)))
            anchors_.push_back({w, w->geometry(), Anchor::BelowList});
    for (QWidget* w : {static_cast<QWidget*>(findChild<QLabel*>(setup_names::kRefreshTitle)),
                       static_cast<QWidget*>(refreshEdit_), static_cast<QWidget*>(changeButton_)})
        anchors_.push_back({w, w->geometry(), Anchor::Bottom});
}

void MainWindow::placeAnchored() {
    const int dw = std::max(0, width() - kWidth);
    const int dy = (listLines() - SkinnedTaskList::kLines) * SkinnedTaskList::kLineHeight;
    const int dh = std::max(0, height() - kHeight);
    for (const Anchored& a : anchors_) {
        switch (a.anchor) {
            case Anchor::Right:
                a.widget->move(a.geometry.x() + dw, a.widget->y());
                break;
            case Anchor::BelowList:
                // The language may have moved it sideways; only its row follows the list.
                a.widget->move(a.widget->x(), a.geometry.y() + dy);
                break;
            case Anchor::Bottom:
                a.widget->move(a.geometry.x(), a.geometry.y() + dh);
                break;
        }
    }
}

int MainWindow::listLines() const {
    return SkinnedTaskList::kLines +
           std::max(0, (height() - kHeight) / SkinnedTaskList::kLineHeight);
}

void MainWindow::layoutForSize() {
    if (!list_ || !plot_ || !setupArea_)
        return;  // a resize while the window is still being built
    const int dw = std::max(0, width() - kWidth);
    const int lines = listLines();
    const int dy = (lines - SkinnedTaskList::kLines) * SkinnedTaskList::kLineHeight;
    list_->setListSize(kWidth - 2 * kMargin - SkinScrollBar::kThickness + dw, lines);
    placeAnchored();
    const int plotWidth = kPlotWidth + dw / 2;
    plot_->setGeometry(kPlotLeft + kPlotWidth + dw - plotWidth, kStatusTop - 4 + dy, plotWidth, 74);
    uploadRow_->layout(plot_->x() - UploadStatusRow::kGap, kMargin + 650 + dw - 8);
    // Over the foot of the list: the lines above stay readable, the status card stays free.
    linkPanel_->place(kMargin + 8, list_->geometry().bottom() - 4,
                      list_->width() - 16 - SkinScrollBar::kThickness);
    addLink_->move(kMargin + 650 + dw - addLink_->width(), changeButton_->y());
    setupArea_->setGeometry(0, setupArea_->y(), width(), height() - setupArea_->y());
    updatePlotRoom();
    update();
}

void MainWindow::updatePlotRoom() {
    // The plot takes the card's empty part: a status text that runs into it wins the room.
    // Runs every second: a text's width is measured again only when the text changed.
    const QRect room = plot_->geometry();
    bool free = true;
    textWidths_.resize(anchors_.size());
    for (size_t i = 0; i < anchors_.size(); ++i) {
        const Anchored& a = anchors_[i];
        auto* label = qobject_cast<QLabel*>(a.widget);
        if (!label || !label->isVisibleTo(this) || label->text().isEmpty() ||
            a.anchor == Anchor::Bottom)
            continue;
        MeasuredText& m = textWidths_[i];
        if (m.width < 0 || m.text != label->text() || m.font != label->font()) {
            m = {label->text(), label->font(),
                 label->fontMetrics().horizontalAdvance(label->text())};
        }
        const int textWidth = m.width;
        const QRect g = label->geometry();
        const int left = label->alignment() & Qt::AlignRight ? g.right() - textWidth : g.left();
        const QRect text(left, g.top(), std::min(textWidth, g.width()), g.height());
        if (text.intersects(room))
            free = false;
    }
    plot_->setVisible(free && !uploadRow_->failureTakesPlotRoom());
}

MainWindow::~MainWindow() {
    timerBlackLV_->setEnabled(false);
    timerBlackLV_->setHandler(nullptr);
}

QLabel* MainWindow::addLabel(const QString& name, const QString& text, const QRect& geometry) {
    // Status texts are one line each, and some languages' are longer than their place.
    auto* label = new ElidingLabel(name, this);
    label->setText(text);
    label->setGeometry(geometry);
    QFont f = label->font();
    f.setPixelSize(12);
    label->setFont(f);
    setColour(label, Skin::ink());
    return label;
}

void MainWindow::buildHeader() {
    logo_ = new SkinImage(QStringLiteral("img_Logo"), this);
    logo_->setPicture(Skin::Picture::Logo);
    logo_->setGeometry(14, 9, 28, 28);
    title_ = addLabel(QStringLiteral("lab_Title"), windowTitle(),
                      QRect(50, 0, kFilterLeft - 58, kHeaderHeight));
    QFont f = title_->font();
    f.setPixelSize(16);
    f.setBold(true);
    title_->setFont(f);
    setColour(title_, Qt::white);
    minimize_ = new TitleButton(QStringLiteral("img_Minimize"), Skin::Picture::Minimize,
                                Skin::Picture::MinimizeOver, this);
    minimize_->setGeometry(kWidth - 66, 13, 22, 22);
    close_ = new TitleButton(QStringLiteral("img_Close"), Skin::Picture::Close,
                             Skin::Picture::CloseOver, this);
    close_->setGeometry(kWidth - 38, 13, 22, 22);
    minimize_->setToolTip(QStringLiteral("Minimize"));
    close_->setToolTip(QStringLiteral("Close"));
    connect(minimize_, &TitleButton::clicked, this, &QWidget::showMinimized);
    connect(close_, &TitleButton::clicked, this, &MainWindow::exitFromTray);
}

void MainWindow::buildButtons() {
    const int gap = (kWidth - 2 * kMargin - 8 * ImageButton::kWidth) / 7;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        auto* b = new ImageButton(QString::fromLatin1(kButtonNames[i]),
                                  QString::fromLatin1(kCaptionNames[i]),
                                  QString::fromLatin1(kCaptions[i]), this);
        b->move(kMargin + static_cast<int>(i) * (ImageButton::kWidth + gap), kButtonTop);
        buttons_[i] = b;
    }
}

void MainWindow::buildStatus() {
    addLabel(QString::fromLatin1(main_names::kConnectStatusTitle), QStringLiteral("Status"),
             QRect(kMargin + 10, kStatusTop, 48, 20));
    online_ = new SkinImage(QString::fromLatin1(main_names::kOnlinePicture), this);
    online_->setPicture(Skin::Picture::Online);
    online_->setGeometry(kMargin + 60, kStatusTop + 2, 16, 16);
    online_->setToolTip(MessageTexts::english()[Msg::FormMainMsg6]);
    offline_ = new SkinImage(QString::fromLatin1(main_names::kOfflinePicture), this);
    offline_->setPicture(Skin::Picture::Offline);
    offline_->setGeometry(online_->geometry());
    offline_->setToolTip(MessageTexts::english()[Msg::FormMainMsg5]);
    showOnline(false);
    addLabel(QString::fromLatin1(main_names::kConnectStatus),
             MessageTexts::english()[Msg::FormMainMsg5], QRect(kMargin + 82, kStatusTop, 557, 20));
    QLabel* sent = addLabel(QString::fromLatin1(main_names::kCommandSent), QString(),
                            QRect(kPlotLeft - 6 - 199, kStatusTop, 199, 20));
    sent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setColour(sent, Skin::accent().darker(130));
    sent->hide();

    QLabel* fetch = addLabel(QString::fromLatin1(main_names::kFetchFailure),
                             MessageTexts::english()[Msg::FormMainMsg0],
                             QRect(kMargin + 10, kStatusTop + 24, 428, 20));
    setColour(fetch, Skin::warning());
    fetch->hide();

    QLabel* upload = addLabel(QString::fromLatin1(main_names::kUploadStatus), QString(),
                              QRect(kMargin + 10, kStatusTop + 48, 540, 20));
    setColour(upload, Skin::mutedInk());
    upload->hide();
    QLabel* failure = addLabel(QString::fromLatin1(main_names::kUploadFailure), QString(),
                               QRect(kMargin + 10, kStatusTop + 48, 540, 20));
    setColour(failure, Skin::warning());
    failure->setCursor(Qt::PointingHandCursor);
    failure->installEventFilter(this);
    failure->hide();
    QLabel* countdown = addLabel(QString::fromLatin1(main_names::kUploadCountdown), QString(),
                                 QRect(kPlotLeft - 6 - UploadStatusRow::kCountdownWidth,
                                       kStatusTop + 48, UploadStatusRow::kCountdownWidth, 20));
    countdown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setColour(countdown, Skin::mutedInk());
    countdown->hide();
    uploadRow_ = new UploadStatusRow(upload, failure, countdown);
    uploadRow_->layout(kPlotLeft - UploadStatusRow::kGap, kMargin + 650 - 8);

    const int row = kHeight - 46;
    // A caption, not a status: the row makes room for it in every language (no ellipsis).
    auto* refreshTitle = new QLabel(QStringLiteral("Update Interval (5~180s):"), this);
    refreshTitle->setObjectName(QString::fromLatin1(setup_names::kRefreshTitle));
    refreshTitle->setGeometry(kMargin, row + 6, 170, 22);
    QFont refreshFont = refreshTitle->font();
    refreshFont.setPixelSize(12);
    refreshTitle->setFont(refreshFont);
    setColour(refreshTitle, Skin::mutedInk());
    refreshEdit_ = new QLineEdit(QStringLiteral("5"), this);
    refreshEdit_->setObjectName(QString::fromLatin1(setup_names::kRefreshInterval));
    refreshEdit_->setGeometry(kMargin + 172, row + 4, 52, 26);
    refreshEdit_->setMaxLength(3);
    refreshEdit_->setAlignment(Qt::AlignCenter);
    refreshTitle->setBuddy(refreshEdit_);
    changeButton_ =
        new ImageButton(QString::fromLatin1(setup_names::kRefreshChange),
                        QStringLiteral("Lab_btnChange"), QStringLiteral("Change"), this);
    changeButton_->move(kMargin + 232, row);
    // At the row's other end, in sight: links have no file to choose with "Add Task".
    addLink_ = new ImageButton(QStringLiteral("BtnAddLink_Main"), QStringLiteral("lab_btnAddLink"),
                               QStringLiteral("Add link"), this);
    addLink_->move(kMargin + 650 - ImageButton::kWidth, row);
    connect(addLink_, &ImageButton::clicked, this, &MainWindow::addLinkRequested);
}

void MainWindow::layoutAddLink() {
    addLink_->setWidth(addLink_->neededWidth());
    layoutForSize();
}

void MainWindow::bindForms(FormState& main, FormState* setup) {
    mainForm_ = &main;
    setupForm_ = setup;
    mainBinder_ = new FormBinder(main, this);
    // Every control the main form declares: the status lines, the buttons and the column
    // titles, which take their captions from the language texts too.
    QStringList names;
    for (const char* name : main_names::kAll)
        names << QString::fromLatin1(name);
    mainBinder_->bind(this, names);
    // Retry and Delete follow the failure text, so they move when it changes; any status text
    // may run into the plot, so its room is judged again at once rather than at the next tick.
    connect(&main, &FormState::controlChanged, this, [this](const QString& name) {
        if (name == QLatin1String(main_names::kUploadFailure))
            uploadRow_->relayout();
        updatePlotRoom();
    });
    if (setup) {
        setupBinder_ = new FormBinder(*setup, this);
        setupBinder_->bind(this, {QString::fromLatin1(setup_names::kRefreshInterval),
                                  QString::fromLatin1(setup_names::kRefreshChange),
                                  QString::fromLatin1(setup_names::kRefreshTitle)});
        setupArea_->bind(*setup);
    }
}

void MainWindow::showSetupArea(bool on) {
    tableView_->hide();
    setupArea_->setVisible(on);
    // The search belongs to the task list the setup area covers.
    filterBar_->setVisible(!on);
    // Over the setup area's pages the links' panel would hide their fields.
    linkPanel_->setCovered(on);
    if (on)
        setupArea_->raise();
}

void MainWindow::releaseForms() {
    setupArea_->release();
    delete mainBinder_;
    delete setupBinder_;
    mainBinder_ = nullptr;
    setupBinder_ = nullptr;
    mainForm_ = nullptr;
    setupForm_ = nullptr;
}

void MainWindow::setTaskList(TaskListControl* list) {
    rows_ = list;
    list_->setRows(list);
    list_->setSortIndicator(list ? list->sortIndicator() : std::nullopt);
    if (list)
        list_->restoreState(list->topRow(), list->selectedRow());
}

void MainWindow::rowsChanged() {
    if (!rows_)
        return;
    const TaskLinesView& view = list_->view();
    const bool reset = rows_->topRow() == 0 && rows_->selectedRow() == -1;
    if (reset && (view.topRow() != 0 || view.selectedRow() != -1))
        list_->resetList();  // the list reset also clears the drawn lines
    list_->setSortIndicator(rows_->sortIndicator());
    list_->restoreState(rows_->topRow(), rows_->selectedRow());
    closeMenuIfMoved();
    tray_->setTransfers(TransferDigest::totalsKBps(rows_->allRows()),
                        TransferDigest::activeCount(rows_->allRows()));
}

void MainWindow::cellsChanged(const CellChanges& changes) {
    if (!rows_)
        return;
    list_->showChangedCells(changes);
    tray_->setTransfers(TransferDigest::totalsKBps(rows_->allRows()),
                        TransferDigest::activeCount(rows_->allRows()));
}

void MainWindow::recordSpeeds() {
    if (!rows_)
        return;
    const auto totals = TransferDigest::totalsKBps(rows_->allRows());
    history_.add(clock_->nowMs(), totals.down, totals.up);
    plot_->samplesAdded();
}

LayoutState MainWindow::layoutState() const {
    LayoutState state;
    state.windowPos = pos();
    state.windowSize = size();
    state.columnWidths = list_->columns().widths();
    state.filter = filterBar_->filter();
    return state;
}

void MainWindow::restoreLayout(const LayoutState& state) {
    if (state.windowSize) {
        // Never below the skin's size, never beyond the largest screen.
        QSize largest(kWidth, kHeight);
        for (const QScreen* screen : QGuiApplication::screens())
            largest = largest.expandedTo(screen->availableGeometry().size());
        resize(state.windowSize->expandedTo(minimumSize()).boundedTo(largest));
    }
    if (state.windowPos) {
        // A screen that was unplugged since must not leave the window out of sight.
        const QRect wanted(*state.windowPos, QSize(kWidth, kHeight));
        for (const QScreen* screen : QGuiApplication::screens()) {
            if (screen->availableGeometry().intersected(wanted).width() >= kWidth / 3 &&
                screen->availableGeometry().contains(wanted.topLeft() + QPoint(kWidth / 2, 10))) {
                move(*state.windowPos);
                break;
            }
        }
    }
    if (state.columnWidths)
        list_->restoreColumnWidths(*state.columnWidths);
    filterBar_->setFilter(state.filter);
}

void MainWindow::showOnline(bool online) {
    if (mainForm_) {
        // Through the form, so the connection logic and the window agree on what shows.
        mainForm_->setVisible(online_->objectName(), online);
        mainForm_->setVisible(offline_->objectName(), !online);
        return;
    }
    online_->setVisible(online);
    offline_->setVisible(!online);
}

void MainWindow::applyTexts(const TextSet& texts) {
    client_ = texts.client;
    if (const auto title = texts.captionOf(LanguageWindow::Main, main_names::kConnectStatusTitle))
        layoutStatusLine(*title);
    uploadRow_->widenForCaptions();
    WindowTextWriter writer(*this);
    writer.throughForm(mainForm_).throughForm(setupForm_).alsoUnder(tray_->menu());
    writer.write(texts.texts(LanguageWindow::Main));
    writer.useJapaneseFont(texts.japaneseFontControls);
    filterBar_->applyTexts(client_);
    setupArea_->linkRows()->applyTexts(client_);
    layoutForTexts();
    uploadRow_->relayout();
    writer.fit();
    // A column title's panel hints the whole title, which a narrow column cuts.
    for (QLabel* title : list_->findChildren<QLabel*>(QRegularExpression("^lab_FVPageInfoLVTitle")))
        title->parentWidget()->setToolTip(title->text());
    tray_->applyTexts(client_);
    list_->setTimeLeftCaption(client_[Ct::TimeLeftHint]);
    list_->setStatusWords(client_);
    list_->setAccessibleName(client_[Ct::TaskListName]);
    tableView_->setAccessibleName(client_[Ct::TaskMenuName]);
    plot_->setTexts(client_[Ct::SpeedPlot], client_[Ct::FvctlTitleDown], client_[Ct::FvctlTitleUp]);
    linkPanel_->setCaptions(client_[Ct::LinkPanelCancel], client_[Ct::LinkPanelClose],
                            client_[Ct::LinkPanelName]);
    addLink_->setCaption(client_[Ct::MainAddLink]);
    addLink_->setToolTip(client_[Ct::MainAddLinkTip]);
    addLink_->setAccessibleDescription(client_[Ct::MainAddLinkTip]);
    layoutAddLink();
    setupArea_->refreshFieldNames();
}

void MainWindow::layoutForTexts() {
    layoutButtonRow();
    layoutRefreshRow();
    layoutFilterBar();
    setupArea_->layoutForTexts();
    // Where the window's size puts them; the plot keeps its room until the next tick looks.
    placeAnchored();
}

void MainWindow::layoutButtonRow() {
    // Each button as wide as its caption needs; the gaps share what is left of the row.
    constexpr int kMinGap = 2;
    const int row = kWidth - 2 * kMargin;
    std::array<int, 8> widths{};
    int total = 0;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        widths[i] = buttons_[i]->neededWidth();
        total += widths[i];
    }
    const int gaps = static_cast<int>(buttons_.size()) - 1;
    const int gap = std::max(kMinGap, (row - total) / gaps);
    int x = kMargin + std::min(0, (row - total - gaps * gap) / 2);
    for (size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setWidth(widths[i]);
        buttons_[i]->move(x, kButtonTop);
        x += widths[i] + gap;
    }
}

void MainWindow::setSkinGeometry(QWidget* w, const QRect& atSkinSize) {
    for (Anchored& a : anchors_)
        if (a.widget == w)
            a.geometry = atSkinSize;
    w->setGeometry(atSkinSize);
}

void MainWindow::layoutRefreshRow() {
    // The caption as long as its language needs; the field and "Change" follow it.
    auto* caption = findChild<QLabel*>(QString::fromLatin1(setup_names::kRefreshTitle));
    const int y = kHeight - 46;
    const int width = std::max(170, caption->fontMetrics().horizontalAdvance(caption->text()) + 4);
    setSkinGeometry(caption, QRect(kMargin, y + 6, width, caption->height()));
    setSkinGeometry(refreshEdit_, QRect(kMargin + width + 2, y + 4, 52, 26));
    changeButton_->setWidth(changeButton_->neededWidth());
    setSkinGeometry(changeButton_,
                    QRect(QPoint(refreshEdit_->geometry().right() + 9, y), changeButton_->size()));
}

void MainWindow::layoutFilterBar() {
    // The bar keeps its right end; a language whose hint or choices need more room takes it
    // from the title's side, never from the title's text.
    const int right = kFilterLeft + kFilterWidth;
    const int titleEnd = 50 + title_->fontMetrics().horizontalAdvance(title_->text()) + 12;
    const int left = std::max(titleEnd, std::min(kFilterLeft, right - filterBar_->neededWidth()));
    setSkinGeometry(filterBar_, QRect(left, (kHeaderHeight - TaskFilterBar::kHeight) / 2,
                                      right - left, TaskFilterBar::kHeight));
    title_->resize(left - 8 - title_->x(), title_->height());
}

void MainWindow::layoutStatusLine(const QString& title) {
    // The connection pictures and line follow the status title, however long its word.
    auto* caption = findChild<QLabel*>(QString::fromLatin1(main_names::kConnectStatusTitle));
    auto* line = findChild<QLabel*>(QString::fromLatin1(main_names::kConnectStatus));
    const int width = std::clamp(caption->fontMetrics().horizontalAdvance(title) + 4, 48, 160);
    caption->resize(width, caption->height());
    const int x = caption->x() + width + 2;
    online_->move(x, online_->y());
    offline_->move(x, offline_->y());
    const int right = line->geometry().right();
    line->setGeometry(x + 22, line->y(), right - x - 21, line->height());
}

void MainWindow::openTaskMenu(int lineNumber, QPoint globalPos) {
    if (!rows_)
        return;
    const int row = list_->view().selectedRow();
    const TaskListRow* task = rows_->task(row);
    const QString name = task ? task->name : QString();
    const TaskState state = task ? task->state() : TaskState::None;
    const bool remote = isRemote_ && isRemote_();
    const bool check = TaskMenuPlan::needsShareCheck(remote, name, state);
    // Without share access a finished file counts as missing.
    const std::optional<ShareEntryKind> known =
        check && !share_ ? std::optional(ShareEntryKind::Missing) : std::nullopt;
    const QPoint inList = list_->mapFromGlobal(globalPos);
    const int top = TaskMenuPlan::top(lineNumber, list_->lineTop(1), list_->lineTop(2));
    menuFor_ = {rows_->caption(row), row, rows_->topRow()};
    // The menu opens at once; the share check fills its entries in when it answers.
    tableView_->open(TaskMenuPlan::make(remote, name, state, known),
                     list_->mapToGlobal(QPoint(inList.x(), top)));
    const int opening = ++menuOpening_;
    if (!check || !share_)
        return;
    share_->probe(name, [this, opening, name, state](ShareEntryKind kind) {
        if (opening != menuOpening_ || !tableView_->isVisible())
            return;
        tableView_->showEntries(TaskMenuPlan::make(false, name, state, kind));
    });
}

void MainWindow::closeMenuIfMoved() {
    // A menu beside another task than the one it was opened for would act on the wrong one.
    if (!tableView_->isVisible() || !rows_)
        return;
    if (rows_->topRow() != menuFor_.top || rows_->selectedRow() != menuFor_.row ||
        rows_->caption(menuFor_.row) != menuFor_.caption)
        tableView_->hide();
}

void MainWindow::onMenuEntry(int entry) {
    if (!viewAction_ || (entry != 1 && entry != 2))
        return;
    viewAction_->setOpensFolder(entry == 1);
    onView();
}

void MainWindow::onView() {
    if (!viewAction_)
        return;
    try {
        viewAction_->view();
    } catch (const std::exception& e) {
        DebugLog::write(std::string("FVPageInfoImageListViewLineOnDblClickAction(); E.Message = ") +
                        e.what());
    }
}

void MainWindow::onRemoveKey() {
    // The key does what the button does, question included.
    tableView_->hide();
    if (mainForm_)
        mainForm_->click(QString::fromLatin1(kButtonNames[1]));
}

bool MainWindow::askRemove(const QString& taskName) {
    tableView_->hide();
    QMessageBox box(QMessageBox::Question, client_[Ct::AskRemoveTitle], client_[Ct::AskRemove],
                    QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("MsgAskRemove_Main"));
    // A name without spaces cannot wrap: its middle gives way, the whole name is in the hint.
    box.setInformativeText(box.fontMetrics().elidedText(taskName, Qt::ElideMiddle, kWidth * 2 / 3));
    box.setToolTip(taskName);
    QPushButton* remove = box.addButton(buttons_[1]->caption()->text(), QMessageBox::AcceptRole);
    remove->setObjectName(QStringLiteral("BtnAskRemoveYes_Main"));
    QPushButton* keep = box.addButton(client_[Ct::AskRemoveCancel], QMessageBox::RejectRole);
    keep->setObjectName(QStringLiteral("BtnAskRemoveNo_Main"));
    // Removing cannot be undone: Enter alone keeps the task.
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    return box.clickedButton() == remove;
}

void MainWindow::toggleFromTray() {
    if (isVisible() && !isMinimized()) {
        showMinimized();
    } else {
        showNormal();
        bringToFront();
    }
}

void MainWindow::showFromTray() {
    if (isMinimized() || !isVisible()) {
        showNormal();
        bringToFront();
    }
}

void MainWindow::exitFromTray() {
    closeRequested_ = true;
    close();
}

void MainWindow::bringToFront() {
    raise();
    activateWindow();
}

void MainWindow::resetButtons() {
    for (ImageButton* b : buttons_)
        b->resetPicture();
    changeButton_->resetPicture();
}

void MainWindow::paintEvent(QPaintEvent* event) {
    // The children are transparent: each of their repaints paints this part of the window
    // first, so only what the dirty part touches is drawn. The dirty part is often a few cells
    // far apart; each of its rectangles is drawn on its own, as their common bounds would
    // reach the card's rounded edge and draw the whole card.
    QPainter p(this);
    const int dy = (listLines() - SkinnedTaskList::kLines) * SkinnedTaskList::kLineHeight;
    const qreal cardRadius = 8;
    const QRectF card(kMargin - 0.5, kStatusTop - 6.5 + dy, width() - kWidth + 650, 80);
    const QRect grip(width() - kGripReach, height() - kGripReach, kGripReach, kGripReach);
    for (const QRect& dirty : event->region()) {
        p.save();
        p.setClipRect(dirty);
        Skin::drawWindowPart(p, rect(), kRadius, kHeaderHeight, dirty);
        Skin::drawCardPart(p, card, cardRadius, dirty);
        if (dirty.intersects(grip))
            size_grip::draw(p, size());
        p.restore();
    }
}

Qt::Edges MainWindow::resizeEdges(QPoint pos) const {
    return size_grip::edgesAt(size(), pos);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutForSize();
}

bool MainWindow::inTitleArea(QPoint pos) const {
    // The header's background, the logo and the title; its controls keep their presses.
    if (pos.y() < 0 || pos.y() >= kHeaderHeight)
        return false;
    const QWidget* under = childAt(pos);
    return under == nullptr || under == logo_ || under == title_;
}

void MainWindow::mousePressEvent(QMouseEvent* event) {
    // Presses that no control took arrive here, from anywhere in the window: each hides the
    // task menu, and only the title area and the size grip drag the window.
    tableView_->hide();
    const QPoint pos = event->position().toPoint();
    if (const Qt::Edges edges = resizeEdges(pos))
        drag_.press(*event, edges);
    else if (inTitleArea(pos))
        drag_.press(*event);
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
    if (drag_.follow(*event))
        return;
    if (!busyCursorShowing()) {
        const Qt::Edges edges = resizeEdges(event->position().toPoint());
        if (edges == (Qt::RightEdge | Qt::BottomEdge))
            setCursor(Qt::SizeFDiagCursor);
        else if (edges & Qt::RightEdge)
            setCursor(Qt::SizeHorCursor);
        else if (edges & Qt::BottomEdge)
            setCursor(Qt::SizeVerCursor);
        else
            unsetCursor();
    }
    resetButtons();
}

void MainWindow::mouseReleaseEvent(QMouseEvent*) {
    drag_.release();
}

void MainWindow::wheelEvent(QWheelEvent* event) {
    const int dy = event->angleDelta().y();
    if (dy != 0)
        list_->wheelStep(dy > 0 ? -1 : 1);
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!IntakeText::fromMime(*event->mimeData()).items.empty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    Intake intake = IntakeText::fromMime(*event->mimeData());
    if (intake.items.empty())
        return;
    event->acceptProposedAction();
    QStringList paths;
    std::erase_if(intake.items, [&paths](const IntakeItem& item) {
        if (item.kind == IntakeItem::Kind::File)
            paths << item.text;
        return item.kind == IntakeItem::Kind::File;
    });
    if (!paths.isEmpty())
        emit filesDropped(paths);
    if (!intake.items.empty() || !intake.refused.empty())
        emit intakeDropped(intake);
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    emit formShown();
}

void MainWindow::hideEvent(QHideEvent* event) {
    tableView_->hide();
    QWidget::hideEvent(event);
}

void MainWindow::moveEvent(QMoveEvent* event) {
    // The menu is a window of its own: it would stay behind where the task was.
    tableView_->hide();
    QWidget::moveEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The user's close may be held back; a close the program makes itself (a signal to end,
    // the session ending) is never asked about.
    const bool byUser = event->spontaneous() || closeRequested_;
    if (byUser && mayClose_ && !mayClose_()) {
        closeRequested_ = false;
        event->ignore();
        return;
    }
    tableView_->hide();
    QWidget::closeEvent(event);
}

bool MainWindow::focusNextPrevChild(bool next) {
    if (!setupArea_->isVisible())
        return QWidget::focusNextPrevChild(next);
    QWidget* from = focusWidget() ? focusWidget() : setupArea_;
    if (QWidget* to = nextFocusWithin(from, setupArea_, next)) {
        to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type == QEvent::MouseButtonRelease && mainForm_ &&
        watched->objectName() == QLatin1String(main_names::kUploadFailure)) {
        mainForm_->click(watched->objectName());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace fv::ui
