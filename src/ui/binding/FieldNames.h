// What a screen reader calls the setup area's and the wizard's fields: the caption the user
// sees beside each. A caption in the same group as its field is the field's buddy (Qt names
// the field after it and reports the "labelled by" relation, also for a choice, whose name is
// its value). A field whose caption sits elsewhere (a radio button in a group of its own, the
// second field of a row) names the captions it takes its name from; refresh() writes their
// current texts into its accessible name, so the names follow the language.
#pragma once

#include <QStringList>

class QWidget;

namespace fv::ui::field_names {

// The field takes its name from these controls' shown texts, in order: labels and buttons by
// object name, or "Name#n" for entry n of a choice.
void nameAfter(QWidget* field, const QStringList& sources);

// Writes the names of every field under root from the texts shown now.
void refresh(QWidget* root);

}  // namespace fv::ui::field_names
