// Drawing of the QOI-family compressed bitmaps. Data layout: bytes 0-2 channel precisions
// ((5, 6, 5) marks ARGB8888 data whose colour was reduced to RGB565 precision), byte 3 unused,
// bytes 4-7 the length of the operation stream (big-endian), then the start offsets of blocks
// 1 .. n-1 within the stream (big-endian), then the stream. Decoding starts at the block of the
// part's first line and jumps to each next block's offset with fresh state.

#include <platform/driver/lcd/DecompressorRGB_QOI.hpp>

#include <hmi/hal/HAL.hpp>
#include <hmi/lcd/Paint.hpp>
#include <hmi/lcd/PaintRGB565.hpp>
#include <platform/driver/lcd/DecompressorDrawing.hpp>

namespace hmi
{
uint32_t DecompressorRGB_QOI::scratchBufferA[DecompressorRGB_QOI::SCRATCH_PIXELS];
uint32_t DecompressorRGB_QOI::scratchBufferB[DecompressorRGB_QOI::SCRATCH_PIXELS];

namespace
{
/// Collects the part's pixels of one line in a scratch buffer and paints them when the buffer
/// is full, the line ends or the pixels stop being adjacent.
class ScratchLineWriter
{
public:
    ScratchLineWriter(const streams::DecompressorArea& area, uint8_t alpha_, bool argb_, uint32_t* a,
                      uint32_t* b)
        : origin(area.origin), alpha(alpha_), argb(argb_), current(a), other(b), count(0), x(0), y(0)
    {
    }

    bool write(uint32_t px, uint32_t py, uint32_t n, uint32_t value)
    {
        if (count > 0 && (py != y || px != x + count))
        {
            flush();
        }
        if (count == 0)
        {
            x = px;
            y = py;
        }
        while (n > 0)
        {
            const uint32_t room = DecompressorRGB_QOI::SCRATCH_PIXELS - count;
            const uint32_t put = n < room ? n : room;
            if (argb)
            {
                for (uint32_t i = 0; i < put; i++)
                {
                    current[count + i] = value;
                }
            }
            else
            {
                uint16_t* const pixels = reinterpret_cast<uint16_t*>(current);
                for (uint32_t i = 0; i < put; i++)
                {
                    pixels[count + i] = static_cast<uint16_t>(value);
                }
            }
            count += put;
            n -= put;
            if (count == DecompressorRGB_QOI::SCRATCH_PIXELS)
            {
                const uint32_t next = x + count;
                flush();
                x = next;
            }
        }
        return true;
    }

    void endLine()
    {
        flush();
        paint::tearDown();
    }

    void flush()
    {
        if (count == 0)
        {
            return;
        }
        uint16_t* const destination = origin + x + static_cast<int32>(y) * HAL::FRAME_BUFFER_WIDTH;
        paint::flushLine(reinterpret_cast<uint32_t*>(destination), static_cast<int>(count * 2));
        if (argb)
        {
            paint::rgb565::lineFromARGB8888(destination, current, count, alpha);
        }
        else
        {
            paint::rgb565::lineFromRGB565(destination, reinterpret_cast<const uint16_t*>(current), count,
                                          alpha);
        }
        uint32_t* const t = current;
        current = other;
        other = t;
        count = 0;
    }

private:
    uint16_t* origin;
    uint8_t alpha;
    bool argb;
    uint32_t* current;
    uint32_t* other;
    uint32_t count; ///< pixels collected, starting at (x, y)
    uint32_t x, y;
};
} // namespace

void DecompressorRGB_QOI::blitCopyRGB565(const uint8_t* sourceData, const Rect& source, const Rect& blitRect,
                                         uint8_t alpha)
{
    draw(sourceData, source, blitRect, alpha, false);
}

void DecompressorRGB_QOI::blitCopyARGB8888(const uint8_t* sourceData, const Rect& source,
                                           const Rect& blitRect, uint8_t alpha)
{
    draw(sourceData, source, blitRect, alpha, true);
}

void DecompressorRGB_QOI::draw(const uint8_t* sourceData, const Rect& source, const Rect& blitRect,
                               uint8_t alpha, bool argb)
{
    streams::DecompressorArea area;
    if (alpha == 0 || !sourceData || !streams::setUpArea(source, blitRect, area))
    {
        return;
    }
    uint8_t header[8];
    streams::fetch(header, sourceData, 8);
    const uint32_t length = streams::readBigEndian32(header + 4);
    // Only data marked as reduced counts its deltas in RGB565 steps; full-precision data would
    // come out wrong with shifted deltas.
    const bool reduced = argb && header[0] == 5 && header[1] == 6 && header[2] == 5;
    const uint32_t blocks = streams::numberOfBlocks(area.width, area.height);
    const uint32_t lines = streams::linesPerBlock(area.width);
    const uint8_t* const stream = sourceData + 8 + 4 * (blocks - 1);

    streams::lock(area, source);
    ScratchLineWriter writer(area, alpha, argb, scratchBufferA, scratchBufferB);
    uint32_t block = static_cast<uint32_t>(area.part.y) / lines;
    streams::PartPlacer<ScratchLineWriter> placer(writer, area.width, area.part, block * lines);
    BlockDataReader reader(stream, length);
    for (; block < blocks; block++)
    {
        uint32_t offset = 0;
        if (block > 0)
        {
            uint8_t value[4];
            streams::fetch(value, sourceData + 8 + 4 * (block - 1), 4);
            offset = streams::readBigEndian32(value);
        }
        if (offset >= length)
        {
            break;
        }
        reader.seek(offset);
        const uint32_t blockLines = area.height - block * lines < lines ? area.height - block * lines : lines;
        const uint32_t pixels = blockLines * area.width;
        const streams::DecodeResult result =
            argb ? streams::decodeQoiBlock(reader, streams::QOI_ARGB8888, reduced, pixels, table, placer)
                 : streams::decodeQoi565Block(reader, pixels, table, placer);
        if (result != streams::DECODE_DONE)
        {
            break;
        }
    }
    writer.flush();
    streams::unlock();
}
} // namespace hmi
