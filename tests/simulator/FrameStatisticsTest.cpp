// Frame statistics: the rate from frame starts, the per-frame figures, and their two texts.

#include <gtest/gtest.h>

#include <platform/hal/simulator/sdl2/FrameStatistics.hpp>

namespace
{
TEST(FrameStatisticsTest, RateComesFromFrameStartsOverAWholeSecond)
{
    hmi::FrameStatistics stats;
    // 61 frames 1/60 s apart: the 61st start closes the first second with 60 intervals.
    for (int i = 0; i <= 60; i++)
    {
        const hmi::uint64 start = static_cast<hmi::uint64>(i) * 1000000 / 60;
        stats.frameStarted(start);
        EXPECT_EQ(i < 60 ? 0.0 : 60.0, stats.getFramesPerSecond()) << i;
    }
    // A slow second: 10 frames 1/10 s apart.
    for (int i = 1; i <= 10; i++)
    {
        stats.frameStarted(1000000 + static_cast<hmi::uint64>(i) * 100000);
    }
    EXPECT_DOUBLE_EQ(10.0, stats.getFramesPerSecond());
}

TEST(FrameStatisticsTest, TitleAndCsvShowTheLastFrame)
{
    hmi::FrameStatistics stats;
    stats.frameStarted(0);
    stats.frameMeasured(412345, 2436, 2);
    EXPECT_EQ(" | 0.0 fps 0.412 ms 2436 px 2 rects", stats.titleText());
    EXPECT_EQ("frame,fps,tick_draw_ms,pixels_redrawn,rectangles_drawn",
              std::string(hmi::FrameStatistics::csvHeader()));
    EXPECT_EQ("7,0.0,0.412,2436,2", stats.csvRow(7));
    stats.frameStarted(1000000);
    stats.frameMeasured(50000, 0, 0);
    EXPECT_EQ("8,1.0,0.050,0,0", stats.csvRow(8));
}
} // namespace
