/*
 * Draws the first column in two parts. The style paints the row band and the ID text, moved right
 * past the kBoxWidth strip with its own check indicator removed. The skin's box picture is then
 * painted in that strip. Other columns are drawn by the default delegate. Every row is kLineHeight
 * tall. editorEvent claims left presses, releases and double clicks inside the strip and toggles
 * the row on the release only. Clicks right of the strip fall through to the view for selection
 * and folding.
 */
#include "ui/windows/FileChoiceDelegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "ui/skin/Skin.h"

namespace fv::ui {

void FileChoiceDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    if (index.column() != 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The style draws the row's band and the ID right of the box; the box is the skin's.
    QStyleOptionViewItem text = option;
    initStyleOption(&text, index);
    // Without this, the style would draw its own check box beside the skin's.
    text.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    // The style paints only inside text.rect, so a selected row's band is filled across the box
    // strip here first.
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, option.palette.highlight());
    text.rect.setLeft(option.rect.left() + kBoxWidth);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &text, painter, widget);
    const int state = index.data(Qt::CheckStateRole).toInt();
    // A 16-pixel box placed 4 px in from the cell's left, inside the 24-pixel strip, and centred
    // on the row.
    const QRectF box(option.rect.left() + 4, option.rect.center().y() - 7, 16, 16);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    Skin::draw(*painter, box,
               state == Qt::Checked ? Skin::Picture::CheckOn : Skin::Picture::CheckOff);
    if (state == Qt::PartiallyChecked) {
        // Part of a folder chosen: a filled square inside the empty box.
        painter->setPen(Qt::NoPen);
        painter->setBrush(Skin::accent());
        // Insets of 4.5 on each side leave a 7-pixel square inside the 16-pixel box.
        painter->drawRoundedRect(box.adjusted(4.5, 4.5, -4.5, -4.5), 1.5, 1.5);
    }
    painter->restore();
}

QSize FileChoiceDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    s.setHeight(kLineHeight);
    return s;
}

bool FileChoiceDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                     const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (index.column() != 0)
        return false;
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Clicks right of the box strip fall through to the view, so they select the row or fold the
    // folder.
    if (mouse->button() != Qt::LeftButton ||
        mouse->position().x() >= option.rect.left() + kBoxWidth)
        return false;
    if (type == QEvent::MouseButtonRelease) {
        const bool chosen = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // A partly chosen folder reads as not Checked, so a click chooses it whole. Only a fully
        // chosen row is cleared.
        model->setData(index, chosen ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
    return true;  // a press or double click on the box neither selects nor opens the folder
}

}  // namespace fv::ui
