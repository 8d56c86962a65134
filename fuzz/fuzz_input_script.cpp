// The input-script reader. An accepted script's events are written back (InputScript::format)
// and read again: the second reading gives the same events. Frames never decrease. A refused
// script leaves no events and its message starts with the file's name.

#include <platform/hal/simulator/sdl2/InputScript.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
bool sameEvent(const hmi::InputEvent& a, const hmi::InputEvent& b)
{
    if (a.frame != b.frame || a.type != b.type)
    {
        return false;
    }
    switch (a.type)
    {
    case hmi::InputEvent::TOUCH_DOWN:
    case hmi::InputEvent::TOUCH_MOVE:
    case hmi::InputEvent::TOUCH_UP:
        return a.x == b.x && a.y == b.y;
    case hmi::InputEvent::KEY:
    case hmi::InputEvent::DEVELOPER_KEY:
        return a.key == b.key;
    case hmi::InputEvent::SCREENSHOT:
        return a.file == b.file;
    }
    return false;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    hmi::InputScript script;
    const hmi::Result parsed = script.parse(text, "fuzz.txt");
    if (!parsed)
    {
        if (!script.getEvents().empty() || parsed.message().compare(0, 9, "fuzz.txt:") != 0)
        {
            abort();
        }
        return 0;
    }
    const std::vector<hmi::InputEvent>& events = script.getEvents();
    std::string written = std::string(hmi::InputScript::HEADER) + "\n";
    for (size_t i = 0; i < events.size(); i++)
    {
        if (i > 0 && events[i].frame < events[i - 1].frame)
        {
            abort();
        }
        written += hmi::InputScript::format(events[i]) + "\n";
    }
    hmi::InputScript again;
    if (!again.parse(written, "again.txt") || again.getEvents().size() != events.size())
    {
        abort();
    }
    for (size_t i = 0; i < events.size(); i++)
    {
        if (!sameEvent(events[i], again.getEvents()[i]))
        {
            abort();
        }
    }
    return 0;
}
