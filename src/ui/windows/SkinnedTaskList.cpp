/*
 * Builds and drives a skinned task list: a title strip with one clickable panel and one drag
 * handle per column, a stack of line images each holding a label per column plus a progress
 * picture, and two skinned scroll bars. TaskLinesView decides which rows sit on which lines and
 * what is selected or highlighted, ColumnLayout owns the widths and drags, and HorizontalScroll
 * owns the sideways shift. Every user action or data change goes through one of those, then relays
 * the affected widgets (layoutColumns), recomputes the bars and copies texts into the labels
 * (render or renderCells). Mouse events on child widgets arrive through the event filter and are
 * routed by which widget they came from. The timer tick redraws only when the row source's
 * revision or the view moved since the last drawn tick.
 */
#include "ui/windows/SkinnedTaskList.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "app/tasklist/LineHint.h"
#include "app/tasklist/VerticalScrollRule.h"
#include "platform/DebugLog.h"
#include "ui/skin/LineLabel.h"
#include "ui/skin/Skin.h"
#include "ui/skin/SkinImage.h"
#include "ui/skin/SkinScrollBar.h"

namespace fv::ui {

namespace {

// Column name parts as the controls are named: lab_FVPageInfoLV<Line>_n, lab_..Title<Title>,
// panel_FVPageInfoLVStretchColumn<Handle>.
struct ColumnNames {
    // Middle part of each line label's name, e.g. "DLSp" gives lab_FVPageInfoLVDLSp_3 on the third
    // line.
    const char* line;
    // Suffix of the title panel and title label names.
    const char* title;
    // Suffix of the width handle's name.
    const char* handle;
    // English title text shown until a language replaces it; also the panel's tooltip.
    const char* caption;
};
// One entry per column, in column index order, so kNames[k] names column k everywhere below.
constexpr std::array<ColumnNames, kColumnCount> kNames = {{
    {"Name", "Name", "Name", "File Name"},
    {"Type", "Type", "Type", "Type"},
    {"Progress", "Progress", "Progress", "Progress"},
    {"Status", "Status", "Status", "Status"},
    {"Size", "Size", "Size", "Size"},
    {"DLSp", "DLSpeed", "DLSp", "Download Speed"},
    {"UpSp", "UpSpeed", "UpSp", "Upload Speed"},
    {"TimeLeft", "TimeLeft", "TimeLeft", "Time Left"},
}};

// Designed for a 635-pixel list; the last column gets its extra 10 pixels on top.
constexpr ColumnLayout::Widths kDesignedWidths = {115, 50, 85, 100, 65, 80, 70, 60};
// Handles straddle the column's right edge, half on each side.
constexpr int kHandleWidth = 6;
// Inner margin on both sides of every title and cell label.
constexpr int kPad = 5;
// Progress picture is this wide and 14 high; its text label starts 4 pixels after it.
constexpr int kPictureWidth = 28;
// The sort arrow at the right end of its title.
constexpr int kArrowWidth = 8;
// Full height of the arrow; the tip sits half of it above or below the title's centre line.
constexpr int kArrowHeight = 5;

// True only while an application-wide wait or busy cursor is set, so a line's arrow cursor does
// not fight it.
bool busyCursorShowing() {
    const QCursor* c = QApplication::overrideCursor();
    return c && (c->shape() == Qt::WaitCursor || c->shape() == Qt::BusyCursor);
}

// Errors get the skin's warning colour, finished or seeding tasks a fixed colour, every other
// state the plain ink.
QColor statusColour(TaskState state) {
    if (state == TaskState::FormatError || state == TaskState::Error)
        return Skin::warning();
    if (finishedOrSeeding(state))
        return QColor(0x2b, 0x8a, 0x48);
    return Skin::ink();
}

}  // namespace

// Starts at the designed widths: fixed size is the columns' initial total plus the vertical bar's
// thickness, by title, kLines lines and the horizontal bar's thickness.
SkinnedTaskList::SkinnedTaskList(QWidget* parent) : QWidget(parent), columns_(kDesignedWidths) {
    setObjectName(QStringLiteral("panel_FVPageInfoListView"));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Task list"));
    setFixedSize(columns_.initialTotal() + SkinScrollBar::kThickness,
                 kTitleHeight + kLines * kLineHeight + SkinScrollBar::kThickness);
    buildTitles();
    for (int n = 0; n < kLines; ++n)
        addLine();
    // Guide is a one-pixel accent line spanning titles and lines, shown only while a width handle
    // is dragged.
    guide_ = new QWidget(this);
    guide_->setObjectName(QStringLiteral("panel_FVPageInfoLVColumnLine"));
    guide_->setAutoFillBackground(true);
    QPalette gp = guide_->palette();
    gp.setColor(QPalette::Window, Skin::accent());
    guide_->setPalette(gp);
    guide_->setGeometry(0, 0, 1, kTitleHeight + kLines * kLineHeight);
    guide_->hide();

    // Vertical bar sits right of the viewport beside the lines only, not the titles.
    vbar_ = new SkinScrollBar(Qt::Vertical, QStringLiteral("img_VScrollBar"), this);
    vbar_->setGeometry(viewportWidth(), kTitleHeight, SkinScrollBar::kThickness,
                       kLines * kLineHeight);
    // Horizontal bar sits under the lines and stays hidden until updateHorizontalBar finds the
    // columns wider than the viewport.
    hbar_ = new SkinScrollBar(Qt::Horizontal, QStringLiteral("img_HScrollBar"), this);
    hbar_->setGeometry(0, kTitleHeight + kLines * kLineHeight, viewportWidth(),
                       SkinScrollBar::kThickness);
    hbar_->hide();

    // Each TaskLinesView move reports whether the top row changed; scrolled repaints and announces
    // only then.
    connect(vbar_, &SkinScrollBar::arrowStep, this,
            [this](int d) { scrolled(d < 0 ? view_.lineUp() : view_.lineDown(rowCount())); });
    connect(vbar_, &SkinScrollBar::trackPage, this,
            [this](int d) { scrolled(d < 0 ? view_.pageUp() : view_.pageDown(rowCount())); });
    // A thumb step arrives as a row delta, applied relative to the current top row.
    connect(vbar_, &SkinScrollBar::thumbStep, this,
            [this](int d) { scrolled(view_.setTopRow(view_.topRow() + d, rowCount())); });
    // A sideways move needs the columns shifted and the thumb replaced, in that order, since the
    // bar reads the new position.
    auto hmove = [this](bool moved) {
        if (moved) {
            layoutColumns();
            updateHorizontalBar();
        }
    };
    connect(hbar_, &SkinScrollBar::arrowStep, this,
            [this, hmove](int d) { hmove(d < 0 ? hscroll_.stepLeft() : hscroll_.stepRight()); });
    connect(hbar_, &SkinScrollBar::trackPage, this,
            [this, hmove](int d) { hmove(d < 0 ? hscroll_.pageLeft() : hscroll_.pageRight()); });
    connect(hbar_, &SkinScrollBar::thumbStep, this,
            [this, hmove](int d) { hmove(hscroll_.moveTo(hscroll_.pos() + d)); });

    // Initial placement: columns at shift zero, then both thumbs for an empty source.
    layoutColumns();
    updateVerticalBar();
    updateHorizontalBar();
}

// Visible list width comes from ColumnLayout, which may differ from the columns' total.
int SkinnedTaskList::viewportWidth() const {
    return columns_.viewport();
}

QString SkinnedTaskList::columnTitle(int column) const {
    // Out-of-range columns yield an empty string rather than indexing past the arrays.
    return column >= 0 && column < kColumnCount ? titleLabels_[column]->text() : QString();
}

// Panels and labels first, then the filler, then the handles, so later-created siblings (the
// handles) sit above the panels they overlap.
void SkinnedTaskList::buildTitles() {
    titleStrip_ = new QWidget(this);
    titleStrip_->setObjectName(QStringLiteral("panel_FVPageInfoLVTitle"));
    titleStrip_->setGeometry(0, 0, viewportWidth(), kTitleHeight);
    QFont f = font();
    f.setPixelSize(11);
    f.setBold(true);
    for (int k = 0; k < kColumnCount; ++k) {
        const QString title = QString::fromLatin1(kNames[k].title);
        auto* panel = new QWidget(titleStrip_);
        panel->setObjectName(QStringLiteral("panel_FVPageInfoLVTitle") + title);
        panel->setCursor(Qt::PointingHandCursor);
        // Clicks and hover on a panel reach titleEvent through this widget's event filter.
        panel->installEventFilter(this);
        auto* label = new LineLabel(QStringLiteral("lab_FVPageInfoLVTitle") + title, panel);
        label->setText(QString::fromLatin1(kNames[k].caption));
        label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
        panel->setToolTip(label->text());
        label->setFont(f);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, Skin::mutedInk());
        label->setPalette(pal);
        titlePanels_[k] = panel;
        titleLabels_[k] = label;
    }
    // Covers the strip to the right of the last column; layoutColumns sizes it and gives it zero
    // width when the columns overflow.
    filler_ = new QWidget(titleStrip_);
    filler_->setObjectName(QStringLiteral("panel_FVPageInfoLVTitleReserved"));
    for (int k = 0; k < kColumnCount; ++k) {
        auto* handle = new QWidget(titleStrip_);
        handle->setObjectName(QStringLiteral("panel_FVPageInfoLVStretchColumn") +
                              QString::fromLatin1(kNames[k].handle));
        handle->setCursor(Qt::SplitHCursor);
        handle->installEventFilter(this);
        handles_[k] = handle;
    }
}

