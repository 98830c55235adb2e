// The main window: frameless and rounded, with its own title, minimize and close, the eight
// image buttons, the five-line task list, the connection and upload status lines, the
// refresh-interval field, the tray icon, the task menu and file drops. It shows what the
// models hold and forwards what the user asks for; the decisions live below ui.
#pragma once

#include <QFont>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "app/intake/IntakeText.h"
#include "app/tasklist/LayoutState.h"
#include "app/tray/SpeedHistory.h"
#include "app/tray/TransferDigest.h"
#include "i18n/ClientTexts.h"
#include "i18n/MessageTexts.h"
#include "platform/Clock.h"
#include "platform/Timer.h"
#include "tasks/ChangedCells.h"
#include "tasks/TaskFilter.h"
#include "ui/skin/WindowDrag.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace fv {
class FormState;
class TextSet;
class TaskListControl;
class TaskViewAction;
class ShareLookup;
}  // namespace fv

namespace fv::ui {

class FormBinder;
class ImageButton;
class LinkProgressPanel;
class MainTray;
class SkinImage;
class SetupArea;
class SkinnedTaskList;
class SpeedPlot;
class TaskFilterBar;
class TaskMenuWindow;
class TitleButton;
class UploadStatusRow;

class MainWindow : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kWidth = 683;
    static constexpr int kHeight = 430;
    static constexpr int kRadius = 15;
    static constexpr int kHeaderHeight = 46;

    // The eight command buttons in their order on the window.
    static const std::array<const char*, 8> kButtonNames;

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The main window's controls (labels, buttons) and, when given, the setup controls shown
    // here (the refresh interval and its "Change" button).
    void bindForms(FormState& main, FormState* setup);
    // Before the forms go away: the widgets stop writing into them.
    void releaseForms();
    // The rows to draw; call rowsChanged() after each change of the model.
    void setTaskList(TaskListControl* list);
    void rowsChanged();
    // A refresh changed only these cells of the shown rows.
    void cellsChanged(const CellChanges& changes);
    void setViewAction(TaskViewAction* action) { viewAction_ = action; }
    void setShareLookup(ShareLookup* share) { share_ = share; }
    void setRemoteMode(std::function<bool()> isRemote) { isRemote_ = std::move(isRemote); }
    // The question before Remove (the button or the Delete key): titled for what it asks and
    // naming the task; true when the user chose to remove it.
    bool askRemove(const QString& taskName);
    // Asked before the user's close (the close button, the tray's Exit, the window manager)
    // ends the program; false keeps the window open.
    void setCloseGuard(std::function<bool()> mayClose) { mayClose_ = std::move(mayClose); }

    SkinnedTaskList* taskList() const { return list_; }
    SpeedPlot* speedPlot() const { return plot_; }
    const SpeedHistory& speedHistory() const { return history_; }
    // The clock the speed history stamps its samples with (tests move one by hand).
    void setClock(const Clock* clock) { clock_ = clock ? clock : &steadyClock_; }
    // A refresh delivered a new list: one sample of the totals the tray shows.
    void recordSpeeds();
    // Position, column widths and filter as they are now (the sort is the model's).
    LayoutState layoutState() const;
    // An earlier run's layout: the position only when a screen still shows the window.
    void restoreLayout(const LayoutState& state);
    SetupArea* setupArea() const { return setupArea_; }
    // The setup area covers the task-list page while it shows.
    void showSetupArea(bool on);
    TaskMenuWindow* tableView() const { return tableView_; }
    MainTray* tray() const { return tray_; }
    // The links being fetched, over the foot of the task list.
    LinkProgressPanel* linkPanel() const { return linkPanel_; }
    Timer& timerBlackLV() { return *timerBlackLV_; }
    bool closeRequested() const { return closeRequested_; }
    // How a press on the title or the size grip moves or resizes the window.
    WindowDrag& windowDrag() { return drag_; }

    // Tray and window commands, named as the original's handlers.
    void toggleFromTray();
    void showFromTray();
    void exitFromTray();
    void bringToFront();
    // Opens the task menu for drawn line n (1-5) at the pointer's screen position.
    void openTaskMenu(int lineNumber, QPoint globalPos);
    // Shows the connection state pictures (Img_Connected_Main / Img_DisConnected_Main).
    void showOnline(bool online);
    // The language's texts into the window's controls, the setup area's and the tray menu's
    // (ApplyLanguage's main-window block), with the Japanese font rule.
    void applyTexts(const TextSet& texts);
    const ClientTexts& clientTexts() const { return client_; }

