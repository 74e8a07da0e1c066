// The trends page: a known trend draws known cells in braille, the plant's limits as lines
// in their colour, and the same in ASCII where the terminal has no UTF-8.

#include <gtest/gtest.h>

#include <cmath>

#include "instructor/Trends.h"

namespace {

using instructor::kPlotColumn;

// 48 hours at a core temperature of 800 C, the other figures low and steady.
std::deque<session::TrendSample> Steady(int hours, double core) {
    std::deque<session::TrendSample> samples;
    for (int i = 0; i < hours; ++i) samples.push_back({1, i % 24, core, 100, 100, 50, 50, 99, 99, 0.05});
    return samples;
}

const instructor::Page::Wide* WideAt(const instructor::Page& page, int row, int column) {
    for (const auto& w : page.wide)
        if (w.row == row && w.column == column) return &w;
    return nullptr;
}

TEST(Trends, ValuesFallOnTheChartsFixedScales) {
    const instructor::TrendChart& core = instructor::TrendCharts()[0];
    const instructor::TrendChart& radiation = instructor::TrendCharts()[4];
    const struct {
        const instructor::TrendChart* chart;
        double value;
        int level;
    } cases[] = {
        {&core, 0, 0},     {&core, -50, 0},     {&core, 800, 8},      {&core, 1600, 15},   {&core, 9999, 15},
        {&radiation, 0.01, 0}, {&radiation, 0, 0}, {&radiation, 10, 9}, {&radiation, 1000, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(instructor::ChartLevel(*c.chart, c.value, instructor::kDotsHigh), c.level);
    }
    EXPECT_EQ(instructor::ChartLevel(core, std::nan(""), 16), std::nullopt);
}

TEST(Trends, AKnownTrendDrawsKnownBrailleCellsAndTheLimitsInRed) {
    instructor::Page page;
    instructor::DrawTrends(page, Steady(48, 800), true);
    const uint8_t yellow = platform::MakeAttr(platform::Colour::Yellow, platform::Colour::Black);
    const uint8_t red = platform::MakeAttr(platform::Colour::Red, platform::Colour::Black);
    // 800 C is dot level 8 of 16: the bottom dots of the core chart's second row.
    for (int h = 0; h < 48; ++h) {
        const auto* w = WideAt(page, 3, kPlotColumn + h);
        ASSERT_NE(w, nullptr) << h;
        EXPECT_EQ(w->ch, U'\u28C0') << h;
        EXPECT_EQ(w->attr, yellow);
    }
    // The alarm at 701 C (level 7, the top dots of the third row) and the meltdown at 1500 C
    // (level 14, the second dots of the first row): dotted lines in red.
    const auto* alarm = WideAt(page, 4, kPlotColumn);
    const auto* alarmOdd = WideAt(page, 4, kPlotColumn + 1);
    const auto* meltdown = WideAt(page, 2, kPlotColumn);
    ASSERT_TRUE(alarm && alarmOdd && meltdown);
    EXPECT_EQ(alarm->ch, U'\u2809');
    EXPECT_EQ(alarmOdd->ch, U'\u2801');
    EXPECT_EQ(meltdown->ch, U'\u2812');
    EXPECT_EQ(alarm->attr, red);
    EXPECT_EQ(page.grid.Text(2, 1, 11), "Core temp C");
    EXPECT_EQ(page.grid.Text(2, 17, 4), "1600");
    EXPECT_EQ(page.grid.Text(5, 1, 10), "- 701 1500");
    EXPECT_EQ(page.grid.Text(2, 71, 5), "* 800");
    EXPECT_EQ(page.grid.Text(5, 20, 1), "0");
    EXPECT_EQ(page.grid.Text(22, kPlotColumn, 5), "-48 h");
}

TEST(Trends, AShortTrendEndsAtTheRightAndARiseIsJoined) {
    auto samples = Steady(2, 0);
    samples[1].coreTemperature = 1600;  // from the bottom to the top in one hour
    instructor::Page page;
    instructor::DrawTrends(page, samples, true);
    // The two hours are the last two columns; nothing of the core before them but the limits.
    EXPECT_EQ(WideAt(page, 5, kPlotColumn + 45), nullptr);
    ASSERT_NE(WideAt(page, 4, kPlotColumn + 45), nullptr);
    EXPECT_EQ(WideAt(page, 4, kPlotColumn + 45)->attr, platform::MakeAttr(platform::Colour::Red, platform::Colour::Black));
    ASSERT_NE(WideAt(page, 5, kPlotColumn + 46), nullptr);
    EXPECT_EQ(WideAt(page, 5, kPlotColumn + 46)->ch, U'\u28C0');  // the first hour at the bottom
    // The rise fills the left dots of every row of the last column, the right dot at the top.
    for (int row = 2; row <= 5; ++row) {
        ASSERT_NE(WideAt(page, row, kPlotColumn + 47), nullptr) << row;
        const char32_t ch = WideAt(page, row, kPlotColumn + 47)->ch;
        EXPECT_EQ((ch - 0x2800) & 0x47, 0x47) << row;
    }
    EXPECT_EQ((WideAt(page, 2, kPlotColumn + 47)->ch - 0x2800) & 0x08, 0x08);
}

TEST(Trends, WithoutUtf8EveryCellIsAsciiWithTheSameLines) {
    instructor::Page page;
    instructor::DrawTrends(page, Steady(48, 800), false);
    EXPECT_TRUE(page.wide.empty());
    // Four levels a chart: 800 C on the second row, the alarm on the third, the meltdown on
    // the first.
    EXPECT_EQ(page.grid.Text(3, kPlotColumn, 48), std::string(48, '*'));
    EXPECT_EQ(page.grid.Text(4, kPlotColumn, 48), std::string(48, '-'));
    EXPECT_EQ(page.grid.Text(2, kPlotColumn, 48), std::string(48, '-'));
    EXPECT_EQ(page.grid.AttrAt(4, kPlotColumn), platform::MakeAttr(platform::Colour::Red, platform::Colour::Black));
    for (int row = 2; row <= 22; ++row)
        for (int column = kPlotColumn; column < kPlotColumn + 48; ++column)
            EXPECT_LT(page.grid.At(row, column).ch, 0x80) << row << "," << column;
}

}  // namespace
