#ifndef HMI_PLATFORM_HAL_SIMULATOR_SDL2_SIMULATORLIMITS_HPP
#define HMI_PLATFORM_HAL_SIMULATOR_SDL2_SIMULATORLIMITS_HPP

#include <cstddef>

#include <hmi/hal/Types.hpp>

namespace hmi
{
/**
 * The ranges of what a person gives the simulator, each stated here only: the command line's
 * parser and usage text, the input-script reader and the HAL all take them from here, and
 * their messages print them from here. Constants only (no SDL, no library), so the board's
 * and the web's readers of the same scripts take them from here too.
 */
namespace limits
{
/// Window pixels per display pixel along each axis.
constexpr int MIN_ZOOM = 1;
constexpr int MAX_ZOOM = 8;

/// Largest frame number or frame count: the run's 32-bit frame counter never wraps.
constexpr uint32 MAX_FRAME = 2000000000u;

/// A touch position in display pixels: any 16-bit value, so a finger dragged beside the
/// display touches outside it and a recording keeps that.
constexpr int32 MIN_COORDINATE = -32768;
constexpr int32 MAX_COORDINATE = 32767;

/// Longest side of the window in window pixels: the largest texture common renderers make.
/// The zoom is lowered until the window fits within it and within WINDOW_SCREENS screens along
/// each axis (a zoomed window may be larger than the screen and dragged to show its parts).
constexpr int MAX_WINDOW_SIDE = 16384;
constexpr int WINDOW_SCREENS = 2;

/// Longest side a skin image may have.
constexpr int MAX_SKIN_SIZE = 4096;

/// Largest input script in bytes: far beyond any recording (a line per sampled change), and
/// small enough that a file that never ends (/dev/zero, a pipe) is refused, not read for ever.
constexpr uint32 MAX_SCRIPT_BYTES = 64u * 1024u * 1024u;

/// Characters of a person's text quoted in a message; a longer text is cut with "...".
constexpr size_t MAX_QUOTED_CHARACTERS = 60;

/// A touch coordinate brought into the range a script can state.
inline int32 clampCoordinate(int32 value)
{
    return value < MIN_COORDINATE ? MIN_COORDINATE : (value > MAX_COORDINATE ? MAX_COORDINATE : value);
}
} // namespace limits
} // namespace hmi

#endif // HMI_PLATFORM_HAL_SIMULATOR_SDL2_SIMULATORLIMITS_HPP
