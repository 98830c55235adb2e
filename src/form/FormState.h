// The state of a window's controls as a plain model keyed by the controls' object names
// ("EditFVPort_Setup", "LabelTestMsg_Setup", ...). Logic and tests read and write it; a window
// binds its widgets to it by objectName. It stands in for the original's form controls.
//
// A form knows the names its window declares (the name tables); a name outside them is a
// mistake that would show nothing, so it is reported, and ends the process where that is
// asked for (the tests ask).
//
// Setting a value fires the control's change handlers only when the value really changes,
// like a control's OnChange, so mirror rules settle instead of ping-ponging. exit(name)
// fires its exit handlers, like OnExit when focus leaves a field. UI thread only.
#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <span>
#include <vector>

namespace fv {

// How a message line reads: a report that something worked, a failure or a request to act,
// or neither (work under way). A window shows it in the line's colour, so a success never
// looks like an error.
enum class MessageTone { Neutral, Success, Warning };

struct ControlState {
    QString text;  // edit text, label caption, or the selected entry's text of a list
    bool checked = false;
    bool enabled = true;
    bool visible = true;
    int itemIndex = -1;  // selected entry of a list or choice, -1 for none
    QStringList items;   // entries of a list
    // A message line's tone; a line that was never told reads as a warning.
    MessageTone tone = MessageTone::Warning;
};

class FormState : public QObject {
    Q_OBJECT

  public:
    using Handler = std::function<void(const QString& name)>;

    // What becomes of a name no window declares: it is logged, or the process ends.
    enum class UndeclaredName { Log, Abort };
    static void onUndeclaredName(UndeclaredName what);

    // A form for the controls of every window (tests that drive logic without a window).
    explicit FormState(QObject* parent = nullptr);
    // A form for the controls of one window.
    explicit FormState(std::span<const char* const> declared, QObject* parent = nullptr);

    bool declares(const QString& name) const { return declared_.contains(name); }

    // Declared names never written read as a default control; they are created on first write.
    const ControlState& control(const QString& name) const;
    // Whether the control was written; a name no window declares never was.
    bool has(const QString& name) const { return controls_.count(name) != 0; }
    QStringList names() const;

    QString text(const QString& name) const { return control(name).text; }
    bool checked(const QString& name) const { return control(name).checked; }
    bool enabled(const QString& name) const { return control(name).enabled; }
    bool visible(const QString& name) const { return control(name).visible; }
    int itemIndex(const QString& name) const { return control(name).itemIndex; }
    QStringList items(const QString& name) const { return control(name).items; }
    MessageTone tone(const QString& name) const { return control(name).tone; }

    void setText(const QString& name, const QString& value);
    void setChecked(const QString& name, bool value);
    void setEnabled(const QString& name, bool value);
    void setVisible(const QString& name, bool value);
    // Selecting an entry also sets the text to it (or empty for -1 / out of range).
    void setItemIndex(const QString& name, int index);
    void setItems(const QString& name, const QStringList& items);
    // A message line's text and how it reads.
    void setMessage(const QString& name, const QString& text, MessageTone tone);

    // The focus leaves the control (runs its exit rules).
    void exit(const QString& name);
    // A click on a button-like control.
    void click(const QString& name);

    void onChange(const QString& name, Handler handler);
    void onExit(const QString& name, Handler handler);
    void onClick(const QString& name, Handler handler);

  signals:
    // Any property of the named control changed (for widgets bound to it).
    void controlChanged(const QString& name);

  private:
    void check(const QString& name) const;
    ControlState& mutableControl(const QString& name);
    void fire(const std::map<QString, std::vector<Handler>>& table, const QString& name);
    void changed(const QString& name, bool fireChangeHandlers);

    QSet<QString> declared_;
    std::map<QString, ControlState> controls_;
    std::map<QString, std::vector<Handler>> changeHandlers_;
    std::map<QString, std::vector<Handler>> exitHandlers_;
    std::map<QString, std::vector<Handler>> clickHandlers_;
};

}  // namespace fv
