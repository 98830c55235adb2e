/*
 * Gives screen readers a view of the skinned widgets that Qt's own accessibility cannot describe.
 * A factory installed with Qt maps each custom widget class, and labels picked by object name or
 * property, to an interface defined here. The task list becomes a table whose row and cell
 * interfaces are made on demand, registered with Qt and cached by row or by row and column. An
 * application-wide filter drops interfaces Qt built too early and announces task-list selection
 * and button-caption changes. A separate focus frame draws a dotted outline over a widget while it
 * has focus.
 */
#include "ui/skin/AccessibleWidgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <map>
#include <utility>

#include "form/MainControlNames.h"
#include "form/SetupControlNames.h"
#include "ui/skin/ImageButton.h"
#include "ui/skin/Skin.h"
#include "ui/skin/TitleButton.h"
#include "ui/windows/SkinnedTaskList.h"

namespace fv::ui {
namespace {

// The columns a row's name reads, in this order; the others are in its cells.
constexpr int kRowNameColumns[] = {kColName, kColStatus, kColProgress, kColSize};

class TaskTableAccessible;

// Marks the interfaces made here, so that one Qt made before (see InterfaceRefresher) is told
// apart.
struct Ours {
    // Only a marker base: a dynamic_cast to Ours on an interface tells whether this factory made
    // it.
    virtual ~Ours() = default;
};

// Moving a screen reader's focus to a row or to one of its cells selects that task and gives
// the list the keys, as a click on its line does.
void focusRow(const TaskTableAccessible* table, int row);

// Holds only its table, row and column, and reads every answer live from the table. A cell
// therefore follows whatever task now sits at its row, and reports itself invalid once the list
// shrinks below that row.
class TaskCellAccessible : public QAccessibleInterface,
                           public QAccessibleTableCellInterface,
                           public QAccessibleActionInterface {
  public:
    TaskCellAccessible(const TaskTableAccessible* table, int row, int column)
        : table_(table), row_(row), column_(column) {}

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    // Only the table-cell and action interfaces are offered; any other type yields null.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (t == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return {setFocusAction()}; }
    // Focusing a cell selects its whole row, since the list selects one row at a time.
    void doAction(const QString& action) override {
        if (action == setFocusAction() && isValid())
            focusRow(table_, row_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

  private:
    const TaskTableAccessible* table_;
    int row_;
    int column_;
};

// A table row named by several of its cells joined together. Its children are that row's cells,
// obtained through the table, so each cell is made and registered once.
class TaskRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    TaskRowAccessible(const TaskTableAccessible* table, int row) : table_(table), row_(row) {}

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override { return kColumnCount; }
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Row; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                 : nullptr;
    }

    QStringList actionNames() const override { return {setFocusAction()}; }
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    const TaskTableAccessible* table_;
    int row_;
};

// The list as a table over its row source: every row, whether drawn or scrolled away.
class TaskTableAccessible : public QAccessibleWidget,
                            public QAccessibleTableInterface,
                            public Ours {
  public:
    explicit TaskTableAccessible(SkinnedTaskList* list)
        : QAccessibleWidget(list, QAccessible::Table) {}
    // Each row and cell interface this table registered is deleted through Qt's registry here, so
    // none outlives the list.
    ~TaskTableAccessible() override {
        for (const auto& [key, id] : cells_)
            QAccessible::deleteAccessibleInterface(id);
        for (const auto& [key, id] : rows_)
            QAccessible::deleteAccessibleInterface(id);
    }

    SkinnedTaskList* list() const { return static_cast<SkinnedTaskList*>(widget()); }
    QString cellText(int row, int column) const { return list()->shownText(row, column); }
    // 0-based drawn line of the row, -1 when it is scrolled away.
    int lineOf(int row) const {
        const int line = row - list()->view().topRow();
        return line >= 0 && line < SkinnedTaskList::kLines ? line : -1;
    }
    // The row's drawn line in global screen coordinates, spanning the viewport width and one
    // line's height. It is a null rect when the row is scrolled away.
    QRect lineRect(int row) const {
        const int line = lineOf(row);
        if (line < 0)
            return QRect();
        const QPoint topLeft = list()->mapToGlobal(QPoint(0, list()->lineTop(line + 1)));
        return QRect(topLeft, QSize(list()->viewportWidth(), SkinnedTaskList::kLineHeight));
    }
    QAccessibleInterface* rowAt(int row) const {
        if (row < 0 || row >= rowCount())
            return nullptr;
        // Each row index keeps one interface for the table's lifetime, so repeated queries return
        // the same object.
        return cached(rows_, row, [&] { return new TaskRowAccessible(this, row); });
    }
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= rowCount() || column < 0 || column >= kColumnCount)
            return nullptr;
        // Cells are cached by the (row, column) pair in the same way; indexes outside the table
        // give null without creating anything.
        return cached(cells_, std::make_pair(row, column),
                      [&] { return new TaskCellAccessible(this, row, column); });
    }

