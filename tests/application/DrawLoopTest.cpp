/*
 * Tests how the application turns invalidated areas into draw calls under its buffering and
 * refresh strategies. ControllerHAL replaces the display hardware with a clock counted in scan
 * lines, and RecordingScreen notes the areas it is asked to draw and the clock at that moment. A
 * test invalidates areas, calls drawCachedAreas() and compares the recorded bands with the
 * expected tiling and with the line the controller had reached. During a draw loop the clock moves
 * only through the HAL's waits and the screen's draw(), so the timing results are repeatable.
 */
#include <support/UiTestEnvironment.hpp>
#include <functional>
#include <gtest/gtest.h>
#include <hmi/DebugPrinter.hpp>
#include <hmi/transforms/DisplayTransformation.hpp>

using namespace hmi;
using namespace hmi::test;

namespace
{
// A HAL whose display controller runs on a clock the test controls: `time` counts scan lines
// since the start of the frame and the controller reads line `lineAt(time)`. Waiting moves
// the clock; so can drawing (`linesPerDraw`). Every hook the draw loop calls is recorded.
class ControllerHAL : public TestHAL
{
public:
    ControllerHAL(DMA_Interface& dmaInterface, LCD& display, TouchController& tc, uint16 width, uint16 height)
        : TestHAL(dmaInterface, display, tc, width, height)
    {
    }

    // Without a lineAt function the answer is 0xFFFF, which the draw loop takes as no line
    // information.
    virtual uint16 getTFTCurrentLine() { return lineAt ? lineAt(time) : 0xFFFF; }
    // Moves the clock instead of sleeping: at 10 lines per ms a delay of 2 ms passes 20 lines. A
    // loop that polls the current line would not get on without this.
    virtual void taskDelay(uint16 ms)
    {
        delays++;
        time += ms * linesPerMs;
    }
    virtual void waitForTFTLines(uint16 lines)
    {
        waits.push_back(lines);
        time += lines;
    }
    // Records the area and still passes it on, so that the base HAL's own flush handling stays in
    // force.
    virtual void flushFrameBuffer(const Rect& r)
    {
        flushed.push_back(r);
        TestHAL::flushFrameBuffer(r);
    }
    virtual void flushDMA() { dmaFlushes++; }
    virtual void submitGPU2D() { gpuSubmits++; }
    virtual void partialTFTDeadlineMissed() { deadlinesMissed++; }
    virtual void configurePartialFrameBufferTFT(int16 block) { blockSelections.push_back(block); }
    // Records the size asked for, not the size granted. With allocatorLines at 7, a request for 20
    // lines is stored with height 20 and answered with 7, so the caller has to come back for the
    // rest.
    virtual uint16 configurePartialFrameBuffer(uint16 x, uint16 y, uint16 width, uint16 height)
    {
        allocations.push_back(Rect(x, y, width, height));
        return height < allocatorLines ? height : allocatorLines;
    }
    // This and setVSyncs() set the base HAL's state directly, so a test can claim that the frame
    // is late without running the interrupts.
    void enterFrontPorch(bool on) { inFrontPorch = on; }
    void setVSyncs(uint8 n) { vSyncCnt = n; }

    std::function<int(int)> lineAt;
    int time = 0;
    int linesPerMs = 10;
    int delays = 0;
    std::vector<uint16> waits;
    std::vector<Rect> flushed;
    int dmaFlushes = 0;
    int gpuSubmits = 0;
    int deadlinesMissed = 0;
    std::vector<int16> blockSelections;
    std::vector<Rect> allocations;
    // The default is above the height of any display used here, so requests are granted in full.
    uint16 allocatorLines = 0xFFFF;
};

// Records what the application asks it to draw, with the controller's clock at that moment.
class RecordingScreen : public Screen
{
public:
    explicit RecordingScreen(ControllerHAL* controller = nullptr) : hal(controller) {}
    // The clock is read before it is moved, so timeAtDraw holds the controller's position when the
    // drawing began. The cost follows the height alone: 20 lines at linesPerDraw 2 move the clock
    // by 40.
    virtual void draw(Rect& area)
    {
        drawn.push_back(area);
        // Without a controller the screen only records areas, and timeAtDraw stays empty.
        if (hal)
        {
            timeAtDraw.push_back(hal->time);
            hal->time += linesPerDraw * (area.height);
        }
    }
    virtual void handleTickEvent() { ticks++; }
    virtual void afterTransition() { afterTransitions++; }