// Appends one line below the existing ones; n is 0-based, num its 1-based number used in every
// child's name.
void SkinnedTaskList::addLine() {
    QFont f = font();
    f.setPixelSize(11);
    const int n = static_cast<int>(lines_.size());
    const QString num = QString::number(n + 1);
    Line line;
    line.image = new SkinImage(QStringLiteral("img_ListViewLine_") + num, this);
    line.image->setGeometry(0, lineTop(n + 1), viewportWidth(), kLineHeight);
    // Tracking lets MouseMove arrive without a pressed button, so the hover hint updates as the
    // pointer moves.
    line.image->setMouseTracking(true);
    line.image->installEventFilter(this);
    for (int k = 0; k < kColumnCount; ++k) {
        auto* label = new LineLabel(
            QStringLiteral("lab_FVPageInfoLV") + QString::fromLatin1(kNames[k].line) + "_" + num,
            line.image);
        label->setFont(f);
        label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
        line.labels[k] = label;
    }
    // Progress picture is a child of the line image, so deleting the image in setListSize takes it
    // and the labels with it.
    line.progress =
        new SkinImage(QStringLiteral("img_FVPageInfoListViewProgress_") + num, line.image);
    // Lets presses on the picture fall through to the line image, where lineEvent handles them.
    line.progress->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Children added after the widget is already visible stay hidden unless shown, as happens when
    // setListSize grows the list.
    line.image->show();
    lines_.push_back(line);
}

