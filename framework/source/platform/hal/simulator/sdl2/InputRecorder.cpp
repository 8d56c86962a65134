/*
 * Writes sampled input to a text file as input script lines, each tagged with its frame number.
 * After open succeeds, the sampling calls format events and pass them to write, which flushes
 * every line and remembers any failure; finish closes the file and reports that failure.
 */
#include <platform/hal/simulator/sdl2/InputRecorder.hpp>

#include <cerrno>
#include <cstring>

namespace hmi
{
bool InputRecorder::open(const std::string& newPath, std::string& error)
{
    close();
    path = newPath;
    pressed = false;
    failed = false;
    file = fopen(path.c_str(), "w");
    if (!file)
    {
        error = path + ": cannot write the recording: " + strerror(errno);
        return false;
    }
    write(InputScript::HEADER);
    write("# recorded by the simulator; frame numbers are the frames that sampled the input");
    return true;
}

void InputRecorder::touchSampled(uint32 frame, bool down, int16 x, int16 y)
{
    // Skips samples that change nothing: still released, or held at the same position. Down at
    // (5,5), again at (5,5), then at (6,5) and up gives one down, one move and one up.
    if (!file || (!down && !pressed) || (down && pressed && x == lastX && y == lastY))
    {
        return;
    }
    InputEvent event;
    event.frame = frame;
    event.type = !down ? InputEvent::TOUCH_UP : pressed ? InputEvent::TOUCH_MOVE : InputEvent::TOUCH_DOWN;
    event.x = x;
    event.y = y;
    write(InputScript::format(event));
    pressed = down;
    lastX = x;
    lastY = y;
}

void InputRecorder::keySampled(uint32 frame, uint8 key)
{
    // Needs no check for an open file, because write ignores lines without one.
    InputEvent event;
    event.frame = frame;
    event.type = InputEvent::KEY;
    event.key = key;
    write(InputScript::format(event));
}

void InputRecorder::developerKey(uint32 frame, uint8 functionKey)
{
    // Keys for which the script format has no name are not recorded.
    if (!InputScript::developerKeyName(functionKey))
    {
        return;
    }
    InputEvent event;
    event.frame = frame;
    event.type = InputEvent::DEVELOPER_KEY;
    event.key = functionKey;
    write(InputScript::format(event));
}

bool InputRecorder::finish(uint32 lastFrame, std::string& error)
{
    if (!file)
    {
        return true;
    }
    write("# the session ended after frame " + std::to_string(lastFrame));
    // Closing can fail too, so its result counts before success is reported.
    if (fclose(file) != 0)
    {
        failed = true;
    }
    file = 0;
    if (failed)
    {
        error = path + ": cannot write the recording";
    }
    return !failed;
}

void InputRecorder::write(const std::string& line)
{
    if (file && (fprintf(file, "%s\n", line.c_str()) < 0 || fflush(file) != 0))
    {
        failed = true;
    }
}

void InputRecorder::close()
{
    if (file)
    {
        fclose(file);
        file = 0;
    }
}

} // namespace hmi
