/*
 * Adapts FileSelectionModel to Qt's item model with no row objects. Each index carries its tree
 * node number as internalId, and an invalid index stands for the root. index() takes the parent
 * folder's shown children from choice_. parent() maps a node's parent back through rowOf. data()
 * reads names, paths, sizes and choice states from the tree on every call. setData() and the
 * window's bulk changes go through boxesChanged. reshape() wraps filter and sort changes in a
 * model reset. Both emit choiceChanged, which the window uses to refresh its totals.
 */
#include "ui/windows/FileChoiceItemModel.h"

namespace fv::ui {
namespace {

// None, and any value the switch does not list, give Unchecked.
Qt::CheckState checkState(ChoiceState state) {
    switch (state) {
        case ChoiceState::All:
            return Qt::Checked;
        case ChoiceState::Some:
            return Qt::PartiallyChecked;
        case ChoiceState::None:
            break;
    }
    return Qt::Unchecked;
}

}  // namespace

FileChoiceItemModel::FileChoiceItemModel(FileSelectionModel& choice, QObject* parent)
    : QAbstractItemModel(parent), choice_(choice), titles_{"ID", "File Name", "File Size"} {}

uint32_t FileChoiceItemModel::nodeOf(const QModelIndex& index) const {
    // The node was stored from a uint32_t, so casting internalId back loses nothing.
    return index.isValid() ? uint32_t(index.internalId()) : choice_.tree().root();
}

QModelIndex FileChoiceItemModel::indexOf(uint32_t node, int column) const {
    // The root and any node the filter hides get an invalid index. A top-level row's parent is
    // therefore the invisible root.
    if (node == choice_.tree().root() || !choice_.isShown(node))
        return {};
    return createIndex(choice_.rowOf(node), column, quintptr(node));
}

QModelIndex FileChoiceItemModel::index(int row, int column, const QModelIndex& parent) const {
    const uint32_t folder = nodeOf(parent);
    // Only folders have rows beneath them, and only columns 0 to 2 exist.
    if (column < 0 || column >= 3 || row < 0 || !choice_.tree().isFolder(folder))
        return {};
    const auto rows = choice_.shownChildren(folder);
    if (size_t(row) >= rows.size())
        return {};
    return createIndex(row, column, quintptr(rows[size_t(row)]));
}

QModelIndex FileChoiceItemModel::parent(const QModelIndex& child) const {
    if (!child.isValid())
        return {};
    return indexOf(choice_.tree().parent(nodeOf(child)));
}

int FileChoiceItemModel::rowCount(const QModelIndex& parent) const {
    // Only the first column's cells have children, as Qt's tree views expect.
    if (parent.column() > 0)
        return 0;
    const uint32_t node = nodeOf(parent);
    return choice_.tree().isFolder(node) ? int(choice_.shownChildren(node).size()) : 0;
}

int FileChoiceItemModel::columnCount(const QModelIndex&) const {
    return 3;
}

bool FileChoiceItemModel::hasChildren(const QModelIndex& parent) const {
    return rowCount(parent) > 0;
}

QVariant FileChoiceItemModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const uint32_t node = nodeOf(index);
    const FileTree& tree = choice_.tree();
    const bool folder = tree.isFolder(node);
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            if (index.column() == 0)
                return folder || role == Qt::ToolTipRole ? QVariant() : QString::number(node);
            if (index.column() == 1)
                return role == Qt::ToolTipRole ? tree.path(node) : tree.name(node).toString();
            return role == Qt::ToolTipRole ? QVariant() : choice_.sizeText(tree.size(node));
        case Qt::CheckStateRole:
            return index.column() == 0 ? QVariant(checkState(choice_.state(node))) : QVariant();
        case Qt::AccessibleTextRole:
            // The box's cell reads as the row it chooses.
            if (index.column() == 0)
                return tree.name(node).toString() + QStringLiteral(", ") +
                       choice_.sizeText(tree.size(node));
            return data(index, Qt::DisplayRole);
        default:
            return {};
    }
}

bool FileChoiceItemModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::CheckStateRole || index.column() != 0)
        return false;
    // Any state other than Unchecked, PartiallyChecked included, chooses the node.
    choice_.setNodeChecked(nodeOf(index), value.toInt() != Qt::Unchecked);
    boxesChanged();
    return true;
}

Qt::ItemFlags FileChoiceItemModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Files keep ItemNeverHasChildren, so the view never asks them for rows. Folders drop it.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (choice_.tree().isFolder(nodeOf(index)))
        f &= ~Qt::ItemNeverHasChildren;
    if (index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant FileChoiceItemModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= titles_.size())
        return {};
    return titles_[section];
}

void FileChoiceItemModel::setColumnTitles(const QStringList& titles) {
    titles_ = titles;
    emit headerDataChanged(Qt::Horizontal, 0, 2);
}

void FileChoiceItemModel::reshape(const std::function<void()>& change) {
    // A reset invalidates every index and the view's folding. FileSelectionWindow::reshape
    // restores both afterwards.
    beginResetModel();
    change();
    endResetModel();
    emit choiceChanged();
}

void FileChoiceItemModel::boxesChanged() {
    // One range over the top rows: the view repaints what it shows, folders open or not.
    const int rows = rowCount();
    if (rows > 0)
        emit dataChanged(index(0, 0), index(rows - 1, 2), {Qt::CheckStateRole});
    emit choiceChanged();
}

}  // namespace fv::ui
