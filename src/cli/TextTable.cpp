/*
 * Helpers for fixed-width terminal output: printable cleans a text for display, cellsOf counts the
 * terminal columns it takes, and alignedTable pads rows of cells into columns using those two.
 * Widths are measured on the cleaned text, the same text that is printed, so padding matches what
 * the terminal shows.
 */
#include "cli/TextTable.h"

#include <algorithm>

#include "platform/PrintableText.h"

namespace fv::cli {

QString printable(QString text) {
    return printableText(text);
}

// Counts code points, not UTF-16 units; a code point in one of the listed ranges counts as two
// cells. Example: "ab" plus one character at 0xAC00 gives 2 + 2 = 4.
qsizetype cellsOf(const QString& text) {
    qsizetype n = 0;
    for (const char32_t c : text.toUcs4())
        n += (c >= 0x1100 && (c <= 0x115F || (c >= 0x2E80 && c <= 0xA4CF) ||
                              (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                              (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6)))
                 ? 2
                 : 1;
    return n;
}

// Each column is as wide as its widest cell across all lines; lines may have different lengths,
// and the width table grows to the longest one.
QStringList alignedTable(const std::vector<QStringList>& lines) {
    std::vector<qsizetype> width;
    for (const QStringList& l : lines) {
        width.resize(std::max<std::size_t>(width.size(), static_cast<std::size_t>(l.size())));
        for (qsizetype i = 0; i < l.size(); ++i)
            width[std::size_t(i)] = std::max(width[std::size_t(i)], cellsOf(printable(l[i])));
    }
    QStringList out;
    for (const QStringList& l : lines) {
        QString text;
        // Where the last cell with text ends: empty cells at the end leave no padding behind.
        qsizetype end = 0;
        for (qsizetype i = 0; i < l.size(); ++i) {
            const QString cell = printable(l[i]);
            // Two spaces separate columns. Example: widths 3 and 5, cells "ab" and "x": pad is 3 +
            // 2 - 2 = 3, giving "ab   x".
            const qsizetype pad = width[std::size_t(i)] + 2 - cellsOf(cell);
            text += cell;
            if (!cell.isEmpty())
                end = text.size();
            // The last cell of a line gets no padding after it.
            if (i + 1 < l.size())
                text += QString(std::max<qsizetype>(0, pad), QLatin1Char(' '));
        }
        // Cuts off the padding left by trailing empty cells, so no line ends in spaces.
        text.truncate(end);
        out << text;
    }
    return out;
}

}  // namespace fv::cli
