// Numbers in the router's texts (progress fractions) always use "." as the decimal point,
// whatever the user's locale; the list writes progress with the user's own separator.
#pragma once

#include <QString>
#include <optional>
#include <string_view>

namespace fv {

class RouterNumber {
  public:
    // Whole text (blanks and control characters around it ignored) as a finite decimal
    // number; nullopt when it is not one.
    static std::optional<double> parse(std::string_view text);

    // The progress column: fraction x 100 as the shortest text of up to 15 significant
    // digits, with the user's decimal separator, followed by "%".
    static QString progressText(double fraction);
    // Same, with the user's decimal separator already looked up (for loops over many rows).
    static QString progressText(double fraction, const QString& decimalPoint);
    static QString userDecimalPoint();
    // The percentage the progress column shows for a fraction, as a number: fraction x 100
    // at the same 15 significant digits, so what is drawn beside the text agrees with it.
    static double shownPercent(double fraction);
};

}  // namespace fv
