/*
 * Stores each field's caption sources in a widget property, and on refresh builds accessible names
 * from those captions' current texts. The first pass names the typing part of editable choices
 * after their buddy labels. The second pass joins each sourced field's trimmed, non-empty texts
 * with spaces, writing both the field and its typing part, so it overrides a buddy-based name.
 */
#include "ui/binding/FieldNames.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVariant>

namespace fv::ui::field_names {
namespace {

constexpr const char* kSources = "accessibleNameFrom";

QString shownText(const QWidget* root, const QString& source) {
    // The part before '#' is the object name; for "Choice#2" entry 2 is read below. The first
    // widget under root with that name is used.
    const QString name = source.section(QLatin1Char('#'), 0, 0);
    const QWidget* w = root->findChild<QWidget*>(name);
    // A caption cut to fit is named by its whole text.
    if (w && !w->accessibleName().isEmpty())
        return w->accessibleName();
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    if (auto* choice = qobject_cast<const QComboBox*>(w))
        return choice->itemText(source.section(QLatin1Char('#'), 1).toInt());
    return QString();
}

// The typing part of an editable choice is what takes the focus: it is named as the choice.
void nameTheEditOf(QWidget* field, const QString& name) {
    if (auto* choice = qobject_cast<QComboBox*>(field); choice && choice->lineEdit())
        choice->lineEdit()->setAccessibleName(name);
}

}  // namespace

void nameAfter(QWidget* field, const QStringList& sources) {
    field->setProperty(kSources, sources);
}

void refresh(QWidget* root) {
    for (QLabel* caption : root->findChildren<QLabel*>())
        if (caption->buddy())
            nameTheEditOf(caption->buddy(), caption->accessibleName().isEmpty()
                                                ? caption->text()
                                                : caption->accessibleName());
    for (QWidget* field : root->findChildren<QWidget*>()) {
        const QStringList sources = field->property(kSources).toStringList();
        // Fields never passed to nameAfter have no sources and keep their names.
        if (sources.isEmpty())
            continue;
        QStringList parts;
        for (const QString& source : sources)
            if (const QString text = shownText(root, source).trimmed(); !text.isEmpty())
                parts << text;
        // Example: sources showing "Port" and "  " join to "Port", the blank one dropped.
        const QString name = parts.join(QLatin1Char(' '));
        field->setAccessibleName(name);
        nameTheEditOf(field, name);
    }
}

}  // namespace fv::ui::field_names