    ControllerHAL* hal;
    std::vector<Rect> drawn;
    std::vector<int> timeAtDraw;
    int linesPerDraw = 0;
    int ticks = 0;
    int afterTransitions = 0;
};

typedef UiEnvironment<ControllerHAL> Env;

// Every pixel of `areas` is in exactly one of `drawn`, and nothing else is drawn.
void expectExactTiling(const std::vector<Rect>& drawn, const std::vector<Rect>& areas, int w, int h)
{
    // `want` holds 0 or 1 even where areas overlap, while `got` counts the draws, so a pixel drawn
    // twice gives 2 and fails just as a missed one does. The rectangles must lie within w x h,
    // since the indices are not checked.
    std::vector<int> want(w * h), got(w * h);
    for (const Rect& a : areas)
    {
        for (int y = a.y; y < a.bottom(); y++)
        {
            for (int x = a.x; x < a.right(); x++)
            {
                want[y * w + x] = 1;
            }
        }
    }
    for (const Rect& d : drawn)
    {
        for (int y = d.y; y < d.bottom(); y++)
        {
            for (int x = d.x; x < d.right(); x++)
            {
                got[y * w + x]++;
            }
        }
    }
    for (int i = 0; i < w * h; i++)
    {
        ASSERT_EQ(got[i], want[i]) << "pixel " << i % w << "," << i / w;
    }
}

class DrawLoopTest : public ::testing::Test
{
protected:
    // env has to be declared before screen, whose constructor takes the address of env.hal.
    DrawLoopTest() : env(240, 320), screen(&env.hal) { TestApplication::setScreen(&screen); }

    // Runs one frame's drawing with just these areas. The records are wiped right before the draw,
    // so the expectations that follow see this frame alone; the HAL's other counters and its clock
    // carry on from frame to frame.
    void frame(std::vector<Rect> areas)
    {
        env.app->clearCachedAreas();
        for (const Rect& r : areas)
        {
            env.app->invalidateArea(r);
        }
        screen.drawn.clear();
        env.hal.flushed.clear();
        env.app->drawCachedAreas();
    }

