// Drawing of L8 bitmaps with L4 indices: two per byte, the even pixel in the high nibble, each
// line ceil(width / 2) bytes. There are no blocks: the bytes under each line of the part are
// fetched directly, at most 64 at a time.

#include <platform/driver/lcd/DecompressorL8_L4.hpp>

#include <hmi/Bitmap.hpp>
#include <hmi/hal/Assert.hpp>
#include <platform/driver/lcd/DecompressorDrawing.hpp>

namespace hmi
{
void DecompressorL8_L4::decode(const uint8_t* sourceData, const uint8_t* /*clutData*/,
                               const streams::DecompressorArea& area, streams::L8PixelWriter& writer)
{
    const uint32_t rowBytes = (area.width + 1) / 2;
    const uint32_t left = static_cast<uint32_t>(area.part.x);
    const uint32_t right = static_cast<uint32_t>(area.part.right());
    uint8_t window[BlockDataReader::WINDOW_SIZE];
    for (uint32_t y = static_cast<uint32_t>(area.part.y); y < static_cast<uint32_t>(area.part.bottom()); y++)
    {
        // The bytes holding pixels left .. right - 1 of this line, fetched 64 at a time.
        const uint8_t* line = sourceData + y * rowBytes;
        uint32_t windowFirstByte = 0, windowBytes = 0;
        for (uint32_t x = left; x < right; x++)
        {
            const uint32_t byte = x / 2;
            if (byte >= windowFirstByte + windowBytes || windowBytes == 0)
            {
                const uint32_t lastByte = (right - 1) / 2;
                windowFirstByte = byte;
                windowBytes = lastByte - byte + 1 < BlockDataReader::WINDOW_SIZE
                                  ? lastByte - byte + 1
                                  : BlockDataReader::WINDOW_SIZE;
                streams::fetch(window, line + byte, windowBytes);
            }
            const uint8_t packed = window[byte - windowFirstByte];
            const uint8_t index = (x & 1) ? (packed & 0x0F) : (packed >> 4);
            if (!writer.write(x, y, 1, index))
            {
                return;
            }
        }
    }
}
} // namespace hmi