    // QAccessibleInterface
    int childCount() const override { return rowCount(); }
    QAccessibleInterface* child(int index) const override { return rowAt(index); }
    // A cached row whose index now lies past the row count is reported as not a child.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (const auto& [row, id] : rows_)
            if (QAccessible::accessibleInterface(id) == child)
                return row < rowCount() ? row : -1;
        return -1;
    }
    // x and y are screen coordinates. Only drawn lines can match; rows scrolled away have null
    // rects and are never returned.
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int line = 0; line < SkinnedTaskList::kLines; ++line) {
            const int row = list()->view().topRow() + line;
            if (lineRect(row).contains(x, y))
                return rowAt(row);
        }
        return nullptr;
    }
    // The selected row is reported as focused only while the list itself has keyboard focus. With
    // no selection, rowAt gets an out-of-range index and returns null.
    QAccessibleInterface* focusChild() const override {
        return list()->hasFocus() ? rowAt(list()->view().selectedRow()) : nullptr;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return list()->accessibleName();
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // Every column of the selected row counts, so one selected row gives kColumnCount cells.
    int selectedCellCount() const override { return selectedRowCount() * kColumnCount; }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> out;
        for (int row : selectedRows())
            for (int column = 0; column < kColumnCount; ++column)
                out << cellAt(row, column);
        return out;
    }
    QString columnDescription(int column) const override { return list()->columnTitle(column); }
    QString rowDescription(int row) const override {
        const QAccessibleInterface* r = rowAt(row);
        return r ? r->text(QAccessible::Name) : QString();
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
    int columnCount() const override { return kColumnCount; }
    int rowCount() const override {
        const TaskRowSource* rows = list()->rows();
        return rows ? rows->rowCount() : 0;
    }
    QList<int> selectedColumns() const override { return {}; }
    // At most one row: the list's selected row if it is in range, otherwise none.
    QList<int> selectedRows() const override {
        const int row = list()->view().selectedRow();
        return row >= 0 && row < rowCount() ? QList<int>{row} : QList<int>{};
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override { return selectedRows().contains(row); }
    // One row at a time, as a click or the keys select it; the list scrolls to show it.
    bool selectRow(int row) override { return list()->selectRow(row); }
    bool selectColumn(int) override { return false; }
    // Unselecting sends -1 to the list, and does so only when the given row is the selected one.
    bool unselectRow(int row) override { return isRowSelected(row) && list()->selectRow(-1); }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

  private:
    // Finds an interface by key, or makes, registers and records a new one. Registration hands the
    // object to Qt's registry. The id is kept rather than the pointer, so later lookups go through
    // that registry.
    template <class Key, class Make>
    static QAccessibleInterface* cached(std::map<Key, QAccessible::Id>& ids, const Key& key,
                                        Make make) {
        const auto found = ids.find(key);
        if (found != ids.end())
            return QAccessible::accessibleInterface(found->second);
        QAccessibleInterface* made = make();
        ids.emplace(key, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    // mutable because the const query methods fill these caches.
    mutable std::map<int, QAccessible::Id> rows_;
    mutable std::map<std::pair<int, int>, QAccessible::Id> cells_;
};

bool TaskRowAccessible::isValid() const {
    // A row interface outlives a shrinking list; it turns invalid once its index reaches the row
    // count.
    return table_->isValid() && row_ < table_->rowCount();
}
QWindow* TaskRowAccessible::window() const {
    return table_->window();
}
QAccessibleInterface* TaskRowAccessible::parent() const {
    // The table hands out const pointers to itself, while Qt's parent() returns a mutable
    // interface.
    return const_cast<TaskTableAccessible*>(table_);
}
QAccessibleInterface* TaskRowAccessible::child(int index) const {
    return table_->cellAt(row_, index);
}
// x and y are screen coordinates, compared against each cell's global rect.
QAccessibleInterface* TaskRowAccessible::childAt(int x, int y) const {
    for (int column = 0; column < kColumnCount; ++column) {
        QAccessibleInterface* cell = child(column);
        if (cell && cell->rect().contains(x, y))
            return cell;
    }
    return nullptr;
}
int TaskRowAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (int column = 0; column < kColumnCount; ++column)
        if (table_->cellAt(row_, column) == child)
            return column;
    return -1;
}
// The name joins the cell texts of kRowNameColumns in their listed order, separated by ", ", for
// example "a, b, c, d".
QString TaskRowAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name || !isValid())
        return QString();
    QStringList parts;
    for (int column : kRowNameColumns)
        parts << table_->cellText(row_, column);
    return parts.join(QStringLiteral(", "));
}
void TaskRowAccessible::doAction(const QString& action) {
    if (action == setFocusAction() && isValid())
        focusRow(table_, row_);
}
// Focus is set before the selection, so the selection announcement that follows sees the list
// focused and also sends a Focus event for the row.
void focusRow(const TaskTableAccessible* table, int row) {
    SkinnedTaskList* list = table->list();
    list->setFocus(Qt::OtherFocusReason);
    list->selectRow(row);
}
QRect TaskRowAccessible::rect() const {
    return table_->lineRect(row_);
}
QAccessible::State TaskRowAccessible::state() const {
    QAccessible::State s;
    s.selectable = true;
    s.focusable = true;
    s.selected = table_->isRowSelected(row_);
    s.focused = s.selected && table_->list()->hasFocus();
    // A row outside the drawn lines is marked both invisible and offscreen.
    s.invisible = table_->lineOf(row_) < 0;
    s.offscreen = s.invisible;
    return s;
}

