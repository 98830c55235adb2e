/*
 * Tests the drawing rules of the task list. ProgressPicture maps a progress fraction to picture 0
 * to 5 and to a skin name. VerticalScrollRule gives the thumb's visibility, step, height and
 * offset from the row count and track length. HorizontalScroll turns column overflow into a
 * position range, a thumb, and clamped step and page moves.
 */
#include <gtest/gtest.h>

#include "app/tasklist/HorizontalScroll.h"
#include "app/tasklist/ProgressPicture.h"
#include "app/tasklist/VerticalScrollRule.h"
#include "tasks/RouterNumber.h"

#include <QLocale>
#include <limits>
#include <optional>

namespace fv {
namespace {

// One table entry: an optional fraction and the picture index it must give.
struct PictureCase {
    std::optional<double> fraction;  // none: the row shows no progress
    int picture;
};

class ProgressPictureTest : public ::testing::TestWithParam<PictureCase> {};

// The picture goes by the percentage truncated to a whole number. For example, 0.205 gives 20.5%,
// truncated to 20, picture 1, while 0.21 gives 21, picture 2. So 1–20 give 1, 21–40 give 2, 41–60
// give 3, 61–99 give 4, and 100 gives 5. 1.005 truncates to 100. Zero, negative, infinite, NaN,
// and values from 1.01 up give 0.
TEST_P(ProgressPictureTest, PicksByTruncatedPercentage) {
    const std::optional<double> f = GetParam().fraction;
    EXPECT_EQ(ProgressPicture::index(f), GetParam().picture) << (f ? *f : -1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgressPictureTest,
    ::testing::Values(PictureCase{1.0, 5}, PictureCase{0.999, 4}, PictureCase{0.0, 0},
                      PictureCase{std::nullopt, 0}, PictureCase{0.2, 1}, PictureCase{0.205, 1},
                      PictureCase{0.21, 2}, PictureCase{0.01, 1}, PictureCase{0.009, 0},
                      PictureCase{0.4, 2}, PictureCase{0.41, 3}, PictureCase{0.6099, 3},
                      PictureCase{0.61, 4}, PictureCase{1.005, 5}, PictureCase{1.01, 0},
                      PictureCase{-0.05, 0}, PictureCase{1e300, 0},
                      // 56.99999999999999 and 28.999999999999996 in binary: counted as shown.
                      PictureCase{0.57, 3}, PictureCase{0.29, 2},
                      PictureCase{std::numeric_limits<double>::infinity(), 0},
                      PictureCase{std::numeric_limits<double>::quiet_NaN(), 0}));

// The list writes progress with the user's decimal separator; the picture goes by the number.
TEST(ProgressPicture, AgreesWithTheTextInACommaLocale) {
    // The locale is restored before the checks, so a failing expectation cannot leave the German
    // default in place for later tests. 0.455 truncates to 45, picture 3.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString text = RouterNumber::progressText(0.455);
    const int picture = ProgressPicture::index(0.455);
    QLocale::setDefault(previous);
    EXPECT_EQ(text, QStringLiteral("45,5%"));
    EXPECT_EQ(picture, 3);
}

TEST(ProgressPicture, NamesFollowTheSkin) {
    // The name is "img_Signal_" followed by the index.
    EXPECT_EQ(ProgressPicture::name(3), "img_Signal_3");
}

struct ThumbCase {
    int rows;
    int track;
    bool visible;
    int step;
    int height;
};

class VerticalThumbTest : public ::testing::TestWithParam<ThumbCase> {};

// The height is compared only when the thumb is visible.
TEST_P(VerticalThumbTest, StepAndHeight) {
    const ThumbCase c = GetParam();
    const auto t = VerticalScrollRule::compute(c.rows, c.track);
    EXPECT_EQ(t.visible, c.visible);
    EXPECT_EQ(t.step, c.step);
    if (c.visible) {
        EXPECT_EQ(t.height, c.height);
    }
}

// The hidden row count is the number of rows minus the 5 shown lines, and the height is the track
// minus hidden times step. For example, 10 rows on 100 pixels gives 100 − 5×5 = 75. With 59 hidden
// rows on 299 pixels, step 5 leaves 4, so step 4 leaves 63. With 5 or fewer rows, there is no
// thumb.
INSTANTIATE_TEST_SUITE_P(
    Table, VerticalThumbTest,
    ::testing::Values(ThumbCase{0, 100, false, 0, 0}, ThumbCase{5, 100, false, 0, 0},
                      ThumbCase{6, 100, true, 5, 95}, ThumbCase{10, 100, true, 5, 75},
                      // 59 hidden rows: the largest step that leaves at least 5 pixels.
                      ThumbCase{64, 300, true, 5, 5}, ThumbCase{64, 299, true, 4, 63},
                      ThumbCase{64, 200, true, 3, 23}, ThumbCase{64, 123, true, 2, 5},
                      ThumbCase{64, 122, true, 1, 63}, ThumbCase{64, 64, true, 1, 5},
                      // No step leaves 5 pixels: step 1 and a thumb still one can grab.
                      ThumbCase{64, 40, true, 1, 5}));

// The offset is top row times step: 5 × 5 = 25. In the tight case, 59 × 1 = 59 is held to the
// track minus the thumb, 40 − 5 = 35.
TEST(VerticalThumb, OffsetFollowsTopRowWithinTrack) {
    const auto t = VerticalScrollRule::compute(10, 100);
    EXPECT_EQ(VerticalScrollRule::thumbOffset(t, 0, 100), 0);
    EXPECT_EQ(VerticalScrollRule::thumbOffset(t, 5, 100), 25);
    const auto tight = VerticalScrollRule::compute(64, 40);
    EXPECT_EQ(VerticalScrollRule::thumbOffset(tight, 59, 40), 35);
}

// With 23 pixels of overflow on a 200-pixel track, the range is 23 / 5 rounded down, so 4. The
// thumb is 200 − 23 = 177 wide.
TEST(HorizontalScroll, AppearsWithOverflowAndStartsAtZero) {
    HorizontalScroll h;
    h.recompute(0, 200);
    EXPECT_FALSE(h.visible());
    EXPECT_FALSE(h.stepRight());
    h.recompute(23, 200);
    ASSERT_TRUE(h.visible());
    EXPECT_EQ(h.max(), 4);
    EXPECT_EQ(h.thumbWidth(), 177);
    EXPECT_EQ(h.pos(), 0);
}

// A step moves 1 and a page moves 4; both clamp to 0..10. A page that moves only part of its way,
// from 9 to 10, still reports a move. Each position shifts the columns by 5 pixels.
TEST(HorizontalScroll, StepsAndPagesClamp) {
    HorizontalScroll h;
    h.recompute(50, 200);  // max 10
    struct Step {
        bool (HorizontalScroll::*op)();
        int pos;
        bool moved;
    };
    const Step steps[] = {
        {&HorizontalScroll::stepLeft, 0, false},  {&HorizontalScroll::stepRight, 1, true},
        {&HorizontalScroll::pageRight, 5, true},  {&HorizontalScroll::pageRight, 9, true},
        {&HorizontalScroll::pageRight, 10, true}, {&HorizontalScroll::stepRight, 10, false},
        {&HorizontalScroll::pageLeft, 6, true},   {&HorizontalScroll::pageLeft, 2, true},
        {&HorizontalScroll::pageLeft, 0, true},
    };
    for (const Step& s : steps) {
        EXPECT_EQ((h.*s.op)(), s.moved);
        EXPECT_EQ(h.pos(), s.pos);
        EXPECT_EQ(h.shiftPx(), s.pos * 5);
    }
}

// Shrinking the overflow pulls the position down to the new maximum. An overflow of zero hides the
// bar and removes the shift.
TEST(HorizontalScroll, ShrinkingOverflowPullsThumbBack) {
    HorizontalScroll h;
    h.recompute(50, 200);
    h.moveTo(10);
    h.recompute(22, 200);  // the columns got narrower: max 4
    EXPECT_EQ(h.pos(), 4);
    EXPECT_LE(h.thumbOffset() + h.thumbWidth(), 200);
    h.recompute(0, 200);
    EXPECT_FALSE(h.visible());
    EXPECT_EQ(h.shiftPx(), 0);
}

// 300 pixels of overflow exceed the 200-pixel track, yet the thumb keeps a positive width and
// stays inside at the maximum position.
TEST(HorizontalScroll, OverflowWiderThanTrackKeepsThumbInside) {
    HorizontalScroll h;
    h.recompute(300, 200);
    EXPECT_GT(h.thumbWidth(), 0);
    h.moveTo(h.max());
    EXPECT_LE(h.thumbOffset() + h.thumbWidth(), 200);
}

}  // namespace
}  // namespace fv
