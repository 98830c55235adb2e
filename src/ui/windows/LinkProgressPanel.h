// The links being fetched on this PC, one row each over the foot of the task list: the link's
// name, how far it is (peers found, file list received, time) or why it failed, and Cancel
// (Close once it failed). It shows only while it has rows. Texts arrive made; the panel only
// lays them out and says which row's button was pressed.
#pragma once

#include <QFrame>
#include <QString>
#include <map>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace fv::ui {

class LinkProgressPanel final : public QFrame {
    Q_OBJECT

  public:
    static constexpr int kRowHeight = 26;
    static constexpr int kMaxRowsShown = 4;

    explicit LinkProgressPanel(QWidget* parent);

    // A row for the link (made when new), with its status line.
    void showProgress(quint64 id, const QString& name, const QString& status);
    // The row shows why the link failed; its button closes it.
    void showFailure(quint64 id, const QString& name, const QString& failure);
    void removeRow(quint64 id);
    bool hasRow(quint64 id) const { return rows_.count(id) != 0; }
    int rowCount() const { return static_cast<int>(rows_.size()); }
    // Captions in the language shown.
    void setCaptions(const QString& cancel, const QString& close, const QString& accessibleName);
    // Where the panel's bottom edge sits and how wide it is (the window's layout).
    void place(int left, int bottom, int width);
    // The setup area covers the task list: the panel waits under it, its rows going on.
    void setCovered(bool covered);

  signals:
    void cancelRequested(quint64 id);
    void dismissed(quint64 id);

  private:
    struct Row {
        QWidget* widget = nullptr;
        QLabel* name = nullptr;
        QLabel* status = nullptr;
        QPushButton* button = nullptr;
        bool failed = false;
    };
    Row& rowFor(quint64 id, const QString& name);
    void fitButton(Row& row);
    void relayout();
    bool covered_ = false;

    std::map<quint64, Row> rows_;
    QWidget* list_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    QString cancel_ = QStringLiteral("Cancel");
    QString close_ = QStringLiteral("Close");
    int left_ = 0;
    int bottom_ = 0;
    int width_ = 0;
};

}  // namespace fv::ui
