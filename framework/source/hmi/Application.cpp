// The application loop: ticks, input forwarding, the invalidated-area cache and the draw loop.
//
// Invalidated areas (absolute display coordinates) are kept in at most MAX_CACHED_AREAS
// rectangles that never overlap, so no pixel is drawn twice in a frame. invalidateArea adds a
// rectangle R in stages, every scan running from the last entry down to the first:
//   1. entries inside R are dropped;
//   2. R is clipped by entries that span a whole band of it (its full width or full height
//      and one of its edges), repeated until nothing changes;
//   3. entries spanning a whole band of R are clipped by R;
//   4. what still overlaps R overlaps one of its corners or crosses it. Corners are settled by
//      letting R absorb the part of the entry whose absorption wastes less area, then starting
//      again from stage 1; a crossing entry is split in two while the cache has room, and
//      otherwise R absorbs the smaller outer part;
//   5. R is merged with an entry of the same height on the same rows (or the same width in the
//      same columns) that it touches;
//   6. R is stored when there is room;
//   7. otherwise the pair of rectangles (entries or R) whose bounding box wastes least is
//      merged and the merged rectangle goes through the stages again.
// Stages 2 to 4 only ever move area between R and the entries or add area that merges
// waste, so the union of the cache keeps covering everything invalidated since the last
// clearCachedAreas(). All products are 32-bit.
//
// drawCachedAreas then draws the cache with the HAL's refresh strategy: area by area, in
// bands chasing the display controller's scan line, in blocks just ahead of a controller
// that reads from a small buffer, or in blocks of a partial frame buffer.

#include <hmi/Application.hpp>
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
typedef Vector<Rect, Application::MAX_CACHED_AREAS> AreaCache;

int32 min32(int32 a, int32 b)
{
    return a < b ? a : b;
}

int32 max32(int32 a, int32 b)
{
    return a > b ? a : b;
}

Rect boundingBox(const Rect& a, const Rect& b)
{
    Rect r = a;
    r.expandToFit(b);
    return r;
}

// Area a merge adds beyond the two rectangles it joins (they never overlap).
int32 mergeWaste(const Rect& a, const Rect& b)
{
    return boundingBox(a, b).area() - a.area() - b.area();
}

// Stage 1: entries inside R are redundant.
void dropIncludedEntries(AreaCache& cache, const Rect& r)
{
    for (int i = cache.size() - 1; i >= 0; i--)
    {
        if (r.includes(cache[i]))
        {
            cache.quickRemoveAt(i);
        }
    }
}

// Stage 2: R loses the bands of it that an entry covers across its full width (a top or
// bottom band) or full height (a left or right band), pass after pass until one changes
// nothing. Returns false when nothing of R is left. `complex` tells whether, in that last
// pass, some entry still overlapped R in another way.
bool clipAreaByEntries(const AreaCache& cache, Rect& r, bool& complex)
{
    bool changed;
    do
    {
        changed = false;
        complex = false;
        for (int i = cache.size() - 1; i >= 0; i--)
        {
            const Rect& c = cache[i];
            if (!c.intersect(r))
            {
                continue;
            }
            if (c.x <= r.x && r.right() <= c.right())
            {
                if (c.y <= r.y)
                {
                    const int16 d = c.bottom() - r.y;
                    r.height -= d;
                    r.y += d;
                    changed = true;
                    if (r.height <= 0)
                    {
                        return false;
                    }
                    continue;
                }
                if (r.bottom() <= c.bottom())
                {
                    r.height = c.y - r.y;
                    changed = true;
                    if (r.height <= 0)
                    {
                        return false;
                    }
                    continue;
                }
            }
            if (c.y <= r.y && r.bottom() <= c.bottom())
            {
                if (c.x <= r.x)
                {
                    const int16 d = c.right() - r.x;
                    r.width -= d;
                    r.x += d;
                    changed = true;
                    if (r.width <= 0)
                    {
                        return false;
                    }
                    continue;
                }
                if (r.right() <= c.right())
                {
                    r.width = c.x - r.x;
                    changed = true;
                    if (r.width <= 0)
                    {
                        return false;
                    }
                    continue;
                }
            }
            complex = true;
        }
    } while (changed);
    return true;
}