void SkinnedTaskList::setListSize(int viewport, int lines) {
    // Line count kept between kLines and the view's maximum; asking for 3 gives kLines.
    lines = std::clamp(lines, kLines, TaskLinesView::kMaxLines);
    columns_.fitTo(viewport);
    // Grows or shrinks the line images until they match; removing from the back keeps names and
    // numbering contiguous.
    while (lineCount() < lines)
        addLine();
    while (lineCount() > lines) {
        delete lines_.back().image;
        lines_.pop_back();
    }
    // View learns the new line count before anything is laid out or painted from it.
    view_.setLineCount(lines, rowCount());
    const int view = viewportWidth();
    const int linesHeight = lines * kLineHeight;
    setFixedSize(view + SkinScrollBar::kThickness,
                 kTitleHeight + linesHeight + SkinScrollBar::kThickness);
    titleStrip_->setGeometry(0, 0, view, kTitleHeight);
    for (int n = 0; n < lineCount(); ++n)
        lines_[size_t(n)].image->setGeometry(0, lineTop(n + 1), view, kLineHeight);
    guide_->resize(1, kTitleHeight + linesHeight);
    vbar_->setGeometry(view, kTitleHeight, SkinScrollBar::kThickness, linesHeight);
    hbar_->setGeometry(0, kTitleHeight + linesHeight, view, SkinScrollBar::kThickness);
    // Layout, bar, layout again: the bar recompute can change the horizontal shift for the new
    // widths, and the second pass places the columns at that shift.
    layoutColumns();
    updateHorizontalBar();
    layoutColumns();
    paintFromTop();
    update();
}

