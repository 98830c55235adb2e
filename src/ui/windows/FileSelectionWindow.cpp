/*
 * Lets the user choose which of a torrent's files to take. The window owns model_, the
 * FileSelectionModel that holds the files and their choice. items_ adapts model_ for view_, and
 * FileChoiceDelegate draws view_'s rows. The select-all box, the filter, the kinds menu and the
 * sort titles change model_, then call items_->boxesChanged or reshape. The choiceChanged signal
 * from those calls reaches showChoice, which refreshes the box and the chosen total. Widgets sit
 * at computed positions that layoutForSize redoes on each resize and language change. The header
 * and the right and bottom edges move or resize the window through drag_. OK checks the choice's
 * length and passes it to the hooks. The window deletes itself on close.
 */
#include "ui/windows/FileSelectionWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "i18n/ClientTexts.h"
#include "i18n/MessageTexts.h"
#include "i18n/TextSet.h"
#include "ui/binding/WindowTextWriter.h"
#include "ui/skin/ElidingLabel.h"
#include "ui/skin/ImageButton.h"
#include "ui/skin/SizeGrip.h"
#include "ui/skin/Skin.h"
#include "ui/skin/SkinImage.h"
#include "ui/windows/FileChoiceDelegate.h"
#include "ui/windows/FileChoiceItemModel.h"
#include "ui/windows/WindowPlacement.h"
#include "upload/FileUpload.h"

