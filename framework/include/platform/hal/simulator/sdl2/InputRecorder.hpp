#ifndef HMI_PLATFORM_HAL_SIMULATOR_SDL2_INPUTRECORDER_HPP
#define HMI_PLATFORM_HAL_SIMULATOR_SDL2_INPUTRECORDER_HPP

#include <string>

#include <platform/hal/simulator/sdl2/InputScript.hpp>
#include <platform/hal/simulator/sdl2/Result.hpp>
#include <platform/hostio/OutputFile.hpp>

namespace hmi
{
/**
 * Writes what a person does in the simulator window as an input script (InputScript's
 * format). It is fed what the framework samples, with the number of the frame that sampled
 * it, so playing the file back gives every frame the same input: a touch line is written only
 * when the sampled state changes (pressed, released, or moved while pressed). Each line is
 * flushed at once, so a run that ends abruptly still leaves its input behind.
 */
class InputRecorder
{
public:
    InputRecorder() : pressed(false), lastX(0), lastY(0) {}
    /// A run that ends without finish() keeps the lines written so far.
    ~InputRecorder() { file.close(); }

    /** Creates path and writes the header; a failure names the path and the reason. */
    Result open(const std::string& path);
    bool isOpen() const { return file.isOpen(); }

    /** The touch state frame sampled, in display coordinates. */
    void touchSampled(uint32 frame, bool down, int16 x, int16 y);
    /** A key frame delivered to the application. */
    void keySampled(uint32 frame, uint8 key);
    /** A comment line ("# text"). */
    void comment(const std::string& text) { write("# " + text); }
    /** A developer key (by function-key number) that takes effect at frame. */
    void developerKey(uint32 frame, uint8 functionKey);

    /**
     * Notes the last frame run and closes the file. Fails, naming the path and the reason,
     * when any line could not be written; the incomplete recording is then removed.
     */
    Result finish(uint32 lastFrame);

private:
    void write(const std::string& line);

    hostio::OutputFile file;
    bool pressed; ///< state of the last sample
    int16 lastX;  ///< position of the last sample
    int16 lastY;
};

} // namespace hmi

#endif // HMI_PLATFORM_HAL_SIMULATOR_SDL2_INPUTRECORDER_HPP
