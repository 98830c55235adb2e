#include "app/tasklist/TaskLinesView.h"

#include <algorithm>

#include "app/tasklist/ProgressPicture.h"

namespace fv {

void TaskLinesView::setLineCount(int lines, int rowCount) {
    // The line count is clamped to 5 to 64; resize keeps the existing lines and adds empty ones.
    lines_.resize(static_cast<size_t>(std::clamp(lines, kLines, kMaxLines)));
    // A new line count changes maxTop: 10 rows on 8 lines allow a top of at most 2, so a top of 5
    // becomes 2.
    topRow_ = std::clamp(topRow_, 0, maxTop(rowCount));
    highlight(rowCount);
}

void TaskLinesView::paint(const TaskRowSource& rows) {
    const int count = rows.rowCount();
    for (int n = 0; n < lineCount(); ++n) {
        const int row = topRow_ + n;
        if (row >= 0 && row < count)
            fillLine(n, rows.task(row));
    }
}

CellChanges TaskLinesView::paintChanged(const TaskRowSource& rows, const CellChanges& changes) {
    CellChanges lines;
    for (const ChangedCells& change : changes) {
        const int n = change.row - topRow_;
        if (n < 0 || n >= lineCount() || change.row >= rows.rowCount())
            continue;
        if (fillLine(n, rows.task(change.row)))
            lines.push_back({n, change.columns});
    }
    return lines;
}

bool TaskLinesView::fillLine(int n, const TaskListRow* task) {
    if (!task)
        return false;
    ShownLine& l = lines_[size_t(n)];
    for (int c = 0; c < kColumnCount; ++c)
        l.texts[c] = TaskCells::text(*task, c);
    l.state = task->state();
    l.picture = ProgressPicture::index(task->progress);
    // Only a filled line takes clicks; selectLine refuses lines still at the default ShownLine.
    l.acceptsInput = true;
    l.stale = task->stale;
    return true;
}

void TaskLinesView::clearLines() {
    std::fill(lines_.begin(), lines_.end(), ShownLine{});
}

void TaskLinesView::reset() {
    selectedRow_ = -1;
    topRow_ = 0;
    clearLines();
    clearHighlight();
}

void TaskLinesView::highlight(int rowCount) {
    const int line = selectedRow_ - topRow_;
    const bool shown =
        selectedRow_ >= 0 && selectedRow_ < rowCount && line >= 0 && line < lineCount();
    highlightLine_ = shown ? line : -1;
}

void TaskLinesView::timerTick(const TaskRowSource& rows) {
    const int count = rows.rowCount();
    if (count == 0) {
        if (!lines_[0].texts[kColStatus].isEmpty())
            reset();
        return;
    }
    // A status on the first line past the last row means rows disappeared; reset also clears the
    // selection and the top row.
    if (count < lineCount() && !lines_[size_t(count)].texts[kColStatus].isEmpty())
        reset();
    // A model that shrank while scrolled down would leave the lower lines showing rows that
    // are gone and the view stuck past the end: pull the view back first.
    topRow_ = std::clamp(topRow_, 0, maxTop(count));
    for (int n = 0; n < lineCount(); ++n) {
        if (topRow_ + n >= count)
            lines_[size_t(n)] = ShownLine{};
    }
    paint(rows);
    highlight(count);
}

bool TaskLinesView::lineUp() {
    if (topRow_ <= 0)
        return false;
    --topRow_;
    return true;
}

bool TaskLinesView::lineDown(int rowCount) {
    // Scrolling stops once the last row sits on the last line: 8 rows on 5 lines allow tops 0 to
    // 3.
    if (topRow_ < 0 || topRow_ >= rowCount - lineCount())
        return false;
    ++topRow_;
    return true;
}

bool TaskLinesView::pageUp() {
    const int next = std::max(0, topRow_ - pageStep());
    if (next >= topRow_)
        return false;
    topRow_ = next;
    return true;
}

bool TaskLinesView::pageDown(int rowCount) {
    return setTopRow(std::min(topRow_ + pageStep(), maxTop(rowCount)), rowCount);
}

bool TaskLinesView::wheel(int direction, int rowCount, bool taskPageShowing) {
    // The wheel does nothing when every row already fits on the lines.
    if (!taskPageShowing || rowCount <= lineCount() || direction == 0)
        return false;
    return direction < 0 ? lineUp() : lineDown(rowCount);
}

bool TaskLinesView::setTopRow(int row, int rowCount) {
    const int next = std::clamp(row, 0, maxTop(rowCount));
    if (next == topRow_)
        return false;
    topRow_ = next;
    return true;
}

bool TaskLinesView::selectLine(int index) {
    if (index < 0 || index >= lineCount() || !lines_[size_t(index)].acceptsInput)
        return false;
    selectedRow_ = topRow_ + index;
    highlightLine_ = index;
    return true;
}

bool TaskLinesView::moveSelection(Move move, int rowCount) {
    if (rowCount <= 0)
        return false;
    const int last = rowCount - 1;
    // A selection outside the rows counts as none, and then any relative move selects the top
    // visible row.
    const int from = selectedRow_ < 0 || selectedRow_ > last ? -1 : selectedRow_;
    int to = from;
    switch (move) {
        case Move::Up:
            to = from < 0 ? topRow_ : from - 1;
            break;
        case Move::Down:
            to = from < 0 ? topRow_ : from + 1;
            break;
        case Move::PageUp:
            to = from < 0 ? topRow_ : from - pageStep();
            break;
        case Move::PageDown:
            to = from < 0 ? topRow_ : from + pageStep();
            break;
        case Move::Home:
            to = 0;
            break;
        case Move::End:
            to = last;
            break;
    }
    return selectAndReveal(std::clamp(to, 0, last), rowCount);
}

bool TaskLinesView::selectRow(int row, int rowCount) {
    if (row == -1) {
        const bool changed = selectedRow_ != -1;
        selectedRow_ = -1;
        highlight(rowCount);
        return changed;
    }
    if (row < 0 || row >= rowCount)
        return false;
    return selectAndReveal(row, rowCount);
}

bool TaskLinesView::selectAndReveal(int to, int rowCount) {
    const int oldTop = topRow_;
    if (to < topRow_)
        topRow_ = to;
    else if (to >= topRow_ + lineCount())
        topRow_ = to - lineCount() + 1;
    topRow_ = std::clamp(topRow_, 0, maxTop(rowCount));
    // Counts as changed when either the selection or the top row moved, so selecting the already
    // selected visible row returns false.
    const bool changed = to != selectedRow_ || topRow_ != oldTop;
    selectedRow_ = to;
    highlight(rowCount);
    return changed;
}

}  // namespace fv