// Stage 3: the mirror of stage 2 in one pass: entries lose the bands R covers across their
// full width or height. Returns whether some entry still overlaps R in another way.
bool clipEntriesByArea(AreaCache& cache, const Rect& r)
{
    bool complex = false;
    for (int i = cache.size() - 1; i >= 0; i--)
    {
        Rect& c = cache[i];
        if (!c.intersect(r))
        {
            continue;
        }
        if (r.x <= c.x && c.right() <= r.right())
        {
            if (r.y <= c.y)
            {
                const int16 d = r.bottom() - c.y;
                c.y += d;
                c.height -= d;
                continue;
            }
            if (c.bottom() <= r.bottom())
            {
                c.height = r.y - c.y;
                continue;
            }
        }
        if (r.y <= c.y && c.bottom() <= r.bottom())
        {
            if (r.x <= c.x)
            {
                const int16 d = r.right() - c.x;
                c.x += d;
                c.width -= d;
                continue;
            }
            if (c.right() <= r.right())
            {
                c.width = r.x - c.x;
                continue;
            }
        }
        complex = true;
    }
    return complex;
}

// Stage 4: what still overlaps R holds one of its corners or crosses it. A corner entry is
// cut so that R absorbs the part that wastes less area (R grows: returns true to start again).
// A crossing entry is split around R while the cache has room for the second piece (the new
// piece is not visited in this pass); with a full cache R absorbs the smaller outer part, the
// left or top one on a tie.
bool settleOverlaps(AreaCache& cache, Rect& r)
{
    for (int i = cache.size() - 1; i >= 0; i--)
    {
        Rect& c = cache[i];
        if (r.includes(c))
        {
            cache.quickRemoveAt(i);
            continue;
        }
        if (!c.intersect(r))
        {
            continue;
        }
        const bool roomToSplit = cache.size() < cache.maxCapacity() - 1;
        if (c.x < r.x && c.y < r.y)
        {
            // (a) C holds R's top-left corner.
            const int16 h = r.y - c.y;
            const int16 w = r.x - c.x;
            const int32 costUp = int32(h) * (r.right() - c.right());
            const int32 costLeft = int32(w) * (r.bottom() - c.bottom());
            if (costLeft <= costUp)
            {
                c.height = h;
                r.x = c.x;
                r.width += w;
            }
            else
            {
                c.width = w;
                r.y = c.y;
                r.height += h;
            }
            return true;
        }
        if (c.x < r.x && c.right() < r.right())
        {
            // (b) C holds R's bottom-left corner.
            const int16 w = r.x - c.x;
            const int16 h = c.bottom() - r.bottom();
            const int32 a = int32(w) * (c.y - r.y);
            const int32 b = int32(h) * (r.right() - c.right());
            if (a <= b)
            {
                c.y = r.bottom();
                c.height = h;
                r.x = c.x;
                r.width += w;
            }
            else
            {
                c.width = w;
                r.height += h;
            }
            return true;
        }
        if (c.x < r.x)
        {
            // (c) C crosses R from left to right.
            const int16 left = r.x - c.x;
            const int16 right = c.right() - r.right();
            if (roomToSplit)
            {
                const Rect leftPiece(c.x, c.y, left, c.height);
                c.x = r.right();
                c.width = right;
                cache.add(leftPiece);
                continue;
            }
            if (left <= right)
            {
                r.x = c.x;
                r.width += left;
                c.x = r.right();
                c.width = right;
            }
            else
            {
                c.width = left;
                r.width += right;
            }
            return true;
        }
        if (c.y > r.y)
        {
            // (d) C holds R's bottom-right corner.
            const int16 w = c.right() - r.right();
            const int16 h = c.bottom() - r.bottom();
            const int32 a = int32(w) * (c.y - r.y);
            const int32 b = int32(h) * (c.x - r.x);
            if (a <= b)
            {
                c.height = h;
                c.y = r.bottom();
                r.width += w;
            }
            else
            {
                c.width = w;
                c.x = r.right();
                r.height += h;
            }
            return true;
        }
        if (c.right() > r.right())
        {
            // (e) C holds R's top-right corner.
            const int16 w = c.right() - r.right();
            const int16 h = r.y - c.y;
            const int32 a = int32(h) * (c.x - r.x);
            const int32 b = int32(w) * (r.bottom() - c.bottom());
            if (b <= a)
            {
                c.height = h;
                r.width += w;
            }
            else
            {
                c.x = r.right();
                c.width = w;
                r.y = c.y;
                r.height += h;
            }
            return true;
        }
        // (f) C crosses R from top to bottom.
        const int16 top = r.y - c.y;
        const int16 bottom = c.bottom() - r.bottom();
        if (roomToSplit)
        {
            const Rect topPiece(c.x, c.y, c.width, top);
            c.y = r.bottom();
            c.height = bottom;
            cache.add(topPiece);
            continue;
        }
        if (top <= bottom)
        {
            r.y = c.y;
            r.height += top;
            c.y = r.bottom();
            c.height = bottom;
        }
        else
        {
            c.height = top;
            r.height += bottom;
        }
        return true;
    }
    return false;
}

