// Reader and writer of the simulator's input scripts. A line is split into blank-separated
// words; the screenshot event takes the rest of its line as the file name, so names may hold
// blanks. Every problem names the file, the line and what was expected there, and the reader
// stops at the first one: a script either loads completely or not at all. Lines end in LF,
// CR LF or a lone CR; a UTF-8 byte-order mark before the header is skipped. A file is read in
// blocks and refused at its first zero byte or beyond limits::MAX_SCRIPT_BYTES, so a file that
// never ends is not read for ever. Words are quoted in messages cut short and with their control
// characters spelt out.

#include <platform/hal/simulator/sdl2/InputScript.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include <hmi/events/KeyCodes.hpp>
#include <platform/hal/simulator/sdl2/SimulatorLimits.hpp>

#include "TextValues.hpp"

namespace hmi
{
using limits::MAX_COORDINATE;
using limits::MAX_FRAME;
using limits::MAX_SCRIPT_BYTES;
using limits::MIN_COORDINATE;
using textvalues::hasImageExtension;
using textvalues::parseWholeNumber;
using textvalues::quote;
using textvalues::rangeText;

// The reader compares this whole text with the first line that is neither blank nor a remark, and
// the recorder writes it. Changing it makes scripts with the old header unreadable.
const char* const InputScript::HEADER = "hmi-input 1";

namespace
{
// Pairs a function key number with its script name. The parser looks up by name and
// developerKeyName by number, so one row serves both directions.
struct DeveloperKey
{
    uint8 functionKey;
    const char* name;
};

/// The developer keys that act on the application; the others only change the window.
const DeveloperKey DEVELOPER_KEYS[] = {{5, "F5"}};

// Read in both directions: the parser turns the name into the code, and keyName turns the code
// back into the name when an event is written.
struct NamedKey
{
    uint8 code;
    const char* name;
};

/// The keys without a character, by the names a script gives them ("key Right").
const NamedKey NAMED_KEYS[] = {
    {KEY_BACKSPACE, "Backspace"}, {KEY_TAB, "Tab"},   {KEY_ENTER, "Enter"}, {KEY_UP, "Up"},
    {KEY_DOWN, "Down"},           {KEY_LEFT, "Left"}, {KEY_RIGHT, "Right"}, {KEY_PAGE_UP, "PageUp"},
    {KEY_PAGE_DOWN, "PageDown"}};

// Gives null for a code without a name; format then writes the number instead.
const char* keyName(uint8 code)
{
    for (const NamedKey& key : NAMED_KEYS)
    {
        if (key.code == code)
        {
            return key.name;
        }
    }
    return 0;
}

// Text made of blanks alone gives an empty string. Without that early return, first would be npos
// and substr would throw.
std::string trim(const std::string& text)
{
    const char* blanks = " \t\r";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
    {
        return std::string();
    }
    const size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

/// Cuts the next blank-separated word off the front of rest.
std::string nextWord(std::string& rest)
{
    // From "down 12 30" this takes "down" and leaves "12 30". The last word leaves rest empty, and
    // an empty rest yields an empty word, which the callers treat as the end of the line.
    rest = trim(rest);
    const size_t end = rest.find_first_of(" \t");
    std::string word = rest.substr(0, end);
    rest = end == std::string::npos ? std::string() : trim(rest.substr(end));
    return word;
}

// An empty word means the line ran out, so the message ends in "not the end of the line" rather
// than in an empty pair of quotes.
std::string quoted(const std::string& word)
{
    return word.empty() ? std::string("the end of the line") : quote(word);
}

// Holds no state between lines; the caller passes in the previous frame. The event is filled while
// the words are read, so after a failure it may be half set and must not be used.
class LineParser
{
public:
    /// Parses one event line into event; a failure says what was expected.
    Result parse(const std::string& line, uint32 previousFrame, InputEvent& event)
    {
        std::string rest = line;
        const std::string frameWord = nextWord(rest);
        if (!parseWholeNumber(frameWord, 1, MAX_FRAME, event.frame))
        {
            return Result::failure("expected a frame number from " + rangeText(1, MAX_FRAME) +
                                   " at the start of the line, not " + quoted(frameWord));
        }
        // Equal frames are allowed, so several events can share one. After an event in frame 10, a
        // line for frame 10 passes and one for frame 9 fails.
        if (event.frame < previousFrame)
        {
            return Result::failure("expected a frame number of at least " + std::to_string(previousFrame) +
                                   " (frames never decrease), not " + textvalues::shown(frameWord));
        }
        const std::string name = nextWord(rest);
        if (name == "down" || name == "move" || name == "up")
        {
            event.type = name == "down"   ? InputEvent::TOUCH_DOWN
                         : name == "move" ? InputEvent::TOUCH_MOVE
                                          : InputEvent::TOUCH_UP;
            // Each call to coordinate takes its word off rest, so x has to be read before y. When
            // x fails, y is not tried and the message is about the first problem.
            Result result = coordinate(rest, "x", name, event.x);
            if (result)
            {
                result = coordinate(rest, "y", name, event.y);
            }
            return result ? end(rest) : result;
        }
        if (name == "key")
        {
            event.type = InputEvent::KEY;
            const std::string word = nextWord(rest);
            // Names are tried before numbers and without regard to case: "key right" and "key
            // Right" give the same code, while "key 65" matches no name and goes on to the number
            // below.
            for (const NamedKey& key : NAMED_KEYS)
            {
                if (strcasecmp(word.c_str(), key.name) == 0)
                {
                    event.key = key.code;
                    return end(rest);
                }
            }
            // Code 0 is refused because SimulatorInput uses 0 to mean that no key is waiting. The
            // upper end of 255 makes the later cast to uint8 lossless.
            uint32 code = 0;
            if (!parseWholeNumber(word, 1, 255, code))
            {
                return Result::failure(
                    "expected a key code from 1 to 255 or a key name (Left, Right, Up, Down, PageUp, "
                    "PageDown, Enter, Tab, Backspace) after 'key', not " +
                    quoted(word));
            }
            event.key = static_cast<uint8>(code);
            return end(rest);
        }
        if (name == "wheel")
        {
            // One step of the wheel (or of an encoder): 1 away from the user, -1 towards.
            event.type = InputEvent::KEY;
            const std::string word = nextWord(rest);
            if (word != "1" && word != "-1" && word != "+1")
            {
                return Result::failure("expected 1 or -1 after 'wheel', not " + quoted(word));
            }
            // A wheel step becomes an ordinary key event with one of two special codes. For that
            // reason format has to test for these codes before it writes "key".
            event.key = word == "-1" ? KEY_WHEEL_DOWN : KEY_WHEEL_UP;
            return end(rest);
        }
        if (name == "devkey")
        {
            event.type = InputEvent::DEVELOPER_KEY;
            const std::string word = nextWord(rest);
            for (const DeveloperKey& key : DEVELOPER_KEYS)
            {
                if (strcasecmp(word.c_str(), key.name) == 0)
                {
                    event.key = key.functionKey;
                    return end(rest);
                }
            }
            return Result::failure("expected a developer key (F5) after 'devkey', not " + quoted(word));
        }
        if (name == "screenshot")
        {
            event.type = InputEvent::SCREENSHOT;
            // What is left of the line, already trimmed by nextWord, is the name as a whole: "120
            // screenshot my shot.png" gives "my shot.png". Nothing can follow it, so there is no
            // check for the end of the line.
            if (!hasImageExtension(rest))
            {
                return Result::failure(
                    "expected a file name ending in .png or .bmp after 'screenshot', not " + quoted(rest));
            }
            event.file = rest;
            return Result();
        }
        return Result::failure(
            "expected an event (down, move, up, key, wheel, devkey or screenshot) after the frame number, not " +
            quoted(name));
    }

private:
    /// A coordinate may lie beside the display (the mouse keeps reporting while its button is
    /// held), within the range of limits.
    Result coordinate(std::string& rest, const char* axis, const std::string& name, int16& value)
    {
        const std::string word = nextWord(rest);
        const bool negative = !word.empty() && word[0] == '-';
        uint32 magnitude = 0;
        // The sign is cut off and the magnitude parsed as an unsigned number, so the limit must
        // come from the matching end of the range. If the range were -100 to 200, "-100" would be
        // checked against 100 and "150" against 200. Widening to int64 keeps the negation of the
        // minimum from overflowing.
        const uint32 largest =
            static_cast<uint32>(negative ? -static_cast<int64>(MIN_COORDINATE) : MAX_COORDINATE);
        if (!parseWholeNumber(negative ? word.substr(1) : word, 0, largest, magnitude))
        {
            return Result::failure(std::string("expected ") + axis + " from " +
                                   rangeText(MIN_COORDINATE, MAX_COORDINATE) + " after '" + name + "', not " +
                                   quoted(word));
        }
        // The magnitude becomes signed before it is negated, since a minus on an unsigned value
        // would wrap around.
        value = static_cast<int16>(negative ? -static_cast<int32>(magnitude) : static_cast<int32>(magnitude));
        return Result();
    }

    // Surplus words are an error, so "5 up 1 2 3" is refused instead of being read as a release at
    // 1,2.
    static Result end(const std::string& rest)
    {
        return rest.empty() ? Result() : Result::failure("expected the end of the line, not " + quote(rest));
    }
};
} // namespace

// Gives null for a key that is not in the table. The recorder relies on this to leave out such
// keys.
const char* InputScript::developerKeyName(uint8 functionKey)
{
    for (const DeveloperKey& key : DEVELOPER_KEYS)
    {
        if (key.functionKey == functionKey)
        {
            return key.name;
        }
    }
    return 0;
}

Result InputScript::load(const std::string& path)
{
    // Emptied before the file is opened, so a failed load does not leave the events of an earlier
    // script behind.
    events.clear();
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
    {
        return Result::failure(path + ": cannot read the input script: " + strerror(errno));
    }
    std::string text;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), file)) > 0)
    {
        if (memchr(buffer, 0, n))
        {
            fclose(file);
            return Result::failure(path + ": expected a text file, found a zero byte");
        }
        // Tested before the block is appended, so text never grows beyond the limit.
        if (text.size() + n > MAX_SCRIPT_BYTES)
        {
            fclose(file);
            return Result::failure(path + ": an input script holds at most " +
                                   std::to_string(MAX_SCRIPT_BYTES / (1024 * 1024)) + " MiB");
        }
        text.append(buffer, n);
    }
    const bool failed = ferror(file) != 0;
    // Saved before fclose, which may change errno itself.
    const int reason = errno;
    fclose(file);
    if (failed)
    {
        return Result::failure(path + ": cannot read the input script: " + strerror(reason));
    }
    return parse(text, path);
}

