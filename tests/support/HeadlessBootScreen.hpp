#ifndef TESTS_SUPPORT_HEADLESSBOOTSCREEN_HPP
#define TESTS_SUPPORT_HEADLESSBOOTSCREEN_HPP

// The real application without a window: the generic start-up builds the test HAL (memory
// frame buffers), the heap and the boot screen once per program, and every frame goes through
// the HAL's own frame cycle (vertical sync, back porch with swap and tick, front porch), as the
// simulator raises it. Used by the frame benchmarks, the boot_frames program and the frame
// allocation test.

#include <simulator/HmiInit.hpp>
#include <hmi/Application.hpp>
#include <hmi/hal/NoDMA.hpp>
#include <simulator/mainBase.hpp>
#include <support/TestHAL.hpp>

namespace hmi
{
namespace test
{
class HeadlessBootScreen
{
public:
    /// The one boot screen of the program, started and drawn whole on first use, in double
    /// buffering as the simulator runs it.
    static HeadlessBootScreen& instance()
    {
        static HeadlessBootScreen screen;
        return screen;
    }

    /// Switches the buffering and draws the whole screen into every buffer in use, so the next
    /// frames are ordinary animation frames.
    void useDoubleBuffering(bool doubleBuffered)
    {
        if (HAL::USE_DOUBLE_BUFFERING)
        {
            // Forget the previous frame's areas, which only the second buffer still lacks.
            Application::getInstance()->copyInvalidatedAreasFromTFTToClientBuffer();
        }
        testHal->useBuffers(doubleBuffered);
        fullRedraw();
        fullRedraw();
        frame();
    }

    /// One frame as the simulator raises it.
    void frame()
    {
        testHal->vSync();
        testHal->backPorchExited();
        testHal->frontPorchEntered();
    }

    /// One frame that redraws the whole display.
    void fullRedraw()
    {
        Application::getInstance()->requestRedraw();
        frame();
    }

    /// Pixels the last frame drew (the areas of its dirty rectangles).
    int32 pixelsDrawn() const
    {
        const Vector<Rect, Application::MAX_CACHED_AREAS>& areas =
            Application::getInstance()->getCachedAreas();
        int32 pixels = 0;
        for (uint16 i = 0; i < areas.size(); i++)
        {
            pixels += areas[i].area();
        }
        return pixels;
    }

    TestHAL& hal() { return *testHal; }

private:
    HeadlessBootScreen()
    {
        HAL& h = hmi_generic_init<TestHAL>(dma, setupLCD(), touch, 240, 320, nullptr, 0, 0);
        testHal = static_cast<TestHAL*>(&h);
        useDoubleBuffering(true);
    }

    NoDMA dma;
    ScriptedTouchController touch;
    TestHAL* testHal = nullptr;
};
} // namespace test
} // namespace hmi

#endif