// Stage 5, one pass: R takes in every entry it continues exactly, side by side on the same
// rows or stacked in the same columns.
void joinNeighbours(AreaCache& cache, Rect& r)
{
    for (int i = cache.size() - 1; i >= 0; i--)
    {
        const Rect c = cache[i];
        if (c.y == r.y && c.height == r.height)
        {
            if (r.x == c.right())
            {
                r.x = c.x;
                r.width += c.width;
                cache.quickRemoveAt(i);
            }
            else if (r.right() == c.x)
            {
                r.width += c.width;
                cache.quickRemoveAt(i);
            }
        }
        else if (c.x == r.x && c.width == r.width)
        {
            if (r.y == c.bottom())
            {
                r.y = c.y;
                r.height += c.height;
                cache.quickRemoveAt(i);
            }
            else if (r.bottom() == c.y)
            {
                r.height += c.height;
                cache.quickRemoveAt(i);
            }
        }
    }
}

// Stage 7, the cache is full: merge the pair of rectangles (two entries, or an entry and R)
// whose bounding box wastes least. A pair wasting under an eighth of its bounding box, or
// nothing, is taken at once. The merged rectangle becomes the new R; when two entries merge,
// the old R takes the place of one of them.
void mergeCheapestPair(AreaCache& cache, Rect& r)
{
    const int partnerIsArea = -1;
    int bestI = 0;
    int bestJ = partnerIsArea;
    int32 bestWaste = 0x7FFFFFFF;
    bool taken = false;
    for (int i = cache.size() - 1; i >= 0 && !taken; i--)
    {
        for (int j = i - 1; j >= partnerIsArea && !taken; j--)
        {
            const Rect& partner = j == partnerIsArea ? r : cache[j];
            const int32 unionArea = boundingBox(cache[i], partner).area();
            const int32 waste = mergeWaste(cache[i], partner);
            if (waste < unionArea / 8 || waste == 0)
            {
                taken = true;
            }
            if (taken || waste < bestWaste)
            {
                bestWaste = waste;
                bestI = i;
                bestJ = j;
            }
        }
    }
    if (bestJ == partnerIsArea)
    {
        r.expandToFit(cache[bestI]);
    }
    else
    {
        const Rect merged = boundingBox(cache[bestI], cache[bestJ]);
        cache[bestJ] = r;
        r = merged;
    }
    cache.quickRemoveAt(bestI);
}
} // namespace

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
    AreaCache& cache = cachedDirtyAreas;
    for (;;)
    {
        dropIncludedEntries(cache, r);
        bool complex = false;
        if (!clipAreaByEntries(cache, r, complex))
        {
            return; // R was cached already
        }
        if (complex && clipEntriesByArea(cache, r) && settleOverlaps(cache, r))
        {
            continue; // R grew: start again
        }
        joinNeighbours(cache, r);
        if (cache.size() < cache.maxCapacity())
        {
            cache.add(r);
            return;
        }
        mergeCheapestPair(cache, r);
    }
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

