// Finds the texts a window does not show whole, over every label, button, check box, choice
// list and search hint it has, whoever added them: a text cut at its control's edge or its
// parent's, wrapped past its control's bottom, a field or button cut by what holds it, drawn over
// another text or control, set in type smaller than the skin's smallest, or cut short with no tip
// that holds it whole.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

namespace fv::test {

struct TextFault {
    QString control;  // objectName, or the class and the text where it has none
    QString text;
    QString what;
    QString describe() const;
};

class TextFitAudit {
  public:
    // The skin's smallest type: list lines, column titles and button captions.
    static constexpr int kSmallestPixelSize = 11;

    // Draws the window once (texts that cut themselves short decide their tips while they are
    // drawn), then looks at everything it shows. Texts of an image button's other captions
    // (OK / Next / Finish) are looked at while the button shows, whichever caption shows.
    static std::vector<TextFault> check(QWidget* window);
    static QStringList describe(const std::vector<TextFault>& faults);
};

}  // namespace fv::test
