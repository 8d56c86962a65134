// The simulator's developer tools: screenshots of the window to BMP files and a copy of the
// display image to the desktop clipboard.
//
// Screenshots go to the folder "screenshots" of the current directory. Names come from the
// local time, img_YYYYMMDD_HHMMSS.bmp; further shots within the same second get _1, _2, ...
// before the extension. The image is the whole window as composed (skin included), read back
// from the renderer as 32-bit pixels (alpha, red, green, blue from the top bit down).
//
// The clipboard receives the display image, in display orientation, as a top-down 24-bit
// device-independent bitmap with a version-5 header (see platform/Clipboard).

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <errno.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <SDL.h>

#include <hmi/Utils.hpp>
#include <hmi/lcd/LCD.hpp>
#include <platform/hal/simulator/sdl2/DisplayImage.hpp>
#include <platform/hal/simulator/sdl2/HALSDL2.hpp>
#include <platform/hostio/OutputFile.hpp>

#include <platform/hal/simulator/sdl2/platform/Clipboard.hpp>

namespace hmi
{
namespace
{
const char* const SCREENSHOT_FOLDER = "screenshots";

/// Creates a folder; one that already exists is fine, other failures show when saving.
void createFolder(const char* path)
{
    mkdir(path, 0755);
}
} // namespace

void HALSDL2::saveNextScreenshots(int n)
{
    screenshotcount += n;
}

void HALSDL2::saveScreenshot(char* folder, char* filename)
{
    createFolder(SCREENSHOT_FOLDER);
    char path[500];
    int length;
    if (folder)
    {
        char subFolder[500];
        length = snprintf(subFolder, sizeof(subFolder), "%s/%s", SCREENSHOT_FOLDER, folder);
        if (length < 0 || static_cast<size_t>(length) >= sizeof(subFolder))
        {
            return;
        }
        createFolder(subFolder);
        length = snprintf(path, sizeof(path), "%s/%s/%s", SCREENSHOT_FOLDER, folder, filename);
    }
    else
    {
        length = snprintf(path, sizeof(path), "%s/%s", SCREENSHOT_FOLDER, filename);
    }
    // A path cut short would name another file: nothing is written then.
    if (length < 0 || static_cast<size_t>(length) >= sizeof(path))
    {
        return;
    }

    std::vector<uint8> bmp;
    const Result captured = screen.captureBmp(bmp);
    if (captured && bmp.empty())
    {
        return; // no window to read
    }
    std::string reason = captured.message();
    if (!captured || !hostio::writeFile(path, bmp, reason))
    {
        hmi_printf("Unable to save screenshot %s: %s\n", path, reason.c_str());
    }
}

void HALSDL2::saveScreenshot()
{
    static char lastBaseName[20] = "";
    static int counter = 0;

    const time_t now = time(0);
    struct tm local;
    localtime_r(&now, &local);
    char baseName[20];
    // Each field is kept to its digits so the name always has its 19 characters.
    snprintf(baseName, sizeof(baseName), "img_%04u%02u%02u_%02u%02u%02u",
             static_cast<unsigned>(local.tm_year + 1900) % 10000u,
             static_cast<unsigned>(local.tm_mon + 1) % 100u, static_cast<unsigned>(local.tm_mday) % 100u,
             static_cast<unsigned>(local.tm_hour) % 100u, static_cast<unsigned>(local.tm_min) % 100u,
             static_cast<unsigned>(local.tm_sec) % 100u);

    char fileName[100];
    if (strcmp(baseName, lastBaseName) == 0)
    {
        counter++;
        snprintf(fileName, sizeof(fileName), "%s_%d.bmp", baseName, counter);
    }
    else
    {
        memcpy(lastBaseName, baseName, sizeof(lastBaseName));
        counter = 0;
        snprintf(fileName, sizeof(fileName), "%s.bmp", baseName);
    }
    saveScreenshot(0, fileName);
}

void HALSDL2::copyScreenshotToClipboard()
{
    if (!Clipboard::open())
    {
        hmi_printf("Unable to OpenClipboard\n");
        if (Clipboard::isToolMissing())
        {
            hmi_printf("Install xclip (X11) or wl-copy (Wayland) to copy the display to the clipboard\n");
        }
        return;
    }
    if (!Clipboard::empty())
    {
        hmi_printf("Unable to EmptyClipboard\n");
        Clipboard::close();
        return;
    }
    // No frame buffer yet (before sdl_init): there is no image to offer.
    const uint8* image = getDisplayImage();
    const size_t size = Clipboard::bitmapSize(DISPLAY_WIDTH, DISPLAY_HEIGHT);
    uint8* dib = static_cast<uint8*>(calloc(1, size));
    if (!dib)
    {
        hmi_printf("Error allocating memory for bitmap data");
        Clipboard::close();
        return;
    }
    if (image)
    {
        Clipboard::fillBitmap(dib, image, DISPLAY_WIDTH, DISPLAY_HEIGHT);
    }
    if (!image || !Clipboard::setBitmap(dib, size))
    {
        hmi_printf("Unable to SetClipboardData\n");
    }
    free(dib);
    Clipboard::close();
}
} // namespace hmi
