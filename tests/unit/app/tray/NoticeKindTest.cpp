// The notification kinds the user turned off stay off, and a damaged file turns nothing off.
#include <gtest/gtest.h>

#include "TestEnvironment.h"
#include "app/tray/NoticeKind.h"

namespace fv {
namespace {

// Empty, non-JSON and a value that is not a boolean all give the default set. Only a real false
// turns a kind off, keys that name no kind are ignored, and the kinds not mentioned stay on.
TEST(NoticeKinds, AllOnUnlessTheFileTurnsOneOff) {
    EXPECT_EQ(NoticeKinds::parse(""), NoticeKinds{});
    EXPECT_EQ(NoticeKinds::parse("not json"), NoticeKinds{});
    EXPECT_EQ(NoticeKinds::parse("{\"connection\":\"no\"}"), NoticeKinds{});
    const NoticeKinds one = NoticeKinds::parse("{\"connection\":false,\"unknown\":false}");
    EXPECT_FALSE(one.enabled(NoticeKind::Connection));
    EXPECT_TRUE(one.enabled(NoticeKind::Finished));
    EXPECT_TRUE(one.enabled(NoticeKind::UploadsStopped));
    EXPECT_TRUE(one.enabled(NoticeKind::FinishedAway));
}

// A missing file loads as the default set. Then, for each kind, a set with just that kind off must
// save and load back equal, which covers every key name in both directions.
TEST(NoticeKinds, SavedChoicesComeBack) {
    test::ScratchDir dir;
    const QString path = dir.file(NoticeKinds::kFileName);
    EXPECT_EQ(NoticeKinds::load(path), NoticeKinds{}) << "no file yet";
    for (NoticeKind kind : kAllNoticeKinds) {
        NoticeKinds kinds;
        kinds.set(kind, false);
        ASSERT_TRUE(kinds.save(path));
        EXPECT_EQ(NoticeKinds::load(path), kinds);
    }
}

}  // namespace
}  // namespace fv
