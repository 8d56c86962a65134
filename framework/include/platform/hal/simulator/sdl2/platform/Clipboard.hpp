#ifndef HMI_PLATFORM_HAL_SIMULATOR_SDL2_PLATFORM_CLIPBOARD_HPP
#define HMI_PLATFORM_HAL_SIMULATOR_SDL2_PLATFORM_CLIPBOARD_HPP

#include <cstddef>

#include <hmi/hal/Types.hpp>

namespace hmi
{
/**
 * The desktop clipboard as the simulator uses it: one device-independent bitmap (a 124-byte
 * version-5 bitmap header followed by the pixel rows) published for other programs.
 *
 * On Linux desktops the bitmap is served as image/bmp by the desktop's own clipboard tool:
 * wl-copy under Wayland, xclip under X11. The tool is started directly (no shell) with the
 * data piped to its standard input; it keeps serving the clipboard after we have handed over
 * the data. An image/bmp consumer expects a BMP file, so the 14-byte file header is put in
 * front of the bitmap on the way out.
 *
 * The calls follow the order open, empty, setBitmap, close, and each step can fail the way the
 * simulator reports it.
 */
class Clipboard
{
public:
    /// Size of the version-5 bitmap header.
    static const uint32 BITMAP_V5_HEADER_SIZE = 124;

    /// Finds a clipboard tool for the running desktop; false when there is none.
    static bool open();
    /// After a failed open: whether a desktop is there and only its clipboard tool is missing.
    static bool isToolMissing();
    /// Drops whatever this process offered before; false when the clipboard is not open.
    static bool empty();
    /// Publishes dib (header and rows, size bytes); false when the tool refuses or fails.
    static bool setBitmap(const uint8* dib, size_t size);
    static void close();

    /// Bytes per bitmap row: width pixels of 3 bytes, padded with zeros to a multiple of 4.
    static uint32 bitmapRowSize(uint16 width) { return (static_cast<uint32>(width) * 3 + 3) & ~3u; }
    /// Bytes of a 24-bit bitmap of width x height including its header.
    static size_t bitmapSize(uint16 width, uint16 height)
    {
        return BITMAP_V5_HEADER_SIZE + static_cast<size_t>(bitmapRowSize(width)) * height;
    }
    /**
     * Writes a top-down 24-bit bitmap of the image bgr (width x height pixels, blue, green,
     * red, rows without gaps) into dib, which holds bitmapSize(width, height) zeroed bytes.
     */
    static void fillBitmap(uint8* dib, const uint8* bgr, uint16 width, uint16 height);

    /**
     * Runs program (an absolute path) with arguments argv (argv[0] first, null-terminated),
     * writes size bytes of data to its standard input and waits for it to exit. True when it
     * took all the data and exited with status 0. Its output goes nowhere.
     */
    static bool runWithInput(const char* program, char* const argv[], const uint8* data, size_t size);

    /// Finds name in the folders of PATH; writes its full path into path and returns true.
    static bool findProgram(const char* name, char* path, size_t pathSize);
};
} // namespace hmi

#endif // HMI_PLATFORM_HAL_SIMULATOR_SDL2_PLATFORM_CLIPBOARD_HPP