// Positions every column's title panel, handle and cells at its layout left minus the horizontal
// shift, so all columns move together when scrolled.
void SkinnedTaskList::layoutColumns() {
    const int shift = hscroll_.shiftPx();
    const int view = viewportWidth();
    for (int k = 0; k < kColumnCount; ++k) {
        const int x = columns_.left(k) - shift;
        const int w = columns_.width(k);
        titlePanels_[k]->setGeometry(x, 0, w, kTitleHeight);
        const bool arrow = sortIndicator_ && sortIndicator_->column == k;
        // Sorted column's title label gives up arrow width plus a pad on the right; e.g. width 85
        // leaves 85 − 10 − 13 = 62 for the text.
        const int arrowRoom = arrow ? kArrowWidth + kPad : 0;
        titleLabels_[k]->setGeometry(kPad, 0, std::max(0, w - 2 * kPad - arrowRoom), kTitleHeight);
        handles_[k]->setGeometry(x + w - kHandleWidth / 2, 0, kHandleWidth, kTitleHeight);
        for (Line& line : lines_) {
            // Progress column holds the 28×14 picture centred vertically ((30 − 14) / 2 = 8) and
            // the text after it plus a 4-pixel gap.
            if (k == kColProgress) {
                line.progress->setGeometry(x + kPad, (kLineHeight - 14) / 2, kPictureWidth, 14);
                line.labels[k]->setGeometry(x + kPad + kPictureWidth + 4, 0,
                                            std::max(0, w - 2 * kPad - kPictureWidth - 4),
                                            kLineHeight);
            } else {
                line.labels[k]->setGeometry(x + kPad, 0, std::max(0, w - 2 * kPad), kLineHeight);
            }
        }
    }
    // Where the columns end on screen; the filler spans from there to the viewport edge, clamped
    // at zero width.
    const int end = columns_.total() - shift;
    filler_->setGeometry(end, 0, std::max(0, view - end), kTitleHeight);
    // The last handle would dangle past the list's right edge; hide it there.
    QWidget* last = handles_[kColumnCount - 1];
    // Visible only if its right pixel is left of the viewport's edge.
    last->setVisible(last->geometry().right() < view);
    // Raised after every layout so the handles stay above panels whose geometry just changed.
    for (QWidget* h : handles_)
        h->raise();
}

// Widths that ColumnLayout rejects leave the layout untouched; accepted ones get the same layout,
// bar, layout sequence as setListSize.
bool SkinnedTaskList::restoreColumnWidths(const ColumnLayout::Widths& widths) {
    if (!columns_.restore(widths))
        return false;
    layoutColumns();
    updateHorizontalBar();
    layoutColumns();
    update();
    return true;
}

// Forgetting the last tick keeps the next tick from skipping the redraw; render applies the new
// words at once.
void SkinnedTaskList::setStatusWords(const ClientTexts& texts) {
    statusWords_ = texts;
    lastTick_.reset();
    render();
}

QString SkinnedTaskList::shownText(int row, int column) const {
    if (!rows_)
        return {};
    const QString text = rows_->text(row, column);
    // Status column maps the source's text through the language's status words, as renderCells
    // does for the drawn lines.
    return column == kColStatus ? statusWords_.statusWord(text) : text;
}

void SkinnedTaskList::setSortIndicator(std::optional<SortIndicator> indicator) {
    // Same indicator does nothing; a change relays the columns because the sorted title's label
    // narrows for the arrow.
    if (indicator == sortIndicator_)
        return;
    sortIndicator_ = indicator;
    layoutColumns();
    update();
}

// A revision from the previous source says nothing about this one, so the tick basis is cleared
// before painting.
void SkinnedTaskList::setRows(const TaskRowSource* rows) {
    rows_ = rows;
    lastTick_.reset();
    paintFromTop();
}

void SkinnedTaskList::paintFromTop() {
    // Without a source the view is not filled, but highlight, vertical thumb and labels are still
    // refreshed.
    if (rows_)
        view_.paint(*rows_);
    view_.highlight(rowCount());
    updateVerticalBar();
    render();
}

// Periodic redraw, skipped when the source's revision, top row and selection all equal what the
// last drawn tick used.
void SkinnedTaskList::timerTick() {
    try {
        if (!rows_)
            return;
        const int top = view_.topRow();
        const int selected = view_.selectedRow();
        // Every change of rows or view draws at once; the tick only catches what that missed,
        // so an idle list is not re-read (time left and all) every second.
        const TickBasis basis{rows_->revision(), top, selected};
        // A source that reports no revision is redrawn on every tick, since there is nothing to
        // compare.
        if (basis.revision && lastTick_ == basis)
            return;
        view_.timerTick(*rows_);
        updateVerticalBar();
        render();
        // Basis is recorded after view_.timerTick, which may move the top row or selection, so the
        // next tick compares with what was drawn.
        lastTick_ = TickBasis{basis.revision, view_.topRow(), view_.selectedRow()};
        if (top != view_.topRow() || selected != view_.selectedRow())
            announceState();
    } catch (const std::exception& e) {
        // Exceptions stop at the tick and are only logged, so the timer keeps running.
        DebugLog::write(std::string("TimerBlackLVTimer(): E.Message = ") + e.what());
    }
}