Result InputScript::parse(const std::string& text, const std::string& name)
{
    events.clear();
    // Load has made the same checks while reading; repeating them lets parse keep these rules by
    // itself, wherever its text comes from.
    if (text.find('\0') != std::string::npos)
    {
        return Result::failure(name + ": expected a text file, found a zero byte");
    }
    if (text.size() > MAX_SCRIPT_BYTES)
    {
        return Result::failure(name + ": an input script holds at most " +
                               std::to_string(MAX_SCRIPT_BYTES / (1024 * 1024)) + " MiB");
    }
    static const char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";
    // A text shorter than three bytes simply does not match the mark, so an empty one starts at 0
    // and ends up at the missing header below.
    const size_t start = text.compare(0, 3, BYTE_ORDER_MARK) == 0 ? 3 : 0;
    LineParser parser;
    int number = 0;
    bool headerSeen = false;
    // Frames count from 1, so the first event may lie in any valid frame.
    uint32 previousFrame = 1;
    for (size_t at = start; at < text.size();)
    {
        const size_t stop = text.find_first_of("\r\n", at);
        const std::string line = text.substr(at, stop == std::string::npos ? std::string::npos : stop - at);
        // Moves past the line end. CR LF counts as one break: in "a\r\nb" stop is 1 and the next
        // line starts at 3. Stepping by one there would see an extra blank line and put later line
        // numbers out by one.
        at = stop == std::string::npos                                                  ? text.size()
             : (text[stop] == '\r' && stop + 1 < text.size() && text[stop + 1] == '\n') ? stop + 2
                                                                                        : stop + 1;
        // Blank lines and remarks are counted too, so the number in a message is the one a text
        // editor shows.
        number++;
        const std::string content = trim(line);
        if (content.empty() || content[0] == '#')
        {
            continue;
        }
        const std::string where = name + ":" + std::to_string(number) + ": ";
        if (!headerSeen)
        {
            if (content != HEADER)
            {
                return Result::failure(where + "expected the header '" + HEADER + "', not " + quote(content));
            }
            headerSeen = true;
            continue;
        }
        InputEvent event;
        const Result parsed = parser.parse(content, previousFrame, event);
        if (!parsed)
        {
            // Drops the events of the lines before the bad one, so that no partial script can be
            // played.
            events.clear();
            return Result::failure(where + parsed.message());
        }
        // Becomes the lower bound for the next line, which keeps the events in frame order.
        previousFrame = event.frame;
        events.push_back(event);
    }
    // Reached when the text holds nothing but blank lines and remarks, or nothing at all.
    if (!headerSeen)
    {
        return Result::failure(name + ": expected the header '" + HEADER + "', found an empty script");
    }
    return Result();
}

