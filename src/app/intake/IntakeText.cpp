/*
 * Splits pasted, dropped or command-line text into links and local files, and records why each
 * refused piece was refused. fromMime prefers a uri-list and passes it through fromUriList to
 * fromText. fromText cuts the text into lines; takeLine splits a line of several links at spaces
 * and otherwise keeps the line whole; takePiece classifies each piece and either keeps it as an
 * item or adds a refusal with its preview. Items are capped at kMaxItems and the whole text at
 * kMaxTextUnits. argument instead resolves a single command-line argument against a working
 * folder.
 */
#include "app/intake/IntakeText.h"

#include <QDir>
#include <QUrl>
#include <optional>

namespace fv {
namespace {

bool startsWith(QStringView text, QLatin1StringView prefix) {
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

// Control characters are the C0 range below 0x20 and DEL (0x7f); a tab inside a piece counts.
bool hasControlCharacter(QStringView piece) {
    for (QChar c : piece) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7f)
            return true;
    }
    return false;
}

bool isFileUrl(QStringView piece) {
    return startsWith(piece, QLatin1StringView("file:"));
}

// A local path without a folder to resolve it against: "Downloads/a.torrent", "a.nzb".
bool looksLikeRelativePath(QStringView piece) {
    if (piece.contains(u"://"))
        return false;  // a scheme the client cannot fetch
    return piece.contains(u'/') || piece.endsWith(u".torrent", Qt::CaseInsensitive) ||
           piece.endsWith(u".nzb", Qt::CaseInsensitive);
}

// What one piece (no spaces around it) is; nullopt with the problem when it cannot be taken.
std::optional<IntakeItem> classify(QStringView piece, IntakeProblem& problem) {
    // NotLinkOrFile is the default, so a branch that returns nullopt without setting problem
    // reports it.
    problem = IntakeProblem::NotLinkOrFile;
    if (piece.size() > IntakeText::kMaxPieceUnits) {
        problem = IntakeProblem::TooLong;
        return std::nullopt;
    }
    if (hasControlCharacter(piece)) {
        problem = IntakeProblem::ControlCharacters;
        return std::nullopt;
    }
    if (IntakeText::isLink(piece))
        return IntakeItem{IntakeItem::Kind::Link, piece.toString()};
    if (isFileUrl(piece)) {
        const QUrl url(piece.toString(), QUrl::StrictMode);
        const bool otherHost = !url.host().isEmpty() && url.host() != QLatin1String("localhost");
        if (!url.isValid() || !url.isLocalFile() || otherHost || url.path().isEmpty())
            return std::nullopt;
        return IntakeItem{IntakeItem::Kind::File, QDir::cleanPath(url.toLocalFile())};
    }
    if (piece.startsWith(u'/'))
        return IntakeItem{IntakeItem::Kind::File, QDir::cleanPath(piece.toString())};
    // With home /home/u, ~/a.torrent becomes /home/u/a.torrent; a bare ~ or ~user is not expanded.
    if (piece.startsWith(u"~/"))
        return IntakeItem{IntakeItem::Kind::File,
                          QDir::cleanPath(QDir::homePath() + piece.mid(1).toString())};
    // Everything else is refused: RelativePath when it looks like a path, otherwise NotLinkOrFile.
    if (looksLikeRelativePath(piece))
        problem = IntakeProblem::RelativePath;
    return std::nullopt;
}

void takePiece(QStringView piece, Intake& intake) {
    IntakeProblem problem{};
    std::optional<IntakeItem> item = classify(piece, problem);
    if (!item) {
        intake.refused.push_back({problem, IntakeText::preview(piece)});
        return;
    }
    // Once kMaxItems items are kept, further good pieces are refused as TooMany. A new TooMany is
    // added only when the last refusal is not already one, so a run of extras gives one refusal
    // with the first extra's preview.
    if (static_cast<int>(intake.items.size()) < IntakeText::kMaxItems) {
        intake.items.push_back(std::move(*item));
        return;
    }
    if (intake.refused.empty() || intake.refused.back().problem != IntakeProblem::TooMany)
        intake.refused.push_back({IntakeProblem::TooMany, IntakeText::preview(piece)});
}

// A line of links separated by spaces gives each; any other line is one piece (a path may
// hold spaces).
void takeLine(QStringView line, Intake& intake) {
    line = line.trimmed();
    if (line.isEmpty())
        return;
    // Words are split at plain spaces only; the line was trimmed first.
    const auto words = line.split(u' ', Qt::SkipEmptyParts);
    const bool allLinks =
        words.size() > 1 && std::all_of(words.begin(), words.end(),
                                        [](QStringView w) { return IntakeText::isLink(w); });
    if (!allLinks)
        return takePiece(line, intake);
    for (QStringView word : words)
        takePiece(word, intake);
}

}  // namespace