void SkinnedTaskList::resetList() {
    view_.reset();
    updateVerticalBar();
    render();
}

void SkinnedTaskList::restoreState(int topRow, int selectedRow) {
    view_.setTopRow(topRow, rowCount());
    view_.setSelectedRow(selectedRow);
    paintFromTop();
}

bool SkinnedTaskList::wheelStep(int direction) {
    // taskPageShowing_ is passed on, so TaskLinesView decides how the wheel behaves when the task
    // page is not showing.
    const bool moved = view_.wheel(direction, rowCount(), taskPageShowing_);
    scrolled(moved);
    return moved;
}

void SkinnedTaskList::scrolled(bool moved) {
    if (!moved)
        return;
    paintFromTop();
    announceState();
}

void SkinnedTaskList::announceState() {
    emit viewStateChanged(view_.topRow(), view_.selectedRow());
}

// Repaints only the labels listed in changes, line by line as TaskLinesView maps them.
void SkinnedTaskList::showChangedCells(const CellChanges& changes) {
    if (!rows_)
        return;
    // The tick that had drawn everything up to this change needs not read the rows again.
    const std::optional<uint64_t> revision = rows_->revision();
    // True only when the last tick saw exactly the revision before this one, e.g. tick at 7 and
    // change to 8; a jump to 9 means another change went undrawn.
    const bool tickWasCurrent =
        lastTick_ && lastTick_->revision && revision && *lastTick_->revision + 1 == *revision;
    for (const ChangedCells& line : view_.paintChanged(*rows_, changes))
        renderCells(line.row, line.columns);
    // Advancing the recorded revision lets the next tick skip, since these cells already show
    // revision 8.
    if (tickWasCurrent)
        lastTick_->revision = revision;
}

void SkinnedTaskList::render() {
    // Bit k stands for column k; with eight columns this is 0xFF.
    constexpr uint32_t kAllColumns = (1u << kColumnCount) - 1;
    for (int n = 0; n < lineCount(); ++n) {
        const ShownLine& shown = view_.line(n);
        Line& line = lines_[n];
        renderCells(n, kAllColumns);
        // Only the view's highlighted line gets the highlight picture; every other line's picture
        // is cleared.
        line.image->setPicture(view_.highlightedLine() == n
                                   ? std::optional<Skin::Picture>(Skin::Picture::ListLineHighlight)
                                   : std::nullopt);
        // Property is written only on change, avoiding a dynamic-property event on every redraw.
        if (line.image->property("acceptsInput") != QVariant(shown.acceptsInput))
            line.image->setProperty("acceptsInput", shown.acceptsInput);
    }
}

void SkinnedTaskList::renderCells(int n, uint32_t columns) {
    const ShownLine& shown = view_.line(n);
    Line& line = lines_[size_t(n)];
    for (int k = 0; k < kColumnCount; ++k) {
        // Columns not flagged keep their labels untouched, so only changed cells repaint.
        if (!(columns & (1u << k)))
            continue;
        line.labels[k]->setText(k == kColStatus ? statusWords_.statusWord(shown.texts[k])
                                                : shown.texts[k]);
        // Runs every second for every line: only a change of colour touches the palette.
        const QColor colour = shown.stale       ? Skin::staleInk()
                              : k == kColStatus ? statusColour(shown.state)
                                                : Skin::ink();
        if (line.labels[k]->palette().color(QPalette::WindowText) != colour) {
            QPalette pal = line.labels[k]->palette();
            pal.setColor(QPalette::WindowText, colour);
            line.labels[k]->setPalette(pal);
        }
    }
    // Progress picture follows the same bit; a negative picture index clears it.
    if (columns & (1u << kColProgress)) {
        line.progress->setDimmed(shown.stale);
        line.progress->setPicture(
            shown.picture >= 0 ? std::optional<Skin::Picture>(Skin::signalPicture(shown.picture))
                               : std::nullopt);
    }
}

