#ifndef HMI_PLATFORM_HAL_SIMULATOR_SDL2_SIMULATORSESSION_HPP
#define HMI_PLATFORM_HAL_SIMULATOR_SDL2_SIMULATORSESSION_HPP

#include <cstdio>
#include <string>
#include <vector>

#include <platform/hal/simulator/sdl2/DisplayImage.hpp>
#include <platform/hal/simulator/sdl2/FrameStatistics.hpp>
#include <platform/hal/simulator/sdl2/InputRecorder.hpp>
#include <platform/hal/simulator/sdl2/InputScript.hpp>
#include <platform/hal/simulator/sdl2/SimulatorFrameHook.hpp>
#include <platform/hal/simulator/sdl2/SimulatorOptions.hpp>
#include <platform/hostio/OutputFile.hpp>

namespace hmi
{
/**
 * What the command line asks of one simulator run, carried out frame by frame alongside the
 * HAL's frame steps: input from a script, a recording of the person's input, frame
 * statistics, periodic and final display images, the golden comparison, and the end of the
 * run after a given number of frames.
 *
 * Images are those of the frame just drawn (the frame buffer that the next swap shows),
 * unzoomed and without skin, so they are the same in a window and headless.
 *
 * Exit status of a run: 0, 1 when the display differs from the golden image, 2 when a file
 * cannot be read or written (with one line on standard error).
 */
class SimulatorSession : public SimulatorFrameHook
{
public:
    SimulatorSession();
    virtual ~SimulatorSession();

    /**
     * Prepares the run: reads the input script, opens the recording and the statistics file,
     * creates the folder of the periodic images. A failure says which file and why.
     */
    Result start(const SimulatorOptions& options);

    /**
     * Starts the session and makes it the HAL's frame hook. A failure (the run cannot start:
     * exit status 2) is the caller's to print.
     */
    Result install(HALSDL2& hal, const SimulatorOptions& options);

    virtual void beforeFrame(HALSDL2& hal, uint32 frame) override;
    virtual void afterFrame(HALSDL2& hal, const SimulatorFrameStats& stats) override;
    virtual void developerKeyUsed(HALSDL2& hal, int functionKey) override;
    /** The run has ended (after --frames, or the person quit): finish, unless it failed already. */
    virtual void runEnded(HALSDL2& hal) override;
    virtual void halDestroyed(HALSDL2& hal) override;
    virtual std::string titleText() const override;

    /**
     * The end of the run: closes the recording, writes the final image, compares it with the golden.
     * Returns the exit status.
     */
    int finish(HALSDL2& hal);

    /**
     * The exit status of the run: 0, 1 when the display differs from the golden image, 2 when
     * a file could not be read or written (said on standard error when it happened; the run
     * was stopped then).
     */
    int getExitStatus() const { return exitStatus; }

    /** The image of the frame the HAL drew last. */
    static DisplayImage currentImage(HALSDL2& hal);

    const FrameStatistics& getStatistics() const { return statistics; }

    /** Names the screen the application shows, for the resume file; null: not known. */
    void setScreenNamer(const char* (*namer)()) { screenNamer = namer; }

private:
    /** Prints problem on standard error, stops the run with status 2 and returns the status. */
    int fail(const std::string& problem);
    void applyEvent(HALSDL2& hal, const InputEvent& event);
    /** Writes image to path, its folders made first; on a failure the run fails. */
    bool saveImage(const DisplayImage& image, const std::string& path);
    /** Closes the statistics file; false when any of it could not be written. */
    bool closeFiles();

    SimulatorOptions options;
    InputScript script;
    DisplayImage golden; ///< the --compare image, read before the first frame
    bool goldenRead = false;
    size_t nextEvent;                        ///< first script event not yet applied
    std::vector<std::string> screenshotsDue; ///< script screenshots of the frame under way
    InputRecorder recorder;
    hostio::OutputFile statsFile;
    FrameStatistics statistics;
    uint32 frame;         ///< the frame under way, or the last one run
    HALSDL2* installedOn; ///< the HAL whose frame hook this is, or null
    const char* (*screenNamer)();
    int exitStatus; ///< of the run so far
    bool failed;    ///< a file could not be used: the run was stopped
};

} // namespace hmi

#endif // HMI_PLATFORM_HAL_SIMULATOR_SDL2_SIMULATORSESSION_HPP
