/*
 * Parses the router's decimal numbers and turns progress fractions into the list's percentage, as
 * text or as a number. parse trims bytes up to space, admits only digits, '.', '-', 'e' and 'E',
 * and then needs from_chars to use up the whole rest and give a finite value. progressText and
 * shownPercent both take fraction x 100 at 15 significant digits: the first as text with the
 * user's separator, the second read back as a double.
 */
#include "tasks/RouterNumber.h"

#include <QLocale>
#include <array>
#include <charconv>
#include <cmath>

namespace fv {
namespace {

// Every byte up to and including space counts as blank, so control characters go too; the unsigned
// cast keeps bytes above 127 from counting.
bool isBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

std::optional<double> parseAscii(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    // from_chars accepts a leading '-' but not '+', so a single '+' is dropped here.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    // Only plain decimal notation: no "inf", "nan" or hex forms.
    for (char c : text) {
        const bool ok = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E';
        if (!ok)
            return std::nullopt;
    }
    double value = 0;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // A string like "1-2" passes the character check, but from_chars stops at the second '-' and
    // the end check rejects it; an overflowing "1e999" fails through its error code.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<double> RouterNumber::parse(std::string_view text) {
    return parseAscii(text);
}

QString RouterNumber::userDecimalPoint() {
    return QLocale().decimalPoint();
}

double RouterNumber::shownPercent(double fraction) {
    const double percent = fraction * 100.0;
    // Infinite or NaN results are returned unchanged instead of being printed and read back.
    if (!std::isfinite(percent))
        return percent;
    // The same 15 significant digits as progressText, as a number.
    std::array<char, 64> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), percent,
                                       std::chars_format::general, 15);
    double rounded = percent;
    // If the text cannot be written or read back, the unrounded product is returned.
    if (written.ec != std::errc() ||
        std::from_chars(digits.data(), written.ptr, rounded).ec != std::errc())
        return percent;
    return rounded;
}

QString RouterNumber::progressText(double fraction) {
    return progressText(fraction, userDecimalPoint());
}

QString RouterNumber::progressText(double fraction, const QString& point) {
    // 'g' drops trailing zeros: 0.5 gives "50", so a whole percentage shows no separator at all.
    QString text = QString::number(fraction * 100.0, 'g', 15);
    // The router's text always uses '.', so only other separators are swapped in: 0.125 with ","
    // becomes "12,5%".
    if (point != QLatin1String("."))
        text.replace(QLatin1Char('.'), point);
    return text + QLatin1Char('%');
}

}  // namespace fv