// Thumb size, offset and step come from VerticalScrollRule using row count, track length and line
// count, then the current top row.
void SkinnedTaskList::updateVerticalBar() {
    const int track = vbar_->trackLength();
    const auto thumb = VerticalScrollRule::compute(rowCount(), track, lineCount());
    vbar_->setThumb(thumb.visible, VerticalScrollRule::thumbOffset(thumb, view_.topRow(), track),
                    thumb.height);
    // Row step per thumb pixel kept as a property on the bar.
    vbar_->setProperty("vThumbStep", thumb.step);
}

void SkinnedTaskList::updateHorizontalBar() {
    // Overflow of the columns past the viewport decides visibility and thumb; position and maximum
    // are mirrored as bar properties.
    hscroll_.recompute(columns_.overflow(), hbar_->trackLength());
    hbar_->setVisible(hscroll_.visible());
    hbar_->setThumb(hscroll_.visible(), hscroll_.thumbOffset(), hscroll_.thumbWidth());
    hbar_->setProperty("hScrollPos", hscroll_.pos());
    hbar_->setProperty("hScrollMax", hscroll_.max());
}

void SkinnedTaskList::resetScrollImages() {
    vbar_->resetImages();
    hbar_->resetImages();
}

bool SkinnedTaskList::eventFilter(QObject* watched, QEvent* event) {
    // Routes by sender: line images first, then title panels and handles; anything else goes to
    // the base filter.
    for (int n = 0; n < lineCount(); ++n) {
        if (watched == lines_[n].image)
            return lineEvent(n, event);
    }
    for (int k = 0; k < kColumnCount; ++k) {
        if (watched == titlePanels_[k])
            return titleEvent(k, event);
        if (watched == handles_[k])
            return handleEvent(k, event);
    }
    return QWidget::eventFilter(watched, event);
}

bool SkinnedTaskList::lineEvent(int index, QEvent* event) {
    const ShownLine& shown = view_.line(index);
    // Empty name marks an unfilled line; double click and right click ignore it.
    const QString name = shown.texts[kColName];
    SkinImage* image = lines_[index].image;
    try {
        switch (event->type()) {
            case QEvent::MouseButtonPress: {
                auto* me = static_cast<QMouseEvent*>(event);
                setFocus(Qt::MouseFocusReason);
                // Only a left press that actually changes the selection repaints and signals; any
                // press is consumed.
                if (me->button() == Qt::LeftButton && view_.selectLine(index)) {
                    render();
                    emit selectionChanged(view_.selectedRow());
                    announceState();
                }
                return true;
            }
            case QEvent::MouseButtonDblClick: {
                auto* me = static_cast<QMouseEvent*>(event);
                // Double click selects and asks to view the row, in that order, so the request
                // names the new selection.
                if (me->button() == Qt::LeftButton && !name.isEmpty() && view_.selectLine(index)) {
                    render();
                    announceState();
                    emit viewRequested(view_.selectedRow());
                }
                return true;
            }
            case QEvent::MouseButtonRelease: {
                auto* me = static_cast<QMouseEvent*>(event);
                // Right release counts only inside the line image, so pressing and dragging off
                // the line opens no menu.
                const bool inside = image->rect().contains(me->position().toPoint());
                if (me->button() == Qt::RightButton && inside && !name.isEmpty() &&
                    view_.selectLine(index)) {
                    render();
                    announceState();
                    // Menu position is global; the line number is 1-based.
                    emit menuRequested(index + 1, me->globalPosition().toPoint());
                }
                return true;
            }
            // Hover events return false so the line image still receives them after the hint is
            // refreshed.
            case QEvent::MouseMove:
                if (!busyCursorShowing())
                    image->setCursor(Qt::ArrowCursor);
                resetScrollImages();
                image->setToolTip(
                    LineHint::withTimeLeft(LineHint::text(index + 1, name, shown.state),
                                           shown.texts[kColTimeLeft], timeLeftCaption_));
                return false;
            case QEvent::Leave:
                image->setToolTip(QString());
                return false;
            default:
                return false;
        }
    } catch (const std::exception& e) {
        DebugLog::write(
            QStringLiteral("img_ListViewLine_%1MouseUp(); E.Message = ").arg(index + 1) +
            QString::fromUtf8(e.what()));
        // A failure while handling a line event is logged and the event swallowed.
        return true;
    }
}

