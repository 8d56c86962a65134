/*
 * Drives the HAL through whole display frames and checks what reaches the application, which
 * buffer is shown and how input and rotation arrive. A frame is some vertical syncs, then the back
 * porch exit, which swaps buffers if asked and runs the tick and drawing, then the front porch
 * entry. The application writes each call to a log that the tests compare or count, and touch
 * samples come from a script. Display size and rotation are static, so they are shared by all HAL
 * objects.
 */
#include <gtest/gtest.h>
#include <hmi/Application.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/hal/NoDMA.hpp>
#include <hmi/transforms/DisplayTransformation.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>
#include <string>
#include <support/TestHAL.hpp>
#include <vector>

using namespace hmi;
using hmi::test::RecordingDMA;
using hmi::test::ScriptedTouchController;
using hmi::test::TestHAL;

namespace
{
// Records the order in which the frame cycle reaches the application, and draws (flushes)
// only when a test asks for it.
class RecordingApplication : public Application
{
public:
    // Makes this object the current application; the destructor clears the pointer so that it does
    // not outlive the object.
    RecordingApplication() { instance = this; }
    ~RecordingApplication() override { instance = nullptr; }

    void clearCachedAreas() override { log.push_back("clear"); }
    void handlePendingScreenTransition() override { log.push_back("transition"); }
    void handleTickEvent() override { log.push_back("tick"); }
    void handleKeyEvent(uint8 key) override { log.push_back("key " + std::to_string(key)); }
    void handleClickEvent(const ClickEvent& e) override
    {
        log.push_back(std::string(e.getType() == ClickEvent::PRESSED ? "press " : "release ") +
                      std::to_string(e.getX()) + "," + std::to_string(e.getY()));
    }
    void handleDragEvent(const DragEvent& e) override
    {
        // Logs only the new position; the old one is left out.
        log.push_back("drag " + std::to_string(e.getNewX()) + "," + std::to_string(e.getNewY()));
    }
    void drawCachedAreas() override
    {
        log.push_back("draw");
        // Without a flush no swap is requested, so this flag decides whether a frame changes the
        // shown buffer.
        if (drawSomething)
        {
            // Writes one recognisable pixel through the locked pointer and reports a 1 by 1 area.
            // Each lock needs its unlock.
            HAL::getInstance()->lockFrameBuffer()[0] = 0x1234;
            HAL::getInstance()->flushFrameBuffer(Rect(0, 0, 1, 1));
            HAL::getInstance()->unlockFrameBuffer();
        }
    }

    // Counts entries equal to the whole string, so "press" alone would not match "press 10,20".
    int count(const std::string& what) const
    {
        int n = 0;
        for (const std::string& s : log)
        {
            n += s == what;
        }
        return n;
    }

    std::vector<std::string> log;
    bool drawSomething = false;
};

// The HAL refers to the DMA, display and touch objects, so they are declared before it. Buffers
// are left for each test to choose.
class FrameCycleTest : public ::testing::Test
{
protected:
    FrameCycleTest() : hal(dma, lcd, touch)
    {
        hal.initialize();
        hal.registerEventListener(app);
    }

    // Plays one frame. More than one vertical sync imitates an application that missed some, and
    // the porch calls must follow in this order.
    void frame(int vsyncs = 1)
    {
        for (int i = 0; i < vsyncs; i++)
        {
            hal.vSync();
        }
        hal.backPorchExited();
        hal.frontPorchEntered();
    }

    NoDMA dma;
    LCD16bpp lcd;
    ScriptedTouchController touch;
    TestHAL hal;
    RecordingApplication app;
};
} // namespace

TEST_F(FrameCycleTest, ConstructionSetsGeometryAndDrawingBounds)
{
    // The newly constructed HAL is the one the static accessor returns.
    EXPECT_EQ(&hal, HAL::getInstance());
    EXPECT_EQ(240, HAL::DISPLAY_WIDTH);
    EXPECT_EQ(320, HAL::DISPLAY_HEIGHT);
    EXPECT_EQ(240, HAL::FRAME_BUFFER_WIDTH);
    EXPECT_EQ(rotate0, HAL::DISPLAY_ROTATION);
    EXPECT_EQ(ORIENTATION_PORTRAIT, hal.getDisplayOrientation());
    EXPECT_EQ(80, hal.getMaxDrawingHeight());
    EXPECT_EQ(26, hal.getMinDrawingHeight());
    // Four blocks of 20 lines match the maximum drawing height of 80.
    EXPECT_EQ(20, hal.getMaxBlockLines());
    EXPECT_EQ(4, hal.getNumberOfBlocks());
    // initialize() configures the hardware once and also brings up the touch controller.
    EXPECT_EQ(1, hal.configured);
    EXPECT_TRUE(touch.initialized);
    // This fixture uses NoDMA, which offers no blit operations.
    EXPECT_EQ(0u, hal.getBlitCaps());
}