    Env env;
    RecordingScreen screen;
};

TEST_F(DrawLoopTest, DefaultDrawsEachAreaAndFlushesIt)
{
    frame({Rect(0, 0, 10, 10), Rect(100, 100, 20, 20)});
    EXPECT_EQ(screen.drawn, (std::vector<Rect>{Rect(0, 0, 10, 10), Rect(100, 100, 20, 20)}));
    EXPECT_EQ(env.hal.flushed, screen.drawn);

    frame({});
    EXPECT_TRUE(screen.drawn.empty());
    EXPECT_TRUE(env.hal.flushed.empty());
}

// frame() clears the cached areas before it draws, so these requests pass only if the application
// keeps them apart from that cache.
TEST_F(DrawLoopTest, RedrawRequestsAreDrawnAtTheNextDraw)
{
    env.app->requestRedraw();
    frame({});
    EXPECT_EQ(screen.drawn, (std::vector<Rect>{Rect(0, 0, 240, 320)}));
    frame({});
    EXPECT_TRUE(screen.drawn.empty()); // a request is drawn once

    Rect part(10, 20, 30, 40);
    env.app->requestRedraw(part);
    frame({});
    EXPECT_EQ(screen.drawn, (std::vector<Rect>{part}));
}

// On the 240 x 320 display the area at (200, 300) keeps 240 - 200 = 40 columns and 320 - 300 = 20
// lines. With no screen set, draw() neither draws nor flushes, so both counts stay at 1.
TEST_F(DrawLoopTest, ImmediateDrawClipsAndNeedsAScreen)
{
    Rect area(200, 300, 100, 100);
    env.app->draw(area);
    EXPECT_EQ(screen.drawn, (std::vector<Rect>{Rect(200, 300, 40, 20)}));
    TestApplication::setScreen(nullptr);
    env.app->draw();
    EXPECT_EQ(screen.drawn.size(), 1u);
    EXPECT_EQ(env.hal.flushed.size(), 1u);
}

// With two buffers, the one now drawn into missed the previous frame's changes, so those areas are
// drawn again after the new ones. An empty frame leaves the remembered areas alone: b is still
// owed when c is drawn.
TEST_F(DrawLoopTest, DoubleBufferingRedrawsThePreviousFramesAreas)
{
    env.hal.useBuffers(true);
    const Rect a(0, 0, 10, 10), b(100, 0, 10, 10), c(200, 0, 10, 10);
    frame({a});
    EXPECT_EQ(screen.drawn, (std::vector<Rect>{a}));
    frame({b}); // the other buffer still lacks a
    EXPECT_EQ(screen.drawn, (std::vector<Rect>{b, a}));
    frame({}); // nothing to do: nothing drawn, the memory of b kept
    EXPECT_TRUE(screen.drawn.empty());
    EXPECT_TRUE(env.hal.flushed.empty());
    frame({c});
    EXPECT_EQ(screen.drawn, (std::vector<Rect>{c, b}));

    // Only c is copied, because b was drawn again in the last frame. The copy settles the debt, so
    // nothing is left to repeat.
    env.app->copyInvalidatedAreasFromTFTToClientBuffer();
    EXPECT_EQ(env.lcd.copiedFromTFT, (std::vector<Rect>{c}));
    EXPECT_EQ(env.app->previousFrame().size(), 0);
}

// With a single buffer the earlier area is already in place, so it is neither drawn again nor
// copied.
TEST_F(DrawLoopTest, SingleBufferRemembersNothing)
{
    frame({Rect(0, 0, 10, 10)});
    frame({Rect(50, 0, 10, 10)});
    EXPECT_EQ(screen.drawn, (std::vector<Rect>{Rect(50, 0, 10, 10)}));
    env.app->copyInvalidatedAreasFromTFTToClientBuffer();
    EXPECT_TRUE(env.lcd.copiedFromTFT.empty());
}

class Overlay : public DebugPrinter
{
public:
    virtual void draw(Rect& area) const { drawn.push_back(area); }
    // Mutable because draw() is const in the base class, yet has to record.
    mutable std::vector<Rect> drawn;
};

// The debug region outlives a frame in which no printer is installed. Once there is one, the
// region is drawn after the frame's own areas, the printer is called for both, and the region is
// then used up.
TEST_F(DrawLoopTest, DebugOverlayRegionIsDrawnAndOverlaysEveryArea)
{
    Overlay overlay;
    Application::invalidateDebugRegion(Rect(5, 5, 20, 10));
    frame({});
    EXPECT_TRUE(screen.drawn.empty()); // no overlay installed: the region waits

    Application::setDebugPrinter(&overlay);
    frame({Rect(100, 100, 5, 5)});
    EXPECT_EQ(screen.drawn, (std::vector<Rect>{Rect(100, 100, 5, 5), Rect(5, 5, 20, 10)}));
    EXPECT_EQ(overlay.drawn, screen.drawn);
    frame({});
    EXPECT_TRUE(screen.drawn.empty());
}

// ---------------------------------------------------------------------------------------
// Single buffer read by the controller: bands follow behind its scan line.

TEST_F(DrawLoopTest, SingleBufferBandsStayBehindTheScanLine)
{
    env.hal.setFrameRefreshStrategy(HAL::REFRESH_STRATEGY_OPTIM_SINGLE_BUFFER_TFT_CTRL);
    // The controller reads line t at time t, starting from 0, and drawing costs nothing here, so
    // the draw loop has to wait before it can draw the first band.
    env.hal.lineAt = [](int t) { return t; };
    const std::vector<Rect> areas = {Rect(0, 10, 240, 100), Rect(50, 200, 20, 50)};
    frame(areas);

    expectExactTiling(screen.drawn, areas, 240, 320);
    for (size_t i = 0; i < screen.drawn.size(); i++)
    {
        EXPECT_LE(screen.drawn[i].bottom(), screen.timeAtDraw[i]) << i; // the controller has passed it
        if (i > 0)
        {
            EXPECT_GE(screen.drawn[i].y, screen.drawn[i - 1].y);
        }
    }
    EXPECT_LE(screen.drawn.back().bottom(), 250);
    // Bands are a step (320 / 8 lines) high; the last one ends at the lowest dirty line.
    EXPECT_EQ(screen.drawn,
              (std::vector<Rect>{Rect(0, 10, 240, 30), Rect(0, 40, 240, 40), Rect(0, 80, 240, 30),
                                 Rect(50, 200, 20, 40), Rect(50, 240, 20, 10)}));
    EXPECT_GT(env.hal.delays, 0);
    EXPECT_EQ(env.hal.dmaFlushes, 1);
}

// Either sign of lateness, the front porch or a counted vsync, makes the loop give up following
// the scan line and draw the areas whole. The line stays at 0, so any attempt to wait for it would
// show up in `delays`.
TEST_F(DrawLoopTest, SingleBufferDrawsAllAtOnceWhenLate)
{
    env.hal.setFrameRefreshStrategy(HAL::REFRESH_STRATEGY_OPTIM_SINGLE_BUFFER_TFT_CTRL);
    env.hal.lineAt = [](int) { return 0; }; // the controller seems stuck at the top
    const std::vector<Rect> areas = {Rect(0, 10, 240, 100), Rect(50, 200, 20, 50)};

    env.hal.enterFrontPorch(true);
    frame(areas);
    EXPECT_EQ(screen.drawn, areas);
    env.hal.enterFrontPorch(false);

    env.hal.setVSyncs(1);
    frame(areas);
    EXPECT_EQ(screen.drawn, areas);
    EXPECT_EQ(env.hal.delays, 0);
}

// When the display is rotated, the scan runs over logical columns from right to left, so bands
// become columns and must stay to the right of the scan.
TEST(DrawLoopRotated, SingleBufferBandsRunLeftwardsUnderRotation)
{
    Env env(240, 320);
    env.hal.setDisplayOrientation(ORIENTATION_LANDSCAPE);
    env.hal.performDisplayOrientationChange(); // now 320 x 240, rotate90
    ASSERT_EQ(HAL::DISPLAY_ROTATION, rotate90);
    RecordingScreen screen(&env.hal);
    TestApplication::setScreen(&screen);
    env.hal.setFrameRefreshStrategy(HAL::REFRESH_STRATEGY_OPTIM_SINGLE_BUFFER_TFT_CTRL);
    env.hal.lineAt = [](int t) { return t; }; // logical x of the scan = 320 - line
    const std::vector<Rect> areas = {Rect(200, 0, 100, 240), Rect(10, 50, 30, 30)};
    for (const Rect& r : areas)
    {
        env.app->invalidateArea(r);
    }
    env.app->drawCachedAreas();

    expectExactTiling(screen.drawn, areas, 320, 240);
    for (size_t i = 0; i < screen.drawn.size(); i++)
    {
        // At time t the columns from 320 - t rightwards have been read, so the band starting at
        // column 280 needs at least time 40.
        EXPECT_GE(screen.drawn[i].x, 320 - screen.timeAtDraw[i]) << i;
        if (i > 0)
        {
            EXPECT_LE(screen.drawn[i].right(), screen.drawn[i - 1].right());
        }
    }
    // Bands are a step (320 / 8 columns) wide; the last one starts at the leftmost dirty column.
    EXPECT_EQ(screen.drawn, (std::vector<Rect>{Rect(280, 0, 20, 240), Rect(240, 0, 40, 240),
                                               Rect(200, 0, 40, 240), Rect(10, 50, 30, 30)}));
}

// ---------------------------------------------------------------------------------------
// Partial buffer read by the controller: the whole display, block by block, just ahead.

struct PartialCase
{
    const char* name;
    int linesPerDraw; // how fast the controller runs while a band is drawn
    // Whether the controller is expected to catch up with the drawing, which then counts one
    // missed deadline.
    bool missed;
};

// GoogleTest finds this by the argument's type and prints the case's name instead of its raw
// bytes.
void PrintTo(const PartialCase& c, std::ostream* os)
{
    *os << c.name;
}

class PartialBufferTest : public ::testing::TestWithParam<PartialCase>
{
};

TEST_P(PartialBufferTest, DrawsTheDisplayInBlocksAheadOfTheController)
{
    Env env(240, 320);
    RecordingScreen screen(&env.hal);
    screen.linesPerDraw = GetParam().linesPerDraw;
    TestApplication::setScreen(&screen);
    env.hal.setFrameRefreshStrategy(HAL::REFRESH_STRATEGY_PARTIAL_BUFFER_TFT_CTRL);
    env.hal.lineAt = [](int t) { return t % 320; }; // 4 blocks of 80 lines
    env.hal.time = 100;
    env.app->drawCachedAreas();

    EXPECT_EQ(env.hal.deadlinesMissed, GetParam().missed ? 1 : 0);
    int drawn = 0;
    // Each band leaves two entries, its block number and then the negative of it: 2 and -2 for a
    // band in block 2. Block 0 gives 0 twice.
    ASSERT_EQ(env.hal.blockSelections.size(), 2 * screen.drawn.size());
    for (size_t i = 0; i < screen.drawn.size(); i++)
    {
        const Rect& band = screen.drawn[i];
        // `drawn` is the sum of the heights so far, so a gap, an overlap or a wrong order fails
        // here.
        EXPECT_EQ(band, Rect(0, drawn, 240, band.height)) << i; // in order, full width
        EXPECT_LE(band.height, env.hal.getMaxDrawingHeight());
        const int block = band.y / 80;
        EXPECT_LE(band.bottom(), (block + 1) * 80) << "band crosses a block boundary";
        EXPECT_EQ(env.hal.blockSelections[2 * i], block);
        EXPECT_EQ(env.hal.blockSelections[2 * i + 1], -block);
        // Never into lines the controller has not yet read out of this block's memory.
        const int line = screen.timeAtDraw[i] % 320;
        const bool wrapped = screen.timeAtDraw[i] >= 320;
        EXPECT_LE(band.bottom(), wrapped ? line + 80 : line - 240) << i;
        if (wrapped)
        {
            EXPECT_GE(band.y, line) << "the controller already shows band " << i;
        }
        drawn += band.height;
    }
    // After a missed deadline the total is left unchecked; the bands that were drawn still had to
    // pass the checks above.
    if (!GetParam().missed)
    {
        EXPECT_EQ(drawn, 320);
    }
    EXPECT_GT(env.hal.waits.size(), 0u);
}

// At 1 scan line per drawn line the lead over the controller holds. At 2, drawing 320 lines takes
// 640 scan lines, far more than a lead of at most 80 can absorb.
INSTANTIATE_TEST_SUITE_P(Application, PartialBufferTest,
                         ::testing::Values(PartialCase{"instant drawing", 0, false},
                                           PartialCase{"slow drawing", 1, false},
                                           PartialCase{"overtaken", 2, true},
                                           PartialCase{"too slow", 3, true}),
                         [](const ::testing::TestParamInfo<PartialCase>& testInfo)
                         {
                             std::string n = testInfo.param.name;
                             for (char& ch : n)
                             {
                                 // GoogleTest accepts only letters, digits and underscores in
                                 // these names, so "slow drawing" becomes "slow_drawing". The cast
                                 // is needed because isalnum() is undefined for negative values.
                                 ch = isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return n;
                         });

TEST(DrawLoopRotated, PartialBufferBandsAreColumnsFromTheRight)
{
    Env env(240, 320);
    env.hal.setDisplayOrientation(ORIENTATION_LANDSCAPE);
    env.hal.performDisplayOrientationChange();
    RecordingScreen screen(&env.hal);
    TestApplication::setScreen(&screen);
    env.hal.setFrameRefreshStrategy(HAL::REFRESH_STRATEGY_PARTIAL_BUFFER_TFT_CTRL);
    env.app->drawCachedAreas(); // no line information: drawn straight through
    int drawn = 0;
    for (const Rect& band : screen.drawn)
    {
        // Bands are full-height columns taken from the right edge: a first band 20 wide would
        // start at column 300, and the next would end there.
        EXPECT_EQ(band, Rect(320 - drawn - band.width, 0, band.width, 240));
        drawn += band.width;
    }
    EXPECT_EQ(drawn, 320);
    EXPECT_EQ(env.hal.deadlinesMissed, 0);
}

// ---------------------------------------------------------------------------------------
// Partial frame buffer: blocks handed out by the allocator.

struct BlockCase
{
    const char* name;
    bool rotated;
    // The most lines one request is granted; 7 forces blocks to be drawn in several pieces.
    uint16 allocatorLines;
};

void PrintTo(const BlockCase& c, std::ostream* os)
{
    *os << c.name;
}

class PartialFrameBufferTest : public ::testing::TestWithParam<BlockCase>
{
};

TEST_P(PartialFrameBufferTest, DrawsEveryAreaOnceInAllocatedBlocks)
{
    Env env(240, 320);
    if (GetParam().rotated)
    {
        env.hal.setDisplayOrientation(ORIENTATION_LANDSCAPE);
        env.hal.performDisplayOrientationChange();
    }
    // Read after the orientation change, which swaps width and height. The areas below fit both
    // 240 x 320 and 320 x 240.
    const int W = HAL::DISPLAY_WIDTH, H = HAL::DISPLAY_HEIGHT;
    RecordingScreen screen(&env.hal);
    TestApplication::setScreen(&screen);
    env.hal.setFrameRefreshStrategy(HAL::REFRESH_STRATEGY_PARTIAL_FRAMEBUFFER);
    env.hal.allocatorLines = GetParam().allocatorLines;
    const std::vector<Rect> areas = {Rect(0, 0, 100, 50), Rect(120, 10, 50, 30), Rect(0, 60, 230, 5),
                                     Rect(180, 100, 10, 100)};
    for (const Rect& r : areas)
    {
        env.app->invalidateArea(r);
    }
    env.app->drawCachedAreas();

    expectExactTiling(screen.drawn, areas, W, H);
    ASSERT_EQ(env.hal.allocations.size(), screen.drawn.size());
    for (size_t i = 0; i < screen.drawn.size(); i++)
    {
        const Rect& block = screen.drawn[i];
        Rect fb = block;
        DisplayTransformation::transformDisplayToFrameBuffer(fb);
        const Rect& asked = env.hal.allocations[i];
        // The allocator is asked in frame-buffer coordinates, and the drawn block is what it gave.
        EXPECT_EQ(Rect(asked.x, asked.y, asked.width, fb.height), fb) << i;
        EXPECT_LE(asked.height, env.hal.getMaxBlockLines());
        EXPECT_LE(fb.height, GetParam().allocatorLines);
        if (i > 0)
        {
            // Frame-buffer lines are handed out top-down.
            Rect prev = screen.drawn[i - 1];
            DisplayTransformation::transformDisplayToFrameBuffer(prev);
            // Equal lines are allowed, since blocks of neighbouring areas can start on the same
            // one.
            EXPECT_GE(fb.y, prev.y) << i;
        }
    }
    EXPECT_EQ(env.app->cache().size(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Application, PartialFrameBufferTest,
    ::testing::Values(BlockCase{"whole_blocks", false, 0xFFFF}, BlockCase{"short_allocations", false, 7},
                      BlockCase{"rotated", true, 0xFFFF}, BlockCase{"rotated_short_allocations", true, 7}),
    [](const ::testing::TestParamInfo<BlockCase>& testInfo) { return std::string(testInfo.param.name); });

// Blocks of neighbouring areas end on the same frame-buffer lines: a block stops where
// another area starts or an area of the same top ends, unless what is left of the area is
// shorter than a block anyway.
struct LineUpCase
{
    const char* name;
    bool rotated;
    std::vector<Rect> areas;
    // The expected blocks in drawing order; the order is compared too.
    std::vector<Rect> blocks;
};

void PrintTo(const LineUpCase& c, std::ostream* os)
{
    *os << c.name;
}

class BlockLineUpTest : public ::testing::TestWithParam<LineUpCase>
{
};

TEST_P(BlockLineUpTest, DrawsTheseBlocks)
{
    Env env(240, 320);
    if (GetParam().rotated)
    {
        env.hal.setDisplayOrientation(ORIENTATION_LANDSCAPE);
        env.hal.performDisplayOrientationChange();
    }
    RecordingScreen screen(&env.hal);
    TestApplication::setScreen(&screen);
    env.hal.setFrameRefreshStrategy(HAL::REFRESH_STRATEGY_PARTIAL_FRAMEBUFFER);
    for (const Rect& r : GetParam().areas)
    {
        env.app->invalidateArea(r);
    }
    env.app->drawCachedAreas();
    EXPECT_EQ(screen.drawn, GetParam().blocks);
}

const LineUpCase lineUpCases[] = {
    {"tall_area_waits_for_its_neighbour",
     false,
     {Rect(0, 0, 100, 50), Rect(120, 10, 50, 30)},
     {Rect(0, 0, 100, 10), Rect(0, 10, 100, 20), Rect(120, 10, 50, 20), Rect(0, 30, 100, 10),
      Rect(120, 30, 50, 10), Rect(0, 40, 100, 10)}},
    {"short_area_in_one_piece",
     false,
     {Rect(0, 0, 100, 15), Rect(120, 5, 50, 30)},
     {Rect(0, 0, 100, 15), Rect(120, 5, 50, 20), Rect(120, 25, 50, 10)}},
    // Under rotation frame-buffer lines are display columns, taken from the right.
    {"rotated_columns_line_up",
     true,
     {Rect(200, 0, 100, 50), Rect(150, 100, 120, 20)},
     {Rect(280, 0, 20, 50), Rect(270, 0, 10, 50), Rect(250, 0, 20, 50), Rect(250, 100, 20, 20),
      Rect(230, 0, 20, 50), Rect(230, 100, 20, 20), Rect(210, 0, 20, 50), Rect(210, 100, 20, 20),
      Rect(200, 0, 10, 50), Rect(190, 100, 20, 20), Rect(170, 100, 20, 20), Rect(150, 100, 20, 20)}},
};

INSTANTIATE_TEST_SUITE_P(Application, BlockLineUpTest, ::testing::ValuesIn(lineUpCases),
                         [](const ::testing::TestParamInfo<LineUpCase>& testInfo)
                         { return std::string(testInfo.param.name); });

} // namespace
