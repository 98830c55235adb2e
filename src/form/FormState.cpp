/*
 * Each form keeps its declared names in a set, control states in a map, and three handler maps
 * keyed by name. Every access first runs check, which logs or ends the process for an undeclared
 * name according to one process-wide setting. Setters go through changed, which always emits
 * controlChanged and runs change handlers only for text, checked and item index.
 */
#include "form/FormState.h"

#include <QtGlobal>
#include <atomic>

#include "form/ControlNames.h"

namespace fv {
namespace {

// One setting for every form in the process, starting at Log.
std::atomic<FormState::UndeclaredName> undeclaredName{FormState::UndeclaredName::Log};

}  // namespace

void FormState::onUndeclaredName(UndeclaredName what) {
    undeclaredName = what;
}

FormState::FormState(QObject* parent) : FormState(everyDeclaredControlName(), parent) {}

FormState::FormState(std::span<const char* const> declared, QObject* parent) : QObject(parent) {
    for (const char* name : declared)
        declared_.insert(QString::fromLatin1(name));
}

void FormState::check(const QString& name) const {
    if (declared_.contains(name))
        return;
    const QByteArray text = name.toUtf8();
    // qFatal does not return, so the critical log runs only in Log mode, after which the caller
    // goes on with the name.
    if (undeclaredName == UndeclaredName::Abort)
        qFatal("FormState: no window declares the control \"%s\"", text.constData());
    qCritical("FormState: no window declares the control \"%s\"", text.constData());
}

const ControlState& FormState::control(const QString& name) const {
    check(name);
    // An unwritten name reads as this shared default without being inserted, so reading never
    // makes has() true.
    static const ControlState kDefault;
    auto it = controls_.find(name);
    return it == controls_.end() ? kDefault : it->second;
}

QStringList FormState::names() const {
    QStringList out;
    for (const auto& [name, state] : controls_)
        out << name;
    return out;
}

ControlState& FormState::mutableControl(const QString& name) {
    check(name);
    return controls_[name];
}

void FormState::fire(const std::map<QString, std::vector<Handler>>& table, const QString& name) {
    auto it = table.find(name);
    if (it == table.end())
        return;
    // Copy: a handler may register further handlers.
    const std::vector<Handler> handlers = it->second;
    // Handlers run in registration order; one added while firing runs from the next fire on.
    for (const Handler& h : handlers)
        h(name);
}

void FormState::changed(const QString& name, bool fireChangeHandlers) {
    emit controlChanged(name);
    if (fireChangeHandlers)
        fire(changeHandlers_, name);
}

void FormState::setText(const QString& name, const QString& value) {
    ControlState& c = mutableControl(name);
    if (c.text == value)
        return;
    c.text = value;
    changed(name, true);
}

void FormState::setChecked(const QString& name, bool value) {
    ControlState& c = mutableControl(name);
    if (c.checked == value)
        return;
    c.checked = value;
    changed(name, true);
}

void FormState::setEnabled(const QString& name, bool value) {
    ControlState& c = mutableControl(name);
    if (c.enabled == value)
        return;
    c.enabled = value;
    // Enabled and visible changes reach bound widgets but no change handlers.
    changed(name, false);
}

void FormState::setVisible(const QString& name, bool value) {
    ControlState& c = mutableControl(name);
    if (c.visible == value)
        return;
    c.visible = value;
    changed(name, false);
}

void FormState::setMessage(const QString& name, const QString& text, MessageTone tone) {
    ControlState& c = mutableControl(name);
    // A new tone alone emits controlChanged without change handlers; setText then fires them only
    // if the text differs, so a new tone with new text emits twice.
    if (c.tone != tone) {
        c.tone = tone;
        changed(name, false);
    }
    setText(name, text);
}

void FormState::setItemIndex(const QString& name, int index) {
    ControlState& c = mutableControl(name);
    const QString text = (index >= 0 && index < c.items.size()) ? c.items.at(index) : QString();
    // Index and text are both compared: with items a, b and index 1, editing the text and
    // selecting 1 again restores b and fires; index 5 gives empty text.
    if (c.itemIndex == index && c.text == text)
        return;
    c.itemIndex = index;
    c.text = text;
    changed(name, true);
}

void FormState::setItems(const QString& name, const QStringList& items) {
    ControlState& c = mutableControl(name);
    if (c.items == items)
        return;
    c.items = items;
    // A selection past the new end becomes -1 (index 2 with two items), while the text keeps its
    // old value.
    if (c.itemIndex >= items.size())
        c.itemIndex = -1;
    changed(name, false);
}

// Exit and click change no state and emit nothing; they only run the registered handlers.
void FormState::exit(const QString& name) {
    check(name);
    fire(exitHandlers_, name);
}

void FormState::click(const QString& name) {
    check(name);
    fire(clickHandlers_, name);
}

void FormState::onChange(const QString& name, Handler handler) {
    check(name);
    changeHandlers_[name].push_back(std::move(handler));
}

void FormState::onExit(const QString& name, Handler handler) {
    check(name);
    exitHandlers_[name].push_back(std::move(handler));
}

void FormState::onClick(const QString& name, Handler handler) {
    check(name);
    clickHandlers_[name].push_back(std::move(handler));
}

}  // namespace fv
