/*
 * Keeps widgets and a FormState in step in both directions. bind finds each named widget, records
 * it, then either shows the state's control in it or seeds the state from it, and connects user
 * edits back to the state. apply runs on every controlChanged and copies text, items, check,
 * visibility and enabled flag into the widget. applying_ is set while seed writes to the state, so
 * any controlChanged those writes raise does not turn around and write the widget.
 */
#include "ui/binding/FormBinder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "form/FormState.h"
#include "ui/skin/ImageButton.h"
#include "ui/skin/Skin.h"

namespace fv::ui {
namespace {

void showTone(QLabel* label, MessageTone tone) {
    QPalette pal = label->palette();
    // Only Success and Warning have colours of their own; any other tone shows in the ordinary ink
    // colour.
    pal.setColor(QPalette::WindowText, tone == MessageTone::Success   ? Skin::success()
                                       : tone == MessageTone::Warning ? Skin::warning()
                                                                      : Skin::ink());
    label->setPalette(pal);
}

}  // namespace

FormBinder::FormBinder(FormState& form, QObject* parent) : QObject(parent), form_(form) {
    connect(&form_, &FormState::controlChanged, this, &FormBinder::apply);
}

void FormBinder::bind(QWidget* root, const QStringList& names) {
    for (const QString& name : names) {
        // The root itself may be a named control; otherwise the first descendant with that name is
        // taken, and names not found are skipped.
        QWidget* w = root->objectName() == name ? root : root->findChild<QWidget*>(name);
        if (!w)
            continue;
        // Binding a name again replaces the recorded widget, so apply reaches only the latest one.
        widgets_[name] = w;
        if (form_.has(name))
            apply(name);
        else
            seed(name, w);
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // textEdited fires for user typing only, not for setText, so apply writing the edit
            // does not send the text back to the state.
            connect(edit, &QLineEdit::textEdited, this,
                    [this, name](const QString& text) { form_.setText(name, text); });
            connect(edit, &QLineEdit::editingFinished, this, [this, name] { form_.exit(name); });
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // activated fires only on a user's choice; the index is stored before click so the
            // click rules see the new selection.
            connect(combo, &QComboBox::activated, this, [this, name](int index) {
                form_.setItemIndex(name, index);
                form_.click(name);
            });
            if (combo->isEditable())
                connect(combo->lineEdit(), &QLineEdit::textEdited, this,
                        [this, name](const QString& text) { form_.setText(name, text); });
        } else if (auto* button = qobject_cast<ImageButton*>(w)) {
            connect(button, &ImageButton::clicked, this, [this, name] { form_.click(name); });
        } else if (auto* check = qobject_cast<QAbstractButton*>(w)) {
            // The check state is read inside the handler, after Qt has already toggled it.
            connect(check, &QAbstractButton::clicked, this, [this, name, check] {
                form_.setChecked(name, check->isChecked());
                form_.click(name);
            });
        }
    }
}

void FormBinder::seed(const QString& name, QWidget* w) {
    applying_ = true;
    if (auto* label = qobject_cast<QLabel*>(w))
        form_.setText(name, label->text());
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
        form_.setText(name, edit->text());
    else if (auto* button = qobject_cast<ImageButton*>(w))
        form_.setText(name, button->caption()->text());
    // isHidden reflects only an explicit hide, so a widget in a window not yet shown is seeded as
    // visible.
    form_.setVisible(name, !w->isHidden());
    form_.setEnabled(name, w->isEnabled());
    applying_ = false;
}

void FormBinder::apply(const QString& name) {
    if (applying_)
        return;
    const auto it = widgets_.find(name);
    // The QPointer turns null when the widget is destroyed; later state changes for it are
    // dropped.
    if (it == widgets_.end() || !it->second)
        return;
    QWidget* w = it->second;
    const ControlState& c = form_.control(name);
    if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(c.text);
        if (label->property(kTonedProperty).toBool())
            showTone(label, c.tone);
        // A status text longer than its line can still be read whole from the hint.
        const bool cut = label->fontMetrics().horizontalAdvance(c.text) > label->width();
        label->setToolTip(cut ? c.text : QString());
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (edit->text() != c.text)
            edit->setText(c.text);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // Blocked so clearing, refilling and reselecting raise no index or text signals while the
        // widget is brought in line with the state.
        const QSignalBlocker quiet(combo);
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i)
            shown << combo->itemText(i);
        // A choice with fixed entries of its own keeps them when the form names none; an
        // address list shows exactly the form's entries, so an emptied list offers no stale
        // router to pick or to complete a typed address with.
        if ((combo->isEditable() || !c.items.isEmpty()) && shown != c.items) {
            combo->clear();
            combo->addItems(c.items);
        }
        // Set after any refill, since clear drops the selection; an index of -1 leaves nothing
        // selected.
        combo->setCurrentIndex(c.itemIndex);
        if (combo->isEditable() && combo->currentText() != c.text)
            combo->setEditText(c.text);
    } else if (auto* button = qobject_cast<ImageButton*>(w)) {
        // An empty state text leaves the skinned button's caption as it is.
        if (!c.text.isEmpty())
            button->setCaption(c.text);
    } else if (auto* check = qobject_cast<QAbstractButton*>(w)) {
        check->setChecked(c.checked);
    }
    w->setVisible(c.visible);
    // A skinned button stands in for a command button the logic disables after use; the
    // skinned one calls its handler on every click, so it never takes over that state.
    auto* button = qobject_cast<ImageButton*>(w);
    if (!button || button->followsEnabledFlag())
        w->setEnabled(c.enabled);
}

}  // namespace fv::ui
