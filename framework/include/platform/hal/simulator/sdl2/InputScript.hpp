#ifndef HMI_PLATFORM_HAL_SIMULATOR_SDL2_INPUTSCRIPT_HPP
#define HMI_PLATFORM_HAL_SIMULATOR_SDL2_INPUTSCRIPT_HPP

#include <string>
#include <vector>

#include <hmi/hal/Types.hpp>
#include <platform/hal/simulator/sdl2/Result.hpp>

namespace hmi
{
/**
 * One timed input of a simulator run. Frames are counted from 1; an event "at frame F" is
 * applied just before frame F samples its input, so frame F's tick is the first to see it. A
 * screenshot at frame F shows the image frame F has drawn.
 */
struct InputEvent
{
    enum Type
    {
        TOUCH_DOWN,    ///< finger down at (x, y)
        TOUCH_MOVE,    ///< finger, still down, moves to (x, y)
        TOUCH_UP,      ///< finger lifted at (x, y)
        KEY,           ///< a typed key with code key
        DEVELOPER_KEY, ///< a simulator key, see InputScript::developerKeyName
        SCREENSHOT     ///< the display image is written to file
    };

    uint32 frame = 0;
    Type type = TOUCH_DOWN;
    int16 x = 0; ///< display coordinates (outside the display beside it), touch events only
    int16 y = 0;
    uint8 key = 0;    ///< KEY: the key code; DEVELOPER_KEY: the function key's number (5 for F5)
    std::string file; ///< SCREENSHOT: the image file (.png or .bmp)
};

/**
 * A versioned, line-based script of timed input. The first line that is neither empty nor a
 * comment is the header "hmi-input 1"; each further line is "FRAME EVENT ARGUMENTS":
 *
 *     hmi-input 1
 *     # comments start with '#'
 *     10 down 120 160
 *     12 move 130 160
 *     15 up 130 160
 *     20 key 97
 *     30 devkey F5
 *     40 screenshot after-restart.png
 *
 * Frame numbers start at 1 and never decrease; several events may share a frame and are
 * applied in file order. Touch coordinates are display pixels; a touch beside the display
 * (a finger dragged off its edge) has coordinates outside it.
 */
class InputScript
{
public:
    /**
     * Reads the script file at path. A failure says "PATH:LINE: what was expected" (no line for
     * a file that cannot be read); the script then has no events.
     */
    Result load(const std::string& path);

    /** Reads a script from text; name stands for the file in messages. */
    Result parse(const std::string& text, const std::string& name);

    const std::vector<InputEvent>& getEvents() const { return events; }

    /** The text form of one event, without a line break ("10 down 120 160"). */
    static std::string format(const InputEvent& event);

    /** The developer keys a script may use, by function-key number; null for any other. */
    static const char* developerKeyName(uint8 functionKey);

    static const char* const HEADER; ///< "hmi-input 1"

private:
    std::vector<InputEvent> events;
};

} // namespace hmi

#endif // HMI_PLATFORM_HAL_SIMULATOR_SDL2_INPUTSCRIPT_HPP