namespace fv::ui {
namespace {

constexpr int kHeader = 40;
constexpr int kMargin = 16;
constexpr int kListTop = 70;
// Below the list: the row of "Select All", filter and kinds, then the footer with OK.
constexpr int kBelowList =
    FileSelectionWindow::kHeight - kListTop - FileChoiceDelegate::kLineHeight * 5;
constexpr int kChoiceRowFromBottom = 88;
constexpr int kFooterFromBottom = 50;
// How far in from the right and bottom edges a press resizes the window.
// A filter that leaves this few files opens every folder that holds one.
constexpr int kOpenFoldersBelow = 500;

// The order must follow kFileKinds: entry k names kFileKinds[k] in kindNames_, in the menu's
// actions and in refreshKindMenu.
constexpr std::array<Ct, kFileKinds.size()> kKindTexts = {
    Ct::ChoiceKindVideo,    Ct::ChoiceKindAudio,  Ct::ChoiceKindSubtitles,
    Ct::ChoiceKindArchives, Ct::ChoiceKindImages, Ct::ChoiceKindOther};

}  // namespace

FileSelectionWindow::FileSelectionWindow(FileSelectionModel model, Hooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      model_(std::move(model)),
      hooks_(std::move(hooks)),
      drag_(*this) {
    setObjectName("FormBtSelect");
    setAttribute(Qt::WA_DeleteOnClose);
    // English texts until showEvent's applyLanguage replaces them through applyTexts.
    setWindowTitle(MessageTexts::english()[Msg::FormBtSelectMsg0]);
    setMinimumSize(kWidth, kHeight);
    setMouseTracking(true);
    const ClientTexts& english = ClientTexts::english();
    chosenFormat_ = english[Ct::ChoiceChosen];
    for (size_t k = 0; k < kKindTexts.size(); ++k)
        kindNames_[k] = english[kKindTexts[k]];
    buildWidgets();
    buildKeys();
    QSize size(kWidth, kHeight);
    if (hooks_.size) {
        // Never beyond the screen it opens on.
        const QScreen* screen = (hooks_.mainWindow ? hooks_.mainWindow : this)->screen();
        const QSize largest = screen ? screen->availableGeometry().size() : *hooks_.size;
        // A saved size is held between the minimum and the screen's available area. For example,
        // 3000x900 on a 1920x1040 area gives 1920x900. Without a screen, the saved size is its own
        // upper bound.
        size = hooks_.size->expandedTo(minimumSize()).boundedTo(largest.expandedTo(minimumSize()));
    }
    resize(size);
    // Lays the widgets out for the chosen size before the window is first shown.
    layoutForSize();
    showChoice();
    centreOver(*this, hooks_.mainWindow ? hooks_.mainWindow : parentWidget());
    if (model_.fileCount() == 0)
        return;  // nothing to choose: no hints, no forward
    if (!hooks_.mainShown)
        QTimer::singleShot(0, this, [this] { bringForward(); });
    // positionByTimer points to a flag held by the caller. The first timer to fire clears it. A
    // second later, that window is re-centred over the main window's frame and brought forward.
    if (hooks_.positionByTimer && *hooks_.positionByTimer) {
        QTimer::singleShot(1000, this, [this] {
            if (hooks_.positionByTimer)
                *hooks_.positionByTimer = false;
            if (hooks_.mainWindow) {
                const QRect main = hooks_.mainWindow->frameGeometry();
                // Centre on centre: the main frame's centre minus half this window's size.
                move(main.center() - QPoint(width() / 2, height() / 2));
            }
            bringForward();
        });
    }
}

FileSelectionWindow::~FileSelectionWindow() {
    // The view lets go of the rows before the model under them goes.
    if (view_)
        view_->setModel(nullptr);
}

QLabel* FileSelectionWindow::label(const QString& objectName, const QString& text, QRect geometry) {
    auto* l = new QLabel(text, this);
    l->setObjectName(objectName);
    l->setGeometry(geometry);
    return l;
}

// A refused torrent lists nothing; the reason takes the list's place whole, where the title
// would have to cut it.
void FileSelectionWindow::showRefusal() {
    if (model_.refusal().isEmpty())
        return;
    // Parented to the list's viewport through a layout, so the reason fills the list's area and
    // follows its size.
    auto* reason = new QLabel(model_.refusal(), view_->viewport());
    reason->setObjectName("LabRefusal_BtSelect");
    reason->setTextFormat(Qt::PlainText);
    reason->setWordWrap(true);
    reason->setAlignment(Qt::AlignCenter);
    reason->setStyleSheet(QStringLiteral("color: %1;").arg(Skin::warning().name()));
    auto* layout = new QVBoxLayout(view_->viewport());
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(reason);
}

void FileSelectionWindow::buildWidgets() {
    title_ = label("LabFileName_BtSelect", model_.title(), QRect(16, 8, 420, 24));
    title_->setStyleSheet("color: white; font-weight: bold;");
    // Names come from the torrent: never taken for markup. A refusal may be wider than the
    // label; the tip shows it whole.
    title_->setTextFormat(Qt::PlainText);
    if (!model_.refusal().isEmpty())
        title_->setToolTip(QStringLiteral("<p>") + model_.refusal().toHtmlEscaped() +
                           QStringLiteral("</p>"));
    close_ = new SkinImage("img_BtSelectClose", this);
    close_->setPicture(Skin::Picture::Close);
    // The close picture has no click of its own. eventFilter turns a left release on it into a
    // cancel.
    close_->installEventFilter(this);

    columnTitles_ = {
        label("lab_BtSelectListViewTitleID", "ID", QRect(40, 48, 40, 20)),
        label("lab_BtSelectListViewTitleFileName", "File Name", QRect(84, 48, 260, 20)),
        label("lab_BtSelectListViewTitleFileSize", "File Size", QRect(348, 48, 90, 20))};
    // The header is hidden, and these labels stand in for it. A left release on one sorts by that
    // column in eventFilter.
    for (QLabel* t : columnTitles_) {
        t->installEventFilter(this);
        t->setCursor(Qt::PointingHandCursor);
    }

    items_ = new FileChoiceItemModel(model_, this);
    view_ = new QTreeView(this);
    view_->setObjectName("ListView_BtSelect");
    view_->setModel(items_);
    view_->setItemDelegate(new FileChoiceDelegate(view_));
    view_->setUniformRowHeights(true);
    view_->setHeaderHidden(true);
    view_->header()->setStretchLastSection(false);
    view_->setTreePosition(1);  // folders fold in the name column; the box stays first
    // A flat tree gets neither fold arrows nor indentation.
    view_->setRootIsDecorated(!model_.tree().flat());
    view_->setIndentation(model_.tree().flat() ? 0 : 16);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setExpandsOnDoubleClick(true);
    view_->setAllColumnsShowFocus(true);
    view_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->verticalScrollBar()->setSingleStep(FileChoiceDelegate::kLineHeight);
    QPalette palette = view_->palette();
    palette.setColor(QPalette::Base, Skin::body());
    palette.setColor(QPalette::Text, Skin::ink());
    palette.setColor(QPalette::Highlight, Skin::accent().lighter(170));
    palette.setColor(QPalette::HighlightedText, Skin::ink());
    view_->setPalette(palette);
    view_->installEventFilter(this);
    // Open folders are tracked by node, because the reset in reshape closes them all in the view.
    connect(view_, &QTreeView::expanded, this,
            [this](const QModelIndex& i) { expanded_.insert(items_->nodeOf(i)); });
    connect(view_, &QTreeView::collapsed, this,
            [this](const QModelIndex& i) { expanded_.erase(items_->nodeOf(i)); });
    connect(items_, &FileChoiceItemModel::choiceChanged, this, &FileSelectionWindow::showChoice);
    showRefusal();
    // A current row from the start lets Space and the arrow keys work at once.
    if (items_->rowCount() > 0)
        view_->setCurrentIndex(items_->index(0, 0));

    selectAll_ = new QCheckBox(this);
    selectAll_->setObjectName("ChkBoxSelectAll_BtSelect");
    selectAll_->setProperty("captionShownBy", QStringLiteral("Lab_BoxSelectAll_BtSelect"));
    // Tristate, so a partial choice can show as PartiallyChecked in showChoice.
    selectAll_->setTristate(true);
    selectAllLabel_ = label("Lab_BoxSelectAll_BtSelect", "Select All", QRect(38, 212, 140, 22));
    selectAllLabel_->installEventFilter(this);
    connect(selectAll_, &QCheckBox::clicked, this, [this] {
        // The box shows the files' state; a click chooses all shown, or none when all were.
        model_.selectAllClicked(!model_.selectAll());
        items_->boxesChanged();
    });

    filter_ = new QLineEdit(this);
    filter_->setObjectName("FilterEdit_BtSelect");
    filter_->setClearButtonEnabled(true);
    filter_->setPlaceholderText(ClientTexts::english()[Ct::ChoiceFilterHint]);
    filter_->setAccessibleName(filter_->placeholderText());
    connect(filter_, &QLineEdit::textChanged, this, &FileSelectionWindow::applyFilter);
    // The filter, like the kinds menu, is disabled when there are fewer than two files.
    filter_->setEnabled(model_.fileCount() > 1);

    buildKindMenu();

    chosen_ = new ElidingLabel("LabChosen_BtSelect", this);

    ok_ = new ImageButton("BtnSelect_BtSelect", "lab_ErrorMsg_OK_Text", "OK", this);
    cancel_ = new ImageButton("BtnCancel_BtSelect", "lab_ErrorMsg_Cancel_Text", "Cancel", this);
    connect(ok_, &ImageButton::clicked, this, &FileSelectionWindow::confirmSelection);
    connect(cancel_, &ImageButton::clicked, this, &FileSelectionWindow::cancelSelection);

    setTabOrder(view_, selectAll_);
    setTabOrder(selectAll_, filter_);
    setTabOrder(filter_, kinds_);
}

void FileSelectionWindow::buildKindMenu() {
    kinds_ = new QToolButton(this);
    kinds_->setObjectName("BtnKinds_BtSelect");
    kinds_->setText(ClientTexts::english()[Ct::ChoiceKinds]);
    kinds_->setPopupMode(QToolButton::InstantPopup);
    kinds_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    kindMenu_ = new QMenu(kinds_);
    kindMenu_->setObjectName("MenuKinds_BtSelect");
    for (size_t k = 0; k < kFileKinds.size(); ++k) {
        // The caption is replaced with a shown count each time the menu opens.
        QAction* a = kindMenu_->addAction(kindNames_[k]);
        a->setObjectName(QStringLiteral("ActKind%1_BtSelect").arg(k));
        a->setCheckable(true);
        // Passes the action's kind and its new checked state to the model, then redraws the boxes.
        connect(a, &QAction::triggered, this, [this, k](bool on) {
            model_.setKindChecked(kFileKinds[k], on);
            items_->boxesChanged();
        });
    }
    kinds_->setMenu(kindMenu_);
    connect(kindMenu_, &QMenu::aboutToShow, this, &FileSelectionWindow::refreshKindMenu);
    kinds_->setEnabled(model_.fileCount() > 1);
}

void FileSelectionWindow::refreshKindMenu() {
    const auto actions = kindMenu_->actions();
    // Bounded by both counts, in case the menu holds fewer actions than there are kinds.
    for (size_t k = 0; k < kFileKinds.size() && k < size_t(actions.size()); ++k) {
        const auto count = model_.kindCount(kFileKinds[k]);
        QAction* a = actions[qsizetype(k)];
        // For example "Video (12)": the count is of shown files only, so it follows the filter,
        // and is formatted for the locale.
        a->setText(QStringLiteral("%1 (%2)").arg(kindNames_[k], QLocale().toString(count.shown)));
        a->setEnabled(count.shown > 0);
        // Checked only when every shown file of the kind is chosen. A kind with no shown files is
        // disabled and unchecked.
        a->setChecked(count.shown > 0 && count.chosen == count.shown);
    }
}

void FileSelectionWindow::buildKeys() {
    // Ctrl+F from anywhere in the window; the other keys arrive in keyPressEvent, which the
    // list and the filter field pass on when they have no use for a key.
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this,
            [this] { filter_->setFocus(Qt::ShortcutFocusReason); });
}

void FileSelectionWindow::keyPressEvent(QKeyEvent* event) {
    // Ctrl+A presses the select-all box rather than selecting text or rows.
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll_->click();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        confirmSelection();
    } else if (event->key() == Qt::Key_Escape) {
        cancelSelection();
    } else {
        // Other keys go on to QWidget, and are not accepted here.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void FileSelectionWindow::toggleCurrentRow() {
    const QModelIndex current = view_->currentIndex();
    if (!current.isValid())
        return;
    model_.toggle(items_->nodeOf(current));
    items_->boxesChanged();
}

void FileSelectionWindow::applyFilter(const QString& text) {
    reshape([&] { model_.setFilter(text); });
    // Folders open only for a non-empty filter that leaves at most 500 files. A filter leaving 320
    // files opens every folder holding one, while 800 leaves the folding as it was.
    if (!model_.filter().isEmpty() && model_.shownFileCount() <= kOpenFoldersBelow)
        view_->expandAll();
}

void FileSelectionWindow::sortBy(int column) {
    reshape([&] { model_.sortColumn(column); });
}

void FileSelectionWindow::reshape(const std::function<void()>& change) {
    // UINT32_MAX marks that there was no current row.
    const uint32_t current =
        view_->currentIndex().isValid() ? items_->nodeOf(view_->currentIndex()) : UINT32_MAX;
    // Copied before the reset. setExpanded below re-adds folders through the expanded signal.
    // Assigning the copy back also keeps folders the filter now hides, so a later filter that
    // shows them again reopens them.
    const std::set<uint32_t> opened = expanded_;
    items_->reshape(change);
    for (uint32_t folder : opened)
        if (model_.isShown(folder))
            view_->setExpanded(items_->indexOf(folder), true);
    expanded_ = opened;
    // The previous row stays current if it is still shown. Otherwise the first row becomes
    // current, or none when nothing is shown.
    QModelIndex keep = current != UINT32_MAX ? items_->indexOf(current) : QModelIndex();
    if (!keep.isValid() && items_->rowCount() > 0)
        keep = items_->index(0, 0);
    if (keep.isValid()) {
        view_->setCurrentIndex(keep);
        view_->scrollTo(keep);
    }
}

void FileSelectionWindow::showChoice() {
    const ChoiceState all = model_.selectAllState();
    selectAll_->setCheckState(all == ChoiceState::All    ? Qt::Checked
                              : all == ChoiceState::Some ? Qt::PartiallyChecked
                                                         : Qt::Unchecked);
    const QLocale locale;
    // The rows keep the list's own size texts; a total of many files reads better in the
    // largest unit that fits ("1.2 TB" rather than 1258291.2MB).
    chosen_->setText(chosenFormat_.arg(
        locale.toString(model_.chosenCount()), locale.toString(model_.choosableFileCount()),
        locale.formattedDataSize(qint64(std::min<uint64_t>(model_.chosenBytes(), INT64_MAX)), 1,
                                 QLocale::DataSizeTraditionalFormat)));
}

bool FileSelectionWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only Space without modifiers and Ctrl+A are taken from the list. Its other keys, arrows
    // included, keep their usual meaning.
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            toggleCurrentRow();
            return true;
        }
        // The list would select its rows; here Ctrl+A is "Select All".
        if (key->matches(QKeySequence::SelectAll)) {
            selectAll_->click();
            return true;
        }
        return false;
    }
    // From here on only left releases on the other watched widgets act. All else, and every other
    // event of the list, goes on unchanged.
    if (watched == view_ || event->type() != QEvent::MouseButtonRelease ||
        static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return QWidget::eventFilter(watched, event);
    if (watched == close_) {
        cancelSelection();
        return true;
    }
    if (watched == selectAllLabel_) {
        model_.selectAllLabelClicked();
        items_->boxesChanged();
        return true;
    }
    // Title c sorts column c.
    for (int c = 0; c < 3; ++c)
        if (watched == columnTitles_[size_t(c)]) {
            sortBy(c);
            return true;
        }
    return QWidget::eventFilter(watched, event);
}

