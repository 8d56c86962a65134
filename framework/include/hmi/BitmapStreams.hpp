#ifndef HMI_BITMAPSTREAMS_HPP
#define HMI_BITMAPSTREAMS_HPP

// Decoders of the compressed bitmap streams, shared by the bitmap cache (which decodes a
// whole bitmap once) and the display driver's decompressors (which decode from the block
// holding the first line to draw).
//
// Streams are cut into blocks of whole lines: one line per block when a line is longer than
// BLOCK_SIZE pixels, else BLOCK_SIZE / width lines. Every block starts on a byte boundary
// with fresh decoder state, so decoding can begin at any block.
//
//  - RLE (L8 indices 0-63): a byte c >= 64 is a run of c >> 6 pixels of index c & 0x3F; a byte
//    c < 64 is index c followed by a run-length byte (0-255).
//  - LZW9 (L8 indices): 9-bit codes packed least-significant bit first. Codes up to the
//    block's literal limit L are indices; codes from L + 1 name dictionary strings built
//    while decoding, at most 512 codes per block and 64 indices per string.
//  - QOI family (true colour): one operation byte per step against the previous pixel and a
//    64-slot table of recent pixels (see decodeQoiBlock and decodeQoi565Block).
//
// Every decoder is given the number of pixels it may produce and a sink. It never emits more
// pixels than that, never reads beyond the reader's length and never indexes its dictionary,
// string buffer or table out of range; data that would make it do so is corrupt, and it
// stops with DECODE_CORRUPT after emitting the pixels that were sound. A sink returns false
// once it needs no more pixels, which ends decoding with DECODE_STOPPED.

#include <hmi/hal/Types.hpp>
#include <hmi/BlockDataReader.hpp>

