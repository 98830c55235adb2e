/*
 * Parses one line from the magnet helper into a HelperLine; anything unrecognised, malformed or
 * with wrong arguments comes back as a default, Ignored line.
 */
#include "app/links/HelperLine.h"

#include <array>

namespace fv {
namespace {

struct FailureWord {
    const char* word;
    LinkFailure failure;
};

// Kind words are matched exactly; any word not in this table, or no word at all, gives
// HelperCrashed.
constexpr std::array<FailureWord, 7> kFailures{{
    {"bad-link", LinkFailure::BadHash},
    {"no-peers", LinkFailure::NoPeers},
    {"private-without-tracker", LinkFailure::PrivateWithoutTracker},
    {"disk-full", LinkFailure::DiskFull},
    {"write", LinkFailure::CannotWrite},
    {"session", LinkFailure::HelperCrashed},
    {"bad-metadata", LinkFailure::BadMetadata},
}};

// The word before the first blank, and what follows that blank.
std::pair<QByteArrayView, QByteArrayView> splitWord(QByteArrayView line) {
    const qsizetype blank = line.indexOf(' ');
    if (blank < 0)
        return {line, {}};
    return {line.first(blank), line.sliced(blank + 1)};
}

HelperLine peersLine(QByteArrayView rest) {
    bool ok = false;
    // The view is copied for toInt; an empty, non-numeric or negative count makes the whole line
    // Ignored.
    const int peers = QByteArray(rest.data(), rest.size()).toInt(&ok);
    if (!ok || peers < 0)
        return {};
    return {HelperLine::Kind::Peers, peers, LinkFailure::HelperCrashed, {}};
}

HelperLine failedLine(QByteArrayView rest) {
    // The detail is everything after the kind word's blank; "failed disk-full no space" gives
    // DiskFull with the detail "no space".
    const auto [word, detail] = splitWord(rest);
    LinkFailure failure = LinkFailure::HelperCrashed;
    for (const FailureWord& f : kFailures) {
        if (word == QByteArrayView(f.word))
            failure = f.failure;
    }
    return {HelperLine::Kind::Failed, 0, failure, QString::fromUtf8(detail)};
}

}  // namespace

HelperLine parseHelperLine(QByteArrayView line) {
    // Trailing CR and LF are dropped, so "saved\r\n" matches as "saved".
    while (!line.isEmpty() && (line.back() == '\n' || line.back() == '\r'))
        line.chop(1);
    const auto [word, rest] = splitWord(line);
    if (word == "peers")
        return peersLine(rest);
    // "name" needs a text, while "metadata" and "saved" must have none; "saved x" is Ignored.
    if (word == "name" && !rest.isEmpty())
        return {HelperLine::Kind::Name, 0, LinkFailure::HelperCrashed, QString::fromUtf8(rest)};
    if (word == "metadata" && rest.isEmpty())
        return {HelperLine::Kind::Metadata, 0, LinkFailure::HelperCrashed, {}};
    if (word == "saved" && rest.isEmpty())
        return {HelperLine::Kind::Saved, 0, LinkFailure::HelperCrashed, {}};
    if (word == "failed")
        return failedLine(rest);
    return {};
}

}  // namespace fv