void FileSelectionWindow::applyTexts(const TextSet& texts) {
    // The writer sets this window's captions from the language's texts. fit() comes only after
    // layoutForSize, so captions are fitted where they will finally stand.
    WindowTextWriter writer(*this);
    writer.write(texts.texts(LanguageWindow::FileSelection));
    const ClientTexts& client = texts.client;
    chosenFormat_ = client[Ct::ChoiceChosen];
    for (size_t k = 0; k < kKindTexts.size(); ++k)
        kindNames_[k] = client[kKindTexts[k]];
    kinds_->setText(client[Ct::ChoiceKinds]);
    kinds_->setAccessibleName(client[Ct::ChoiceKinds]);
    filter_->setPlaceholderText(client[Ct::ChoiceFilterHint]);
    filter_->setAccessibleName(client[Ct::ChoiceFilterHint]);
    view_->setAccessibleName(client[Ct::ChoiceListName]);
    // Read from the label, which the writer has just set in the new language.
    selectAll_->setAccessibleName(selectAllLabel_->text());
    // The hidden header's titles follow the visible title labels.
    items_->setColumnTitles(
        {columnTitles_[0]->text(), columnTitles_[1]->text(), columnTitles_[2]->text()});
    // Re-labels the kind actions with the new kind names and their counts.
    refreshKindMenu();
    showChoice();
    layoutForSize();
    writer.fit();
    setWindowTitle(texts.messages[Msg::FormBtSelectMsg0]);
    // Read only when an oversize choice needs asking about, in sendableChoice.
    choiceTexts_ = {client[Ct::ChoiceTooLong], client[Ct::ChoiceSendAll],
                    client[Ct::ChoiceChooseFewer]};
}

