/*
 * Writes the input that the simulator samples as the text of an input script, one line per event.
 * After open has written the header, touchSampled, keySampled and developerKey each build an
 * InputEvent and leave its spelling to InputScript::format. Their lines pass through write, which
 * drops them while no file is open. Finish adds a closing remark and closes the file.
 */
#include <platform/hal/simulator/sdl2/InputRecorder.hpp>

namespace hmi
{
Result InputRecorder::open(const std::string& newPath)
{
    pressed = false;
    if (!file.open(newPath))
    {
        return Result::failure(newPath + ": cannot write the recording: " + file.reason());
    }
    write(InputScript::HEADER);
    write("# recorded by the simulator; frame numbers are the frames that sampled the input");
    return Result();
}

void InputRecorder::touchSampled(uint32 frame, bool down, int16 x, int16 y)
{
    // Samples that change nothing are dropped: a touch still up, or one held at the same place.
    // Down at 5,5 twice and then at 6,5 gives "down 5 5" and a single "move 6 5".
    if (!file.isOpen() || (!down && !pressed) || (down && pressed && x == lastX && y == lastY))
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
    InputEvent event;
    event.frame = frame;
    event.type = InputEvent::KEY;
    event.key = key;
    write(InputScript::format(event));
}

void InputRecorder::developerKey(uint32 frame, uint8 functionKey)
{
    // A key without a script name is skipped, as format would write "devkey ?", which the script
    // reader refuses.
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

Result InputRecorder::finish(uint32 lastFrame)
{
    if (!file.isOpen())
    {
        return Result();
    }
    write("# the session ended after frame " + std::to_string(lastFrame));
    if (!file.close())
    {
        return Result::failure(file.path() + ": cannot write the recording: " + file.reason());
    }
    return Result();
}

void InputRecorder::write(const std::string& line)
{
    if (file.isOpen())
    {
        file.print("%s\n", line.c_str());
        file.flush();
    }
}

} // namespace hmi
