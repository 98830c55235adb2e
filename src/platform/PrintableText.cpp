/*
 * Escapes characters that would act on a terminal, either over a QString's UTF-16 units or over
 * UTF-8 bytes. Both paths use needsEscape to choose what is escaped and escapeOf to spell it. The
 * byte path first decodes each sequence with decodeUtf8 and writes each undecodable byte as
 * "\xNN".
 */
#include "platform/PrintableText.h"

#include <array>
#include <cstdio>

namespace fv {
namespace {

bool isBidiControl(char32_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E ||
           c == 0x200F || c == 0x061C;
}

bool needsEscape(char32_t c) {
    const bool lineSeparator = c == 0x2028 || c == 0x2029;
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || isBidiControl(c) || lineSeparator;
}

std::string hexByte(unsigned char b) {
    static constexpr std::array<char, 16> kDigits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                     '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    return {'\\', 'x', kDigits[b >> 4], kDigits[b & 0xF]};
}

// The short forms a reader knows, the rest by number.
std::string escapeOf(char32_t c) {
    switch (c) {
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
        default:
            break;
    }
    if (c < 0x100)
        return hexByte(static_cast<unsigned char>(c));
    char buffer[12];
    std::snprintf(buffer, sizeof buffer, "\\u%04x", unsigned(c));
    return buffer;
}

// Length of the valid UTF-8 sequence at the start of s and its code point; 0 when invalid.
size_t decodeUtf8(std::string_view s, char32_t& out) {
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80) {
        out = b0;
        return 1;
    }
    size_t n = 0;
    char32_t c = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        n = 2, c = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3, c = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4, c = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < n)
        return 0;
    for (size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (b & 0x3F);
    }
    // E2 80 AE gives n = 3 and c goes 0x2, 0x80, 0x202E, which passes and is later escaped as a
    // bidi override. Overlong C0 80 yields 0, below min 0x80, so it is rejected, as are surrogates
    // and values past U+10FFFF.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    out = c;
    return n;
}

}  // namespace

QString printableText(QStringView text, bool keepTab) {
    qsizetype i = 0;
    // Finds the first unit that needs escaping, so text with none is returned as it is, without
    // building a new string.
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (needsEscape(c) && !(keepTab && c == u'\t'))
            break;
    }
    if (i == text.size())
        return text.toString();
    QString out = text.left(i).toString();
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (needsEscape(c) && !(keepTab && c == u'\t'))
            out += QString::fromLatin1(escapeOf(c));
        else
            out += QChar(c);
    }
    return out;
}

std::string printableBytes(std::string_view utf8, bool keepTrailingLineEnds) {
    size_t end = utf8.size();
    // The trailing line ends are left out of the decoded range and appended raw at the end. So
    // "name\r\n" keeps its CRLF, while an inner "\n" is escaped.
    if (keepTrailingLineEnds)
        while (end > 0 && (utf8[end - 1] == '\n' || utf8[end - 1] == '\r'))
            --end;
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < end;) {
        char32_t c = 0;
        const size_t n = decodeUtf8(utf8.substr(i, end - i), c);
        // An invalid lead byte or a cut-off sequence uses up only one byte, so decoding resumes at
        // the next byte.
        if (n == 0) {
            out += hexByte(static_cast<unsigned char>(utf8[i]));
            ++i;
            continue;
        }
        if (needsEscape(c))
            out += escapeOf(c);
        else
            out.append(utf8.substr(i, n));
        i += n;
    }
    out.append(utf8.substr(end));
    return out;
}

}  // namespace fv
