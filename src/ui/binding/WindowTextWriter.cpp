/*
 * Writes translated texts into a window's controls, found by object name in the window and then in
 * any roots added with alsoUnder. Captions of labels and skinned buttons, and choice entries, also
 * go into the first FormState added with throughForm that knows the name, so the binder's next
 * apply shows the new text rather than restoring the old. Every widget written or given a new font
 * is queued, and fit then resizes or cuts those captions, so fit belongs after write and
 * useJapaneseFont. The Japanese font is chosen from a preferred list of installed faces.
 */
#include "ui/binding/WindowTextWriter.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QTreeWidget>

#include "form/FormState.h"
#include "ui/skin/ImageButton.h"
#include "ui/skin/TextFitter.h"

namespace fv::ui {
namespace {

// Faces drawn for Japanese first, so kanji shared with Chinese take their Japanese forms.
constexpr const char* kJapaneseFaces[] = {"Noto Sans CJK JP",   "Noto Sans JP", "IPAGothic",
                                          "IPAexGothic",        "TakaoGothic",  "VL Gothic",
                                          "Droid Sans Fallback"};

// A check box whose caption a label beside it shows keeps no text of its own.
bool captionShownElsewhere(QObject* target) {
    // Only whether the property exists counts, not its value.
    return target->property("captionShownBy").isValid();
}

}  // namespace

WindowTextWriter& WindowTextWriter::throughForm(FormState* form) {
    // Null forms and roots are ignored; both setters return the writer so calls can be chained.
    if (form)
        forms_.push_back(form);
    return *this;
}

WindowTextWriter& WindowTextWriter::alsoUnder(QObject* root) {
    if (root)
        roots_.push_back(root);
    return *this;
}

QObject* WindowTextWriter::find(const QString& name) const {
    if (window_.objectName() == name)
        return &window_;
    if (QObject* o = window_.findChild<QObject*>(name))
        return o;
    // The window is searched before the extra roots, so a name found in both resolves to the
    // window's control.
    for (QObject* root : roots_)
        if (QObject* o = root->findChild<QObject*>(name))
            return o;
    return nullptr;
}

FormState* WindowTextWriter::boundForm(const QString& name) const {
    // Forms are asked in the order they were added; the first that knows the name wins.
    for (FormState* f : forms_)
        if (f->has(name))
            return f;
    return nullptr;
}

void WindowTextWriter::write(const std::vector<ControlText>& texts) {
    for (const ControlText& t : texts) {
        const QString& name = t.receiver.control;
        QObject* target = find(name);
        // Texts for controls that cannot be found are dropped.
        if (!target)
            continue;
        switch (t.receiver.target) {
            case TextTarget::Caption:
                writeCaption(target, name, t.text);
                break;
            case TextTarget::Hint:
                if (auto* w = qobject_cast<QWidget*>(target))
                    w->setToolTip(t.text);
                break;
            case TextTarget::Item:
                writeItem(target, name, t.receiver.index, t.text);
                break;
            case TextTarget::Column:
                if (auto* tree = qobject_cast<QTreeWidget*>(target);
                    tree && t.receiver.index < tree->columnCount())
                    tree->headerItem()->setText(t.receiver.index, t.text);
                break;
        }
        // Every found widget is queued for fit, even where nothing was written, such as a check
        // box whose caption shows elsewhere or an ignored column; a QAction is no widget and is
        // not queued.
        if (auto* w = qobject_cast<QWidget*>(target))
            written_.push_back(w);
    }
}

void WindowTextWriter::fit() {
    // QPointer skips widgets destroyed since they were queued.
    for (const QPointer<QWidget>& w : written_)
        if (w)
            TextFitter::fit(w);
}

void WindowTextWriter::writeCaption(QObject* target, const QString& name, const QString& text) {
    auto* label = qobject_cast<QLabel*>(target);
    auto* button = qobject_cast<ImageButton*>(target);
    // Only texts the binder shows go through the form: a form's text change also runs the
    // control's change rules, which a check box's caption must not set off.
    if (FormState* form = boundForm(name); form && (label || button))
        form->setText(name, text);
    if (label)
        label->setText(text);
    else if (button)
        button->setCaption(text);
    else if (auto* action = qobject_cast<QAction*>(target))
        action->setText(text);
    else if (auto* box = qobject_cast<QAbstractButton*>(target); box && !captionShownElsewhere(box))
        box->setText(text);
}

void WindowTextWriter::writeItem(QObject* target, const QString& name, int index,
                                 const QString& text) {
    auto* combo = qobject_cast<QComboBox*>(target);
    if (!combo || index < 0)
        return;
    // Only entries the form already holds are replaced; a larger index changes the combo alone,
    // and only if it has that entry.
    if (FormState* form = boundForm(name); form && index < form->items(name).size()) {
        // The selection stays; choices are read by their index, never by their text.
        QStringList items = form->items(name);
        items[index] = text;
        form->setItems(name, items);
    }
    if (index < combo->count())
        combo->setItemText(index, text);
}

void WindowTextWriter::useJapaneseFont(const std::vector<QString>& controls) {
    const QString family = japaneseFamily();
    if (family.isEmpty())
        return;
    for (const QString& name : controls) {
        auto* w = qobject_cast<QWidget*>(find(name));
        // A skinned button's font goes on its caption widget, which is what draws its text.
        if (auto* button = qobject_cast<ImageButton*>(w))
            w = button->caption();
        if (!w)
            continue;
        QFont f = w->font();
        // setFamilies replaces the whole family list with this one face.
        f.setFamilies({family});
        w->setFont(f);
        written_.push_back(w);
    }
}

QString WindowTextWriter::japaneseFamily() {
    // The preferred faces win in their listed order; otherwise the first family the database
    // reports for Japanese is used, or an empty string when there is none, which makes
    // useJapaneseFont do nothing.
    const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    for (const char* face : kJapaneseFaces)
        if (japanese.contains(QLatin1String(face)))
            return QString::fromLatin1(face);
    return japanese.value(0);
}

}  // namespace fv::ui
