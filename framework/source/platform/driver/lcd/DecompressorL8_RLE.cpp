// Drawing of L8 bitmaps with RLE indices. The block table holds the end offset of every block,
// the last one being the length of the data; decoding starts at the end of the block before
// the one holding the part's first line and runs on sequentially, the pixels outside the part
// decoded but not drawn, until the part's last line is complete.

#include <platform/driver/lcd/DecompressorL8_RLE.hpp>

#include <hmi/Bitmap.hpp>
#include <hmi/hal/Assert.hpp>
#include <platform/driver/lcd/DecompressorDrawing.hpp>

namespace hmi
{
void DecompressorL8_RLE::decode(const uint8_t* sourceData, const uint8_t* clutData,
                                const streams::DecompressorArea& area, streams::L8PixelWriter& writer)
{
    const uint32_t blocks = streams::numberOfBlocks(area.width, area.height);
    const uint32_t lines = streams::linesPerBlock(area.width);
    const uint32_t block = static_cast<uint32_t>(area.part.y) / lines;
    // Block-table value k is the end of block k; the last one is the length of the data.
    uint8_t value[4];
    streams::fetch(value, clutData + 4 + 4 * (blocks - 1), 4);
    const uint32_t total = streams::readBigEndian32(value);
    uint32_t start = 0;
    if (block > 0)
    {
        streams::fetch(value, clutData + 4 + 4 * (block - 1), 4);
        start = streams::readBigEndian32(value);
    }
    if (start <= total)
    {
        BlockDataReader reader(sourceData + start, total - start);
        streams::PartPlacer<streams::L8PixelWriter> placer(writer, area.width, area.part, block * lines);
        streams::decodeRle(reader, (area.height - block * lines) * area.width, placer);
    }
}
} // namespace hmi
