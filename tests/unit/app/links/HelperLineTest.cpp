/*
 * Tests parseHelperLine, which reads one line of the helper's output into a kind, a count, a
 * failure and a text. A line that does not fit a known shape, including unknown verbs, trailing
 * words, bad numbers and binary bytes, must give a default-constructed HelperLine, written {} in
 * the table.
 */
#include "app/links/HelperLine.h"

#include <gtest/gtest.h>

namespace fv {
namespace {

using Kind = HelperLine::Kind;

struct LineCase {
    const char* name;
    QByteArray line;
    HelperLine expected;
};

class HelperLineTable : public ::testing::TestWithParam<LineCase> {};

TEST_P(HelperLineTable, ReadsTheLine) {
    EXPECT_EQ(parseHelperLine(GetParam().line), GetParam().expected);
}

// Lines that are not failures are expected to carry LinkFailure::HelperCrashed in the failure
// field, and this constant names that role.
constexpr LinkFailure kNone = LinkFailure::HelperCrashed;

// A trailing \n or \r\n is dropped, and "saved" parses without one. The peer count must be a
// non-negative number that fits, and a name must be non-empty UTF-8. Failure words map to kinds,
// for example bad-link to BadHash and write to CannotWrite, with the rest of the line kept as
// text. An unknown failure word becomes HelperCrashed but keeps its text. The Binary case passes
// an explicit length of 10 so the embedded NUL stays in the array.
INSTANTIATE_TEST_SUITE_P(
    Table, HelperLineTable,
    ::testing::Values(
        LineCase{"Peers", "peers 3\n", {Kind::Peers, 3, kNone, {}}},
        LineCase{"PeersCrLf", "peers 12\r\n", {Kind::Peers, 12, kNone, {}}},
        LineCase{"PeersNegative", "peers -1\n", {}},
        LineCase{"PeersNotANumber", "peers many\n", {}}, LineCase{"PeersMissing", "peers\n", {}},
        LineCase{"PeersHuge", "peers 99999999999999\n", {}},
        LineCase{"NameUtf8",
                 "name Sintel \xc3\xa9 2\n",
                 {Kind::Name, 0, kNone, QString::fromUtf8("Sintel \xc3\xa9 2")}},
        LineCase{"NameEmpty", "name \n", {}},
        LineCase{"Metadata", "metadata\n", {Kind::Metadata, 0, kNone, {}}},
        LineCase{"MetadataWithTail", "metadata now\n", {}},
        LineCase{"Saved", "saved", {Kind::Saved, 0, kNone, {}}},
        LineCase{"NoPeers",
                 "failed no-peers 120 s\n",
                 {Kind::Failed, 0, LinkFailure::NoPeers, QStringLiteral("120 s")}},
        LineCase{"PrivateWithoutTracker",
                 "failed private-without-tracker Sintel\n",
                 {Kind::Failed, 0, LinkFailure::PrivateWithoutTracker, QStringLiteral("Sintel")}},
        LineCase{"DiskFull",
                 "failed disk-full /d/x: No space\n",
                 {Kind::Failed, 0, LinkFailure::DiskFull, QStringLiteral("/d/x: No space")}},
        LineCase{"WriteFailed",
                 "failed write /d/x: denied\n",
                 {Kind::Failed, 0, LinkFailure::CannotWrite, QStringLiteral("/d/x: denied")}},
        LineCase{"BadLink",
                 "failed bad-link invalid\n",
                 {Kind::Failed, 0, LinkFailure::BadHash, QStringLiteral("invalid")}},
        LineCase{"BadMetadata",
                 "failed bad-metadata peer 127.0.0.1:6881 declared a metadata size of 0\n",
                 {Kind::Failed, 0, LinkFailure::BadMetadata,
                  QStringLiteral("peer 127.0.0.1:6881 declared a metadata size of 0")}},
        LineCase{"UnknownFailureWord",
                 "failed meltdown core\n",
                 {Kind::Failed, 0, LinkFailure::HelperCrashed, QStringLiteral("core")}},
        LineCase{"FailedBare", "failed\n", {Kind::Failed, 0, LinkFailure::HelperCrashed, {}}},
        LineCase{"NewerHelperLine", "note listening on 127.0.0.1\n", {}}, LineCase{"Empty", "", {}},
        LineCase{"Binary", QByteArray("\x00\xff\x01 peers 3", 10), {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fv
