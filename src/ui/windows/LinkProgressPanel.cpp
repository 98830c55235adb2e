/*
 * Keeps one row widget per link id in a map, each with a bold name, a status line and a button,
 * stacked in a vertical layout inside a scroll area above a trailing stretch. showProgress and
 * showFailure both go through rowFor, which makes a row the first time an id is seen and otherwise
 * only renews its name. relayout then sizes the panel to at most kMaxRowsShown rows and pins its
 * bottom edge to the point given by place. fitButton sets the button's caption and width from the
 * row's failed flag. A click on a failed row removes it and emits dismissed; on any other row it
 * emits cancelRequested.
 */
#include "ui/windows/LinkProgressPanel.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui/skin/ElidingLabel.h"
#include "ui/skin/Skin.h"

namespace fv::ui {
namespace {

constexpr int kPadding = 6;
constexpr int kNameShare = 38;  // percent of the row the name may take

// Gives each row's widgets object names that differ by id, such as "LinkRow_42" or "LinkName_42".
QString rowName(const char* what, quint64 id) {
    return QStringLiteral("%1_%2").arg(QLatin1String(what)).arg(id);
}

}  // namespace

LinkProgressPanel::LinkProgressPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("LinkPanel_Main"));
    setAccessibleName(QStringLiteral("Links being fetched"));
    setAutoFillBackground(true);
    // The ID selector limits the border and rounding to the frame itself, so the rows and buttons
    // inside do not take them on.
    setStyleSheet(QStringLiteral("#LinkPanel_Main { background: white; border: 1px solid %1;"
                                 " border-radius: 6px; }")
                      .arg(Skin::accent().name()));
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_ = new QWidget(scroll);
    list_->setObjectName(QStringLiteral("LinkRows_Main"));
    layout_ = new QVBoxLayout(list_);
    layout_->setContentsMargins(kPadding, 2, kPadding, 2);
    layout_->setSpacing(0);
    // The stretch must stay last: rows are inserted before it, which keeps them packed at the top
    // of the list.
    layout_->addStretch();
    scroll->setWidget(list_);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    outer->addWidget(scroll);
    // Starts hidden; relayout shows it once the first row exists.
    hide();
}

LinkProgressPanel::Row& LinkProgressPanel::rowFor(quint64 id, const QString& name) {
    auto it = rows_.find(id);
    if (it != rows_.end()) {
        // For a known id only the name changes; the status, failed flag and palette are left to
        // the caller.
        it->second.name->setText(name);
        return it->second;
    }
    Row row;
    row.widget = new QWidget(list_);
    row.widget->setObjectName(rowName("LinkRow", id));
    row.widget->setFixedHeight(kRowHeight);
    auto* h = new QHBoxLayout(row.widget);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(kPadding);
    row.name = new ElidingLabel(rowName("LinkName", id), row.widget);
    QFont bold = row.name->font();
    bold.setBold(true);
    row.name->setFont(bold);
    row.name->setText(name);
    row.status = new ElidingLabel(rowName("LinkStatus", id), row.widget);
    row.button = new QPushButton(cancel_, row.widget);
    row.button->setObjectName(rowName("LinkButton", id));
    row.button->setCursor(Qt::PointingHandCursor);
    // The texts give way (cut short, whole in their tips); the button never does.
    for (QLabel* l : {row.name, row.status})
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    h->addWidget(row.name, kNameShare);
    h->addWidget(row.status, 100 - kNameShare);
    h->addWidget(row.button, 0);
    // The row is looked up by id at click time, so the click reads the current failed flag and
    // does nothing if the row is already gone.
    connect(row.button, &QPushButton::clicked, this, [this, id] {
        const auto found = rows_.find(id);
        if (found == rows_.end())
            return;
        if (found->second.failed) {
            removeRow(id);
            emit dismissed(id);
        } else {
            emit cancelRequested(id);
        }
    });
    // count() - 1 is the stretch's index, so the new row goes just above it, below all earlier
    // rows.
    layout_->insertWidget(layout_->count() - 1, row.widget);
    row.widget->show();
    fitButton(row);
    // The map stores a copy of the row; the returned reference stays valid across later inserts
    // because std::map nodes do not move.
    return rows_.emplace(id, row).first->second;
}

void LinkProgressPanel::fitButton(Row& row) {
    row.button->setText(row.failed ? close_ : cancel_);
    // Example: a caption 40 px wide gives 64 px; a 30 px one gives 54, raised to the 60 px floor.
    const int wanted = QFontMetrics(row.button->font()).horizontalAdvance(row.button->text()) + 24;
    row.button->setFixedWidth(std::max(wanted, 60));
    // At once, not at the next pass of the event loop: a wider caption must not stick out of
    // its row meanwhile.
    row.widget->layout()->activate();
}

void LinkProgressPanel::showProgress(quint64 id, const QString& name, const QString& status) {
    Row& row = rowFor(id, name);
    row.status->setText(status);
    relayout();
}

void LinkProgressPanel::showFailure(quint64 id, const QString& name, const QString& failure) {
    Row& row = rowFor(id, name);
    row.failed = true;
    row.status->setText(failure);
    QPalette pal = row.status->palette();
    pal.setColor(QPalette::WindowText, QColor(0xb0, 0x20, 0x20));
    row.status->setPalette(pal);
    // Called again after a failure because the caption switches from cancel_ to close_ and the
    // width must follow.
    fitButton(row);
    relayout();
}

void LinkProgressPanel::removeRow(quint64 id) {
    const auto it = rows_.find(id);
    if (it == rows_.end())
        return;
    // deleteLater rather than delete, since this can run inside the row button's own clicked
    // handler; the widget goes once control returns to the event loop.
    it->second.widget->deleteLater();
    layout_->removeWidget(it->second.widget);
    rows_.erase(it);
    relayout();
}

void LinkProgressPanel::setCaptions(const QString& cancel, const QString& close,
                                    const QString& accessibleName) {
    cancel_ = cancel;
    close_ = close;
    setAccessibleName(accessibleName);
    // Rows already shown get the new caption and a width refitted to it.
    for (auto& [id, row] : rows_)
        fitButton(row);
}

void LinkProgressPanel::place(int left, int bottom, int width) {
    left_ = left;
    bottom_ = bottom;
    width_ = width;
    relayout();
}

void LinkProgressPanel::relayout() {
    const int shown = std::min(rowCount(), kMaxRowsShown);
    // The 6 px are the frame's 1 px margins plus the list's 2 px margins, top and bottom. Example:
    // with 5 rows, 4 are shown, so height = 4 * 26 + 6 = 110 and the top sits at bottom_ - 110;
    // the fifth row is reached by scrolling.
    const int height = shown * kRowHeight + 6;
    setGeometry(left_, bottom_ - height, width_, height);
    // Geometry is updated even while hidden, so the panel is already in place when it reappears.
    setVisible(!rows_.empty() && !covered_);
    if (isVisible())
        raise();
}

void LinkProgressPanel::setCovered(bool covered) {
    // Rows keep updating while covered; relayout shows them again once uncovered, if any are left.
    covered_ = covered;
    relayout();
}

}  // namespace fv::ui
