// The torrent file-selection window: a frameless skinned window with the added file's name,
// the files as a tree of folders with a box, ID, name and size per row, sortable column
// titles, "Select All", a filter by name, a choice by kind, the number and size of the files
// chosen, OK, Cancel and a close image. It opens at the skin's size with five rows and grows
// from its corner. Modeless; deletes itself when closed, so several can be open at once. All
// decisions are FileSelectionModel's.
//
// Keys: arrows move (left and right fold and unfold), Space toggles the row, Ctrl+A is
// "Select All", Enter is OK and Escape Cancel.
#pragma once

#include <QSize>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "i18n/ClientTexts.h"
#include "ui/skin/WindowDrag.h"
#include "upload/FileSelectionModel.h"

namespace fv {
class TextSet;
}

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class QTreeView;

namespace fv::ui {

class FileChoiceItemModel;
class ImageButton;
class SkinImage;

class FileSelectionWindow : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 300;

    struct Hooks {
        // addFile of the upload queue (only when something is chosen).
        std::function<void(const QString& fileName, const QString& checked,
                           const QString& fullPath)>
            appendQueueEntry;
        // After every OK: reload the queue list, early refresh, Retry, mark the confirmation.
        std::function<void()> afterConfirm;
        bool mainShown = true;            // main-shown hint: false brings this window forward
        bool* positionByTimer = nullptr;  // position-by-timer hint, cleared once used
        QWidget* mainWindow = nullptr;    // centred on after the short timer
        // Each show: the language's texts (applyTexts).
        std::function<void(FileSelectionWindow&)> applyLanguage;
        // The size the user gave the last choice, and where a new one is told on closing.
        std::optional<QSize> size;
        std::function<void(QSize)> sizeChosen;
    };

    FileSelectionWindow(FileSelectionModel model, Hooks hooks, QWidget* parent = nullptr);
    ~FileSelectionWindow() override;

    const FileSelectionModel& model() const { return model_; }
    QTreeView* view() const { return view_; }

    // ApplyLanguage's block of this window: captions, column titles, buttons, caption, and
    // the texts of this client's own (filter, kinds, footer).
    void applyTexts(const TextSet& texts);

    void confirmSelection();
    void cancelSelection();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void buildWidgets();
    void buildKeys();
    void buildKindMenu();
    QLabel* label(const QString& objectName, const QString& text, QRect geometry);
    void showRefusal();
    // The choice OK sends: as chosen, "All" when the user takes that instead of a choice too
    // long for the router, or nothing when they go back to choose fewer.
    std::optional<QString> sendableChoice();
    void layoutForSize();
    void placeColumns();
    void showChoice();  // "Select All", the footer
    void applyFilter(const QString& text);
    void sortBy(int column);
    void reshape(const std::function<void()>& change);
    void toggleCurrentRow();
    void refreshKindMenu();
    Qt::Edges resizeEdges(QPoint pos) const;
    void bringForward();

    FileSelectionModel model_;
    Hooks hooks_;
    FileChoiceItemModel* items_ = nullptr;
    std::set<uint32_t> expanded_;  // folders the user opened, kept across filter and sort
    QString chosenFormat_;
    std::array<QString, kFileKinds.size()> kindNames_;
    QLabel* title_ = nullptr;
    struct ChoiceTexts {
        QString tooLong, sendAll, chooseFewer;
    };
    ChoiceTexts choiceTexts_{ClientTexts::english()[Ct::ChoiceTooLong],
                             ClientTexts::english()[Ct::ChoiceSendAll],
                             ClientTexts::english()[Ct::ChoiceChooseFewer]};
    std::array<QLabel*, 3> columnTitles_{};
    QTreeView* view_ = nullptr;
    SkinImage* close_ = nullptr;
    QCheckBox* selectAll_ = nullptr;
    QLabel* selectAllLabel_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QToolButton* kinds_ = nullptr;
    QMenu* kindMenu_ = nullptr;
    QLabel* chosen_ = nullptr;
    ImageButton* ok_ = nullptr;
    ImageButton* cancel_ = nullptr;
    WindowDrag drag_;
};

}  // namespace fv::ui
