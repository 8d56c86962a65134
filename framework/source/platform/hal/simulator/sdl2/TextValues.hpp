#ifndef HMI_PLATFORM_HAL_SIMULATOR_SDL2_TEXTVALUES_HPP
#define HMI_PLATFORM_HAL_SIMULATOR_SDL2_TEXTVALUES_HPP

// Checks of values a person types: on the command line and in input scripts. Both readers
// must agree on what a number and an image file name are.

#include <cstring>
#include <string>
#include <strings.h>

#include <hmi/hal/Types.hpp>
#include <platform/hal/simulator/sdl2/SimulatorLimits.hpp>

namespace hmi
{
namespace textvalues
{
/// "MIN to MAX", as messages and the usage text state a range of limits.
inline std::string rangeText(long long min, long long max)
{
    return std::to_string(min) + " to " + std::to_string(max);
}

/// A whole number from min to max: digits only, no sign, no blanks, no trailing text.
inline bool parseWholeNumber(const std::string& text, uint32 min, uint32 max, uint32& value)
{
    if (text.empty())
    {
        return false;
    }
    unsigned long long v = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
        {
            return false;
        }
        v = v * 10 + static_cast<unsigned>(c - '0');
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

/// The file name ends in .png or .bmp (any case) after a non-empty base name.
inline bool hasImageExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot == 0 || path[dot - 1] == '/' ||
        path.find('/', dot) != std::string::npos)
    {
        return false;
    }
    return strcasecmp(path.c_str() + dot, ".png") == 0 || strcasecmp(path.c_str() + dot, ".bmp") == 0;
}
/// Text a person gave, as a message quotes it: control characters spelt out (\r, \t, \xNN)
/// so that they cannot move the terminal's cursor, and cut after
/// limits::MAX_QUOTED_CHARACTERS characters with "...", so a huge word gives a short line.
inline std::string shown(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); i++)
    {
        if (out.size() >= limits::MAX_QUOTED_CHARACTERS)
        {
            return out + "...";
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\r')
        {
            out += "\\r";
        }
        else if (c == '\t')
        {
            out += "\\t";
        }
        else if (c < 0x20 || c == 0x7F)
        {
            static const char HEX[] = "0123456789ABCDEF";
            out += "\\x";
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
        else
        {
            out += static_cast<char>(c);
        }
    }
    return out;
}

/// shown(text) between single quotes.
inline std::string quote(const std::string& text)
{
    return "'" + shown(text) + "'";
}
} // namespace textvalues
} // namespace hmi

#endif // HMI_PLATFORM_HAL_SIMULATOR_SDL2_TEXTVALUES_HPP
