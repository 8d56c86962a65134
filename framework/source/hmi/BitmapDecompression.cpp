// Decompression into the bitmap cache.
//
// Decompression reserves the uncompressed size in the cache and decodes into it with the
// stream decoders the display driver uses (BitmapStreams.hpp); afterwards the bitmap is an
// ordinary cached bitmap of the uncompressed format. Corrupt data releases the reservation.
//
// Line length: on a display turned by 90 degrees a bitmap is stored turned, as the frame
// buffer holds it, so its stored lines are `height` pixels long and there are `width` of them.
// The encoder's blocks, the block tables and the L4 row bytes all count those stored lines;
// the cache side decodes them exactly as the display side does (which works on the bitmap
// transformed to frame-buffer coordinates), and the uncompressed blitters then read the
// cached pixels with the same line length.

#include <hmi/Bitmap.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/lcd/LCD.hpp>
#include <hmi/BitmapStreams.hpp>

#include <cstring>

namespace hmi
{
namespace
{
/// Writes decoded L8 indices one after another; refuses an index beyond the palette.
class IndexSink
{
public:
    IndexSink(uint8_t* dst, uint16_t entries) : out(dst), entryCount(entries) {}
    bool emit(uint32_t index, uint32_t count)
    {
        if (index >= entryCount)
        {
            bad = true;
            return false;
        }
        std::memset(out, static_cast<int>(index), count);
        out += count;
        return true;
    }
    bool bad = false;

private:
    uint8_t* out;
    uint16_t entryCount;
};

/// Writes decoded pixels of `bytes` bytes each (2: RGB565, 3: blue, green, red, 4: ARGB8888).
class PixelSink
{
public:
    PixelSink(uint8_t* dst, int bytesPerPixel) : out(dst), bytes(bytesPerPixel) {}
    bool emit(uint32_t pixel, uint32_t count)
    {
        for (uint32_t i = 0; i < count; i++)
        {
            for (int b = 0; b < bytes; b++)
            {
                *out++ = static_cast<uint8_t>(pixel >> (8 * b));
            }
        }
        return true;
    }

private:
    uint8_t* out;
    int bytes;
};

/// The bitmap's stored geometry: lines of `width` pixels, or of `height` pixels when the
/// display is turned.
struct StoredLines
{
    explicit StoredLines(const Bitmap::BitmapData& bmp)
        : width(HAL::DISPLAY_ROTATION == rotate0 ? bmp.width : bmp.height),
          height(HAL::DISPLAY_ROTATION == rotate0 ? bmp.height : bmp.width)
    {
    }
    uint32_t width;  ///< pixels per stored line
    uint32_t height; ///< stored lines
};

uint16_t paletteEntryCount(const uint8_t* palette)
{
    uint8_t header[4];
    streams::fetch(header, palette, 4);
    return streams::readLittleEndian16(header + 2);
}

// Decodes every block of a QOI-family stream into dst.
bool decodeQoiBitmap(uint8_t* dst, const uint8_t* data, uint32_t width, uint32_t height, int bytesPerPixel,
                     bool reducedPrecisionAllowed)
{
    uint8_t header[8];
    streams::fetch(header, data, 8);
    const uint32_t blocks = streams::numberOfBlocks(width, height);
    const uint32_t lines = streams::linesPerBlock(width);
    const bool reduced = reducedPrecisionAllowed && header[0] == 5 && header[1] == 6 && header[2] == 5;
    BlockDataReader reader(data + 8 + 4 * (blocks - 1), streams::readBigEndian32(header + 4));
    uint32_t table[streams::QOI_TABLE_SIZE];
    PixelSink sink(dst, bytesPerPixel);
    // Blocks follow one another in the stream: decode them in turn, each with fresh state.
    for (uint32_t block = 0; block < blocks; block++)
    {
        const uint32_t blockLines = height - block * lines < lines ? height - block * lines : lines;
        const uint32_t pixels = blockLines * width;
        const streams::DecodeResult result =
            bytesPerPixel == 2
                ? streams::decodeQoi565Block(reader, pixels, table, sink)
                : streams::decodeQoiBlock(reader,
                                          bytesPerPixel == 4 ? streams::QOI_ARGB8888 : streams::QOI_RGB888,
                                          reduced, pixels, table, sink);
        if (result != streams::DECODE_DONE)
        {
            return false;
        }
    }
    return true;
}
} // namespace

bool Bitmap::decompress(BitmapId id, uint16_t* buffer)
{
    if (!isGeneratedBitmap(id) || cacheIsCached(id))
    {
        return false;
    }
    switch (bitmaps[id].getFormat())
    {
    case L8:
        return decompressL8(id, buffer);
    case COMPRESSED_RGB565:
    case COMPRESSED_RGB888:
    case COMPRESSED_ARGB8888:
        return decompressRGB(id);
    default:
        return false;
    }
}

bool Bitmap::decompressRGB(BitmapId id)
{
    if (!isGeneratedBitmap(id) || cacheIsCached(id))
    {
        return false;
    }
    const BitmapFormat format = bitmaps[id].getFormat();
    if (format != COMPRESSED_RGB565 && format != COMPRESSED_RGB888 && format != COMPRESSED_ARGB8888)
    {
        return false;
    }
    if (!cacheInternal(id, getSizeOfBitmap(id), false))
    {
        return false;
    }
    uint8_t* const dst = cacheTable[id].data;
    bool decoded;
    switch (format)
    {
    case COMPRESSED_RGB565:
        decoded = decompressRGB565(reinterpret_cast<uint16_t*>(dst), id);
        break;
    case COMPRESSED_RGB888:
        decoded = decompressRGB888(dst, id);
        break;
    default:
        decoded = decompressARGB8888(dst, id);
        break;
    }
    if (!decoded)
    {
        cacheRemoveBitmap(id);
    }
    return decoded;
}

bool Bitmap::decompressRGB565(uint16_t* dst, BitmapId id)
{
    const StoredLines stored(bitmaps[id]);
    return decodeQoiBitmap(reinterpret_cast<uint8_t*>(dst), bitmaps[id].data, stored.width, stored.height, 2,
                           false);
}

bool Bitmap::decompressRGB888(uint8_t* dst, BitmapId id)
{
    const StoredLines stored(bitmaps[id]);
    return decodeQoiBitmap(dst, bitmaps[id].data, stored.width, stored.height, 3, false);
}

bool Bitmap::decompressARGB8888(uint8_t* dst, BitmapId id)
{
    const StoredLines stored(bitmaps[id]);
    return decodeQoiBitmap(dst, bitmaps[id].data, stored.width, stored.height, 4, true);
}

bool Bitmap::decompressL8(BitmapId id, uint16_t* buffer)
{
    if (!isGeneratedBitmap(id) || cacheIsCached(id))
    {
        return false;
    }
    const BitmapData& bmp = bitmaps[id];
    if (bmp.getFormat() != L8 || !bmp.extraData)
    {
        return false;
    }
    uint8_t header[4];
    streams::fetch(header, bmp.extraData, 4);
    const uint8_t compression = header[1];
    if (compression < COMPRESSION_L8_L4 || compression > COMPRESSION_L8_LZW9 ||
        (compression == COMPRESSION_L8_LZW9 && !buffer))
    {
        return false;
    }
    if (!cacheInternal(id, getSizeOfBitmap(id), false))
    {
        return false;
    }
    uint8_t* const dst = cacheTable[id].data;
    uint32_t tableSize;
    switch (compression)
    {
    case COMPRESSION_L8_L4:
        tableSize = decompressL8_L4(dst, id);
        break;
    case COMPRESSION_L8_RLE:
        tableSize = decompressL8_RLE(dst, id);
        break;
    default:
        tableSize = decompressL8_LZW9(dst, id, buffer);
        break;
    }
    if (tableSize == DECOMPRESSION_FAILED)
    {
        cacheRemoveBitmap(id);
        return false;
    }
    // A plain palette behind the indices: the header with compression 0, then the entries.
    uint8_t* const palette = dst + align4(static_cast<uint32_t>(bmp.width) * bmp.height);
    palette[0] = header[0];
    palette[1] = COMPRESSION_L8_NONE;
    palette[2] = header[2];
    palette[3] = header[3];
    // Only the entries themselves are read, the padding to whole words is written here: the
    // source palette need not be padded.
    const uint32_t entriesSize = paletteSize(header[0], streams::readLittleEndian16(header + 2)) - 4;
    HAL::getInstance()->blockCopy(palette + 4, bmp.extraData + 4 + tableSize, entriesSize);
    for (uint32_t i = entriesSize; i < align4(entriesSize); i++)
    {
        palette[4 + i] = 0;
    }
    return true;
}

uint32_t Bitmap::decompressL8_L4(uint8_t* dst, BitmapId id)
{
    const BitmapData& bmp = bitmaps[id];
    const StoredLines stored(bmp);
    const uint16_t entries = paletteEntryCount(bmp.extraData);
    const uint32_t rowBytes = (stored.width + 1U) / 2;
    const uint32_t PIECE = 128; // pixels unpacked per fetch
    uint8_t packed[PIECE / 2];
    for (uint32_t y = 0; y < stored.height; y++)
    {
        for (uint32_t x = 0; x < stored.width; x += PIECE)
        {
            const uint32_t pixels = stored.width - x < PIECE ? stored.width - x : PIECE;
            streams::fetch(packed, bmp.data + y * rowBytes + x / 2, (pixels + 1) / 2);
            for (uint32_t i = 0; i < pixels; i++)
            {
                const uint8_t index = (i & 1) ? (packed[i / 2] & 0x0F) : (packed[i / 2] >> 4);
                if (index >= entries)
                {
                    return DECOMPRESSION_FAILED;
                }
                *dst++ = index;
            }
        }
    }
    return 0;
}

uint32_t Bitmap::decompressL8_RLE(uint8_t* dst, BitmapId id)
{
    const BitmapData& bmp = bitmaps[id];
    const StoredLines stored(bmp);
    const uint32_t blocks = streams::numberOfBlocks(stored.width, stored.height);
    uint8_t value[4];
    streams::fetch(value, bmp.extraData + 4 + 4 * (blocks - 1), 4);
    BlockDataReader reader(bmp.data, streams::readBigEndian32(value));
    IndexSink sink(dst, paletteEntryCount(bmp.extraData));
    if (streams::decodeRle(reader, static_cast<uint32_t>(bmp.width) * bmp.height, sink) !=
        streams::DECODE_DONE)
    {
        return DECOMPRESSION_FAILED;
    }
    return 4 * blocks;
}

uint32_t Bitmap::decompressL8_LZW9(uint8_t* dst, BitmapId id, uint16_t* dictionary)
{
    const BitmapData& bmp = bitmaps[id];
    const StoredLines stored(bmp);
    const uint32_t blocks = streams::numberOfBlocks(stored.width, stored.height);
    const uint32_t lines = streams::linesPerBlock(stored.width);
    uint8_t entry[4];
    streams::fetch(entry, bmp.extraData + 4 + 4 * blocks, 4);
    const uint32_t total = streams::readBigEndian32(entry);
    BlockDataReader reader(bmp.data, total);
    IndexSink sink(dst, paletteEntryCount(bmp.extraData));
    uint8_t string[streams::MAX_STRING_LENGTH];
    for (uint32_t block = 0; block < blocks; block++)
    {
        // Each block starts where the table says, as it does for the display: data that puts a
        // block beyond its own end is refused alike.
        streams::fetch(entry, bmp.extraData + 4 + 4 * block, 4);
        const uint32_t offset = streams::readBigEndian24(entry + 1);
        if (offset >= total)
        {
            return DECOMPRESSION_FAILED;
        }
        reader.seek(offset);
        streams::LZW9CodeReader codes(reader);
        const uint32_t blockLines =
            stored.height - block * lines < lines ? stored.height - block * lines : lines;
        if (streams::decodeLzw9Block(codes, entry[0], blockLines * stored.width,
                                     reinterpret_cast<streams::LZW9Entry*>(dictionary), string,
                                     sink) != streams::DECODE_DONE)
        {
            return DECOMPRESSION_FAILED;
        }
    }
    return 4 * (blocks + 1);
}

} // namespace hmi
