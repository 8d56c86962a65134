// A checked run of a board image, with the simulator's headless options: the command line
// comes from the host through semihosting, the input script is played through the board's
// touch panel, and the images are written to host files, the same files the simulator writes
// for the same options. Options the board cannot honour are refused with status 2.

#include "BoardImageFile.hpp"
#include "BoardScript.hpp"

#include <platform/hal/board/BoardPrint.hpp>
#include <platform/hal/board/BoardSetup.hpp>
#include <platform/hal/board/Semihosting.hpp>
#include <platform/hal/simulator/sdl2/SimulatorLimits.hpp>

#include <hmi/Application.hpp>
#include <hmi/Version.hpp>

#include <cstdarg>
#include <cstring>

namespace hmi
{
namespace
{
using limits::MAX_FRAME;
// The --frames message states the limit as a literal: it fails to build when the limit changes.
static_assert(MAX_FRAME == 2000000000u, "the --frames message states the frame limit");
const int MAX_ARGS = 16;
const int MAX_DUE = 4;

struct Option
{
    const char* name;
    const char* values;
    const char* help;
};

const Option OPTIONS[] = {
    {"--help", "", "print this help and exit"},
    {"--version", "", "print the framework version and exit"},
    {"--headless", "", "run on the board's own time without a window (needs --frames)"},
    {"--frames", "N", "stop after N frames"},
    {"--screenshot", "FILE", "write the display image at the end (.png or .bmp)"},
    {"--input", "FILE", "play the input script FILE"},
    {"--replay", "FILE", "the same as --input"},
    {"--stack-usage", "", "print the most stack the run used when it ends (the board's own)"},
    {"--frame-instructions", "",
     "print the instructions each frame took (QEMU -icount shift=0; the board's own)"},
};

/// The simulator's options that need a window, a desktop file system or a reference image.
const char* const REFUSED[] = {"--zoom", "--screenshot-every", "--compare", "--record", "--stats", "--skin"};

char commandLine[256];
char* args[MAX_ARGS];
int argCount = 0;
const char* programName = "board";

void print(bool toError, const char* format, ...)
{
    char text[192];
    va_list list;
    va_start(list, format);
    formatText(text, sizeof(text), format, list);
    va_end(list);
    semihosting::print(text, toError);
}

void usage(bool toError)
{
    print(toError, "usage: %s [OPTION]...\n", programName);
    for (const Option& option : OPTIONS)
    {
        char left[32];
        const uint32 n = static_cast<uint32>(std::strlen(option.name));
        std::memcpy(left, option.name, n);
        left[n] = 0;
        if (*option.values)
        {
            left[n] = ' ';
            std::strcpy(left + n + 1, option.values);
        }
        print(toError, "  %-26s%s\n", left, option.help);
    }
    print(toError,
          "The board does not support: --zoom, --screenshot-every, --compare, --record, --stats, --skin\n");
}

[[noreturn]] void fail(const char* format, const char* what)
{
    print(true, "%s: ", programName);
    print(true, format, what);
    print(true, "\n");
    usage(true);
    semihosting::exit(2);
}

/// Splits the host's command line at blanks (arguments cannot contain blanks).
void splitCommandLine()
{
    if (!semihosting::commandLine(commandLine, sizeof(commandLine)))
    {
        return;
    }
    char* p = commandLine;
    while (*p && argCount < MAX_ARGS)
    {
        while (*p == ' ')
        {
            *p++ = 0;
        }
        if (*p)
        {
            args[argCount++] = p;
        }
        while (*p && *p != ' ')
        {
            p++;
        }
    }
    if (*p)
    {
        fail("more than %s arguments", "15");
    }
    if (argCount > 0)
    {
        const char* slash = std::strrchr(args[0], '/');
        programName = slash ? slash + 1 : args[0];
    }
}

bool parseFrames(const char* text, uint32& frames)
{
    uint64 v = 0;
    if (!*text)
    {
        return false;
    }
    for (const char* p = text; *p; p++)
    {
        if (*p < '0' || *p > '9' || (v = v * 10 + static_cast<uint32>(*p - '0')) > MAX_FRAME)
        {
            return false;
        }
    }
    frames = static_cast<uint32>(v);
    return frames >= 1;
}

class BoardSession : public BoardFrameHook
{
public:
    void start(BoardHAL& board, BoardTouchController& panel)
    {
        touch = &panel;
        splitCommandLine();
        parse();
        if (inputFile)
        {
            char error[192];
            if (!script.open(inputFile, error, sizeof(error)))
            {
                print(true, "%s\n", error);
                semihosting::exit(2);
            }
            hasEvent = script.next(pending);
        }
        board.setFrameHook(this);
    }

    void beforeFrame(BoardHAL& hal, uint32 frame) override
    {
        numDue = 0;
        while (hasEvent && pending.frame <= frame)
        {
            apply(hal, pending);
            hasEvent = script.next(pending);
        }
        frameStart = board::clockTicks();
    }

