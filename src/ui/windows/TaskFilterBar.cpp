/*
 * A search field and a status choice, laid out in one row, edit a TaskFilter. Any change the user
 * makes to either widget emits filterChanged with a filter rebuilt from both of them. setFilter
 * writes both widgets while quiet_ is set, so showing a restored filter emits nothing. The texts
 * come from ClientTexts: English at construction, then applyTexts for another language. An event
 * filter on the search field empties it on Escape.
 */
#include "ui/windows/TaskFilterBar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QSignalBlocker>

namespace fv::ui {
namespace {

// Entry i is the text for the status whose value is i, because filter() and setFilter() convert
// between combo index and Status by a plain cast.
constexpr Ct kChoiceTexts[TaskFilter::kStatusCount] = {
    Ct::FilterChoiceAll, Ct::FilterChoiceDownloading, Ct::FilterChoiceFinished,
    Ct::FilterChoicePaused, Ct::FilterChoiceQueued};

}  // namespace

TaskFilterBar::TaskFilterBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("panel_TaskFilter_Main"));
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("EditTaskFilter_Main"));
    search_->setClearButtonEnabled(true);
    search_->setMaxLength(200);
    search_->installEventFilter(this);
    status_ = new QComboBox(this);
    status_->setObjectName(QStringLiteral("ComboTaskFilter_Main"));
    // Each item's data is its own index, and its text stays empty until applyTexts fills it.
    for (int i = 0; i < TaskFilter::kStatusCount; ++i)
        status_->addItem(QString(), i);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(search_, 1);
    row->addWidget(status_);
    // Both widgets get a 12-pixel font and the bar's fixed kHeight of 24.
    for (QWidget* w : {static_cast<QWidget*>(search_), static_cast<QWidget*>(status_)}) {
        QFont f = w->font();
        f.setPixelSize(12);
        w->setFont(f);
        w->setFixedHeight(kHeight);
    }
    applyTexts(ClientTexts::english());
    // Connected only after the items are added and the texts set, so the combo moving to index 0
    // when its first item arrives emits no filterChanged.
    connect(search_, &QLineEdit::textChanged, this, &TaskFilterBar::announce);
    connect(status_, &QComboBox::currentIndexChanged, this, &TaskFilterBar::announce);
}

TaskFilter TaskFilterBar::filter() const {
    TaskFilter f;
    f.text = search_->text();
    const int i = status_->currentIndex();
    // An out-of-range index, such as -1 from an empty combo, reads as All.
    f.status = i >= 0 && i < TaskFilter::kStatusCount ? static_cast<TaskFilter::Status>(i)
                                                      : TaskFilter::Status::All;
    return f;
}

void TaskFilterBar::setFilter(const TaskFilter& filter) {
    // Each setter may emit its change signal at once. Without quiet_, announce would then send two
    // filterChanged signals, the first with a half-set filter.
    quiet_ = true;
    search_->setText(filter.text);
    status_->setCurrentIndex(static_cast<int>(filter.status));
    quiet_ = false;
}

void TaskFilterBar::applyTexts(const ClientTexts& texts) {
    search_->setPlaceholderText(texts[Ct::FilterHint]);
    search_->setAccessibleName(texts[Ct::FilterHint]);
    for (int i = 0; i < TaskFilter::kStatusCount; ++i)
        status_->setItemText(i, texts[kChoiceTexts[i]]);
    status_->setAccessibleName(texts[Ct::FilterChoiceAll]);
}

int TaskFilterBar::neededWidth() const {
    // The field's frame and the margins it keeps around its text on each side.
    constexpr int kFieldChrome = 2 * 2 + 2 * 2 + 4;
    const int hint = search_->fontMetrics().horizontalAdvance(search_->placeholderText());
    // Example: a 150-pixel hint gives 150 + 12 + the row's 6-pixel spacing = 168, plus the combo's
    // size hint.
    return hint + kFieldChrome + layout()->spacing() + status_->sizeHint().width();
}

void TaskFilterBar::focusSearch() {
    search_->setFocus(Qt::ShortcutFocusReason);
    // With the old text selected, typing replaces it.
    search_->selectAll();
}

void TaskFilterBar::announce() {
    if (!quiet_)
        emit filterChanged(filter());
}

bool TaskFilterBar::eventFilter(QObject* watched, QEvent* event) {
    // Escape in the search field empties it, as in other clients' search boxes.
    if (watched == search_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !search_->text().isEmpty()) {
        // clear() emits textChanged, so the emptied filter is announced. The key is swallowed; on
        // an already empty field Escape passes on.
        search_->clear();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace fv::ui
