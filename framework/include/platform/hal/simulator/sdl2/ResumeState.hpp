#ifndef HMI_PLATFORM_HAL_SIMULATOR_SDL2_RESUMESTATE_HPP
#define HMI_PLATFORM_HAL_SIMULATOR_SDL2_RESUMESTATE_HPP

#include <string>

#include <platform/hal/simulator/sdl2/Result.hpp>

namespace hmi
{
/**
 * Where a person left the simulator: the screen it showed, the zoom and the window's place.
 * `--resume FILE` starts from what FILE holds and writes it back at the end, so a program
 * rebuilt and started again (scripts/run.sh --watch) comes back as it was left. The file is
 * a few lines of text:
 *
 *     hmi-resume 1
 *     screen Video
 *     zoom 2
 *     window 120 80
 *
 * Each line but the header may be missing; a line that cannot be read is ignored, as is a
 * file that is not there or has another header (nothing to resume then).
 */
struct ResumeState
{
    std::string screen; ///< empty: not known
    int zoom = 0;       ///< 0: not known
    bool placed = false;
    int windowX = 0; ///< the window's top-left corner on the desktop, when placed
    int windowY = 0;

    /** Reads path; false (and the state empty) when there is nothing to resume from. */
    bool load(const std::string& path);
    /** Writes path whole; a failure names the path and the reason. */
    Result save(const std::string& path) const;

    static const char* const HEADER; ///< "hmi-resume 1"
};
} // namespace hmi

#endif // HMI_PLATFORM_HAL_SIMULATOR_SDL2_RESUMESTATE_HPP
