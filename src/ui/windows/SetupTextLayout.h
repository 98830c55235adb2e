// Makes room in the setup area's pages and the wizard's for a language's texts, which run
// from half to twice the English length: push buttons and choice lists as wide as their
// captions and entries, a caption beside its field moved left as far as it needs (the field
// left of it gives way), the option pairs' holders as wide as their page. Runs after each
// language's texts are written and before they are fitted, so nothing needs to be cut.
#pragma once

class QWidget;

namespace fv::ui {

class SetupTextLayout {
  public:
    static void apply(QWidget& area);
};

}  // namespace fv::ui
