/*
 * Places a compressed bitmap in the frame buffer and writes its decoded palette indices there as
 * 16-bit pixels. setUpArea turns the bitmap and the part into frame-buffer orientation; if it
 * returns true, lock takes the frame buffer and sets the area's origin. An L8PixelWriter must be
 * built after that, because it copies the origin, and unlock follows the last write.
 */
#include <platform/driver/lcd/DecompressorDrawing.hpp>

#include <cstring>
#include <hmi/Bitmap.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/transforms/DisplayTransformation.hpp>
#include <hmi/BitmapStreams.hpp>
#include <platform/driver/lcd/DecompressorL8Base.hpp>

namespace hmi
{
namespace streams
{
// False means nothing is to be drawn; no lock is held then, so unlock must not be called.
bool setUpArea(const Rect& source, const Rect& blitRect, DecompressorArea& area)
{
    Rect transformedSource = source;
    Rect part = blitRect;
    DisplayTransformation::transformDisplayToFrameBuffer(transformedSource);
    DisplayTransformation::transformDisplayToFrameBuffer(part, source);
    if (transformedSource.isEmpty())
    {
        return false;
    }
    area.width = static_cast<uint32_t>(transformedSource.width);
    area.height = static_cast<uint32_t>(transformedSource.height);
    // The decoders address the bitmap's own lines: never draw a part that leaves it.
    area.part = part & Rect(0, 0, transformedSource.width, transformedSource.height);
    area.origin = 0;
    return !area.part.isEmpty();
}

void lock(DecompressorArea& area, const Rect& source)
{
    Rect transformedSource = source;
    DisplayTransformation::transformDisplayToFrameBuffer(transformedSource);
    uint16_t* const frameBuffer = HAL::getInstance()->lockFrameBuffer();
    // Points at the bitmap's own pixel (0, 0), not at the part's corner, so write takes bitmap
    // coordinates.
    area.origin =
        frameBuffer + transformedSource.x + static_cast<int32>(transformedSource.y) * HAL::FRAME_BUFFER_WIDTH;
}

void unlock()
{
    HAL::getInstance()->unlockFrameBuffer();
}

// Palette header: byte 0 is the entry format, byte 1 the compression method, bytes 2-3 the entry
// count. The data is not copied and must outlive the writer.
L8PixelWriter::L8PixelWriter(const DecompressorArea& area, const uint8_t* clutData, uint8_t alpha_)
    : origin(area.origin), entries(0), format(clutData[0]), entryCount(readLittleEndian16(clutData + 2)),
      alpha(alpha_)
{
    const uint32_t blocks = numberOfBlocks(area.width, area.height);
    // The palette entries follow the block table of the compression method.
    switch (clutData[1])
    {
    case Bitmap::COMPRESSION_L8_RLE:
        entries = clutData + 4 + 4 * blocks;
        break;
    case Bitmap::COMPRESSION_L8_LZW9:
        // One table entry more than for RLE: with 3 blocks the palette starts at byte 20 instead
        // of 16.
        entries = clutData + 4 + 4 * (blocks + 1);
        break;
    default:
        entries = clutData + 4;
        break;
    }
}

bool L8PixelWriter::write(uint32_t x, uint32_t y, uint32_t count, uint32_t index)
{
    // Stops corrupt data from reading past the palette. Position and count are not checked here;
    // the decoder must keep them inside the part.
    if (index >= entryCount)
    {
        return false;
    }
    uint16_t* p = origin + x + static_cast<int32>(y) * HAL::FRAME_BUFFER_WIDTH;
    switch (format)
    {
    case Bitmap::CLUT_FORMAT_L8_RGB565:
    {
        uint16_t entry;
        std::memcpy(&entry, entries + 2 * index, 2);
        for (uint32_t i = 0; i < count; i++)
        {
            DecompressorL8Base::blendPixelRGB565(p[i], entry, alpha);
        }
        break;
    }
    case Bitmap::CLUT_FORMAT_L8_ARGB8888:
    {
        uint32_t entry;
        std::memcpy(&entry, entries + 4 * index, 4);
        for (uint32_t i = 0; i < count; i++)
        {
            DecompressorL8Base::blendPixelARGB8888(p[i], entry, alpha);
        }
        break;
    }
    // Three bytes per entry: index 5 starts at byte 15.
    default:
        for (uint32_t i = 0; i < count; i++)
        {
            DecompressorL8Base::blendPixelRGB888(p[i], entries + 3 * index, alpha);
        }
        break;
    }
    return true;
}
} // namespace streams
} // namespace hmi
