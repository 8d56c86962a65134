// Drawing of L8 bitmaps with LZW9 indices. Table entry k gives block k's literal limit and
// start offset, the extra entry the length of the data. Decoding starts at the block holding
// the part's first line and jumps to each following block's own offset with a fresh
// dictionary, so a corrupt block cannot shift the ones after it.

#include <platform/driver/lcd/DecompressorL8_LZW9.hpp>

#include <hmi/Bitmap.hpp>
#include <hmi/hal/Assert.hpp>
#include <platform/driver/lcd/DecompressorDrawing.hpp>

namespace hmi
{
void DecompressorL8_LZW9::decode(const uint8_t* sourceData, const uint8_t* clutData,
                                 const streams::DecompressorArea& area, streams::L8PixelWriter& writer)
{
    const uint32_t blocks = streams::numberOfBlocks(area.width, area.height);
    const uint32_t lines = streams::linesPerBlock(area.width);
    // Entry k: the literal limit in byte 0 and the block's start in bytes 1-3; one more
    // entry after the last block holds the length of the data.
    uint8_t entry[4];
    streams::fetch(entry, clutData + 4 + 4 * blocks, 4);
    const uint32_t total = streams::readBigEndian32(entry);
    BlockDataReader reader(sourceData, total);
    uint32_t block = static_cast<uint32_t>(area.part.y) / lines;
    streams::PartPlacer<streams::L8PixelWriter> placer(writer, area.width, area.part, block * lines);
    for (; block < blocks; block++)
    {
        streams::fetch(entry, clutData + 4 + 4 * block, 4);
        const uint32_t offset = streams::readBigEndian24(entry + 1);
        if (offset >= total)
        {
            break;
        }
        reader.seek(offset);
        streams::LZW9CodeReader codes(reader);
        const uint32_t blockLines = area.height - block * lines < lines ? area.height - block * lines : lines;
        if (streams::decodeLzw9Block(codes, entry[0], blockLines * area.width, dictionary, string, placer) !=
            streams::DECODE_DONE)
        {
            break;
        }
    }
}
} // namespace hmi