    void afterFrame(BoardHAL& hal, uint32 frame) override
    {
        if (frameInstructions)
        {
            // One nanosecond an instruction: the clock's tick is 10^9 / clockHz instructions.
            const uint32 ticks = board::clockTicks() - frameStart;
            print(false, "frame %u: %u instructions\n", static_cast<unsigned>(frame),
                  static_cast<unsigned>(ticks * (1000000000u / board::clockHz())));
        }
        for (int i = 0; i < numDue; i++)
        {
            save(hal, due[i]);
        }
        if (frames && frame >= frames)
        {
            if (screenshotFile)
            {
                save(hal, screenshotFile);
            }
            if (stackUsage)
            {
                print(false, "stack: %u of %u bytes used\n", static_cast<unsigned>(board::stackUsed()),
                      static_cast<unsigned>(board::stackSize()));
            }
            semihosting::exit(0);
        }
    }

private:
    void parse()
    {
        bool headless = false;
        for (int i = 1; i < argCount; i++)
        {
            char* name = args[i];
            char* value = 0;
            char* equals = std::strchr(name, '=');
            if (name[0] == '-' && name[1] == '-' && equals)
            {
                *equals = 0;
                value = equals + 1;
            }
            for (const char* refused : REFUSED)
            {
                if (!std::strcmp(name, refused))
                {
                    fail("%s is not supported on the board", name);
                }
            }
            if (!std::strcmp(name, "--help"))
            {
                usage(false);
                semihosting::exit(0);
            }
            if (!std::strcmp(name, "--version"))
            {
                print(false, "%s: NORVAX HMI framework %d.%d.%d\n", programName, HMI_VERSION_MAJOR,
                      HMI_VERSION_MINOR, HMI_VERSION_PATCH);
                semihosting::exit(0);
            }
            if (!std::strcmp(name, "--headless"))
            {
                headless = true;
                continue;
            }
            if (!std::strcmp(name, "--stack-usage"))
            {
                stackUsage = true;
                continue;
            }
            if (!std::strcmp(name, "--frame-instructions"))
            {
                frameInstructions = true;
                board::startClock();
                continue;
            }
            const bool takesFile = !std::strcmp(name, "--screenshot") || !std::strcmp(name, "--input") ||
                                   !std::strcmp(name, "--replay");
            if (!takesFile && std::strcmp(name, "--frames"))
            {
                fail(name[0] == '-' ? "unknown option '%s'" : "unexpected argument '%s'", name);
            }
            if (!value)
            {
                if (i + 1 >= argCount)
                {
                    fail("%s needs a value", name);
                }
                value = args[++i];
            }
            if (!std::strcmp(name, "--frames"))
            {
                if (!parseFrames(value, frames))
                {
                    fail("--frames needs a whole number of frames from 1 to 2000000000, not '%s'", value);
                }
            }
            else if (!std::strcmp(name, "--screenshot"))
            {
                if (!hasImageExtension(value))
                {
                    fail("--screenshot needs a file name ending in .png or .bmp, not '%s'", value);
                }
                screenshotFile = value;
            }
            else
            {
                if (inputFile)
                {
                    fail("%s is given twice", name);
                }
                inputFile = value;
            }
        }
        if (headless && !frames)
        {
            fail("%s", "--headless needs --frames N: a run without a window must know when to stop");
        }
        if ((screenshotFile || inputFile) && !frames)
        {
            fail("%s",
                 "--screenshot and --input need --frames N on the board: a board's run never ends by itself");
        }
    }

    void apply(BoardHAL& hal, const BoardScriptEvent& event)
    {
        switch (event.type)
        {
        case BoardScriptEvent::TOUCH_DOWN:
        case BoardScriptEvent::TOUCH_MOVE:
            touch->setPosition(event.x, event.y);
            touch->push(true);
            break;
        case BoardScriptEvent::TOUCH_UP:
            touch->setPosition(event.x, event.y);
            touch->push(false);
            break;
        case BoardScriptEvent::KEY:
            hal.pressKey(event.key);
            break;
        case BoardScriptEvent::DEVELOPER_KEY:
            // F5: restart the start screen, as the simulator's key does.
            Application::getInstance()->changeToStartScreen();
            break;
        case BoardScriptEvent::SCREENSHOT:
            if (numDue < MAX_DUE)
            {
                std::strcpy(due[numDue++], event.file);
            }
            else
            {
                print(true, "%s: more than four screenshots in one frame\n", event.file);
                semihosting::exit(2);
            }
            break;
        }
    }

    void save(BoardHAL& hal, const char* path)
    {
        if (!writeDisplayImage(hal.displayedImage(), path))
        {
            print(true, "%s: cannot write the image\n", path);
            semihosting::exit(2);
        }
    }

    BoardTouchController* touch = 0;
    uint32 frames = 0;
    const char* screenshotFile = 0;
    const char* inputFile = 0;
    bool stackUsage = false;
    bool frameInstructions = false;
    uint32 frameStart = 0;
    BoardScript script;
    BoardScriptEvent pending;
    bool hasEvent = false;
    char due[MAX_DUE][sizeof(BoardScriptEvent().file)];
    int numDue = 0;
};

BoardSession session;
} // namespace

void setupBoard(BoardHAL& hal, BoardTouchController& touch)
{
    session.start(hal, touch);
}
} // namespace hmi