bool TaskCellAccessible::isValid() const {
    return table_->isValid() && row_ < table_->rowCount();
}
QWindow* TaskCellAccessible::window() const {
    return table_->window();
}
QAccessibleInterface* TaskCellAccessible::parent() const {
    return table_->rowAt(row_);
}
QAccessibleInterface* TaskCellAccessible::table() const {
    return const_cast<TaskTableAccessible*>(table_);
}
QString TaskCellAccessible::text(QAccessible::Text t) const {
    if (!isValid())
        return QString();
    if (t == QAccessible::Name)
        return table_->cellText(row_, column_);
    if (t == QAccessible::Description)
        return table_->columnDescription(column_);
    return QString();
}
QRect TaskCellAccessible::rect() const {
    // A null line rect, for a row scrolled away, gives a null cell rect too.
    const QRect line = table_->lineRect(row_);
    if (line.isNull())
        return line;
    const ColumnLayout& columns = table_->list()->columns();
    // The column's offset minus the horizontal scroll: a column starting at 120 with a 40 px shift
    // begins 80 px into the line.
    const int left = columns.left(column_) - table_->list()->horizontal().shiftPx();
    return QRect(line.left() + left, line.top(), columns.width(column_), line.height());
}
QAccessible::State TaskCellAccessible::state() const {
    QAccessible::State s;
    s.selectable = true;
    s.focusable = true;
    s.selected = isSelected();
    s.invisible = table_->lineOf(row_) < 0;
    s.offscreen = s.invisible;
    return s;
}
// Selection is per row: every cell of the selected row reports itself selected.
bool TaskCellAccessible::isSelected() const {
    return table_->isRowSelected(row_);
}

