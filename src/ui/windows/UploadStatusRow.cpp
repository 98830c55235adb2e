#include "ui/windows/UploadStatusRow.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "form/MainControlNames.h"
#include "ui/skin/Skin.h"

namespace fv::ui {

UploadStatusRow::UploadStatusRow(QLabel* status, QLabel* failure, QLabel* countdown)
    : QObject(status->parentWidget()), status_(status), failure_(failure), countdown_(countdown) {
    QWidget* parent = status->parentWidget();
    retry_ = makeButton(main_names::kRetryButton, "Retry", parent);
    delete_ = makeButton(main_names::kDeleteButton, "Delete", parent);
}

QPushButton* UploadStatusRow::makeButton(const char* name, const char* caption, QWidget* parent) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    // A link in the card's colours: it belongs to the line before it, not to the commands.
    b->setStyleSheet(
        QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 9px;"
                       " padding: 0 8px; color: %1; background: white; }"
                       "QPushButton:hover { background: %2; }"
                       "QPushButton:focus { border-width: 2px; }")
            .arg(Skin::accent().darker(115).name(), Skin::accent().lighter(185).name()));
    QFont f = b->font();
    f.setPixelSize(12);
    b->setFont(f);
    b->hide();
    b->resize(kCaptionRoom, 20);
    return b;
}

void UploadStatusRow::widenForCaptions() {
    // Fitting a new language's caption into the width of the last one would cut it.
    for (QPushButton* b : {retry_, delete_})
        b->resize(kCaptionRoom, b->height());
}

void UploadStatusRow::layout(int right, int cardRight) {
    right_ = right;
    cardRight_ = cardRight;
    const int left = status_->x();
    const int y = status_->y();
    const int height = status_->height();
    countdown_->setGeometry(right - kCountdownWidth, y, kCountdownWidth, height);
    status_->resize(std::max(0, countdown_->x() - kGap - left), height);

    // The buttons follow the failure text. A failure too long for the room beside the plot
    // takes the plot's room too (the plot steps aside for it); only then is it cut.
    int buttonsWidth = 0;
    for (QPushButton* b : {retry_, delete_}) {
        b->resize(QFontMetrics(b->font()).horizontalAdvance(b->text()) + 20, height);
        buttonsWidth += kGap + b->width();
    }
    const int wanted = QFontMetrics(failure_->font()).horizontalAdvance(failure_->text()) + 2;
    const int room = wanted + buttonsWidth <= right - left ? right : cardRight;
    failure_->resize(std::max(0, std::min(wanted, room - left - buttonsWidth)), height);
    int x = left + failure_->width();
    for (QPushButton* b : {retry_, delete_}) {
        x += kGap;
        b->move(x, y);
        x += b->width();
    }
}

bool UploadStatusRow::failureTakesPlotRoom() const {
    return failure_->isVisibleTo(failure_->parentWidget()) && delete_->geometry().right() >= right_;
}

void UploadStatusRow::relayout() {
    if (right_ > 0)
        layout(right_, cardRight_);
}

}  // namespace fv::ui