void FileSelectionWindow::layoutForSize() {
    const int w = width(), h = height();
    // Leaves 44 px on the right for the close picture at w - 30.
    title_->setGeometry(kMargin, 8, w - kMargin - 44, 24);
    close_->setGeometry(w - 30, 11, 18, 18);
    view_->setGeometry(kMargin, kListTop, w - 2 * kMargin, h - kListTop - kBelowList);

    const int rowY = h - kChoiceRowFromBottom;
    selectAll_->setGeometry(kMargin, rowY + 2, 18, 18);
    // At least 100 px, or the caption's width plus 4. The filter fills the space from 10 px past
    // the label's right edge to 6 px before the kinds button. For example, w = 600 and an 80-pixel
    // button put the button at 504. The label's right edge is 137, so the filter starts at 147 and
    // is 351 wide.
    const int labelWidth = std::max(
        100, selectAllLabel_->fontMetrics().horizontalAdvance(selectAllLabel_->text()) + 4);
    selectAllLabel_->setGeometry(38, rowY, labelWidth, 22);
    // Room for the menu's arrow beside the caption.
    const int kindsWidth = kinds_->sizeHint().width() + 18;
    kinds_->setGeometry(w - kMargin - kindsWidth, rowY - 1, kindsWidth, 24);
    const int filterLeft = selectAllLabel_->geometry().right() + 10;
    filter_->setGeometry(filterLeft, rowY - 1, kinds_->x() - 6 - filterLeft, 24);

    const int footerY = h - kFooterFromBottom;
    // Each button is as wide as its caption needs. Cancel sits 26 px from the right edge, OK 16 px
    // left of it, and the chosen total fills the space up to 8 px before OK.
    for (ImageButton* b : {ok_, cancel_})
        b->setWidth(b->neededWidth());
    cancel_->move(w - 26 - cancel_->width(), footerY);
    ok_->move(cancel_->x() - 16 - ok_->width(), footerY);
    chosen_->setGeometry(kMargin, footerY + 4, ok_->x() - 8 - kMargin, 22);
    // Placed last, because the columns depend on the list's new width.
    placeColumns();
}

