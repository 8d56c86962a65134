#ifndef HMI_PLATFORM_HAL_BOARD_CHECK_BOARDSCRIPT_HPP
#define HMI_PLATFORM_HAL_BOARD_CHECK_BOARDSCRIPT_HPP

#include <hmi/hal/Types.hpp>

namespace hmi
{
/// One event of an input script, as the simulator's scripts state it.
struct BoardScriptEvent
{
    enum Type
    {
        TOUCH_DOWN,
        TOUCH_MOVE,
        TOUCH_UP,
        KEY,
        DEVELOPER_KEY,
        SCREENSHOT
    };
    uint32 frame;
    Type type;
    int32 x;
    int32 y;
    uint8 key;
    char file[96]; ///< SCREENSHOT: the image file
};

/// The simulator's input scripts ("hmi-input 1", then "FRAME EVENT ARGUMENTS" lines, see the
/// simulator's InputScript), read from a host file a line at a time so that no script has to
/// fit into the board's memory. open() reads the whole script once to check it, then the
/// events are taken in order with next().
class BoardScript
{
public:
    /// False with a message "PATH:LINE: what was expected" in error.
    bool open(const char* path, char* error, uint32 errorSize);
    /// The next event; false at the end of the script.
    bool next(BoardScriptEvent& event);

private:
    bool rewind(const char* path, char* error, uint32 errorSize);
    /// The next line without its line break; false at the end of the file. A line longer
    /// than the buffer is an error (tooLong).
    bool readLine(char* line, uint32 size, bool& tooLong, bool& zeroByte);
    /// Parses one line; null when it is well formed, else what was expected.
    const char* parseLine(char* line, uint32 previousFrame, BoardScriptEvent& event);

    int handle = -1;
    char chunk[64];
    int32 chunkLength = 0;
    int32 chunkPosition = 0;
    uint32 lineNumber = 0;
    uint32 previousFrame = 1;
    bool headerSeen = false;
};
} // namespace hmi

#endif
