/*
 * Checks the animation that opens a window as a series of growing boxes. A test platform overrides
 * the tick wait to copy the screen just before time moves on, so each step can be examined after
 * the animation has finished. The checks cover box positions, colours, hold times, the cursor and
 * the number of presents.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/TestPlatform.h"
#include "screen/ViewPanel.h"

namespace {

// Keeps what the screen looked like at every tick wait, and how long each wait was.
class SnapshotPlatform : public platform::TestPlatform {
  public:
    struct Snapshot {
        platform::TextScreen screen;
        double ticks;
        double at;
    };
    std::vector<Snapshot> snapshots;
    void WaitTicks(double ticks) override {
        // The copy must come before the base call, which advances the clock; that way the recorded
        // time is the start of the hold.
        snapshots.push_back(Snapshot{screen, ticks, Now()});
        TestPlatform::WaitTicks(ticks);
    }
};

struct Box {
    int top, left, bottom, right;
};

TEST(OpenWindowAnimation, EightGrowingBoxesEachHeldAboutFifteenMilliseconds) {
    SnapshotPlatform io;
    screen::Simulator sim(io);
    io.screen.Locate(23, 12);
    screen::OpenWindowAnimation(sim);

    // Rows grow by 1 each way. Columns grow by 4 each way up to the sixth box, then the sides
    // settle at columns 1 and 50.
    const std::vector<Box> boxes = {{14, 25, 15, 26}, {13, 21, 16, 30}, {12, 17, 17, 34}, {11, 13, 18, 38},
                                    {10, 9, 19, 42},  {9, 5, 20, 46},   {8, 1, 21, 49},   {7, 1, 22, 50}};
    ASSERT_EQ(io.snapshots.size(), boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Box b = boxes[i];
        const platform::TextScreen& s = io.snapshots[i].screen;
        SCOPED_TRACE(i);
        EXPECT_EQ(s.At(b.top, b.left).ch, 218);
        EXPECT_EQ(s.At(b.top, b.right).ch, 191);
        EXPECT_EQ(s.At(b.bottom, b.left).ch, 192);
        EXPECT_EQ(s.At(b.bottom, b.right).ch, 217);
        EXPECT_EQ(s.AttrAt(b.top, b.left), 0x0F);
        EXPECT_EQ(s.AttrAt(b.bottom, b.right), 0x0F);
        // The first box is 2 by 2 and has no interior to check.
        if (b.bottom - b.top > 1 && b.right - b.left > 1) {
            EXPECT_EQ(s.At(b.top + 1, b.left + 1).ch, ' ');
            EXPECT_EQ(s.AttrAt(b.top + 1, b.left + 1), 0x07);
        }
        // The next box is not there yet.
        if (i + 1 < boxes.size()) {
            EXPECT_NE(s.At(boxes[i + 1].top, boxes[i + 1].left).ch, 218);
        }
        EXPECT_NEAR(io.snapshots[i].ticks / platform::kTicksPerSecond, 0.015, 0.002);
    }
    // Eight holds of about 0.015 seconds add up to about 0.12.
    EXPECT_NEAR(io.Now(), 8 * 0.015, 0.01);
    EXPECT_EQ(io.screen.row, 23);
    EXPECT_EQ(io.screen.column, 12);
    // Every wait presents first, so each box reaches the terminal.
    EXPECT_EQ(io.presents, 8);
}

}  // namespace