Application::TimerWidgets::TimerWidgets() : widgets(), iterIndex(0), iterEnd(0)
{
    clear();
}

void Application::TimerWidgets::add(Drawable* d)
{
    if (!d)
    {
        return; // dead entries hold null; a null widget must not revive one
    }
    bool anyDead = false;
    for (uint16 i = 0; i < widgets.size(); i++)
    {
        if (widgets[i] == d)
        {
            HMI_ASSERT(counters[i] < 255 && "TimerWidget registered too many times");
            if (counters[i] < 255)
            {
                counters[i]++;
            }
            return;
        }
        if (counters[i] == 0)
        {
            anyDead = true;
        }
    }
    if (anyDead && widgets.size() == MAX_TIMER_WIDGETS)
    {
        compact();
    }
    HMI_ASSERT(widgets.size() < MAX_TIMER_WIDGETS);
    if (widgets.size() < MAX_TIMER_WIDGETS)
    {
        counters[widgets.size()] = 1;
        widgets.add(d);
    }
}

void Application::TimerWidgets::remove(const Drawable* d)
{
    for (uint16 i = 0; i < widgets.size(); i++)
    {
        if (widgets[i] == d && counters[i] != 0)
        {
            counters[i]--;
            if (counters[i] == 0)
            {
                widgets[i] = 0;
            }
            return;
        }
    }
}

void Application::TimerWidgets::clear()
{
    widgets.clear();
    for (uint16 i = 0; i < MAX_TIMER_WIDGETS; i++)
    {
        counters[i] = 0;
    }
    // A tick iteration in progress ends here, so nothing added afterwards in the same frame
    // gets a tick.
    iterIndex = 0;
    iterEnd = 0;
}

void Application::TimerWidgets::tickActive()
{
    iterIndex = 0;
    iterEnd = widgets.size();
    while (iterIndex < iterEnd)
    {
        if (counters[iterIndex] != 0)
        {
            widgets[iterIndex]->handleTickEvent();
        }
        iterIndex++;
    }
}

// Keeps the order of the live entries. The iteration position follows its widget: it drops
// by the dead entries at or before it (the increment after the current tick then lands on
// the next live widget) and the end drops by the dead entries before it.
void Application::TimerWidgets::compact()
{
    uint16 live = 0;
    uint16 deadUpToIndex = 0;
    uint16 deadBeforeEnd = 0;
    const uint16 n = widgets.size();
    for (uint16 i = 0; i < n; i++)
    {
        if (counters[i] != 0)
        {
            widgets[live] = widgets[i];
            counters[live] = counters[i];
            live++;
            continue;
        }
        if (i <= iterIndex)
        {
            deadUpToIndex++;
        }
        if (i < iterEnd)
        {
            deadBeforeEnd++;
        }
    }
    for (uint16 i = live; i < n; i++)
    {
        counters[i] = 0;
        widgets.quickRemoveAt(widgets.size() - 1);
    }
    iterIndex -= deadUpToIndex;
    iterEnd -= deadBeforeEnd;
}

uint8 Application::TimerWidgets::getCounter(const Drawable* d) const
{
    for (uint16 i = 0; i < widgets.size(); i++)
    {
        if (widgets[i] == d)
        {
            return counters[i];
        }
    }
    return 0;
}

uint16 Application::TimerWidgets::getNumberOfActiveTimerWidgets() const
{
    uint16 active = 0;
    for (uint16 i = 0; i < widgets.size(); i++)
    {
        if (counters[i] != 0)
        {
            active++;
        }
    }
    return active;
}

} // namespace hmi
