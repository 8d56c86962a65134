#include "BoardScript.hpp"
#include "BoardImageFile.hpp"

#include <platform/hal/board/BoardPrint.hpp>
#include <platform/hal/board/Semihosting.hpp>
#include <platform/hal/simulator/sdl2/SimulatorLimits.hpp>

#include <cstdarg>
#include <cstring>

namespace hmi
{
namespace
{
const char* const HEADER = "hmi-input 1";
using limits::MAX_COORDINATE;
using limits::MAX_FRAME;
using limits::MIN_COORDINATE;
// The messages below state these limits as literals: they fail to build when a limit changes.
static_assert(MAX_FRAME == 2000000000u && MIN_COORDINATE == -32768 && MAX_COORDINATE == 32767,
              "the messages state the frame and coordinate limits");
const uint32 MAX_LINE = 160;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

/// Cuts blanks off both ends of text, in place.
char* trim(char* text)
{
    while (isBlank(*text))
    {
        text++;
    }
    uint32 n = static_cast<uint32>(std::strlen(text));
    while (n > 0 && isBlank(text[n - 1]))
    {
        text[--n] = 0;
    }
    return text;
}

/// The next blank-separated word of rest, terminated in place; rest moves past it.
char* nextWord(char*& rest)
{
    while (isBlank(*rest))
    {
        rest++;
    }
    char* word = rest;
    while (*rest && !isBlank(*rest))
    {
        rest++;
    }
    if (*rest)
    {
        *rest++ = 0;
        while (isBlank(*rest))
        {
            rest++;
        }
    }
    return word;
}

bool wholeNumber(const char* text, uint32 min, uint32 max, uint32& value)
{
    if (!*text)
    {
        return false;
    }
    uint64 v = 0;
    for (const char* p = text; *p; p++)
    {
        if (*p < '0' || *p > '9')
        {
            return false;
        }
        v = v * 10 + static_cast<uint32>(*p - '0');
        if (v > max)
        {
            return false;
        }
    }
    if (v < min)
    {
        return false;
    }
    value = static_cast<uint32>(v);
    return true;
}

bool coordinate(char*& rest, int32& value)
{
    const char* word = nextWord(rest);
    const bool negative = *word == '-';
    uint32 magnitude = 0;
    if (!wholeNumber(negative ? word + 1 : word, 0,
                     negative ? static_cast<uint32>(-static_cast<int64>(MIN_COORDINATE)) : MAX_COORDINATE,
                     magnitude))
    {
        return false;
    }
    value = negative ? -static_cast<int32>(magnitude) : static_cast<int32>(magnitude);
    return true;
}

bool sameIgnoringCase(const char* a, const char* b)
{
    for (; *a && *b; a++, b++)
    {
        const char ca = *a >= 'a' && *a <= 'z' ? static_cast<char>(*a - 'a' + 'A') : *a;
        const char cb = *b >= 'a' && *b <= 'z' ? static_cast<char>(*b - 'a' + 'A') : *b;
        if (ca != cb)
        {
            return false;
        }
    }
    return *a == *b;
}

void say(char* error, uint32 size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    formatText(error, size, format, args);
    va_end(args);
}
} // namespace

bool BoardScript::rewind(const char* path, char* error, uint32 errorSize)
{
    if (handle >= 0)
    {
        semihosting::close(handle);
    }
    handle = semihosting::open(path, semihosting::READ_BINARY);
    chunkLength = 0;
    chunkPosition = 0;
    lineNumber = 0;
    previousFrame = 1;
    headerSeen = false;
    if (handle < 0)
    {
        say(error, errorSize, "%s: cannot read the input script", path);
        return false;
    }
    return true;
}

bool BoardScript::open(const char* path, char* error, uint32 errorSize)
{
    if (!rewind(path, error, errorSize))
    {
        return false;
    }
    // The whole script is checked before the first frame, as the simulator does.
    for (;;)
    {
        char line[MAX_LINE];
        bool tooLong = false;
        bool zeroByte = false;
        if (!readLine(line, sizeof(line), tooLong, zeroByte))
        {
            if (zeroByte)
            {
                say(error, errorSize, "%s: expected a text file, found a zero byte", path);
                return false;
            }
            break;
        }
        if (tooLong)
        {
            say(error, errorSize, "%s:%u: expected a line of at most %u characters", path,
                static_cast<unsigned>(lineNumber), static_cast<unsigned>(MAX_LINE - 1));
            return false;
        }
        const char* content = trim(line);
        if (!*content || *content == '#')
        {
            continue;
        }
        if (!headerSeen)
        {
            if (std::strcmp(content, HEADER) != 0)
            {
                say(error, errorSize, "%s:%u: expected the header '%s', not '%s'", path,
                    static_cast<unsigned>(lineNumber), HEADER, content);
                return false;
            }
            headerSeen = true;
            continue;
        }
        BoardScriptEvent event;
        const char* problem = parseLine(line, previousFrame, event);
        if (problem)
        {
            say(error, errorSize, "%s:%u: %s", path, static_cast<unsigned>(lineNumber), problem);
            return false;
        }
        previousFrame = event.frame;
    }
    if (!headerSeen)
    {
        say(error, errorSize, "%s: expected the header '%s', found an empty script", path, HEADER);
        return false;
    }
    return rewind(path, error, errorSize);
}

bool BoardScript::next(BoardScriptEvent& event)
{
    char line[MAX_LINE];
    bool tooLong = false;
    bool zeroByte = false;
    while (handle >= 0 && readLine(line, sizeof(line), tooLong, zeroByte))
    {
        char* content = trim(line);
        if (!*content || *content == '#')
        {
            continue;
        }
        if (!headerSeen)
        {
            headerSeen = true;
            continue;
        }
        if (parseLine(content, previousFrame, event))
        {
            // The file changed since it was checked.
            break;
        }
        previousFrame = event.frame;
        return true;
    }
    if (handle >= 0)
    {
        semihosting::close(handle);
        handle = -1;
    }
    return false;
}

bool BoardScript::readLine(char* line, uint32 size, bool& tooLong, bool& zeroByte)
{
    uint32 length = 0;
    bool any = false;
    for (;;)
    {
        if (chunkPosition == chunkLength)
        {
            chunkLength = semihosting::read(handle, chunk, sizeof(chunk));
            chunkPosition = 0;
            if (chunkLength <= 0)
            {
                chunkLength = 0;
                break;
            }
        }
        const char c = chunk[chunkPosition++];
        any = true;
        if (c == '\n')
        {
            break;
        }
        if (c == 0)
        {
            zeroByte = true;
            return false;
        }
        if (length + 1 < size)
        {
            line[length++] = c;
        }
        else
        {
            tooLong = true;
        }
    }
    line[length] = 0;
    if (any)
    {
        lineNumber++;
    }
    return any;
}

const char* BoardScript::parseLine(char* line, uint32 lastFrame, BoardScriptEvent& event)
{
    char* rest = trim(line);
    event = BoardScriptEvent();
    if (!wholeNumber(nextWord(rest), 1, MAX_FRAME, event.frame))
    {
        return "expected a frame number from 1 to 2000000000 at the start of the line";
    }
    if (event.frame < lastFrame)
    {
        return "expected a frame number no smaller than the one before (frames never decrease)";
    }
    const char* name = nextWord(rest);
    if (!std::strcmp(name, "down") || !std::strcmp(name, "move") || !std::strcmp(name, "up"))
    {
        event.type = !std::strcmp(name, "down")   ? BoardScriptEvent::TOUCH_DOWN
                     : !std::strcmp(name, "move") ? BoardScriptEvent::TOUCH_MOVE
                                                  : BoardScriptEvent::TOUCH_UP;
        if (!coordinate(rest, event.x) || !coordinate(rest, event.y))
        {
            return "expected x and y from -32768 to 32767 after the touch event";
        }
        return *rest ? "expected the end of the line" : 0;
    }
    if (!std::strcmp(name, "key"))
    {
        event.type = BoardScriptEvent::KEY;
        uint32 code = 0;
        if (!wholeNumber(nextWord(rest), 1, 255, code))
        {
            return "expected a key code from 1 to 255 after 'key'";
        }
        event.key = static_cast<uint8>(code);
        return *rest ? "expected the end of the line" : 0;
    }
    if (!std::strcmp(name, "devkey"))
    {
        event.type = BoardScriptEvent::DEVELOPER_KEY;
        if (!sameIgnoringCase(nextWord(rest), "F5"))
        {
            return "expected a developer key (F5) after 'devkey'";
        }
        event.key = 5;
        return *rest ? "expected the end of the line" : 0;
    }
    if (!std::strcmp(name, "screenshot"))
    {
        event.type = BoardScriptEvent::SCREENSHOT;
        if (!hasImageExtension(rest))
        {
            return "expected a file name ending in .png or .bmp after 'screenshot'";
        }
        if (std::strlen(rest) >= sizeof(event.file))
        {
            return "expected a shorter file name after 'screenshot'";
        }
        std::strcpy(event.file, rest);
        return 0;
    }
    return "expected an event (down, move, up, key, devkey or screenshot) after the frame number";
}
} // namespace hmi