void FileSelectionWindow::placeColumns() {
    // The identifier and size columns as wide as their titles and texts need; the name takes
    // the rest.
    auto titleWidth = [this](int column, int designed) {
        const QLabel* t = columnTitles_[size_t(column)];
        return std::max(designed, t->fontMetrics().horizontalAdvance(t->text()) + 6);
    };
    const QFontMetrics rows(view_->font());
    const int idWidth =
        std::max(titleWidth(0, 40),
                 rows.horizontalAdvance(QString::number(std::max(model_.fileCount() - 1, 0))) + 8);
    const int sizeWidth = std::max(titleWidth(2, 90), rows.horizontalAdvance("99999.9MB") + 8);
    // The scroll bar's width is subtracted whether it shows or not, using the style's extent when
    // it is hidden.
    const int scroll = view_->verticalScrollBar()->isVisible()
                           ? view_->verticalScrollBar()->width()
                           : style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int inner = view_->width() - scroll;
    const int first = FileChoiceDelegate::kBoxWidth + idWidth;
    // The name column takes the rest, but never less than 60. For example, a 568-pixel list with a
    // 16-pixel bar leaves 552. A 24 + 40 first column and a 98-pixel size column then leave a name
    // column of 390.
    const int name = std::max(60, inner - first - sizeWidth);
    view_->header()->resizeSection(0, first);
    view_->header()->resizeSection(1, name);
    view_->header()->resizeSection(2, sizeWidth);
    const int x = view_->x();
    // The ID title starts after the box strip. The other titles start 4 px into their columns.
    columnTitles_[0]->setGeometry(x + FileChoiceDelegate::kBoxWidth, 48, idWidth, 20);
    columnTitles_[1]->setGeometry(x + first + 4, 48, name - 4, 20);
    columnTitles_[2]->setGeometry(x + first + name + 4, 48, sizeWidth - 4, 20);
}

void FileSelectionWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutForSize();
}

Qt::Edges FileSelectionWindow::resizeEdges(QPoint pos) const {
    return size_grip::edgesAt(size(), pos);
}

void FileSelectionWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    // A press on the resize edges takes precedence over the header. A left press anywhere else is
    // left to the child widgets.
    if (const Qt::Edges edges = resizeEdges(pos))
        drag_.press(*event, edges);
    else if (pos.y() < kHeader)
        drag_.press(*event);
}

void FileSelectionWindow::mouseMoveEvent(QMouseEvent* event) {
    // While no drag claims the move, the cursor shows which edges a press there would resize.
    if (drag_.follow(*event))
        return;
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

void FileSelectionWindow::mouseReleaseEvent(QMouseEvent*) {
    // Any button's release ends the drag.
    drag_.release();
}

void FileSelectionWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The language is applied on each show, after the window has been laid out in English.
    if (hooks_.applyLanguage)
        hooks_.applyLanguage(*this);
    view_->setFocus(Qt::OtherFocusReason);
}

void FileSelectionWindow::closeEvent(QCloseEvent* event) {
    // Reported only when the size differs from the one it opened with, or from the design size
    // when none was given.
    if (hooks_.sizeChosen && size() != hooks_.size.value_or(QSize(kWidth, kHeight)))
        hooks_.sizeChosen(size());
    QWidget::closeEvent(event);
}

void FileSelectionWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Skin::drawWindow(p, rect(), 8, kHeader);
    size_grip::draw(p, size());
}

void FileSelectionWindow::bringForward() {
    show();
    raise();
    activateWindow();
}

// A choice of thousands of files makes a request longer than the router's web server takes:
// asked here, before anything is queued, rather than refused by the router afterwards.
std::optional<QString> FileSelectionWindow::sendableChoice() {
    // When checkedValue gives nothing, or the choice fits in one request, the result is returned
    // as it is. Only an oversize choice is asked about.
    std::optional<QString> checked = model_.checkedValue();
    if (!checked || FileUpload::choiceFits(*checked))
        return checked;
    QMessageBox box(QMessageBox::Warning, windowTitle(),
                    choiceTexts_.tooLong.arg(locale().toString(model_.chosenCount())),
                    QMessageBox::NoButton, this);
    QPushButton* all = box.addButton(choiceTexts_.sendAll, QMessageBox::AcceptRole);
    all->setObjectName(QStringLiteral("BtnSendAll_BtSelect"));
    QPushButton* fewer = box.addButton(choiceTexts_.chooseFewer, QMessageBox::RejectRole);
    fewer->setObjectName(QStringLiteral("BtnChooseFewer_BtSelect"));
    // Choose fewer is the default, so pressing Enter in the message keeps the user in the window.
    box.setDefaultButton(fewer);
    box.exec();
    if (box.clickedButton() == all)
        return QStringLiteral("All");
    return std::nullopt;
}

void FileSelectionWindow::confirmSelection() {
    const std::optional<QString> wanted = model_.checkedValue();
    const std::optional<QString> checked = sendableChoice();
    // A choice that existed but came back empty means "choose fewer": the window stays open. A
    // model with no choice value still runs afterConfirm and closes, without a queue entry.
    if (wanted && !checked)
        return;  // back to the choice, to choose fewer
    if (checked && hooks_.appendQueueEntry)
        hooks_.appendQueueEntry(model_.title(), *checked, model_.fullPath());
    if (hooks_.afterConfirm)
        hooks_.afterConfirm();
    // close() leads to closeEvent, which reports the size, and the window then deletes itself.
    close();
}

void FileSelectionWindow::cancelSelection() {
    close();
}

}  // namespace fv::ui
