#include "upload/WatchedName.h"

#include "platform/PrintableText.h"

namespace fv {
namespace {

// Length of the UTF-8 sequence starting at pos and its code point; 0 when none starts there
// (a stray or cut-short sequence, an overlong form, a surrogate, past U+10FFFF).
int decodeAt(QByteArrayView s, qsizetype pos, char32_t* code) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        *code = lead;
        return 1;
    }
    int length = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (pos + length > s.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (byte(pos + i) & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *code = value;
    return length;
}

// The largest cut at or before cut that splits no valid UTF-8 sequence.
qsizetype characterBoundary(QByteArrayView s, qsizetype cut) {
    if (cut >= s.size())
        return s.size();
    for (qsizetype start = cut; start >= 0 && start > cut - 4; --start) {
        if ((static_cast<unsigned char>(s[start]) & 0xC0) == 0x80)
            continue;
        char32_t code = 0;
        const int length = decodeAt(s, start, &code);
        return length > 0 && start + length > cut ? start : cut;
    }
    return cut;
}

}  // namespace

QString readableName(QByteArrayView raw) {
    return QString::fromStdString(printableBytes(std::string_view(raw.data(), size_t(raw.size()))));
}

QByteArray fittedName(QByteArrayView raw, QByteArrayView suffix, qsizetype maxBytes) {
    if (raw.size() + suffix.size() <= maxBytes)
        return raw.toByteArray() + suffix.toByteArray();
    // The extension says what the file is; it stays unless it alone would not fit.
    const qsizetype dot = raw.lastIndexOf('.');
    QByteArrayView extension = dot > 0 ? raw.sliced(dot) : QByteArrayView();
    qsizetype room = maxBytes - suffix.size() - extension.size();
    if (room < 1) {
        extension = {};
        room = maxBytes - suffix.size();
    }
    const QByteArrayView stem = raw.first(raw.size() - extension.size());
    const qsizetype cut = characterBoundary(stem, std::max<qsizetype>(0, room));
    return stem.first(cut).toByteArray() + extension.toByteArray() + suffix.toByteArray();
}

}  // namespace fv