  signals:
    void filesDropped(const QStringList& paths);
    // Links dropped from a browser (the files of the same drop go to filesDropped), and what
    // the drop held that is neither.
    void intakeDropped(const fv::Intake& intake);
    // Ctrl+V outside a text field.
    void pasteRequested();
    // The "Add link" button beside the command buttons.
    void addLinkRequested();
    // The tray's hidden "Samba" and "Veyra" items.
    void sambaRequested();
    void veyraRequested();
    // Raised each time the window becomes visible (FormShow).
    void formShown();
    // The user changed the search text or the status choice.
    void filterChanged(const TaskFilter& filter);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // While the setup area shows, Tab and Shift+Tab go round its controls only: the task-list
    // page it covers takes no keys and no screen reader's focus.
    bool focusNextPrevChild(bool next) override;

  private:
    // How a control follows a window larger than the skin's size.
    enum class Anchor { Right, BelowList, Bottom };
    struct Anchored {
        QWidget* widget;
        QRect geometry;  // at the skin's size
        Anchor anchor;
    };

    void layoutForSize();
    // The anchored controls where the window's size puts them.
    void placeAnchored();
    int listLines() const;
    void updatePlotRoom();
    Qt::Edges resizeEdges(QPoint pos) const;
    bool inTitleArea(QPoint pos) const;
    void buildHeader();
    void buildButtons();
    void buildStatus();
    void layoutStatusLine(const QString& title);
    // Room for a language's texts: wider buttons, a longer refresh caption, a wider search.
    void layoutForTexts();
    void layoutButtonRow();
    void layoutRefreshRow();
    void layoutFilterBar();
    void layoutAddLink();
    void setSkinGeometry(QWidget* w, const QRect& atSkinSize);
    QLabel* addLabel(const QString& name, const QString& text, const QRect& geometry);
    void resetButtons();
    void onMenuEntry(int entry);
    void closeMenuIfMoved();
    void onView();
    void onRemoveKey();

    TaskListControl* rows_ = nullptr;
    TaskViewAction* viewAction_ = nullptr;
    ShareLookup* share_ = nullptr;
    std::function<bool()> isRemote_;
    std::function<bool()> mayClose_;
    std::unique_ptr<Timer> timerBlackLV_;
    SpeedHistory history_;
    SteadyClock steadyClock_;
    const Clock* clock_ = &steadyClock_;

    SkinnedTaskList* list_ = nullptr;
    TaskFilterBar* filterBar_ = nullptr;
    SpeedPlot* plot_ = nullptr;
    LinkProgressPanel* linkPanel_ = nullptr;
    ImageButton* addLink_ = nullptr;
    UploadStatusRow* uploadRow_ = nullptr;
    SetupArea* setupArea_ = nullptr;
    TaskMenuWindow* tableView_ = nullptr;
    MainTray* tray_ = nullptr;
    std::array<ImageButton*, 8> buttons_{};
    ImageButton* changeButton_ = nullptr;
    SkinImage* logo_ = nullptr;
    TitleButton* minimize_ = nullptr;
    TitleButton* close_ = nullptr;
    QLabel* title_ = nullptr;
    SkinImage* online_ = nullptr;
    SkinImage* offline_ = nullptr;
    QLineEdit* refreshEdit_ = nullptr;
    FormState* mainForm_ = nullptr;
    FormState* setupForm_ = nullptr;
    ClientTexts client_;
    FormBinder* mainBinder_ = nullptr;
    FormBinder* setupBinder_ = nullptr;
    bool closeRequested_ = false;
    WindowDrag drag_{*this};
    std::vector<Anchored> anchors_;
    // The width of each anchored label's text, as last measured.
    struct MeasuredText {
        QString text;
        QFont font;
        int width = -1;
    };
    std::vector<MeasuredText> textWidths_;
    // Which opening of the task menu a share check answers; older answers are dropped.
    int menuOpening_ = 0;
    // The task the open menu was opened for, its row and the list's top row then.
    struct MenuTask {
        QString caption;
        int row = -1;
        int top = 0;
    } menuFor_;
};

}  // namespace fv::ui
