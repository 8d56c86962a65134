/*
 * Carries the screen name, zoom and window place from one run to the next in a small text file: a
 * header, then one line per value that starts with its keyword. Load resets the object, insists on
 * the header and skips keywords it does not know. Save leaves out values that are not set, and a
 * missing line loads as the default.
 */
#include <platform/hal/simulator/sdl2/ResumeState.hpp>

#include <fstream>
#include <sstream>

#include <platform/hostio/OutputFile.hpp>

namespace hmi
{
const char* const ResumeState::HEADER = "hmi-resume 1";

bool ResumeState::load(const std::string& path)
{
    *this = ResumeState();
    std::ifstream in(path);
    std::string line;
    // A file that cannot be opened fails here too, with the defaults in place.
    if (!std::getline(in, line) || line != HEADER)
    {
        return false;
    }
    while (std::getline(in, line))
    {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "screen")
        {
            words >> screen;
        }
        else if (key == "zoom")
        {
            int z = 0;
            // Zero stands for no stored zoom, which save leaves out. "zoom 12" or "zoom x"
            // therefore loads as 0.
            zoom = (words >> z) && z >= 1 && z <= 8 ? z : 0;
        }
        else if (key == "window")
        {
            int x = 0;
            int y = 0;
            // Both numbers must be readable and in range; "window 40" alone leaves the window
            // unplaced.
            placed =
                static_cast<bool>(words >> x >> y) && x > -100000 && x < 100000 && y > -100000 && y < 100000;
            windowX = placed ? x : 0;
            windowY = placed ? y : 0;
        }
    }
    return true;
}

Result ResumeState::save(const std::string& path) const
{
    std::string text = std::string(HEADER) + "\n";
    if (!screen.empty())
    {
        text += "screen " + screen + "\n";
    }
    if (zoom > 0)
    {
        text += "zoom " + std::to_string(zoom) + "\n";
    }
    if (placed)
    {
        text += "window " + std::to_string(windowX) + " " + std::to_string(windowY) + "\n";
    }
    std::string reason;
    if (!hostio::writeFile(path, text, reason))
    {
        return Result::failure(path + ": cannot write the resume file: " + reason);
    }
    return Result();
}
} // namespace hmi