TEST_F(FrameCycleTest, OneFrameRunsTheStepsInOrder)
{
    hal.useBuffers(false);
    // Drops anything logged before, so that only the coming frame is compared.
    app.log.clear();
    hal.pendingKey = 7;
    touch.press(10, 20);
    frame();
    // Input is delivered after the tick and before drawing, touch ahead of the key, so the draw
    // already reflects both.
    const std::vector<std::string> expected = {"clear", "transition", "tick", "press 10,20", "key 7", "draw"};
    EXPECT_EQ(expected, app.log);
    EXPECT_FALSE(HAL::isDrawing);
}

TEST_F(FrameCycleTest, DoubleBufferSwapWaitsForTheNextBackPorch)
{
    hal.useBuffers(true);
    // Kept by address, because the buffers trade roles below and only the pointers show which is
    // which.
    uint16* const first = hal.fb0();
    uint16* const second = hal.fb1();
    EXPECT_EQ(second, hal.getClientFrameBuffer());

    app.drawSomething = true;
    frame();
    // Drawn into the client buffer, flushed, swap requested but not yet done.
    EXPECT_TRUE(hal.isSwapRequested());
    EXPECT_EQ(first, hal.shown);
    EXPECT_EQ(0x1234, second[0]);

    // A frame that starts while the swap is pending is skipped: no tick, no draw; but the
    // back porch first swaps, so the next one runs.
    app.log.clear();
    // Calling tick() directly leaves out the back porch, so the swap stays pending and the
    // application is not reached.
    hal.tick();
    EXPECT_EQ(0, app.count("tick"));
    EXPECT_EQ(0, app.count("draw"));

    frame();
    // The back porch completes the swap first: the second buffer is now shown and the first
    // becomes the drawing target.
    EXPECT_EQ(second, hal.shown);
    EXPECT_EQ(first, hal.getClientFrameBuffer());
    EXPECT_EQ(1, app.count("tick"));
}

TEST_F(FrameCycleTest, FrameWithoutFlushKeepsTheShownBuffer)
{
    // drawSomething stays false, so frames are drawn but never flushed and no swap is requested.
    hal.useBuffers(true);
    uint16* const shownBefore = hal.shown;
    frame();
    frame();
    EXPECT_FALSE(hal.isSwapRequested());
    EXPECT_EQ(shownBefore, hal.shown);
    EXPECT_EQ(0, hal.swaps);
}

TEST_F(FrameCycleTest, TicksPerFrameWithAndWithoutVSyncCompensation)
{
    hal.useBuffers(false);
    app.log.clear();
    // Three syncs without compensation still give one tick, so animations would slow down when
    // frames are missed.
    frame(3);
    EXPECT_EQ(1, app.count("tick"));
    EXPECT_EQ(1, app.count("transition"));

    // With compensation each counted sync gives its own transition and tick, but the result is
    // drawn once.
    hal.setVSyncCompensation(true);
    app.log.clear();
    frame(3);
    EXPECT_EQ(3, app.count("tick"));
    EXPECT_EQ(3, app.count("transition"));
    EXPECT_EQ(1, app.count("draw"));
    EXPECT_EQ(2, touch.samples); // input is sampled once per frame either way

    // A back porch without a counted vertical sync still delivers one tick.
    app.log.clear();
    hal.backPorchExited();
    EXPECT_EQ(1, app.count("tick"));
}

TEST_F(FrameCycleTest, TouchIsSampledEveryTouchSampleRateTicks)
{
    hal.useBuffers(false);
    // At rate 3, nine frames give 9 / 3 = 3 samples.
    hal.setTouchSampleRate(3);
    for (int i = 0; i < 9; i++)
    {
        frame();
    }
    EXPECT_EQ(3, touch.samples);
}

