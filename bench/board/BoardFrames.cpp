// The board image that counts the instructions of frames on the target (norvax_boot_frames):
// the boot screen is started as on the device, then, instead of the frame loop, frames are
// raised one after the other while the board's CMSDK APB timer 0 runs free at 25 MHz. Under
// QEMU with -icount shift=0 an instruction takes one nanosecond, so one timer tick is 40
// instructions. The host's command line (semihosting) says what to count:
//
//   full N        N full redraws of the boot screen, in double buffering
//   animation N   N animation frames (the arc turning 3 degrees each)
//   SCENE N       N frames of a scene of bench/SceneScreen.hpp (text, image_bilinear,
//                 image_nearest, opaque_image), set up as on the host and shown in place of
//                 the boot screen; the host's video scene needs a JPEG decoder the board lacks
//   memset N      N memsets of one 240 x 320 RGB565 frame (the target's C library)
//   memcpy N      N memcpys of one frame
//
// and the image prints "WHAT: X instructions per frame" (X rounded down to whole ticks of 40),
// after a scene's frames also "WHAT: frame hash H" (bench/SceneScreen.hpp's frameHash of the
// frame buffer drawn last), and ends. scripts/board_scenes.sh runs it for both boards.

#include <platform/hal/board/BoardSetup.hpp>
#include <platform/hal/board/Semihosting.hpp>

#include "../SceneScreen.hpp"

#include <hmi/Application.hpp>

#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
using hmi::uint32;

volatile uint32& reg(uint32 address)
{
    return *reinterpret_cast<volatile uint32*>(address);
}

const uint32 TIMER0_CTRL = 0x40000000;
const uint32 TIMER0_VALUE = 0x40000004;
const uint32 TIMER0_RELOAD = 0x40000008;
const uint32 TIMER_CTRL_ENABLE = 1u << 0;
const uint32 INSTRUCTIONS_PER_TICK = 40; // 1 ns an instruction, 25 MHz

/// Starts timer 0 counting down from its top, without its interrupt.
void startCounting()
{
    reg(TIMER0_CTRL) = 0;
    reg(TIMER0_RELOAD) = 0xFFFFFFFFu;
    reg(TIMER0_VALUE) = 0xFFFFFFFFu;
    reg(TIMER0_CTRL) = TIMER_CTRL_ENABLE;
}

uint32 ticksSince(uint32 start)
{
    return start - reg(TIMER0_VALUE);
}

void fail(const char* text)
{
    hmi::semihosting::print(text, true);
    hmi::semihosting::exit(2);
}

void frame(hmi::BoardHAL& hal, bool full)
{
    if (full)
    {
        hmi::Application::getInstance()->requestRedraw();
    }
    hal.vSync();
    hal.backPorchExited();
    hal.frontPorchEntered();
}

/// Two full redraws and an animation frame: both buffers hold the screen, and the next frame
/// is an ordinary one.
void settle(hmi::BoardHAL& hal)
{
    for (int i = 0; i < 3; i++)
    {
        frame(hal, i < 2);
    }
}

/// v in decimal, in a buffer of its own.
const char* decimal(unsigned long long v)
{
    static char digits[24];
    char* p = digits + sizeof(digits) - 1;
    *p = 0;
    do
    {
        *--p = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    return p;
}

// One frame's worth of memory, outside the frame buffers.
hmi::uint16 from[240 * 320];
hmi::uint16 to[240 * 320];

// The scenes' bitmaps, and room for their objects, built only once the framework has started
// (a screen takes its size from the HAL).
hmi::uint16 texture[hmi::bench::TEXTURE_PIXELS];
hmi::uint16 picture[hmi::bench::PICTURE_PIXELS];
alignas(hmi::bench::SceneBitmaps) unsigned char bitmapsMemory[sizeof(hmi::bench::SceneBitmaps)];
alignas(hmi::bench::SceneTexts) unsigned char textsMemory[sizeof(hmi::bench::SceneTexts)];
alignas(hmi::bench::SceneScreen) unsigned char screenMemory[sizeof(hmi::bench::SceneScreen)];

const char USAGE[] = "usage: norvax_boot_frames full|animation|SCENE|memset|memcpy N\n";

bool isScene(const char* name)
{
    for (const char* const* n = hmi::bench::SceneScreen::names(); *n; n++)
    {
        if (std::strcmp(*n, name) == 0)
        {
            return true;
        }
    }
    return false;
}

/// Shows the named scene (one of SceneScreen::names()) in place of the boot screen. Every
/// frame of a scene redraws the whole display.
void startScene(const char* name)
{
    using namespace hmi::bench;
    new (bitmapsMemory) SceneBitmaps(texture, picture, 0, 0);
    new (textsMemory) SceneTexts();
    SceneScreen* screen = new (screenMemory) SceneScreen();
    screen->start(name);
    hmi::Application::getInstance()->switchScreen(screen);
}
} // namespace

void hmi::setupBoard(BoardHAL& hal, BoardTouchController&)
{
    static char line[128];
    if (!semihosting::commandLine(line, sizeof(line)))
    {
        fail("norvax_boot_frames: no command line from the host\n");
    }
    // "<program> WHAT N"
    char* what = std::strchr(line, ' ');
    char* count = what ? std::strchr(what + 1, ' ') : 0;
    if (what == 0 || count == 0)
    {
        fail(USAGE);
    }
    *what++ = 0;
    *count++ = 0;
    const long n = std::strtol(count, 0, 10);
    if (n <= 0)
    {
        fail(USAGE);
    }
    const bool fill = std::strcmp(what, "memset") == 0;
    const bool copy = std::strcmp(what, "memcpy") == 0;
    const bool scene = isScene(what);
    const bool full = scene || std::strcmp(what, "full") == 0;
    if (!full && !fill && !copy && std::strcmp(what, "animation") != 0)
    {
        fail(USAGE);
    }

    // The first frames build the boot screen and fill both buffers, as in the simulator; a
    // scene then replaces it and fills them again, as the host's scenes start.
    settle(hal);
    if (scene)
    {
        startScene(what);
        settle(hal);
    }
    startCounting();
    const uint32 start = reg(TIMER0_VALUE);
    for (long i = 0; i < n; i++)
    {
        if (fill)
        {
            std::memset(to, static_cast<int>(i), sizeof(to));
        }
        else if (copy)
        {
            std::memcpy(to, from, sizeof(to));
        }
        else
        {
            frame(hal, full);
        }
    }
    const uint32 ticks = ticksSince(start);
    const unsigned long long perFrame = static_cast<unsigned long long>(ticks) * INSTRUCTIONS_PER_TICK / n;
    semihosting::print(what);
    semihosting::print(": ");
    semihosting::print(decimal(perFrame));
    semihosting::print(" instructions per frame\n");
    if (scene)
    {
        semihosting::print(what);
        semihosting::print(": frame hash ");
        semihosting::print(decimal(hmi::bench::frameHash(hal.getClientFrameBuffer())));
        semihosting::print("\n");
    }
    semihosting::exit(0);
}
