// The application loop: ticks, input forwarding, the invalidated-area cache and the draw loop.
//
// Invalidated areas (absolute display coordinates) go to the disjoint-area cache
// (DisjointAreaCache.cpp), at most MAX_CACHED_AREAS rectangles that never overlap, so no pixel is
// drawn twice in a frame; the timer widgets live in TimerWidgets.cpp.
//
// drawCachedAreas then draws the cache with the HAL's refresh strategy: area by area, in
// bands chasing the display controller's scan line, in blocks just ahead of a controller
// that reads from a small buffer, or in blocks of a partial frame buffer.

#include <hmi/Application.hpp>
#include <hmi/DisjointAreaCache.hpp>
#include <hmi/DebugPrinter.hpp>
#include <hmi/Drawable.hpp>
#include <hmi/Screen.hpp>
#include <hmi/hal/Assert.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/lcd/LCD.hpp>
#include <hmi/transforms/DisplayTransformation.hpp>
#include <hmi/transitions/Transition.hpp>

namespace hmi
{
Application* Application::instance = 0;
Screen* Application::currentScreen = 0;
Transition* Application::currentTransition = 0;
DebugPrinter* Application::debugPrinter = 0;
Rect Application::debugRegionInvalidRect = Rect(0, 0, 0, 0);

namespace
{
typedef DisjointAreaCache::Areas AreaCache;

int32 min32(int32 a, int32 b)
{
    return a < b ? a : b;
}

int32 max32(int32 a, int32 b)
{
    return a > b ? a : b;
}
} // namespace

static_assert(Application::MAX_CACHED_AREAS == DisjointAreaCache::CAPACITY,
              "the application keeps its invalidated areas in a disjoint-area cache");

Application::Application()
    : UIEventListener(), timerWidgets(), cachedDirtyAreas(), lastRects(), redraw(0, 0, 0, 0),
      transitionHandled(false)
{
    instance = 0;
    currentScreen = 0;
    currentTransition = 0;
    timerWidgets.clear();
}

Application::~Application()
{
    if (instance == this)
    {
        instance = 0;
    }
}

void Application::handleClickEvent(const ClickEvent& event)
{
    if (currentScreen)
    {
        currentScreen->handleClickEvent(event);
    }
}

void Application::handleDragEvent(const DragEvent& event)
{
    if (currentScreen)
    {
        currentScreen->handleDragEvent(event);
    }
}

void Application::handleGestureEvent(const GestureEvent& event)
{
    if (currentScreen)
    {
        currentScreen->handleGestureEvent(event);
    }
}

void Application::handleKeyEvent(uint8 key)
{
    if (currentScreen)
    {
        currentScreen->handleKeyEvent(key);
    }
}

void Application::handleTickEvent()
{
    if (currentTransition && !currentTransition->isDone())
    {
        // While a transition animates it is the only thing that ticks.
        transitionHandled = false;
        currentTransition->handleTickEvent();
        return;
    }
    if (!transitionHandled && currentTransition)
    {
        if (currentScreen)
        {
            currentScreen->afterTransition();
        }
        currentTransition->tearDown();
        transitionHandled = true;
    }
    timerWidgets.tickActive();
    timerWidgets.compact();
    if (currentScreen)
    {
        currentScreen->handleTickEvent();
    }
}

void Application::handlePendingScreenTransition() {}

void Application::changeToStartScreen() {}

void Application::switchScreen(Screen* newScreen)
{
    HMI_ASSERT(newScreen);
    if (currentScreen)
    {
        currentScreen->tearDownScreen();
    }
    clearAllTimerWidgets();
    currentScreen = newScreen;
    newScreen->setupScreen();
    draw();
}

void Application::appSwitchScreen(uint8) {}

void Application::requestRedraw()
{
    redraw = Rect(0, 0, HAL::DISPLAY_WIDTH, HAL::DISPLAY_HEIGHT);
}

void Application::requestRedraw(Rect& rect)
{
    redraw = rect;
}

void Application::clearCachedAreas()
{
    cachedDirtyAreas.clear();
}

void Application::invalidate()
{
    invalidateArea(Rect(0, 0, HAL::DISPLAY_WIDTH, HAL::DISPLAY_HEIGHT));
}

void Application::draw()
{
    Rect all(0, 0, HAL::DISPLAY_WIDTH, HAL::DISPLAY_HEIGHT);
    draw(all);
}

void Application::draw(Rect& rect)
{
    rect.restrictTo(HAL::DISPLAY_WIDTH, HAL::DISPLAY_HEIGHT);
    if (!currentScreen)
    {
        return;
    }
    currentScreen->draw(rect);
    if (debugPrinter)
    {
        debugPrinter->draw(rect);
    }
    HAL::getInstance()->flushFrameBuffer(rect);
}

void Application::copyInvalidatedAreasFromTFTToClientBuffer()
{
    if (!HAL::USE_DOUBLE_BUFFERING)
    {
        return;
    }
    for (uint16 i = 0; i < lastRects.size(); i++)
    {
        HAL::lcd().copyAreaFromTFTToClientBuffer(lastRects[i]);
    }
    lastRects.clear();
}

void Application::clearAllTimerWidgets()
{
    timerWidgets.clear();
}

void Application::invalidateArea(Rect r)
{
    r.restrictTo(HAL::DISPLAY_WIDTH, HAL::DISPLAY_HEIGHT);
    if (r.isEmpty() ||
        HAL::getInstance()->getFrameRefreshStrategy() == HAL::REFRESH_STRATEGY_PARTIAL_BUFFER_TFT_CTRL)
    {
        return;
    }
    DisjointAreaCache::add(cachedDirtyAreas, r);
}

void Application::drawCachedAreas()
{
    if (!redraw.isEmpty())
    {
        invalidateArea(redraw);
        redraw = Rect(0, 0, 0, 0);
    }

    HAL* hal = HAL::getInstance();
    const HAL::FrameRefreshStrategy strategy = hal->getFrameRefreshStrategy();
    bool work = !cachedDirtyAreas.isEmpty() || strategy == HAL::REFRESH_STRATEGY_PARTIAL_BUFFER_TFT_CTRL;
    if (debugPrinter && !debugRegionInvalidRect.isEmpty())
    {
        Rect debugArea = debugRegionInvalidRect;
        DisplayTransformation::transformFrameBufferToDisplay(debugArea);
        invalidateArea(debugArea);
        debugRegionInvalidRect = Rect(0, 0, 0, 0);
        work = true;
    }
    if (!work)
    {
        return;
    }

    // Under double buffering the client buffer was last drawn two frames ago: it also lacks
    // what the previous frame drew into the other buffer.
    const AreaCache thisFrame = cachedDirtyAreas;
    for (uint16 i = 0; i < lastRects.size(); i++)
    {
        invalidateArea(lastRects[i]);
    }

    switch (strategy)
    {
    case HAL::REFRESH_STRATEGY_OPTIM_SINGLE_BUFFER_TFT_CTRL:
        drawSingleBufferChasingLine();
        break;
    case HAL::REFRESH_STRATEGY_PARTIAL_BUFFER_TFT_CTRL:
        drawPartialBufferAheadOfLine();
        break;
    case HAL::REFRESH_STRATEGY_PARTIAL_FRAMEBUFFER:
        if (HAL::DISPLAY_ROTATION == rotate0)
        {
            drawPartialFrameBufferBlocks();
        }
        else
        {
            drawPartialFrameBufferBlocksRotated();
        }
        break;
    case HAL::REFRESH_STRATEGY_DEFAULT:
    default:
        for (uint16 i = 0; i < cachedDirtyAreas.size(); i++)
        {
            Rect area = cachedDirtyAreas[i];
            if (!area.isEmpty())
            {
                draw(area);
            }
        }
        break;
    }

    if (HAL::USE_DOUBLE_BUFFERING)
    {
        lastRects = thisFrame;
    }
}

// A single frame buffer that the display controller reads while we draw: draw in bands that
// stay behind the controller's scan line, so no band is changed while it is being shown.
// A band is drawn once the line is a step ahead of it (or has passed the last dirty line);
// once the front porch or a new vertical sync arrives, everything left is drawn at once.
void Application::drawSingleBufferChasingLine()
{
    HAL* hal = HAL::getInstance();
    const int32 width = HAL::DISPLAY_WIDTH;
    const int32 height = HAL::DISPLAY_HEIGHT;
    if (cachedDirtyAreas.isEmpty())
    {
        hal->flushDMA();
        return;
    }

    if (HAL::DISPLAY_ROTATION == rotate0)
    {
        const int32 step = height < 16 ? 1 : height / 8;
        int32 limit = 0;
        for (uint16 i = 0; i < cachedDirtyAreas.size(); i++)
        {
            limit = max32(limit, cachedDirtyAreas[i].bottom());
        }
        int32 bandBottom = 0;
        while (bandBottom < limit)
        {
            const int32 line = hal->getTFTCurrentLine();
            const bool late = hal->getFrontPorchEntered() || hal->getVSyncCount() != 0;
            if (line >= bandBottom + step || line >= limit || late)
            {
                const int32 next = late ? limit : min32(line, limit);
                const Rect band(0, bandBottom, width, next - bandBottom);
                for (uint16 i = 0; i < cachedDirtyAreas.size(); i++)
                {
                    Rect part = cachedDirtyAreas[i] & band;
                    if (!part.isEmpty())
                    {
                        draw(part);
                    }
                }
                bandBottom = next;
            }
            else
            {
                hal->taskDelay(1);
            }
        }
    }
    else
    {
        // The panel scans along the logical x axis, from the right edge leftwards.
        const int32 step = width < 16 ? 1 : width / 8;
        int32 limit = width;
        for (uint16 i = 0; i < cachedDirtyAreas.size(); i++)
        {
            limit = min32(limit, cachedDirtyAreas[i].x);
        }
        int32 bandLeft = width;
        while (bandLeft > limit)
        {
            const int32 line = width - int32(hal->getTFTCurrentLine());
            const bool late = hal->getFrontPorchEntered() || hal->getVSyncCount() != 0;
            if (line <= bandLeft - step || line <= limit || late)
            {
                const int32 next = late ? limit : max32(line, limit);
                const Rect band(next, 0, bandLeft - next, height);
                for (uint16 i = 0; i < cachedDirtyAreas.size(); i++)
                {
                    Rect part = cachedDirtyAreas[i] & band;
                    if (!part.isEmpty())
                    {
                        draw(part);
                    }
                }
                bandLeft = next;
            }
            else
            {
                hal->taskDelay(1);
            }
        }
    }
    hal->flushDMA();
}

// The controller reads from a ring of `blocks` blocks of `blockHeight` lines. The whole
// display is redrawn, block by block, into the part of the ring the controller has already
// read: before it wraps to the top that is everything the controller has left behind in the
// last block; after the wrap, up to one block ahead of its line. Falling a whole frame
// behind (a second wrap) or letting the controller overtake the drawing misses the deadline.
void Application::drawPartialBufferAheadOfLine()
{
    HAL* hal = HAL::getInstance();
    const bool rotated = HAL::DISPLAY_ROTATION != rotate0;
    const int32 height = rotated ? HAL::DISPLAY_WIDTH : HAL::DISPLAY_HEIGHT;
    const int32 width = rotated ? HAL::DISPLAY_HEIGHT : HAL::DISPLAY_WIDTH;
    const int32 blocks = hal->getNumberOfBlocks();
    const int32 blockHeight = blocks > 0 ? height / blocks : 0;
    if (blockHeight <= 0)
    {
        return;
    }

    int32 line = hal->getTFTCurrentLine();
    while (line < (blocks - 1) * blockHeight)
    {
        hal->waitForTFTLines(10);
        line = hal->getTFTCurrentLine();
    }

    int32 previous = line;
    int wraps = 0;
    int32 drawn = 0;
    while (drawn < height)
    {
        line = hal->getTFTCurrentLine();
        if (line < previous)
        {
            wraps++;
            if (wraps == 2)
            {
                hal->partialTFTDeadlineMissed();
                return;
            }
        }
        previous = line;
        if (wraps > 0 && line > drawn)
        {
            hal->partialTFTDeadlineMissed();
            return;
        }

        const int32 blockEnd = (drawn / blockHeight + 1) * blockHeight;
        const int32 allowedEnd =
            wraps > 0 ? min32(line + blockHeight, height) : line - (blocks - 1) * blockHeight;
        const int32 lines = min32(min32(allowedEnd, blockEnd) - drawn, hal->getMaxDrawingHeight());
        // Nothing may be drawn yet, or only a sliver that the next lines would extend.
        if (lines <= 0 ||
            (lines < hal->getMinDrawingHeight() && drawn + lines < height && allowedEnd <= blockEnd))
        {
            hal->submitGPU2D();
            hal->waitForTFTLines(static_cast<uint16>(height / 32));
            continue;
        }
        const int16 block = static_cast<int16>(drawn / blockHeight);
        hal->configurePartialFrameBufferTFT(block);
        Rect band = rotated ? Rect(height - drawn - lines, 0, lines, width) : Rect(0, drawn, width, lines);
        draw(band);
        hal->configurePartialFrameBufferTFT(-block);
        drawn += lines;
    }
}

// Partial frame buffer: the areas are drawn top-down in blocks of at most getMaxBlockLines()
// lines that the frame-buffer allocator hands out. Each round takes the topmost entry (the
// wider one on a tie) and cuts its block at the next line where another entry starts or an
// entry of the same top ends, so the blocks of neighbouring areas line up.
void Application::drawPartialFrameBufferBlocks()
{
    HAL* hal = HAL::getInstance();
    const int32 maxLines = hal->getMaxBlockLines();
    AreaCache& cache = cachedDirtyAreas;
    while (!cache.isEmpty())
    {
        uint16 sel = 0;
        int32 limit = cache[0].bottom();
        for (uint16 i = 1; i < cache.size(); i++)
        {
            const Rect& c = cache[i];
            if (c.y < cache[sel].y)
            {
                limit = min32(cache[sel].y, c.bottom());
                sel = i;
            }
            else if (c.y == cache[sel].y)
            {
                if (c.width > cache[sel].width)
                {
                    sel = i;
                }
                limit = min32(limit, c.bottom());
            }
            else
            {
                limit = min32(limit, c.y);
            }
        }
        Rect& e = cache[sel];
        if (e.height < maxLines)
        {
            limit = e.bottom();
        }
        const int32 lines = min32(min32(limit - e.y, maxLines), e.height);
        const uint16 allocated =
            hal->configurePartialFrameBuffer(e.x, e.y, e.width, static_cast<uint16>(lines));
        Rect block(e.x, e.y, e.width, allocated);
        draw(block);
        e.y += allocated;
        e.height -= allocated;
        if (e.height <= 0)
        {
            cache.quickRemoveAt(sel);
        }
    }
}

// The same under rotate90, where frame-buffer lines run along the display's x axis from its
// right edge: the entry reaching furthest right goes first and loses columns from the right.
void Application::drawPartialFrameBufferBlocksRotated()
{
    HAL* hal = HAL::getInstance();
    const int32 maxLines = hal->getMaxBlockLines();
    AreaCache& cache = cachedDirtyAreas;
    while (!cache.isEmpty())
    {
        uint16 sel = 0;
        int32 limit = cache[0].x;
        for (uint16 i = 1; i < cache.size(); i++)
        {
            const Rect& c = cache[i];
            if (c.right() > cache[sel].right())
            {
                limit = max32(cache[sel].right(), c.x);
                sel = i;
            }
            else if (c.right() == cache[sel].right())
            {
                if (c.height > cache[sel].height)
                {
                    sel = i;
                }
                limit = max32(limit, c.x);
            }
            else
            {
                limit = max32(limit, c.right());
            }
        }
        Rect& e = cache[sel];
        if (e.width < maxLines)
        {
            limit = e.x;
        }
        Rect strip(limit, e.y, e.right() - limit, e.height);
        DisplayTransformation::transformDisplayToFrameBuffer(strip);
        if (strip.isEmpty())
        {
            cache.quickRemoveAt(sel);
            continue;
        }
        const int32 lines = min32(strip.height, maxLines);
        const uint16 allocated = hal->configurePartialFrameBuffer(strip.x, strip.y, strip.width, lines);
        strip.height = allocated;
        DisplayTransformation::transformFrameBufferToDisplay(strip);
        draw(strip);
        e.width -= allocated;
        if (e.width <= 0)
        {
            cache.quickRemoveAt(sel);
        }
    }
}

} // namespace hmi