TEST_F(FrameCycleTest, EachHALCountsItsOwnFramesUntilTheNextTouchSample)
{
    hal.useBuffers(false);
    hal.setTouchSampleRate(3);
    frame();
    frame();
    // Two frames are counted, one short of the first sample.
    EXPECT_EQ(0, touch.samples);

    // A second HAL starts counting from nothing, whatever the first one has counted.
    ScriptedTouchController otherTouch;
    // Shares the DMA and display but has its own touch controller, so its samples can be counted
    // apart.
    TestHAL other(dma, lcd, otherTouch);
    other.initialize();
    other.registerEventListener(app);
    other.useBuffers(false);
    other.setTouchSampleRate(3);
    // Samples expected after each frame. If the two frames counted above carried over, the first
    // frame here would already be the third and would sample.
    for (int expected : {0, 0, 1})
    {
        other.vSync();
        other.backPorchExited();
        other.frontPorchEntered();
        EXPECT_EQ(expected, otherTouch.samples);
    }
}

TEST_F(FrameCycleTest, TouchHandOffBecomesPressDragAndReleaseAtTheLastPosition)
{
    hal.useBuffers(false);
    // Each call scripts one sample, and one sample is used per frame, hence the five frames below.
    touch.press(10, 10);
    touch.press(10, 10); // no movement: no drag
    touch.press(15, 12);
    touch.release();
    touch.release(); // a second release reports nothing
    app.log.clear();
    for (int i = 0; i < 5; i++)
    {
        frame();
    }
    std::vector<std::string> input;
    for (const std::string& s : app.log)
    {
        // rfind with position 0 tests for a prefix; this keeps the input entries and drops ticks,
        // draws and the rest.
        if (s.rfind("press", 0) == 0 || s.rfind("drag", 0) == 0 || s.rfind("release", 0) == 0)
        {
            input.push_back(s);
        }
    }
    // The release carries 15,12, the last position touched, since lifting the finger gives no
    // position of its own.
    const std::vector<std::string> expected = {"press 10,10", "drag 15,12", "release 15,12"};
    EXPECT_EQ(expected, input);
}

TEST_F(FrameCycleTest, OrientationChangeTakesEffectAtTheNextTick)
{
    hal.useBuffers(false);
    hal.setDisplayOrientation(ORIENTATION_PORTRAIT); // native: nothing changes
    frame();
    EXPECT_EQ(rotate0, HAL::DISPLAY_ROTATION);

    hal.setDisplayOrientation(ORIENTATION_LANDSCAPE);
    // The request alone changes nothing; the old geometry holds until a tick applies it.
    EXPECT_EQ(240, HAL::DISPLAY_WIDTH);
    EXPECT_EQ(rotate0, HAL::DISPLAY_ROTATION);
    frame();
    EXPECT_EQ(rotate90, HAL::DISPLAY_ROTATION);
    EXPECT_EQ(320, HAL::DISPLAY_WIDTH);
    EXPECT_EQ(240, HAL::DISPLAY_HEIGHT);
    // Rotation swaps the display's width and height, but the buffer in memory keeps its 240-pixel
    // lines.
    EXPECT_EQ(240, HAL::FRAME_BUFFER_WIDTH);
    EXPECT_EQ(ORIENTATION_LANDSCAPE, hal.getDisplayOrientation());

    hal.setDisplayOrientation(ORIENTATION_PORTRAIT);
    frame();
    EXPECT_EQ(rotate0, HAL::DISPLAY_ROTATION);
    EXPECT_EQ(240, HAL::DISPLAY_WIDTH);
}

TEST_F(FrameCycleTest, TouchUnderRotationArrivesInDisplayCoordinates)
{
    hal.useBuffers(false);
    hal.setDisplayOrientation(ORIENTATION_LANDSCAPE);
    // Lets the rotation take effect before the touch is sampled.
    frame();
    touch.press(0, 0);
    app.log.clear();
    frame();
    // Under the quarter turn display x is 319 minus the touch y, and display y is the touch x, so
    // (0, 0) becomes (319, 0).
    EXPECT_EQ(1, app.count("press 319,0"));
}

TEST_F(FrameCycleTest, LockingSwitchesRenderingMethodAndReturnsTheClientBuffer)
{
    hal.useBuffers(true);
    EXPECT_EQ(HAL::HARDWARE, hal.renderMethod());
    // A plain lock is for drawing by the processor, so it switches to SOFTWARE and returns the
    // client buffer.
    EXPECT_EQ(hal.fb1(), hal.lockFrameBuffer());
    EXPECT_EQ(HAL::SOFTWARE, hal.renderMethod());
    hal.unlockFrameBuffer();

    // Naming the method keeps HARDWARE during the lock, with the same buffer returned.
    EXPECT_EQ(hal.fb1(), hal.lockFrameBufferForRenderingMethod(HAL::HARDWARE));
    EXPECT_EQ(HAL::HARDWARE, hal.renderMethod());
    hal.unlockFrameBuffer();
}

