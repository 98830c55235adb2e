// Draws the file choice's rows as the skin's list does: 26-pixel lines, the skin's check box
// pictures (a grey one for a folder chosen in part) before the ID, and takes a click on the
// box as a toggle of the row.
#pragma once

#include <QStyledItemDelegate>

namespace fv::ui {

class FileChoiceDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    static constexpr int kLineHeight = 26;
    static constexpr int kBoxWidth = 24;  // the box's part of the first column

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

}  // namespace fv::ui
