#include "ui/windows/FileChoiceDelegate.h"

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
    QStyleOptionViewItem text = option;
    initStyleOption(&text, index);
    text.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    text.rect.setLeft(option.rect.left() + kBoxWidth);
    // The selection band reaches under the box as well.
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, option.palette.highlight());
    // The ID as initStyleOption set it; the empty index adds nothing to it.
    QStyledItemDelegate::paint(painter, text, QModelIndex());
    const QVariant state = index.data(Qt::CheckStateRole);
    const Skin::Picture picture = state.toInt() == Qt::Checked            ? Skin::Picture::CheckOn
                                  : state.toInt() == Qt::PartiallyChecked ? Skin::Picture::CheckGrey
                                                                          : Skin::Picture::CheckOff;
    const QRect box(option.rect.left() + 4, option.rect.center().y() - 7, 16, 16);
    Skin::draw(*painter, box, picture);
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
    if (mouse->button() != Qt::LeftButton ||
        mouse->position().x() >= option.rect.left() + kBoxWidth)
        return false;
    if (type == QEvent::MouseButtonRelease) {
        const bool chosen = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        model->setData(index, chosen ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
    return true;  // a press or double click on the box neither selects nor opens the folder
}

}  // namespace fv::ui
