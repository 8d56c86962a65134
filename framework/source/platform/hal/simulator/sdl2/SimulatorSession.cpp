// A simulator run as the command line describes it. The session rides on the HAL's frame
// steps: before frame F it applies the script's events of frame F (so frame F's tick is the
// first to sample them) and notes the key the tick will fetch; after frame F it records the
// touch state frame F sampled, writes the statistics row and the images due, and ends the run
// when F is the last frame asked for. Touch input goes through the same queue as the mouse's,
// in display coordinates, so a script and a person reach the application by the same road.

#include <platform/hal/simulator/sdl2/SimulatorSession.hpp>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include <hmi/Application.hpp>
#include <hmi/lcd/LCD.hpp>
#include <platform/hal/simulator/sdl2/HALSDL2.hpp>
#include <platform/hal/simulator/sdl2/ResumeState.hpp>

namespace hmi
{
namespace
{
uint64 wallMicros()
{
    return static_cast<uint64>(std::chrono::duration_cast<std::chrono::microseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

/// Creates the folder path and the folders above it; an existing folder is no error. A
/// failure names the folder and the reason.
Result makeFolders(const std::string& path)
{
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
    {
        const std::string folder = path.substr(0, at);
        if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
        {
            return Result::failure(folder + ": cannot create the folder: " + strerror(errno));
        }
    }
    if (!path.empty() && path.back() != '/' && mkdir(path.c_str(), 0777) != 0 && errno != EEXIST)
    {
        return Result::failure(path + ": cannot create the folder: " + strerror(errno));
    }
    return Result();
}

/// Creates the folders a file is to be written into.
Result makeFoldersFor(const std::string& file)
{
    const size_t slash = file.rfind('/');
    return slash == std::string::npos || slash == 0 ? Result() : makeFolders(file.substr(0, slash));
}

/// Whether an image can be created at path: its folder takes new files and the path is no
/// folder. The file itself is only written when the image exists.
Result canWriteImage(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    struct stat info;
    int reason = 0;
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
    {
        reason = EISDIR;
    }
    else if (stat(folder.c_str(), &info) != 0)
    {
        reason = errno;
    }
    else if (!S_ISDIR(info.st_mode))
    {
        reason = ENOTDIR;
    }
    else if (access(folder.c_str(), W_OK) != 0)
    {
        reason = errno;
    }
    if (reason != 0)
    {
        return Result::failure(path + ": cannot write the image: " + strerror(reason));
    }
    return Result();
}

std::string colorText(uint32 rgb)
{
    char text[16];
    snprintf(text, sizeof(text), "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    return text;
}
} // namespace

SimulatorSession::SimulatorSession()
    : nextEvent(0), frame(0), installedOn(0), screenNamer(0), exitStatus(0), failed(false)
{
}

SimulatorSession::~SimulatorSession()
{
    // A HAL that outlives the session must not call a hook that is gone; one that is gone
    // already is no longer the active HAL and is left alone.
    if (installedOn && HALSDL2::getActive() == installedOn)
    {
        installedOn->setFrameHook(0);
    }
    closeFiles();
}

Result SimulatorSession::start(const SimulatorOptions& newOptions)
{
    closeFiles();
    options = newOptions;
    nextEvent = 0;
    frame = 0;
    exitStatus = 0;
    failed = false;
    if (!options.inputFile.empty())
    {
        const Result loaded = script.load(options.inputFile);
        if (!loaded)
        {
            return loaded;
        }
    }
    // What would only fail at the end of a long run fails before its first frame: a golden
    // image that cannot be read (unless it is to be written) and an image that cannot be
    // written where it is asked for.
    goldenRead = false;
    if (!options.compareGolden.empty())
    {
        const Result read = golden.load(options.compareGolden);
        goldenRead = read.ok();
        if (!read && !options.updateGolden)
        {
            return read;
        }
    }
    const std::vector<InputEvent>& events = script.getEvents();
    if (options.frames && !events.empty() && events.back().frame > options.frames)
    {
        size_t late = 0;
        for (const InputEvent& event : events)
        {
            late += event.frame > options.frames ? 1 : 0;
        }
        fprintf(stderr, "%s: %zu event%s after frame %u, the last of the run, will never play\n",
                options.inputFile.c_str(), late, late == 1 ? "" : "s", static_cast<unsigned>(options.frames));
    }
    // Every file asked for is written, its folders made first.
    Result usable = options.screenshotDir.empty() ? Result() : makeFolders(options.screenshotDir);
    for (const std::string* file : {&options.screenshotFile, &options.statsFile, &options.recordFile})
    {
        if (usable && !file->empty())
        {
            usable = makeFoldersFor(*file);
        }
    }
    if (usable && !options.screenshotFile.empty())
    {
        usable = canWriteImage(options.screenshotFile);
    }
    if (usable && !options.screenshotDir.empty())
    {
        usable = canWriteImage(options.screenshotDir + "/frame_000001.png");
    }
    if (!usable)
    {
        return usable;
    }
    if (!options.statsFile.empty())
    {
        if (!statsFile.open(options.statsFile))
        {
            return Result::failure(options.statsFile +
                                   ": cannot write the statistics: " + statsFile.reason());
        }
        statsFile.print("%s\n", FrameStatistics::csvHeader());
    }
    if (!options.recordFile.empty())
    {
        const Result opened = recorder.open(options.recordFile);
        if (!opened)
        {
            closeFiles();
            return opened;
        }
    }
    if (recorder.isOpen() && !options.screen.empty())
    {
        recorder.comment("started at the screen " + options.screen + ": replay with --screen " +
                         options.screen);
    }
    return Result();
}

Result SimulatorSession::install(HALSDL2& hal, const SimulatorOptions& newOptions)
{
    const Result started = start(newOptions);
    if (!started)
    {
        // A run that cannot start leaves no half-written statistics behind.
        statsFile.discard();
        return started;
    }
    hal.setFrameHook(this);
    installedOn = &hal;
    return Result();
}

void SimulatorSession::halDestroyed(HALSDL2& hal)
{
    if (installedOn == &hal)
    {
        installedOn = 0;
    }
}

void SimulatorSession::beforeFrame(HALSDL2& hal, uint32 number)
{
    frame = number;
    statistics.frameStarted(wallMicros());
    screenshotsDue.clear();
    const std::vector<InputEvent>& events = script.getEvents();
    while (nextEvent < events.size() && events[nextEvent].frame <= frame)
    {
        applyEvent(hal, events[nextEvent++]);
    }
    // The key this frame's tick will fetch.
    const uint8 key = hal.getInput().getPendingKey();
    if (recorder.isOpen() && key != 0)
    {
        recorder.keySampled(frame, key);
    }
}

void SimulatorSession::applyEvent(HALSDL2& hal, const InputEvent& event)
{
    if (hal.getInput().applyScriptEvent(event))
    {
        return;
    }
    switch (event.type)
    {
    case InputEvent::DEVELOPER_KEY:
        // F5 is the only developer key a script knows: restart the start screen.
        Application::getInstance()->changeToStartScreen();
        break;
    case InputEvent::SCREENSHOT:
        screenshotsDue.push_back(event.file);
        break;
    default:
        break;
    }
}

void SimulatorSession::developerKeyUsed(HALSDL2&, int functionKey)
{
    // A developer key pressed between frames acts before the next frame's tick.
    if (recorder.isOpen() && functionKey > 0 && functionKey < 256)
    {
        recorder.developerKey(frame + 1, static_cast<uint8>(functionKey));
    }
}

void SimulatorSession::afterFrame(HALSDL2& hal, const SimulatorFrameStats& stats)
{
    statistics.frameMeasured(stats.tickDrawNanoseconds, stats.pixelsRedrawn, stats.rectanglesDrawn);
    if (statsFile.isOpen())
    {
        statsFile.print("%s\n", statistics.csvRow(frame).c_str());
    }
    if (recorder.isOpen())
    {
        const SimulatorInput& input = hal.getInput();
        recorder.touchSampled(frame, input.getLastTouch(), static_cast<int16>(input.getTouchX()),
                              static_cast<int16>(input.getTouchY()));
    }
    const bool periodic = options.screenshotEvery && frame % options.screenshotEvery == 0;
    if (periodic || !screenshotsDue.empty())
    {
        const DisplayImage image = currentImage(hal);
        for (const std::string& path : screenshotsDue)
        {
            saveImage(image, path);
        }
        if (periodic)
        {
            char name[32];
            snprintf(name, sizeof(name), "/frame_%06u.png", static_cast<unsigned>(frame));
            saveImage(image, options.screenshotDir + name);
        }
    }
    if (options.frames && frame >= options.frames)
    {
        HALSDL2::stopApplication();
    }
}

void SimulatorSession::runEnded(HALSDL2& hal)
{
    if (!failed)
    {
        exitStatus = finish(hal);
    }
    fflush(stderr);
}

int SimulatorSession::finish(HALSDL2& hal)
{
    if (!options.resumeFile.empty())
    {
        // Where the person left off, for the next start with the same file.
        ResumeState state;
        state.screen = screenNamer ? screenNamer() : "";
        state.zoom = hal.getZoom();
        state.placed = hal.getWindow().isOpen() && hal.getWindow().getPosition(state.windowX, state.windowY);
        Result saved = makeFoldersFor(options.resumeFile);
        if (saved)
        {
            saved = state.save(options.resumeFile);
        }
        if (!saved)
        {
            return fail(saved.message());
        }
    }
    const Result recorded = recorder.finish(frame);
    if (!recorded)
    {
        return fail(recorded.message());
    }
    if (!closeFiles())
    {
        return fail(options.statsFile + ": cannot write the statistics: " + statsFile.reason());
    }
    if (options.screenshotFile.empty() && options.compareGolden.empty())
    {
        return 0;
    }
    const DisplayImage image = currentImage(hal);
    if (!options.screenshotFile.empty() && !saveImage(image, options.screenshotFile))
    {
        return exitStatus;
    }
    if (options.compareGolden.empty())
    {
        return 0;
    }
    const DisplayImage::Difference difference =
        goldenRead ? image.compareWith(golden) : DisplayImage::Difference();
    if (options.updateGolden && (!goldenRead || difference.sizesDiffer || difference.pixels != 0))
    {
        // Asked for on purpose: the display becomes the golden image.
        if (!saveImage(image, options.compareGolden))
        {
            return exitStatus;
        }
        printf("%s: golden image written (%s)\n", options.compareGolden.c_str(),
               !goldenRead ? "there was none" : "the display differed from it");
        fflush(stdout);
        return 0;
    }
    if (difference.sizesDiffer)
    {
        fprintf(stderr, "%s: the golden image is %d x %d pixels, the display %d x %d\n",
                options.compareGolden.c_str(), golden.getWidth(), golden.getHeight(), image.getWidth(),
                image.getHeight());
        return 1;
    }
    if (difference.pixels == 0)
    {
        return 0;
    }
    // The marked image goes beside the actual one, or beside the golden when none is written.
    const std::string diffPath =
        (options.screenshotFile.empty() ? options.compareGolden : options.screenshotFile) + ".diff.png";
    const Result diffSaved = image.diffAgainst(golden).save(diffPath);
    const std::string marked = diffSaved ? "differences marked in " + diffPath : diffSaved.message();
    fprintf(stderr, "%s: %u pixel%s; the first at (%d, %d) is %s, expected %s; %s\n",
            options.compareGolden.c_str(), static_cast<unsigned>(difference.pixels),
            difference.pixels == 1 ? " differs" : "s differ", difference.firstX, difference.firstY,
            colorText(difference.actual).c_str(), colorText(difference.expected).c_str(), marked.c_str());
    return 1;
}

DisplayImage SimulatorSession::currentImage(HALSDL2& hal)
{
    // After a tick that drew, the finished frame waits in the client buffer for the next swap.
    uint16* fb = hal.isSwapRequested() ? hal.getClientFrameBuffer() : hal.getTFTFrameBuffer();
    return DisplayImage::fromFrameBuffer(fb, HAL::lcd().framebufferFormat());
}

std::string SimulatorSession::titleText() const
{
    return statistics.titleText();
}

bool SimulatorSession::saveImage(const DisplayImage& image, const std::string& path)
{
    if (failed)
    {
        return false; // the run is ending already
    }
    Result saved = makeFoldersFor(path);
    if (saved)
    {
        saved = image.save(path);
    }
    if (!saved)
    {
        fail(saved.message());
    }
    return saved.ok();
}

int SimulatorSession::fail(const std::string& problem)
{
    // A run that fails leaves no half-written statistics behind.
    statsFile.discard();
    fprintf(stderr, "%s\n", problem.c_str());
    fflush(stderr);
    failed = true;
    exitStatus = 2;
    HALSDL2::stopApplication();
    return exitStatus;
}

bool SimulatorSession::closeFiles()
{
    return !statsFile.isOpen() || statsFile.close();
}

} // namespace hmi
