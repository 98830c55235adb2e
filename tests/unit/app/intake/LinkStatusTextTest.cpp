/*
 * Checks how LinkStatusText::progress words a LinkProgress in English. While no file list has
 * arrived it reports peers found, or bytes downloaded once bytes have been received. After the
 * file list arrives it says so instead of counting peers. Elapsed time follows as m:ss, or h:mm:ss
 * from one hour on.
 */
#include "app/intake/LinkStatusText.h"

#include <gtest/gtest.h>

#include <string>

namespace fv {
namespace {

using std::chrono::milliseconds;

struct StatusCase {
    const char* name;
    LinkProgress progress;
    const char* shown;
};

class LinkStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(LinkStatus, SaysHowFarTheLinkIs) {
    EXPECT_EQ(LinkStatusText::progress(GetParam().progress, ClientTexts::english()),
              QString::fromUtf8(GetParam().shown));
}

// Builds a progress value; bytes default to 0 for magnet-style cases that received nothing.
LinkProgress progress(int peers, bool metadata, long long ms, qint64 bytes = 0) {
    LinkProgress p;
    p.peersFound = peers;
    p.metadataReceived = metadata;
    p.elapsed = milliseconds(ms);
    p.bytesReceived = bytes;
    return p;
}

// 75999 ms shows as 1:15, so seconds are truncated, while 1025 bytes round up to 2 KB. 3723000 ms
// is 1:02:03, and a negative elapsed time shows as 0:00.
INSTANTIATE_TEST_SUITE_P(
    Table, LinkStatus,
    ::testing::Values(
        StatusCase{"JustStarted", progress(0, false, 0), "Looking for peers: 0 found, 0:00"},
        StatusCase{"PeersAfterAMinute", progress(3, false, 75'999),
                   "Looking for peers: 3 found, 1:15"},
        StatusCase{"FileListCame", progress(3, true, 2'000), "File list received, 0:02"},
        StatusCase{"WebLinkBytesRoundUp", progress(0, false, 1'000, 1025),
                   "Downloading: 2 KB, 0:01"},
        StatusCase{"AnHour", progress(1, false, 3'723'000), "Looking for peers: 1 found, 1:02:03"},
        StatusCase{"ClockBackwards", progress(0, false, -5'000),
                   "Looking for peers: 0 found, 0:00"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fv