// A skinned button: the visible caption is its name, Space/Enter/press click it.
class ImageButtonAccessible : public QAccessibleWidget, public Ours {
  public:
    explicit ImageButtonAccessible(ImageButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            // The wizard shows another caption on the same button (Next, Finish): the one
            // shown is what the button is called.
            const auto* button = static_cast<ImageButton*>(widget());
            // Only direct child labels are considered, and the first one that is not hidden and
            // has text wins. Its accessible name, when set, takes the place of its text.
            for (const QLabel* caption : button->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
                if (!caption->isHidden() && !caption->text().isEmpty())
                    return caption->accessibleName().isEmpty() ? caption->text()
                                                               : caption->accessibleName();
            // With no shown caption, the widget's own accessible name is used, and failing that
            // the caption label's text.
            if (!widget()->accessibleName().isEmpty())
                return widget()->accessibleName();
            return button->caption()->text();
        }
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
    void doAction(const QString& action) override {
        // A disabled button ignores the press. An enabled one emits clicked directly, without any
        // mouse event.
        if (action == pressAction()) {
            if (widget()->isEnabled())
                emit static_cast<ImageButton*>(widget())->clicked();
            return;
        }
        // Other actions, such as setting focus, go to the base class.
        QAccessibleWidget::doAction(action);
    }
    QStringList keyBindingsForAction(const QString& action) const override {
        return action == pressAction() ? QStringList{QStringLiteral("Space")} : QStringList{};
    }
};

// Minimize and close in the title bar: buttons named by their hint, with a press action.
class TitleButtonAccessible : public QAccessibleWidget, public Ours {
  public:
    explicit TitleButtonAccessible(TitleButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        // Title buttons show no caption, so the tooltip names them unless an accessible name is
        // set.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return widget()->toolTip();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction())
            static_cast<TitleButton*>(widget())->click();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// The lines under the list that report the connection, a command or an upload.
class StatusLineAccessible : public QAccessibleWidget, public Ours {
  public:
    explicit StatusLineAccessible(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StatusBar) {}
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

// A caption that acts on a click: a setup tab (a page tab, selected while its page shows) or a
// link ("Check version"). Its press action is the click the window handles.
class ClickableLabelAccessible : public QAccessibleWidget, public Ours {
  public:
    explicit ClickableLabelAccessible(QLabel* label)
        : QAccessibleWidget(label, isTab(label) ? QAccessible::PageTab : QAccessible::Link) {}
    static bool isTab(const QObject* o) { return o->property("page").isValid(); }
    static bool wanted(const QObject* o) {
        // A label qualifies by having a page property or a formClick property that is true.
        return qobject_cast<const QLabel*>(o) && (isTab(o) || o->property("formClick").toBool());
    }

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (isTab(widget())) {
            s.selectable = true;
            // A tab is selected when the page stack's current index equals the number in its page
            // property.
            s.selected = pageShowing() == widget()->property("page").toInt();
        }
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action != pressAction() || !widget()->isEnabled())
            return;
        // Only a left-button release at the label's centre is sent, standing in for the click the
        // window acts on.
        const QPointF middle = QRectF(widget()->rect()).center();
        QMouseEvent release(QEvent::MouseButtonRelease, middle, widget()->mapToGlobal(middle),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget(), &release);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    // Walks up the parents and searches each one's direct children for the page stack by name. It
    // returns -1 when none is found, so no tab reads as selected.
    int pageShowing() const {
        for (QWidget* w = widget()->parentWidget(); w; w = w->parentWidget())
            if (auto* pages = w->findChild<QStackedWidget*>(
                    QString::fromLatin1(setup_names::kPageShowing), Qt::FindDirectChildrenOnly))
                return pages->currentIndex();
        return -1;
    }
};

// Status lines are recognised only by object name, from a fixed list of six.
bool isStatusLine(const QObject* object) {
    const QString name = object->objectName();
    for (const char* line :
         {main_names::kConnectStatus, main_names::kFetchFailure, main_names::kCommandSent,
          main_names::kUploadStatus, main_names::kUploadFailure, main_names::kUploadCountdown})
        if (name == QLatin1String(line))
            return true;
    return false;
}

// Qt calls this with a class name. A null answer leaves the widget to Qt's other factories or its
// own interfaces. For labels the status-line check comes before the clickable-label check.
QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("fv::ui::SkinnedTaskList"))
        return new TaskTableAccessible(static_cast<SkinnedTaskList*>(object));
    if (className == QLatin1String("fv::ui::ImageButton"))
        return new ImageButtonAccessible(static_cast<ImageButton*>(object));
    if (className == QLatin1String("fv::ui::TitleButton"))
        return new TitleButtonAccessible(static_cast<TitleButton*>(object));
    if (className == QLatin1String("QLabel") && isStatusLine(object))
        return new StatusLineAccessible(static_cast<QLabel*>(object));
    if (className == QLatin1String("QLabel") && ClickableLabelAccessible::wanted(object))
        return new ClickableLabelAccessible(static_cast<QLabel*>(object));
    return nullptr;
}

// Qt makes a widget's interface as soon as the widget reports a change, which may be while it
// is still being built: a button's base class is all there is then, a label has no object
// name yet, and the plain interface made for it would stay. When such a widget is polished
// (before it is first shown) that interface is dropped, so the next query makes the right one.
class InterfaceRefresher : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Runs for every object in the application. Caption show and hide are only announced while
        // an assistive client is active.
        if ((event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) &&
            QAccessible::isActive())
            captionShownOrHidden(watched);
        if (event->type() == QEvent::Polish && watched->isWidgetType() && wanted(watched)) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(watched);
            // Only an interface not made here is dropped; one of ours is kept.
            if (iface && !dynamic_cast<Ours*>(iface))
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
            if (auto* list = qobject_cast<SkinnedTaskList*>(watched))
                announceSelection(list);
        }
        return false;
    }

  private:
    // A button's name is the caption it shows: a screen reader that keeps names is told when
    // the wizard shows another one (OK becomes Next).
    static void captionShownOrHidden(QObject* watched) {
        // Only a QLabel directly inside an ImageButton counts, and the NameChanged event is sent
        // for the button, not the label.
        auto* button = qobject_cast<ImageButton*>(watched->parent());
        if (!button || !qobject_cast<QLabel*>(watched))
            return;
        QAccessibleEvent changed(button, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
    // A screen reader speaks the row the selection moved to (click or keys) as it would an
    // item view's current row. Polish comes once per widget, so this is connected once.
    static void announceSelection(SkinnedTaskList* list) {
        QObject::connect(list, &SkinnedTaskList::selectionChanged, list, [list](int row) {
            if (!QAccessible::isActive())
                return;
            // The list's interface is fetched afresh on each change; the dynamic_cast gives null
            // if the interface in place is not ours, and then nothing is announced.
            auto* table =
                dynamic_cast<TaskTableAccessible*>(QAccessible::queryAccessibleInterface(list));
            QAccessibleInterface* rowIface = table ? table->rowAt(row) : nullptr;
            if (!rowIface)
                return;
            QAccessibleEvent selection(rowIface, QAccessible::Selection);
            QAccessible::updateAccessibility(&selection);
            // A Focus event follows only while the list holds keyboard focus, so a selection made
            // while the focus is elsewhere is announced without a focus move.
            if (list->hasFocus()) {
                QAccessibleEvent focus(rowIface, QAccessible::Focus);
                QAccessible::updateAccessibility(&focus);
            }
        });
    }
    // Covers the same widgets the factory answers for, so any of them that received an early
    // interface gets it dropped.
    static bool wanted(QObject* o) {
        return qobject_cast<ImageButton*>(o) || qobject_cast<TitleButton*>(o) ||
               qobject_cast<SkinnedTaskList*>(o) || (qobject_cast<QLabel*>(o) && isStatusLine(o)) ||
               ClickableLabelAccessible::wanted(o);
    }
};

// A dotted accent outline laid over its target while the target has focus. It is a child of the
// target that passes mouse events through and never takes focus.
class FocusFrame : public QWidget {
  public:
    explicit FocusFrame(QWidget* target) : QWidget(target), target_(target) {
        setObjectName(target->objectName() + QStringLiteral("_FocusFrame"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
        // Filtering the target keeps the frame's geometry and visibility in step with the target's
        // focus and size.
        target->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == target_) {
            switch (event->type()) {
                case QEvent::FocusIn:
                    setGeometry(target_->rect());
                    // Raised so the outline is drawn above the target's other children.
                    raise();
                    show();
                    break;
                case QEvent::FocusOut:
                    hide();
                    break;
                case QEvent::Resize:
                    setGeometry(target_->rect());
                    break;
                default:
                    break;
            }
        }
        return false;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(Skin::accent(), 2, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // Inset by 1 px so the 2 px pen falls wholly inside the widget.
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }

  private:
    QPointer<QWidget> target_;
};

}  // namespace

void installAccessibleInterfaces() {
    // The function-local static runs installation once per process, however often this is called.
    // If no application exists on the first call, the refresher is never installed, because later
    // calls do not run this again.
    static const bool kInstalled = [] {
        QAccessible::installFactory(factory);
        if (QCoreApplication::instance())
            QCoreApplication::instance()->installEventFilter(
                new InterfaceRefresher(QCoreApplication::instance()));
        return true;
    }();
    (void)kInstalled;
}

void attachFocusFrame(QWidget* target) {
    // The frame is parented to target, which owns it and deletes it along with itself.
    new FocusFrame(target);
}

}  // namespace fv::ui
