// The file choice's rows for a tree view: a thin adapter over FileSelectionModel, which holds
// the files compactly and decides everything; no row is an object of its own, so a torrent of
// 50,000 files costs the view only the rows it lays out. Texts (IDs, size texts) are made when
// a row is drawn or read.
//
// Column 0 holds the box and the file's ID, 1 the name (with the folders' tree), 2 the size.
#pragma once

#include <QAbstractItemModel>
#include <QStringList>
#include <functional>

#include "upload/FileSelectionModel.h"

namespace fv::ui {

class FileChoiceItemModel : public QAbstractItemModel {
    Q_OBJECT

  public:
    explicit FileChoiceItemModel(FileSelectionModel& choice, QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setColumnTitles(const QStringList& titles);
    uint32_t nodeOf(const QModelIndex& index) const;
    QModelIndex indexOf(uint32_t node, int column = 0) const;

    // A change of what is shown or of its order (filter, sort): the view lays out anew.
    void reshape(const std::function<void()>& change);
    // Boxes changed somewhere (a folder, a kind, "Select All"): the view redraws them.
    void boxesChanged();

  signals:
    void choiceChanged();

  private:
    FileSelectionModel& choice_;
    QStringList titles_;
};

}  // namespace fv::ui