bool SkinnedTaskList::titleEvent(int column, QEvent* event) {
    switch (event->type()) {
        case QEvent::Enter:
            resetScrollImages();
            return false;
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(event);
            // Sort fires on left release only if the pointer is still over the same panel.
            if (me->button() == Qt::LeftButton &&
                titlePanels_[column]->rect().contains(me->position().toPoint()))
                emit sortRequested(column);
            return true;
        }
        default:
            return false;
    }
}

bool SkinnedTaskList::handleEvent(int column, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return false;
    auto* me = static_cast<QMouseEvent*>(event);
    // Handle centre is the column's right edge on screen; the guide starts one pixel right of it.
    const int handleX = handles_[column]->geometry().center().x();
    switch (type) {
        case QEvent::MouseButtonPress:
            if (me->button() != Qt::LeftButton)
                return true;
            columns_.press(column);
            // Drag distance is measured in global coordinates from the press, independent of any
            // widget moving.
            dragPressX_ = static_cast<int>(me->globalPosition().x());
            guide_->move(handleX + 1, 0);
            guide_->show();
            guide_->raise();
            return true;
        case QEvent::MouseMove:
            // Guide moves only while this column's drag is active and ColumnLayout accepts the
            // distance; guideOffset gives where it allows the edge to go.
            if (columns_.dragging(column) &&
                columns_.dragTo(static_cast<int>(me->globalPosition().x()) - dragPressX_))
                guide_->move(handleX + 1 + columns_.guideOffset(), 0);
            return true;
        case QEvent::MouseButtonRelease:
            if (!columns_.dragging(column))
                return true;
            guide_->hide();
            // Nonzero release means the width changed, so the columns and bar are relaid the same
            // way as after a restore.
            if (columns_.release() != 0) {
                layoutColumns();
                updateHorizontalBar();
                layoutColumns();
            }
            return true;
        default:
            return false;
    }
}

