#ifndef HMI_PLATFORM_HAL_SIMULATOR_SDL2_RESULT_HPP
#define HMI_PLATFORM_HAL_SIMULATOR_SDL2_RESULT_HPP

#include <string>

namespace hmi
{
/**
 * The outcome of everything in the simulator layer that reads (or writes) what comes from
 * outside the program: the command line, input scripts, images, skins, recordings. Either it
 * went well, or it failed with the one line, without a line break, that names what and says
 * why ("shots/a.png: cannot write the file: No space left on device").
 *
 * Nothing in the layer ends the program over such a failure: the result travels up to the
 * program's entry, which prints it and chooses the exit status.
 */
class [[nodiscard]] Result
{
public:
    /** Success. */
    Result() : failed(false) {}

    static Result success() { return Result(); }
    static Result failure(const std::string& message) { return Result(message); }

    bool ok() const { return !failed; }
    explicit operator bool() const { return !failed; }
    /** What failed and why; empty on success. */
    const std::string& message() const { return text; }

private:
    explicit Result(const std::string& message) : failed(true), text(message) {}

    bool failed;
    std::string text;
};
} // namespace hmi

#endif // HMI_PLATFORM_HAL_SIMULATOR_SDL2_RESULT_HPP