// The counterpart of LineParser::parse: it uses the same words in the same order, so a change to
// the notation has to be made in both. The position is built for every event but used by the three
// touch events alone.
std::string InputScript::format(const InputEvent& event)
{
    const std::string frame = std::to_string(event.frame) + " ";
    const std::string at = " " + std::to_string(event.x) + " " + std::to_string(event.y);
    switch (event.type)
    {
    case InputEvent::TOUCH_DOWN:
        return frame + "down" + at;
    case InputEvent::TOUCH_MOVE:
        return frame + "move" + at;
    case InputEvent::TOUCH_UP:
        return frame + "up" + at;
    case InputEvent::KEY:
        if (event.key == KEY_WHEEL_UP || event.key == KEY_WHEEL_DOWN)
        {
            return frame + (event.key == KEY_WHEEL_UP ? "wheel 1" : "wheel -1");
        }
        // The key is a uint8, which to_string takes as an int, so code 65 is written as "65" and
        // not as a letter.
        return frame + "key " + (keyName(event.key) ? keyName(event.key) : std::to_string(event.key));
    case InputEvent::DEVELOPER_KEY:
    {
        const char* key = developerKeyName(event.key);
        return frame + "devkey " + (key ? key : "?");
    }
    case InputEvent::SCREENSHOT:
        return frame + "screenshot " + event.file;
    }
    return frame;
}

} // namespace hmi