void SkinnedTaskList::keyPressEvent(QKeyEvent* event) {
    using M = TaskLinesView::Move;
    M move;
    switch (event->key()) {
        case Qt::Key_Up:
            move = M::Up;
            break;
        case Qt::Key_Down:
            move = M::Down;
            break;
        case Qt::Key_PageUp:
            move = M::PageUp;
            break;
        case Qt::Key_PageDown:
            move = M::PageDown;
            break;
        case Qt::Key_Home:
            move = M::Home;
            break;
        case Qt::Key_End:
            move = M::End;
            break;
        case Qt::Key_Return:
        // Enter asks to view the selected row only if it exists and has a name.
        case Qt::Key_Enter: {
            const int row = view_.selectedRow();
            if (rows_ && row >= 0 && row < rowCount() && !rows_->text(row, kColName).isEmpty())
                emit viewRequested(row);
            return;
        }
        case Qt::Key_Delete:
            // Delete requests removal only with a valid row selected; which rows go is left to the
            // receiver.
            if (view_.selectedRow() >= 0 && view_.selectedRow() < rowCount())
                emit removeRequested();
            return;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    // A key move may scroll, so the whole view is repainted from the top, not only the highlight.
    if (view_.moveSelection(move, rowCount())) {
        paintFromTop();
        emit selectionChanged(view_.selectedRow());
        announceState();
    }
}

bool SkinnedTaskList::selectRow(int row) {
    // -1 clears the selection; any other row outside 0..rowCount()-1 is refused.
    if (row != -1 && (row < 0 || row >= rowCount()))
        return false;
    if (view_.selectRow(row, rowCount())) {
        paintFromTop();
        emit selectionChanged(view_.selectedRow());
        announceState();
    }
    // True even when the row was already selected and nothing repainted.
    return true;
}

void SkinnedTaskList::mousePressEvent(QMouseEvent* event) {
    // Presses inside the list never move the window.
    setFocus(Qt::MouseFocusReason);
    // Accepting keeps the press from propagating to the parent window.
    event->accept();
}

void SkinnedTaskList::wheelEvent(QWheelEvent* event) {
    const int dy = event->angleDelta().y();
    if (dy != 0) {
        try {
            // Positive y delta is the wheel turned away from the user, i.e. up (-1); each event
            // moves one step whatever its size.
            wheelStep(dy > 0 ? -1 : 1);
        } catch (const std::exception& e) {
            DebugLog::write(std::string(dy > 0 ? "FormMouseWheelUp; E.Message = "
                                               : "FormMouseWheelDown; E.Message = ") +
                            e.what());
        }
    }
    event->accept();
}

void SkinnedTaskList::paintEvent(QPaintEvent* event) {
    // A refresh repaints the few cells whose texts changed, scattered over the lines. Each
    // dirty rectangle is drawn on its own, clipped to itself, and only with what reaches it: a
    // rule drawn across the whole list under a clip of many rectangles costs more than all
    // the cells together.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Each rectangle of the region is painted separately under its own clip.
    for (const QRect& dirty : event->region()) {
        p.save();
        p.setClipRect(dirty);
        paintPart(p, dirty);
        p.restore();
    }
}

void SkinnedTaskList::paintPart(QPainter& p, const QRect& dirty) {
    const int view = viewportWidth();
    // Title background spans the viewport plus the bar's thickness, covering the corner above the
    // vertical bar.
    const QRectF titles(0, 0, view + SkinScrollBar::kThickness, kTitleHeight);
    const bool inTitles = dirty.intersects(titles.toAlignedRect());
    if (inTitles) {
        QLinearGradient g(titles.topLeft(), titles.bottomLeft());
        g.setColorAt(0, QColor(0xfb, 0xfc, 0xfd));
        g.setColorAt(1, QColor(0xe9, 0xee, 0xf3));
        p.fillRect(titles, g);
    }
    const QRect linesArea(0, kTitleHeight, view, lineCount() * kLineHeight);
    if (dirty.intersects(linesArea))
        p.fillRect(linesArea, Qt::white);
    // Each rule only over the dirty part, reaching past it so that its ends (square caps)
    // stay outside the clip unless they are the list's own ends.
    const qreal from = std::max(0, dirty.left() - 2);
    const qreal to = std::min(view, dirty.right() + 3);
    p.setPen(QPen(Skin::lineRule(), 1));
    for (int n = 1; n <= lineCount(); ++n) {
        // Rule sits on each line's bottom pixel row; the 0.5 offset centres the one-pixel pen on
        // it.
        const int y = lineTop(n) + kLineHeight - 1;
        // Rules whose row lies more than one pixel outside the dirty rectangle are not drawn.
        if (from < to && y >= dirty.top() - 1 && y <= dirty.bottom() + 1)
            p.drawLine(QPointF(from, y + 0.5), QPointF(to, y + 0.5));
    }
    if (!inTitles)
        return;
    p.setPen(QPen(QColor(0xc9, 0xd3, 0xde), 1));
    p.drawLine(QPointF(0, kTitleHeight - 0.5), QPointF(titles.right(), kTitleHeight - 0.5));
    if (sortIndicator_ && sortIndicator_->column >= 0 && sortIndicator_->column < kColumnCount) {
        // Pointing down for descending, up for ascending, right of the title's text.
        const QRect panel = titlePanels_[sortIndicator_->column]->geometry();
        const qreal right = panel.right() - kPad + 0.5;
        const qreal mid = panel.center().y() + 0.5;
        // Descending puts the base 2.5 above the centre and the apex 2.5 below, so the triangle
        // points down.
        const qreal tip = sortIndicator_->descending ? kArrowHeight / 2.0 : -kArrowHeight / 2.0;
        QPainterPath arrow;
        arrow.moveTo(right - kArrowWidth, mid - tip);
        arrow.lineTo(right, mid - tip);
        arrow.lineTo(right - kArrowWidth / 2.0, mid + tip);
        arrow.closeSubpath();
        p.save();
        // Clip to the title strip's viewport part keeps an arrow of a column scrolled under the
        // bar corner from showing.
        p.setClipRect(QRect(0, 0, view, kTitleHeight), Qt::IntersectClip);
        p.fillPath(arrow, Skin::mutedInk());
        p.restore();
    }
    // Column separators in the title strip follow the columns as they scroll.
    for (int k = 0; k < kColumnCount; ++k) {
        // Separator at each column's right edge, shifted like the columns, inset 5 pixels top and
        // bottom; edges at or past either side of the viewport are skipped.
        const qreal x = columns_.left(k) + columns_.width(k) - hscroll_.shiftPx() - 0.5;
        if (x > 0 && x < view)
            p.drawLine(QPointF(x, 5), QPointF(x, kTitleHeight - 5));
    }
}

// Both thumbs depend on their bars' track lengths, so they are recomputed after any resize.
void SkinnedTaskList::resizeEvent(QResizeEvent*) {
    updateVerticalBar();
    updateHorizontalBar();
}

}  // namespace fv::ui