namespace hmi
{
namespace streams
{
/// Pixels per block, the unit of random access into a stream.
const uint32_t BLOCK_SIZE = 1024;
/// Codes per LZW9 block, literals included.
const uint32_t MAX_DICT_SIZE = 512;
/// Longest LZW9 string, in indices.
const uint32_t MAX_STRING_LENGTH = 64;
/// Slots of the QOI table of recently seen pixels.
const uint32_t QOI_TABLE_SIZE = 64;

enum DecodeResult
{
    DECODE_DONE,    ///< every pixel asked for was produced
    DECODE_STOPPED, ///< the sink needed no more
    DECODE_CORRUPT  ///< the data ended early or would break a bound
};

inline uint32_t linesPerBlock(uint32_t width)
{
    return width > BLOCK_SIZE ? 1 : width == 0 ? 1 : BLOCK_SIZE / width;
}

inline uint32_t numberOfBlocks(uint32_t width, uint32_t height)
{
    const uint32_t lines = linesPerBlock(width);
    return (height + lines - 1) / lines;
}

inline uint32_t readBigEndian32(const uint8_t* p)
{
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

inline uint32_t readBigEndian24(const uint8_t* p)
{
    return (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2];
}

inline uint16_t readLittleEndian16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

/// Copies `n` bytes of (possibly not byte-addressable) bitmap data with HAL::blockCopy.
void fetch(void* destination, const uint8_t* source, uint32_t n);

/// Decodes RLE index data until `pixels` indices have been emitted.
template <typename Sink> DecodeResult decodeRle(BlockDataReader& reader, uint32_t pixels, Sink& sink)
{
    while (pixels > 0)
    {
        uint8_t code;
        if (!reader.read(code))
        {
            return DECODE_CORRUPT;
        }
        uint8_t index;
        uint32_t run;
        switch (code >> 6)
        {
        case 0:
        {
            uint8_t length;
            if (!reader.read(length))
            {
                return DECODE_CORRUPT;
            }
            index = code;
            run = length;
            break;
        }
        case 1:
        case 2:
        case 3:
            index = code & 0x3F;
            run = code >> 6;
            break;
        default:
            HMI_ASSERT(false && "Unknown RLE code!");
            return DECODE_CORRUPT;
        }
        const bool overflow = run > pixels;
        if (overflow)
        {
            run = pixels;
        }
        if (run > 0 && !sink.emit(index, run))
        {
            return DECODE_STOPPED;
        }
        if (overflow)
        {
            return DECODE_CORRUPT;
        }
        pixels -= run;
    }
    return DECODE_DONE;
}

/// One LZW9 dictionary entry: the string's last index, its length and the code of the string
/// without its last index.
struct LZW9Entry
{
    uint8_t last;
    uint8_t length;
    uint16_t prefix;
};

/// 9-bit codes, least-significant bit first, from a byte reader.
class LZW9CodeReader
{
public:
    explicit LZW9CodeReader(BlockDataReader& r) : reader(r), current(0), bitsLeft(0) {}

    bool read(uint16_t& code)
    {
        code = 0;
        for (int got = 0; got < 9;)
        {
            if (bitsLeft == 0)
            {
                if (!reader.read(current))
                {
                    return false;
                }
                bitsLeft = 8;
            }
            const int used = 8 - bitsLeft;
            const int take = bitsLeft < 9 - got ? bitsLeft : 9 - got;
            code = static_cast<uint16_t>(code | (((current >> used) & ((1 << take) - 1)) << got));
            got += take;
            bitsLeft = static_cast<uint8_t>(bitsLeft - take);
        }
        return true;
    }

    /// Drops the unused bits of the current byte: the next block starts on a byte boundary.
    void alignToByte() { bitsLeft = 0; }

private:
    BlockDataReader& reader;
    uint8_t current;
    uint8_t bitsLeft;
};

/// Decodes one LZW9 block of `pixels` indices. `dictionary` has MAX_DICT_SIZE entries and
/// `string` MAX_STRING_LENGTH bytes.
template <typename Sink>
DecodeResult decodeLzw9Block(LZW9CodeReader& codes, uint8_t literalLimit, uint32_t pixels,
                             LZW9Entry* dictionary, uint8_t* string, Sink& sink)
{
    if (pixels == 0)
    {
        return DECODE_DONE;
    }
    const uint16_t limit = literalLimit;
    uint16_t nextFree = static_cast<uint16_t>(limit + 1);
    uint16_t code;
    if (!codes.read(code) || code > limit)
    {
        return DECODE_CORRUPT;
    }
    string[0] = static_cast<uint8_t>(code);
    if (!sink.emit(string[0], 1))
    {
        return DECODE_STOPPED;
    }
    pixels--;
    uint16_t previousCode = code;
    uint32_t previousLength = 1;

    while (pixels > 0)
    {
        if (!codes.read(code))
        {
            return DECODE_CORRUPT;
        }
        uint32_t length;
        if (code <= limit)
        {
            length = 1;
            string[0] = static_cast<uint8_t>(code);
        }
        else if (code < nextFree)
        {
            // Rebuild from the end: each entry gives its last index and the prefix's code.
            length = dictionary[code].length;
            if (length < 2 || length > MAX_STRING_LENGTH)
            {
                return DECODE_CORRUPT;
            }
            uint32_t pos = length;
            uint16_t c = code;
            while (c > limit)
            {
                if (pos <= 1)
                {
                    return DECODE_CORRUPT;
                }
                string[--pos] = dictionary[c].last;
                c = dictionary[c].prefix;
            }
            if (pos != 1)
            {
                return DECODE_CORRUPT;
            }
            string[0] = static_cast<uint8_t>(c);
        }
        else if (code == nextFree)
        {
            // The string being defined: the previous one followed by its own first index.
            length = previousLength + 1;
            if (length > MAX_STRING_LENGTH)
            {
                return DECODE_CORRUPT;
            }
            string[previousLength] = string[0];
        }
        else
        {
            return DECODE_CORRUPT;
        }

        if (nextFree < MAX_DICT_SIZE)
        {
            LZW9Entry& e = dictionary[nextFree];
            e.last = string[0];
            e.length = static_cast<uint8_t>(previousLength + 1);
            e.prefix = previousCode;
            nextFree++;
        }

        const bool overflow = length > pixels;
        const uint32_t emitted = overflow ? pixels : length;
        for (uint32_t i = 0; i < emitted; i++)
        {
            if (!sink.emit(string[i], 1))
            {
                return DECODE_STOPPED;
            }
        }
        if (overflow)
        {
            return DECODE_CORRUPT;
        }
        pixels -= length;
        previousCode = code;
        previousLength = length;
    }
    return DECODE_DONE;
}

/// Pixel layouts of the QOI-family decoders.
enum QoiFormat
{
    QOI_RGB888,  ///< pixels 0x00RRGGBB; 0xFF is a run of 64
    QOI_ARGB8888 ///< pixels 0xAARRGGBB; 0xFF is a literal with alpha
};

inline uint32_t qoiHash(uint32_t p, QoiFormat format)
{
    const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF, a = p >> 24;
    return (3 * r + 5 * g + 7 * b + (format == QOI_ARGB8888 ? 11 * a : 0)) % QOI_TABLE_SIZE;
}

inline uint32_t qoiHash565(uint16_t p)
{
    return (3u * (p >> 11) + 5u * ((p >> 5) & 0x3F) + 7u * (p & 0x1F)) % QOI_TABLE_SIZE;
}

/// Decodes one block of the 24- and 32-bit QOI-family data. `reducedPrecision`: the colour was
/// reduced to RGB565 precision, so the deltas of DIFF and LUMA count in steps of 8, 4 and 8.
template <typename Sink>
DecodeResult decodeQoiBlock(BlockDataReader& reader, QoiFormat format, bool reducedPrecision, uint32_t pixels,
                            uint32_t* table, Sink& sink)
{
    for (uint32_t i = 0; i < QOI_TABLE_SIZE; i++)
    {
        table[i] = 0;
    }
    const int shiftR = reducedPrecision ? 3 : 0;
    const int shiftG = reducedPrecision ? 2 : 0;
    const int shiftB = reducedPrecision ? 3 : 0;
    uint32_t previous = 0;
    while (pixels > 0)
    {
        uint8_t op;
        if (!reader.read(op))
        {
            return DECODE_CORRUPT;
        }
        uint32_t pixel = previous;
        uint32_t count = 1;
        if (op == 0xFE || (op == 0xFF && format == QOI_ARGB8888))
        {
            uint8_t bytes[4];
            const int n = op == 0xFE ? 3 : 4;
            for (int i = 0; i < n; i++)
            {
                if (!reader.read(bytes[i]))
                {
                    return DECODE_CORRUPT;
                }
            }
            const uint32_t alpha = n == 4 ? bytes[3] : previous >> 24;
            pixel = (alpha << 24) | (static_cast<uint32_t>(bytes[2]) << 16) |
                    (static_cast<uint32_t>(bytes[1]) << 8) | bytes[0];
        }
        else
        {
            int dr = 0, dg = 0, db = 0;
            switch (op >> 6)
            {
            case 0:
                pixel = table[op & 0x3F];
                break;
            case 1:
                dr = ((op >> 4) & 3) - 2;
                dg = ((op >> 2) & 3) - 2;
                db = (op & 3) - 2;
                break;
            case 2:
            {
                uint8_t rb;
                if (!reader.read(rb))
                {
                    return DECODE_CORRUPT;
                }
                dg = (op & 0x3F) - 32;
                dr = dg + (rb >> 4) - 8;
                db = dg + (rb & 0x0F) - 8;
                break;
            }
            default:
                count = (op & 0x3F) + 1u;
                break;
            }
            if ((op >> 6) == 1 || (op >> 6) == 2)
            {
                const uint32_t r = (((previous >> 16) & 0xFF) + dr * (1 << shiftR)) & 0xFF;
                const uint32_t g = (((previous >> 8) & 0xFF) + dg * (1 << shiftG)) & 0xFF;
                const uint32_t b = ((previous & 0xFF) + db * (1 << shiftB)) & 0xFF;
                pixel = (previous & 0xFF000000u) | (r << 16) | (g << 8) | b;
            }
        }
        table[qoiHash(pixel, format)] = pixel;
        previous = pixel;
        const bool overflow = count > pixels;
        if (overflow)
        {
            count = pixels;
        }
        if (!sink.emit(pixel, count))
        {
            return DECODE_STOPPED;
        }
        if (overflow)
        {
            return DECODE_CORRUPT;
        }
        pixels -= count;
    }
    return DECODE_DONE;
}

/// Decodes one block of COMPRESSED_RGB565 data: INDEX, DIFF on the 5-, 6- and 5-bit fields,
/// LITERAL with n little-endian pixels, RUN of n (no bias).
template <typename Sink>
DecodeResult decodeQoi565Block(BlockDataReader& reader, uint32_t pixels, uint32_t* table, Sink& sink)
{
    for (uint32_t i = 0; i < QOI_TABLE_SIZE; i++)
    {
        table[i] = 0;
    }
    uint16_t previous = 0;
    while (pixels > 0)
    {
        uint8_t op;
        if (!reader.read(op))
        {
            return DECODE_CORRUPT;
        }
        const uint32_t n = op & 0x3F;
        switch (op >> 6)
        {
        case 0:
        case 1:
        {
            uint16_t pixel;
            if ((op >> 6) == 0)
            {
                pixel = static_cast<uint16_t>(table[n]);
            }
            else
            {
                const uint32_t r = ((previous >> 11) + ((op >> 4) & 3) + 30) & 0x1F;
                const uint32_t g = (((previous >> 5) & 0x3F) + ((op >> 2) & 3) + 62) & 0x3F;
                const uint32_t b = ((previous & 0x1F) + (op & 3) + 30) & 0x1F;
                pixel = static_cast<uint16_t>((r << 11) | (g << 5) | b);
            }
            table[qoiHash565(pixel)] = pixel;
            previous = pixel;
            if (!sink.emit(pixel, 1))
            {
                return DECODE_STOPPED;
            }
            pixels--;
            break;
        }
        case 2:
            for (uint32_t i = 0; i < n; i++)
            {
                uint8_t lo, hi;
                if (pixels == 0 || !reader.read(lo) || !reader.read(hi))
                {
                    return DECODE_CORRUPT;
                }
                previous = static_cast<uint16_t>(lo | (hi << 8));
                table[qoiHash565(previous)] = previous;
                if (!sink.emit(previous, 1))
                {
                    return DECODE_STOPPED;
                }
                pixels--;
            }
            break;
        default:
        {
            if (n > pixels)
            {
                if (pixels > 0 && !sink.emit(previous, pixels))
                {
                    return DECODE_STOPPED;
                }
                return DECODE_CORRUPT;
            }
            if (n > 0 && !sink.emit(previous, n))
            {
                return DECODE_STOPPED;
            }
            pixels -= n;
            break;
        }
        }
    }
    return DECODE_DONE;
}

/// Places decoded runs on the lines of a bitmap of `lineLength` pixels per line and hands the
/// pieces inside `part` (bitmap coordinates) to writer.write(x, y, count, value), which returns
/// false to stop (bad value); writer.endLine() follows the last piece of every line of the
/// part. Decoding starts at the beginning of line `firstLine`. emit() returns false once the
/// part's last line is complete.
template <typename Writer> class PartPlacer
{
public:
    PartPlacer(Writer& w, uint32_t lineLength_, const Rect& part_, uint32_t firstLine)
        : writer(w), lineLength(lineLength_), part(part_), x(0), y(firstLine), failed(false)
    {
    }

    bool emit(uint32_t value, uint32_t count)
    {
        const uint32_t left = static_cast<uint32_t>(part.x), right = static_cast<uint32_t>(part.right());
        const uint32_t top = static_cast<uint32_t>(part.y), bottom = static_cast<uint32_t>(part.bottom());
        while (count > 0 && y < bottom)
        {
            const uint32_t span = count < lineLength - x ? count : lineLength - x;
            if (y >= top)
            {
                const uint32_t from = x > left ? x : left;
                const uint32_t to = x + span < right ? x + span : right;
                if (from < to && !writer.write(from, y, to - from, value))
                {
                    failed = true;
                    return false;
                }
            }
            x += span;
            count -= span;
            if (x == lineLength)
            {
                if (y >= top)
                {
                    writer.endLine();
                }
                x = 0;
                y++;
            }
        }
        return y < bottom;
    }

    /// A value the writer refused (an index beyond the palette) ended the drawing.
    bool hasFailed() const { return failed; }

private:
    Writer& writer;
    uint32_t lineLength;
    Rect part;
    uint32_t x, y;
    bool failed;
};

} // namespace streams
} // namespace hmi

#endif
