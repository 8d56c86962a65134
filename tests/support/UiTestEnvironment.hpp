#ifndef TESTS_SUPPORT_UITESTENVIRONMENT_HPP
#define TESTS_SUPPORT_UITESTENVIRONMENT_HPP

// What the drawable-tree and application tests run on: the shared test HAL with a display
// driver that draws nothing, an application that exposes its statics, and a leaf widget that
// paints its identifier straight into the HAL's frame buffer and counts every pixel it paints.
// Solid paints store the identifier; translucent paints mix it into what is there in an
// order-dependent way, so a final frame buffer also shows whether things were drawn in the
// right order.

#include <support/DeathText.hpp>
#include <hmi/Application.hpp>
#include <hmi/Screen.hpp>
#include <hmi/lcd/LCD.hpp>
#include <hmi/widgets/Widget.hpp>
#include <memory>
#include <string>
#include <utility>
#include <support/TestHAL.hpp>
#include <vector>

namespace hmi
{
namespace test
{
class NullLCD : public LCD
{
public:
    virtual void drawPartialBitmap(const Bitmap&, int16_t, int16_t, const Rect&, uint8_t, bool) {}
    virtual void blitCopy(const uint16_t*, const Rect&, const Rect&, uint8_t, bool) {}
    virtual void blitCopy(const uint8_t*, Bitmap::BitmapFormat, const Rect&, const Rect&, uint8_t, bool) {}
    virtual uint16_t* copyFrameBufferRegionToMemory(const Rect&, const Rect&, const BitmapId)
    {
        return nullptr;
    }
    virtual Rect copyFrameBufferRegionToMemory(const Rect&, const Rect&, uint8_t*, int16_t, int16_t)
    {
        return Rect();
    }
    virtual void copyAreaFromTFTToClientBuffer(const Rect& region) { copiedFromTFT.push_back(region); }
    virtual void fillRect(const Rect&, colortype, uint8_t) {}
    virtual void fillBuffer(uint8_t* const, uint16_t, const Rect&, const colortype, const uint8_t) {}
    virtual uint8_t bitDepth() const { return 16; }
    virtual Bitmap::BitmapFormat framebufferFormat() const { return Bitmap::RGB565; }
    virtual uint16_t framebufferStride() const { return HAL::FRAME_BUFFER_WIDTH * 2; }
    virtual void drawGlyph(uint16_t*, Rect, int16_t, int16_t, uint16_t, uint16_t, const Rect&,
                           const GlyphNode*, const uint8_t*, uint8_t, colortype, uint8_t, uint8_t,
                           TextRotation)
    {
    }

    std::vector<Rect> copiedFromTFT;
};

class TestApplication : public Application
{
public:
    TestApplication() { instance = this; }
    virtual ~TestApplication()
    {
        currentScreen = nullptr;
        currentTransition = nullptr;
        debugPrinter = nullptr;
        debugRegionInvalidRect = Rect();
    }

    static void setScreen(Screen* screen) { currentScreen = screen; }
    static void setTransition(Transition* transition) { currentTransition = transition; }

    Vector<Rect, MAX_CACHED_AREAS>& cache() { return cachedDirtyAreas; }
    Vector<Rect, MAX_CACHED_AREAS>& previousFrame() { return lastRects; }
    TimerWidgets& timers() { return timerWidgets; }
};

// One HAL and application for a test, on a display of the given size, single-buffered.
template <class HALType = TestHAL, class AppType = TestApplication> struct UiEnvironment
{
    explicit UiEnvironment(uint16 width = 240, uint16 height = 320) : hal(dma, lcd, touch, width, height)
    {
        hal.useBuffers(false);
        app.reset(new AppType());
        hal.registerEventListener(*app);
    }

    RecordingDMA dma;
    NullLCD lcd;
    ScriptedTouchController touch;
    HALType hal;
    std::unique_ptr<AppType> app;
};

// A leaf that paints `id` into the client frame buffer: stored inside its solid rectangle
// (own coordinates), mixed into the old value elsewhere. Every call is also appended to one
// sequence shared by all paint widgets, to check the drawing order.
class PaintWidget : public Widget
{
public:
    PaintWidget(uint16 widgetId, Rect area, Rect solidArea)
        : id(widgetId), solid(solidArea), counts(HAL::DISPLAY_WIDTH * HAL::DISPLAY_HEIGHT, 0)
    {
        setPosition(area.x, area.y, area.width, area.height);
    }
    PaintWidget(uint16 widgetId, Rect area) : PaintWidget(widgetId, area, Rect(0, 0, area.width, area.height))
    {
    }

    virtual void draw(const Rect& invalidatedArea) const
    {
        Rect abs = invalidatedArea;
        translateRectToAbsolute(abs);
        calls.push_back(abs);
        sequence().push_back(std::make_pair(id, abs));
        const Rect solidAbs = Rect(solid.x + abs.x - invalidatedArea.x, solid.y + abs.y - invalidatedArea.y,
                                   solid.width, solid.height);
        uint16* fb = HAL::getInstance()->getClientFrameBuffer();
        for (int y = abs.y; y < abs.bottom(); y++)
        {
            for (int x = abs.x; x < abs.right(); x++)
            {
                const int i = y * HAL::FRAME_BUFFER_WIDTH + x;
                fb[i] = solidAbs.intersect(x, y) ? id : static_cast<uint16>(fb[i] * 31 + id);
                counts[y * HAL::DISPLAY_WIDTH + x]++;
            }
        }
    }
    virtual Rect getSolidRect() const { return solid; }

    int paintedAt(int x, int y) const { return counts[y * HAL::DISPLAY_WIDTH + x]; }
    void forget()
    {
        calls.clear();
        counts.assign(counts.size(), 0);
    }

    static std::vector<std::pair<uint16, Rect>>& sequence()
    {
        static std::vector<std::pair<uint16, Rect>> calls;
        return calls;
    }

    uint16 id;
    Rect solid;
    mutable std::vector<Rect> calls;
    mutable std::vector<uint8> counts;
};

// A screen whose root container the tests fill directly.
class TestScreen : public Screen
{
public:
    virtual void setupScreen() { log.push_back("setup"); }
    virtual void tearDownScreen() { log.push_back("teardown"); }
    virtual void afterTransition() { log.push_back("afterTransition"); }
    virtual void handleTickEvent() { ticks++; }
    virtual void handleKeyEvent(uint8 key) { keys.push_back(key); }

    std::vector<std::string> log;
    std::vector<uint8> keys;
    int ticks = 0;
};

} // namespace test
} // namespace hmi

#endif
