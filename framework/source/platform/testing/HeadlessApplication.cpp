// The test kit's application: the simulator HAL headless, started by the same start-up as the
// programs (hmi_generic_init with the application's part, initializeApplication), and driven
// frame by frame through runFrames, the step a --headless run takes. Touches and keys go into
// the HAL's input as an input script's do, so a test and a script reach the application by
// the same road.

#include <hmi/testing/HeadlessApplication.hpp>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <strings.h>

#include <hmi/hal/NoDMA.hpp>
#include <platform/driver/touch/SDL2TouchController.hpp>
#include <platform/hal/simulator/sdl2/DisplayImage.hpp>
#include <platform/hal/simulator/sdl2/HALSDL2.hpp>
#include <platform/hal/simulator/sdl2/SimulatorSession.hpp>
#include <simulator/HmiInit.hpp>
#include <simulator/mainBase.hpp>

namespace hmi
{
namespace testing
{
namespace
{
// Painted over the masked areas of both the display and the golden, so that they compare equal
// there.
const uint32 MASK_COLOR = 0xFF00FF;

NoDMA dma;
SDL2TouchController touchController;
HALSDL2* simulator = 0;

// Drops the folder and the last extension only: "golden/menu.v2.png" becomes "menu.v2".
std::string baseName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The mask drops the top byte, so 0xFF102030 prints as #102030.
std::string hexColor(uint32 rgb)
{
    char text[16];
    snprintf(text, sizeof(text), "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    return text;
}

// The right and bottom edges are outside: an area with x 10 and width 5 covers columns 10 to 14.
bool inside(const Area& a, int x, int y)
{
    return x >= a.x && x < a.x + a.width && y >= a.y && y < a.y + a.height;
}

/// The region of image with the masks painted over, in region coordinates.
DisplayImage cut(const DisplayImage& image, const Area& region, const std::vector<Area>& masks)
{
    DisplayImage part(region.width, region.height);
    for (int y = 0; y < region.height; y++)
    {
        for (int x = 0; x < region.width; x++)
        {
            const int dx = region.x + x;
            const int dy = region.y + y;
            bool masked = false;
            for (const Area& m : masks)
            {
                masked = masked || inside(m, dx, dy);
            }
            // A region may reach past the image; pixels there become 0 instead of being read. A
            // mask takes precedence even there.
            const bool onImage = dx >= 0 && dy >= 0 && dx < image.getWidth() && dy < image.getHeight();
            part.setPixel(x, y, masked ? MASK_COLOR : (onImage ? image.pixel(dx, dy) : 0));
        }
    }
    return part;
}

// Only the exact value "1" counts; unset or any other text leaves the goldens alone.
bool updatingGoldens()
{
    const char* update = getenv("HMI_UPDATE_GOLDEN");
    return update && strcmp(update, "1") == 0;
}

} // namespace

// The first call builds the application and later calls return the same one, ignoring their
// arguments.
HeadlessApplication& HeadlessApplication::start(uint16* bitmapCache, uint32 bitmapCacheSize,
                                                uint32 numberOfDynamicBitmaps)
{
    static HeadlessApplication application(bitmapCache, bitmapCacheSize, numberOfDynamicBitmaps);
    return application;
}

HeadlessApplication::HeadlessApplication(uint16* bitmapCache, uint32 bitmapCacheSize,
                                         uint32 numberOfDynamicBitmaps)
{
    HAL& hal = hmi_generic_init<HALSDL2>(dma, setupLCD(), touchController, 240, 320, bitmapCache,
                                         bitmapCacheSize, numberOfDynamicBitmaps);
    // The cast holds because hmi_generic_init was asked for a HALSDL2. The pointer must be set
    // before the frames below and before any touch or key, which all go through it.
    simulator = static_cast<HALSDL2*>(&hal);
    touchController.setInput(&simulator->getInput());
    simulator->setHeadless(true);
    simulator->setVsyncInterval(16.6667f);
    HALSDL2::setWindowTitle(applicationTitle());
    char program[] = "hmi_testing";
    // Ends with a null pointer, as main's argv does, which the count of 1 leaves out.
    char* argv[] = {program, 0};
    const bool started = simulator->sdl_init(1, argv);
    HMI_ASSERT(started && "The test kit's headless simulator could not start");
    frames(2); // the start screen, switched and settled
}

::testing::AssertionResult HeadlessApplication::showScreen(const std::string& name)
{
    std::string names;
    for (uint16 i = 0; i < applicationScreenCount(); i++)
    {
        // Letter case is ignored. The names passed over are gathered, so a failed search can list
        // every screen there is.
        if (strcasecmp(name.c_str(), applicationScreenName(i)) == 0)
        {
            gotoApplicationScreen(i);
            frames(2);
            return ::testing::AssertionSuccess();
        }
        names += std::string(i ? ", " : "") + applicationScreenName(i);
    }
    return ::testing::AssertionFailure() << "there is no screen '" << name << "'; the screens are " << names;
}

std::string HeadlessApplication::screen() const
{
    return applicationScreenName(applicationRequestedScreen());
}

// Each step is preceded by its own vSync, so the count is exactly the number of frames run.
void HeadlessApplication::frames(uint32 count)
{
    for (uint32 i = 0; i < count; i++)
    {
        simulator->vSync();
        simulator->frameStep();
    }
}

void HeadlessApplication::press(int x, int y)
{
    // The position is set before the touch is pushed, so the frame that follows sees the touch at
    // the new point.
    simulator->getInput().setTouchPosition(x, y);
    simulator->getInput().pushTouch(true);
    frames(1);
}

// A move is a touch still held down at a new position, which is the same input as a press there.
void HeadlessApplication::moveTo(int x, int y)
{
    press(x, y);
}

// No position is given, so the touch ends where the last press or move left it.
void HeadlessApplication::release()
{
    simulator->getInput().pushTouch(false);
    frames(1);
}

// Runs two frames, so that the touch going down and coming up are not merged into one.
void HeadlessApplication::tap(int x, int y)
{
    press(x, y);
    release();
}

void HeadlessApplication::drag(int x0, int y0, int x1, int y1, int steps)
{
    press(x0, y0);
    // Zero or negative steps would divide by zero or skip the move; they count as one step
    // straight to the end.
    const int n = steps > 0 ? steps : 1;
    for (int i = 1; i <= n; i++)
    {
        // Multiplying before dividing makes the last step land exactly on the end point. From x 10
        // to 21 in 4 steps the positions are 12, 15, 18 and 21, in six frames with the press and
        // the release.
        moveTo(x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n);
    }
    release();
}

void HeadlessApplication::key(uint8 code)
{
    simulator->getInput().pressKey(code);
    frames(1);
}

// Copies the current image row by row, so the pixel at (x, y) is at index y * width + x.
Picture HeadlessApplication::display() const
{
    const DisplayImage image = SimulatorSession::currentImage(*simulator);
    Picture picture;
    picture.width = image.getWidth();
    picture.height = image.getHeight();
    picture.pixels.reserve(static_cast<size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; y++)
    {
        for (int x = 0; x < picture.width; x++)
        {
            picture.pixels.push_back(image.pixel(x, y));
        }
    }
    return picture;
}

::testing::AssertionResult HeadlessApplication::matchesGolden(const std::string& goldenPath, const Area& area,
                                                              const std::vector<Area>& masks)
{
    const DisplayImage whole = SimulatorSession::currentImage(*simulator);
    Area region = area;
    // A negative width or height stands for the whole display.
    if (region.width < 0 || region.height < 0)
    {
        region = Area{0, 0, whole.getWidth(), whole.getHeight()};
    }
    const DisplayImage actual = cut(whole, region, masks);
    DisplayImage golden;
    const Result read = golden.load(goldenPath);
    DisplayImage::Difference difference;
    // A golden that could not be read skips the comparison; it is either written below or reported
    // as a failure.
    if (read)
    {
        // The golden holds the region only: the masks in its coordinates.
        std::vector<Area> shifted;
        for (const Area& m : masks)
        {
            // With the region at x 100, a mask at x 110 on the display is at x 10 in the golden.
            shifted.push_back(Area{m.x - region.x, m.y - region.y, m.width, m.height});
        }
        // The golden is masked too, so it matches even if it was saved without these masks or with
        // other ones.
        golden = cut(golden, Area{0, 0, golden.getWidth(), golden.getHeight()}, shifted);
        difference = actual.compareWith(golden);
        if (!difference.sizesDiffer && difference.pixels == 0)
        {
            return ::testing::AssertionSuccess();
        }
    }
    // Reached only when the golden is missing or differs, so a matching file is not rewritten even
    // in update mode.
    if (updatingGoldens())
    {
        std::error_code ignored; // a folder that cannot be made fails the save, which says so
        std::filesystem::create_directories(std::filesystem::path(goldenPath).parent_path(), ignored);
        const Result written = actual.save(goldenPath);
        if (!written)
        {
            return ::testing::AssertionFailure() << written.message();
        }
        std::printf("%s: golden image written (HMI_UPDATE_GOLDEN=1)\n", goldenPath.c_str());
        return ::testing::AssertionSuccess();
    }
    // The path has no folder, so the images of a failed comparison land in the working directory.
    // Goldens with the same base name in different folders share these files.
    const std::string name = baseName(goldenPath);
    const std::string actualPath = name + ".actual.png";
    (void)actual.save(actualPath);
    if (!read)
    {
        return ::testing::AssertionFailure() << read.message() << "; the display is in " << actualPath
                                             << "; HMI_UPDATE_GOLDEN=1 makes it the golden image";
    }
    // Reported before any single pixel, since images of different sizes have no pixel-by-pixel
    // match to describe.
    if (difference.sizesDiffer)
    {
        return ::testing::AssertionFailure()
               << goldenPath << " is " << golden.getWidth() << " x " << golden.getHeight()
               << " pixels, the region " << region.width << " x " << region.height << "; the display is in "
               << actualPath;
    }
    const std::string diffPath = name + ".diff.png";
    (void)actual.diffAgainst(golden).save(diffPath);
    // The difference is counted in region coordinates; adding the region's corner gives the place
    // on the display. With the region at x 100, a first difference at x 5 is reported as 105.
    return ::testing::AssertionFailure()
           << goldenPath << ": " << difference.pixels
           << (difference.pixels == 1 ? " pixel differs" : " pixels differ") << "; the first at ("
           << region.x + difference.firstX << ", " << region.y + difference.firstY << ") is "
           << hexColor(difference.actual) << ", expected " << hexColor(difference.expected)
           << "; differences marked in " << diffPath << ", the display in " << actualPath;
}
} // namespace testing
} // namespace hmi