TEST_F(FrameCycleTest, SingleBufferLockWaitsUntilDMAIsAllowed)
{
    hal.useBuffers(false);
    // Allowed at the start of each tick unless DMA is tied to the front porch.
    hal.setLockDMAToPorch(true);
    // With DMA tied to the porch, this entry is what allows it, so it must come before the lock.
    hal.frontPorchEntered();
    // With a single buffer, drawing goes straight to fb0.
    EXPECT_EQ(hal.fb0(), hal.lockFrameBuffer());
    hal.unlockFrameBuffer();
}

TEST_F(FrameCycleTest, BitDepthAndDestinationAddresses)
{
    struct Case
    {
        Bitmap::BitmapFormat format;
        uint8 bits;
    } cases[] = {{Bitmap::RGB565, 16},  {Bitmap::RGB888, 24},  {Bitmap::ARGB8888, 32}, {Bitmap::L8, 8},
                 {Bitmap::ARGB2222, 8}, {Bitmap::ABGR2222, 8}, {Bitmap::RGBA2222, 8},  {Bitmap::BGRA2222, 8}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.bits, hal.getBitDepth(c.format)) << c.format;
    }
    // A value that matches none of the formats gives a depth of zero.
    EXPECT_EQ(0, hal.getBitDepth(static_cast<Bitmap::BitmapFormat>(31)));

    uint16 buffer[3 + 2 * 240 + 1]; // reaches the RGB565 pixel (3, 2) of a 240-wide buffer
    uint8* base = reinterpret_cast<uint8*>(buffer);
    // With an explicit width of 10 and three bytes per pixel the offset is 23 * 3 = 69 bytes. Left
    // out, width and format default to the 240-pixel buffer and RGB565, giving 483 * 2 = 966.
    EXPECT_EQ(base + (3 + 2 * 10) * 3, hal.getDstAddress(3, 2, buffer, 10, Bitmap::RGB888));
    EXPECT_EQ(base + (3 + 2 * 240) * 2, hal.getDstAddress(3, 2, buffer));
}

TEST(DisplayTransformationTest, QuarterTurnMapsAndInverts)
{
    NoDMA dma;
    LCD16bpp lcd;
    ScriptedTouchController touch;
    // Constructing the HAL sets the static geometry that the transformations read.
    TestHAL hal(dma, lcd, touch);

    int16 x = 5, y = 7;
    DisplayTransformation::transformFrameBufferToDisplay(x, y);
    EXPECT_EQ(5, x); // rotate0 leaves everything alone
    EXPECT_EQ(7, y);

    // Sets the static geometry by hand, so the mapping is tested without running a tick.
    HAL::DISPLAY_ROTATION = rotate90;
    HAL::DISPLAY_WIDTH = 320;
    HAL::DISPLAY_HEIGHT = 240;
    x = 0;
    y = 0;
    DisplayTransformation::transformFrameBufferToDisplay(x, y);
    EXPECT_EQ(319, x);
    EXPECT_EQ(0, y);
    DisplayTransformation::transformDisplayToFrameBuffer(x, y);
    EXPECT_EQ(0, x);
    EXPECT_EQ(0, y);

    Rect r(10, 20, 30, 40);
    DisplayTransformation::transformDisplayToFrameBuffer(r);
    // The y position and height become x and width; the new y is 320 - 30 - 10 = 280, measured
    // from the rectangle's right edge.
    EXPECT_EQ(Rect(20, 320 - 30 - 10, 40, 30), r);
    DisplayTransformation::transformFrameBufferToDisplay(r);
    EXPECT_EQ(Rect(10, 20, 30, 40), r);

    Rect inBitmap(2, 3, 4, 5);
    DisplayTransformation::transformDisplayToFrameBuffer(inBitmap, Rect(0, 0, 50, 60));
    // x moves to the right edge first, then the point form with the reference width.
    EXPECT_EQ(Rect(3, 50 - 5 - 1, 5, 4), inBitmap);

    float fx = 1.0f, fy = 2.0f;
    DisplayTransformation::transformDisplayToFrameBuffer(fx, fy);
    EXPECT_FLOAT_EQ(2.0f, fx);
    // The float form subtracts a small amount instead of 1, so x = 0 maps to just under 320 and
    // stays inside the display.
    EXPECT_FLOAT_EQ(320.0f - 0.0001f - 1.0f, fy);
    // The rotation is static and outlives this HAL, so it is put back for the tests that follow.
    HAL::DISPLAY_ROTATION = rotate0;
}