bool IntakeText::isLink(QStringView text) {
    text = text.trimmed();
    return startsWith(text, QLatin1StringView("magnet:")) ||
           startsWith(text, QLatin1StringView("http://")) ||
           startsWith(text, QLatin1StringView("https://"));
}

Intake IntakeText::fromText(QStringView text) {
    Intake intake;
    // An over-long text yields one TooLong refusal and no items; nothing in it is looked at
    // further.
    if (text.size() > kMaxTextUnits) {
        intake.refused.push_back({IntakeProblem::TooLong, preview(text)});
        return intake;
    }
    qsizetype start = 0;
    // The loop runs up to i == size so a last line without a newline is taken too; "\r\n" leaves
    // an empty line between the two, which takeLine drops.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == u'\n' || text[i] == u'\r') {
            takeLine(text.sliced(start, i - start), intake);
            start = i + 1;
        }
    }
    return intake;
}

Intake IntakeText::fromUriList(const QByteArray& uriList) {
    if (uriList.size() > kMaxTextUnits)
        return fromText(QString(kMaxTextUnits + 1, u' '));
    QString kept;
    for (const QByteArray& line : uriList.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        // Lines starting with # are uri-list comments and are skipped; each kept line is decoded
        // as UTF-8 and ends with a newline.
        if (trimmed.startsWith('#'))
            continue;
        kept += QString::fromUtf8(trimmed) + u'\n';
    }
    return fromText(kept);
}

Intake IntakeText::fromMime(const QMimeData& mime) {
    const QString uriList = QStringLiteral("text/uri-list");
    if (mime.hasFormat(uriList))
        return fromUriList(mime.data(uriList));
    return fromText(mime.text());
}

bool IntakeText::isMagnet(QStringView text) {
    return startsWith(text.trimmed(), QLatin1StringView("magnet:"));
}

QString IntakeText::argument(const QString& argument, const QString& workingFolder) {
    // Links and empty arguments pass unchanged. A local file URL becomes a cleaned path, and any
    // other file URL is returned as given. An absolute path passes uncleaned, and a relative one
    // is resolved: a.nzb in /home/u gives /home/u/a.nzb.
    if (argument.isEmpty() || isLink(argument))
        return argument;
    if (isFileUrl(argument)) {
        const QUrl url(argument);
        if (url.isLocalFile())
            return QDir::cleanPath(url.toLocalFile());
        return argument;
    }
    if (QDir::isAbsolutePath(argument))
        return argument;
    return QDir::cleanPath(QDir(workingFolder).absoluteFilePath(argument));
}

QString IntakeText::preview(QStringView piece) {
    // The first kPreviewUnits units with whitespace runs collapsed to single spaces; control
    // characters left after that become U+FFFD, and a cut piece ends with an ellipsis.
    QString shown = piece.left(kPreviewUnits).toString().simplified();
    for (QChar& c : shown)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QChar(QChar::ReplacementCharacter);
    if (piece.size() > kPreviewUnits)
        shown += QChar(0x2026);
    return shown;
}

}  // namespace fv
