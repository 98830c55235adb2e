/*
 * Parses a report text with one case-insensitive pattern. It accepts a number with an optional dot
 * or comma decimal, then optionally K, M, G or T followed by B and an optional ps or /s.
 */
#include "tasks/ByteAmount.h"

#include <QRegularExpression>
#include <cmath>

namespace fv {

std::optional<double> ByteAmount::parseBytes(const QString& text) {
    static const QRegularExpression kAmountPattern(
        QStringLiteral("^\\s*([0-9]+(?:[.,][0-9]+)?)\\s*(?:([KMGT]?)B(?:ps|/s)?)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = kAmountPattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    QString digits = m.captured(1);
    digits.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    // QString::toDouble reads the C locale whatever the user's locale is.
    const double value = digits.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    const QString unit = m.captured(2).toUpper();
    // For "2100,5 KB/s" the digits read 2100.5 and K sits at index 0, so the power is 1 and the
    // result is 2150912 bytes; a bare B or no unit gives power 0.
    const int power = unit.isEmpty() ? 0 : int(QStringLiteral("KMGT").indexOf(unit)) + 1;
    const double bytes = value * std::pow(1024.0, power);
    // A finite value can still overflow once multiplied by the power of 1024, so the product is
    // checked again.
    if (!std::isfinite(bytes))
        return std::nullopt;
    return bytes;
}

ByteAmount ByteAmount::fromReport(const QString& text) {
    return {parseBytes(text), text};
}

}  // namespace fv
