// The long run of the boot screen: boot_arc_run [TICKS] (default 10^7) runs the real
// application headless, frame by frame through the HAL's frame cycle, and checks at every
// tick that the arc's angles stay within one turn, that the areas each frame invalidates are
// exactly those of the same frame in the first turn (the arc turns 3 degrees per tick, so a
// turn is 120 ticks), and every 100,000 ticks that a full redraw of the display gives, pixel
// for pixel, the frame of the same phase in the first turn. Prints its figures; exit status 1
// on the first difference.

#include <support/HeadlessBootScreen.hpp>

#include <hmi/Screen.hpp>
#include <hmi/widgets/canvas/Circle.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace hmi;

namespace
{
const long TICKS_PER_TURN = 120;
const long FULL_FRAME_EVERY = 100000;

const Circle* findCircle(Drawable* d)
{
    for (; d != 0; d = d->getNextSibling())
    {
        if (const Circle* c = dynamic_cast<const Circle*>(d))
        {
            return c;
        }
        if (const Circle* c = findCircle(d->getFirstChild()))
        {
            return c;
        }
    }
    return 0;
}

std::vector<Rect> invalidated()
{
    const Vector<Rect, Application::MAX_CACHED_AREAS>& areas = Application::getInstance()->getCachedAreas();
    std::vector<Rect> out;
    for (uint16 i = 0; i < areas.size(); i++)
    {
        out.push_back(areas[i]);
    }
    return out;
}

bool same(const std::vector<Rect>& a, const std::vector<Rect>& b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (size_t i = 0; i < a.size(); i++)
    {
        if (!(a[i] == b[i]))
        {
            return false;
        }
    }
    return true;
}

/// The display as the shown frame buffer holds it.
std::vector<uint16> shownFrame(test::HeadlessBootScreen& screen)
{
    const uint16* shown = screen.hal().getTFTFrameBuffer();
    return std::vector<uint16>(shown, shown + 240 * 320);
}

long firstDifference(const std::vector<uint16>& a, const std::vector<uint16>& b)
{
    for (size_t i = 0; i < a.size(); i++)
    {
        if (a[i] != b[i])
        {
            return static_cast<long>(i);
        }
    }
    return -1;
}
} // namespace

int main(int argc, char** argv)
{
    const long ticks = argc > 1 ? std::atol(argv[1]) : 10000000L;
    test::HeadlessBootScreen& screen = test::HeadlessBootScreen::instance();
    const Circle* circle = findCircle(Application::getCurrentScreen()->getRootContainer().getFirstChild());
    if (circle == 0)
    {
        std::printf("boot_arc_run: no circle on the boot screen\n");
        return 1;
    }
    // The first turn is the reference: the areas and the shown frame of every phase.
    std::vector<std::vector<Rect>> areas(TICKS_PER_TURN);
    std::vector<std::vector<uint16>> frames(TICKS_PER_TURN);
    const auto started = std::chrono::steady_clock::now();
    int minStart = 1 << 30, maxStart = -(1 << 30), minEnd = 1 << 30, maxEnd = -(1 << 30);
    long fullFrameChecks = 0;
    long areaChecks = 0;
    bool afterRedraw = false;
    for (long tick = 0; tick < ticks; tick++)
    {
        // Every 100,000 ticks: the shown frame of the incremental drawing, then a frame that
        // redraws everything (itself one tick), both against the first turn.
        const bool check = tick >= TICKS_PER_TURN && tick % FULL_FRAME_EVERY == 0;
        const long phase = tick % TICKS_PER_TURN;
        if (check)
        {
            const long previous = (tick - 1) % TICKS_PER_TURN;
            const long at = firstDifference(shownFrame(screen), frames[previous]);
            if (at >= 0)
            {
                std::printf(
                    "boot_arc_run: tick %ld: the shown frame differs from tick %ld at pixel (%ld, %ld)\n",
                    tick - 1, previous, at % 240, at / 240);
                return 1;
            }
            screen.fullRedraw();
        }
        else
        {
            screen.frame();
        }
        const int arcStart = circle->getArcStart(), arcEnd = circle->getArcEnd();
        minStart = arcStart < minStart ? arcStart : minStart;
        maxStart = arcStart > maxStart ? arcStart : maxStart;
        minEnd = arcEnd < minEnd ? arcEnd : minEnd;
        maxEnd = arcEnd > maxEnd ? arcEnd : maxEnd;
        if (arcStart < 0 || arcStart >= 360 || arcEnd < arcStart || arcEnd - arcStart > 360)
        {
            std::printf("boot_arc_run: tick %ld: the arc %d..%d is not within one turn\n", tick, arcStart,
                        arcEnd);
            return 1;
        }
        if (tick < TICKS_PER_TURN)
        {
            areas[phase] = invalidated();
            frames[phase] = shownFrame(screen);
        }
        else if (check)
        {
            const long at = firstDifference(shownFrame(screen), frames[phase]);
            if (at >= 0)
            {
                std::printf(
                    "boot_arc_run: tick %ld: the full redraw differs from tick %ld at pixel (%ld, %ld)\n",
                    tick, phase, at % 240, at / 240);
                return 1;
            }
            fullFrameChecks++;
            afterRedraw = true;
        }
        else if (afterRedraw)
        {
            afterRedraw = false; // the frame after a full redraw completes the other buffer
        }
        else
        {
            if (!same(invalidated(), areas[phase]))
            {
                std::printf("boot_arc_run: tick %ld invalidates other areas than tick %ld\n", tick, phase);
                return 1;
            }
            areaChecks++;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "boot_arc_run: %ld ticks in %.0f s, clean: arc start %d..%d, end %d..%d degrees; invalidation "
        "identical to the first turn on %ld ticks; %ld full frames identical\n",
        ticks, seconds, minStart, maxStart, minEnd, maxEnd, areaChecks, fullFrameChecks);
    return 0;
}
