// What a paste, a drop, the program's argument or the Add link field brings: magnet and web
// links, local files, and pieces that are neither. Plain functions over the text; the window
// decides what to do with each piece and shows the refusals.
#pragma once

#include <QByteArray>
#include <QMimeData>
#include <QString>
#include <QStringView>
#include <vector>

namespace fv {

struct IntakeItem {
    enum class Kind { Link, File };
    Kind kind = Kind::Link;
    QString text;  // the link as given, or an absolute local path

    bool operator==(const IntakeItem&) const = default;
};

enum class IntakeProblem {
    NotLinkOrFile,      // text that is neither a link nor an absolute path
    TooLong,            // a link or path beyond kMaxPieceUnits, or a text beyond kMaxTextUnits
    ControlCharacters,  // NUL and other control characters inside a piece
    TooMany,            // pieces beyond kMaxItems; the first kMaxItems are taken
    RelativePath,       // a path without the folder it is relative to
    FileMissing,        // an absolute path where no file is (found by the window, not here)
};

struct IntakeRefusal {
    IntakeProblem problem = IntakeProblem::NotLinkOrFile;
    // The refused piece shortened for a message line, control characters shown as U+FFFD.
    QString preview;

    bool operator==(const IntakeRefusal&) const = default;
};

struct Intake {
    std::vector<IntakeItem> items;
    std::vector<IntakeRefusal> refused;
};

class IntakeText {
  public:
    // The longest link or path taken: several KB of trackers fit, a runaway paste does not.
    static constexpr int kMaxPieceUnits = 16384;
    // A text longer than this is not looked into at all.
    static constexpr int kMaxTextUnits = 1 << 20;
    // Pieces taken from one paste or drop; each link starts work of its own.
    static constexpr int kMaxItems = 50;
    static constexpr int kPreviewUnits = 48;

    // "magnet:" or "http(s)://" at the start, in any case, after trimming.
    static bool isLink(QStringView text);

    // A pasted or typed text: one piece per line; a line of several links separated by
    // spaces gives each of them. "file://" URLs and "~/" become local paths.
    static Intake fromText(QStringView text);

    // A dropped "text/uri-list" (RFC 2483: one URI per line, "#" starts a comment).
    static Intake fromUriList(const QByteArray& uriList);

    // What a drop or the clipboard holds: its "text/uri-list" when it has one, else its text.
    static Intake fromMime(const QMimeData& mime);

    // "magnet:" at the start, in any case, after trimming.
    static bool isMagnet(QStringView text);

    // The program's first argument: a link as given, a "file://" URL or a path made absolute
    // against the working folder; empty stays empty.
    static QString argument(const QString& argument, const QString& workingFolder);

    static QString preview(QStringView piece);
};

}  // namespace fv
