/*
 * Reads the version-info text and compares versions. versionTokens turns every '#' into a blank
 * and splits the first 4096 bytes as comma text. parseVersionInfo takes the second token, drops
 * its first two characters and lets dottedVersion check and dot the remaining digits.
 * versionInfoProblem repeats the same tokenising to explain a failure in words. versionParts and
 * isNewerVersion compare dotted versions numerically, and the rest build the file names and the
 * Debian architecture name.
 */
#include "update/VersionText.h"

#include <QStringList>
#include <QSysInfo>
#include <string>

#include "router/CommaText.h"

namespace fv {

namespace {

std::vector<std::string> versionTokens(std::string_view text) {
    // Only the first 4096 bytes are tokenised, so an oversized body costs no more than a short
    // one.
    std::string spaced(text.substr(0, 4096));  // the file is one short line
    for (char& c : spaced)
        if (c == '#')
            c = ' ';
    return splitCommaText(spaced, 8);
}

// At most 40 characters of a token, control and non-ASCII bytes as "?".
QString shown(const std::string& token) {
    // A 45-character token shows as its first 40 characters plus "..."; bytes outside 0x20 to 0x7e
    // become '?' whether char is signed or not.
    QString out;
    for (char c : token.substr(0, 40))
        out += c >= 0x20 && c < 0x7f ? QLatin1Char(c) : QLatin1Char('?');
    return token.size() > 40 ? out + QStringLiteral("...") : out;
}

}  // namespace

// The checks follow parseVersionInfo's own order: an empty text, fewer than two tokens, and
// otherwise the second token quoted in full as it stands, prefix included.
QString versionInfoProblem(std::string_view text) {
    if (!parseVersionInfo(text).dotted.isEmpty())
        return {};
    if (text.empty())
        return QStringLiteral("it is empty");
    const std::vector<std::string> tokens = versionTokens(text);
    if (tokens.size() < 2)
        return QStringLiteral("it names no version");
    return QLatin1Char('"') + shown(tokens[1]) + QStringLiteral("\" is not a version number");
}

PublishedVersion parseVersionInfo(std::string_view text) {
    const std::vector<std::string> tokens = versionTokens(text);
    // A second token of two characters or fewer has nothing left after the prefix, and the prefix
    // characters are dropped without being checked.
    if (tokens.size() < 2 || tokens[1].size() <= 2)
        return {};
    const QString compact = QString::fromLatin1(tokens[1].substr(2));
    const QString dotted = dottedVersion(compact);
    if (dotted.isEmpty())
        return {};
    return {compact, dotted};
}

QString dottedVersion(const QString& compact) {
    // Lengths 4 to 12 only. Compact texts longer than 8 digits give a last part of six or more
    // digits, which versionParts later rejects.
    if (compact.size() < 4 || compact.size() > 12)
        return {};
    for (QChar c : compact)
        if (c < '0' || c > '9')
            return {};
    QString dotted = compact;
    for (int position : {2, 4, 6})
        dotted.insert(position - 1, QLatin1Char('.'));
    return dotted;
}

std::optional<std::array<std::uint16_t, 4>> versionParts(const QString& dotted) {
    const QStringList parts = dotted.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return std::nullopt;
    std::array<std::uint16_t, 4> out{};
    for (int i = 0; i < 4; ++i) {
        const QString& p = parts[i];
        // At most five digits per part, so toUInt cannot overflow before the 65535 check; only
        // ASCII digits pass, so signs and blanks are refused.
        if (p.isEmpty() || p.size() > 5)
            return std::nullopt;
        for (QChar c : p)
            if (c < '0' || c > '9')
                return std::nullopt;
        const uint value = p.toUInt();
        if (value > 65535)
            return std::nullopt;
        out[static_cast<size_t>(i)] = static_cast<std::uint16_t>(value);
    }
    return out;
}

bool isNewerVersion(const QString& candidate, const QString& current) {
    const auto a = versionParts(candidate);
    const auto b = versionParts(current);
    return a && b && *a > *b;
}

QString releaseNoteFileName(const QString& compact, bool simplifiedChinese) {
    return QStringLiteral("FV_") + compact +
           (simplifiedChinese ? QStringLiteral("_CHS_note.zip") : QStringLiteral("_CHT_note.zip"));
}

bool isSimplifiedChinese(const QLocale& locale) {
    return locale.language() == QLocale::Chinese &&
           locale.script() == QLocale::SimplifiedChineseScript;
}

QString packageFileName(const QString& dotted, const QString& architecture) {
    return QStringLiteral("ferrovane_%1_%2.deb").arg(dotted, architecture);
}

// Qt's build CPU names are mapped to Debian names; any other name is returned unchanged.
QString debianArchitecture() {
    const QString cpu = QSysInfo::buildCpuArchitecture();
    if (cpu == QLatin1String("x86_64"))
        return QStringLiteral("amd64");
    if (cpu == QLatin1String("i386"))
        return QStringLiteral("i386");
    if (cpu == QLatin1String("arm64"))
        return QStringLiteral("arm64");
    if (cpu == QLatin1String("arm"))
        return QStringLiteral("armhf");
    return cpu;
}

}  // namespace fv
