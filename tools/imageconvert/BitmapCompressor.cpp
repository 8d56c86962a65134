// Encoders of the compressed bitmap formats.
//
// L4    two indices per byte, the even pixel in the high nibble; each line takes
//       ceil(width / 2) bytes. No blocks.
// RLE   runs of one index: a byte (run << 6) | index for runs of 1-3, else index then a run
//       byte (runs up to 255). Block table: per block, the 32-bit big-endian offset of its end.
// LZW9  LZW over the indices of each block with 9-bit codes, least-significant bit first.
//       Codes 0 .. L (L the highest index in the block) are literals; new strings get the codes
//       from L + 1 up to 511, in the order the decoder creates them (the previous string plus
//       the first index of the current one). Strings are kept within 64 indices: a longer
//       string still takes its code, so encoder and decoder count alike, but is never used.
//       Block table: per block, L in byte 0 and the 24-bit big-endian start offset in bytes 1-3;
//       then the total length, 32-bit big-endian.
// QOI   per pixel the shortest of: a run of the previous pixel, the index of a matching entry
//       of the 64-slot table of recent pixels, a small difference (DIFF) or a luma-weighted
//       one (LUMA), else the literal colour. Header: three channel precisions, a spare byte,
//       the stream length and the start offsets of blocks 1 .. n-1 (big-endian).

#include "BitmapCompressor.hpp"

namespace imageconvert
{
namespace
{
const uint32_t MAX_DICT_SIZE = 512;
const uint32_t MAX_STRING_LENGTH = 64;

void putBigEndian32(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

uint32_t blockLines(uint32_t block, uint32_t width, uint32_t height)
{
    const uint32_t lines = BitmapCompressor::linesPerBlock(width);
    const uint32_t first = block * lines;
    return height - first < lines ? height - first : lines;
}

void compressL4(const std::vector<uint8_t>& indices, uint32_t width, uint32_t height, CompressedIndices& out)
{
    for (uint32_t y = 0; y < height; y++)
    {
        for (uint32_t x = 0; x < width; x += 2)
        {
            const uint8_t hi = indices[y * width + x];
            const uint8_t lo = x + 1 < width ? indices[y * width + x + 1] : 0;
            out.data.push_back(static_cast<uint8_t>((hi << 4) | lo));
        }
    }
}

void compressRle(const std::vector<uint8_t>& indices, uint32_t width, uint32_t height, CompressedIndices& out)
{
    const uint32_t blocks = BitmapCompressor::numberOfBlocks(width, height);
    uint32_t pos = 0;
    for (uint32_t block = 0; block < blocks; block++)
    {
        const uint32_t end = pos + blockLines(block, width, height) * width;
        while (pos < end)
        {
            const uint8_t index = indices[pos];
            uint32_t run = 1;
            while (pos + run < end && run < 255 && indices[pos + run] == index)
            {
                run++;
            }
            if (run <= 3)
            {
                out.data.push_back(static_cast<uint8_t>((run << 6) | index));
            }
            else
            {
                out.data.push_back(index);
                out.data.push_back(static_cast<uint8_t>(run));
            }
            pos += run;
        }
        putBigEndian32(out.blockTable, static_cast<uint32_t>(out.data.size()));
    }
}

class BitWriter
{
public:
    explicit BitWriter(std::vector<uint8_t>& o) : out(o), bits(0), count(0) {}
    void put(uint32_t code)
    {
        bits |= code << count;
        count += 9;
        while (count >= 8)
        {
            out.push_back(static_cast<uint8_t>(bits));
            bits >>= 8;
            count -= 8;
        }
    }
    void flush()
    {
        if (count > 0)
        {
            out.push_back(static_cast<uint8_t>(bits));
        }
        bits = 0;
        count = 0;
    }

private:
    std::vector<uint8_t>& out;
    uint32_t bits;
    uint32_t count;
};

void compressLzw9(const std::vector<uint8_t>& indices, uint32_t width, uint32_t height,
                  CompressedIndices& out)
{
    const uint32_t blocks = BitmapCompressor::numberOfBlocks(width, height);
    uint32_t pos = 0;
    for (uint32_t block = 0; block < blocks; block++)
    {
        const uint32_t end = pos + blockLines(block, width, height) * width;
        uint8_t limit = 0;
        for (uint32_t i = pos; i < end; i++)
        {
            limit = indices[i] > limit ? indices[i] : limit;
        }
        out.blockTable.push_back(limit);
        const uint32_t start = static_cast<uint32_t>(out.data.size());
        out.blockTable.push_back(static_cast<uint8_t>(start >> 16));
        out.blockTable.push_back(static_cast<uint8_t>(start >> 8));
        out.blockTable.push_back(static_cast<uint8_t>(start));

        // child[code * 256 + index]: the code of string(code) + index, 0 when none. Only codes
        // of strings up to 64 indices are ever matched.
        std::vector<uint16_t> child(MAX_DICT_SIZE * 256, 0);
        std::vector<uint8_t> length(MAX_DICT_SIZE, 1);
        uint32_t nextFree = limit + 1u;
        BitWriter writer(out.data);
        uint32_t current = indices[pos];
        for (uint32_t i = pos + 1; i < end; i++)
        {
            const uint8_t c = indices[i];
            const uint16_t extended = child[current * 256 + c];
            if (extended != 0 && length[extended] <= MAX_STRING_LENGTH)
            {
                current = extended;
                continue;
            }
            writer.put(current);
            if (nextFree < MAX_DICT_SIZE)
            {
                child[current * 256 + c] = static_cast<uint16_t>(nextFree);
                length[nextFree] = static_cast<uint8_t>(length[current] + 1);
                nextFree++;
            }
            current = c;
        }
        writer.put(current);
        writer.flush();
        pos = end;
    }
    putBigEndian32(out.blockTable, static_cast<uint32_t>(out.data.size()));
}

uint32_t hashOf(uint32_t p, QoiFormat format)
{
    if (format == QoiFormat::RGB565)
    {
        return (3u * (p >> 11) + 5u * ((p >> 5) & 0x3F) + 7u * (p & 0x1F)) % 64;
    }
    const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF, a = p >> 24;
    return (3 * r + 5 * g + 7 * b + (format == QoiFormat::ARGB8888 ? 11 * a : 0)) % 64;
}

// Signed difference of two channel values modulo `range`, in -range/2 .. range/2 - 1.
int wrapDelta(int to, int from, int range)
{
    int d = (to - from) % range;
    if (d < -range / 2)
    {
        d += range;
    }
    if (d >= range / 2)
    {
        d -= range;
    }
    return d;
}

void encodeQoiBlock565(const uint32_t* pixels, uint32_t count, std::vector<uint8_t>& out)
{
    uint32_t table[64] = {};
    uint32_t previous = 0;
    uint32_t i = 0;
    while (i < count)
    {
        const uint32_t p = pixels[i];
        if (p == previous)
        {
            uint32_t run = 1;
            while (i + run < count && run < 63 && pixels[i + run] == previous)
            {
                run++;
            }
            out.push_back(static_cast<uint8_t>(0xC0 | run));
            i += run;
            continue;
        }
        const uint32_t slot = hashOf(p, QoiFormat::RGB565);
        if (table[slot] == p)
        {
            out.push_back(static_cast<uint8_t>(slot));
        }
        else
        {
            const int dr = wrapDelta(static_cast<int>(p >> 11), static_cast<int>(previous >> 11), 32);
            const int dg =
                wrapDelta(static_cast<int>((p >> 5) & 0x3F), static_cast<int>((previous >> 5) & 0x3F), 64);
            const int db = wrapDelta(static_cast<int>(p & 0x1F), static_cast<int>(previous & 0x1F), 32);
            if (dr >= -2 && dr <= 1 && dg >= -2 && dg <= 1 && db >= -2 && db <= 1)
            {
                out.push_back(static_cast<uint8_t>(0x40 | ((dr + 2) << 4) | ((dg + 2) << 2) | (db + 2)));
            }
            else
            {
                // A literal group: this pixel and the following ones no cheaper op would take.
                const size_t opAt = out.size();
                out.push_back(0x80);
                uint32_t n = 0;
                do
                {
                    const uint32_t q = pixels[i];
                    out.push_back(static_cast<uint8_t>(q));
                    out.push_back(static_cast<uint8_t>(q >> 8));
                    table[hashOf(q, QoiFormat::RGB565)] = q;
                    previous = q;
                    n++;
                    i++;
                } while (n < 63 && i < count && pixels[i] != previous &&
                         table[hashOf(pixels[i], QoiFormat::RGB565)] != pixels[i]);
                out[opAt] = static_cast<uint8_t>(0x80 | n);
                continue;
            }
        }
        table[slot] = p;
        previous = p;
        i++;
    }
}

void encodeQoiBlock(const uint32_t* pixels, uint32_t count, QoiFormat format, bool reduced,
                    std::vector<uint8_t>& out)
{
    uint32_t table[64] = {};
    uint32_t previous = 0;
    const uint32_t maxRun = format == QoiFormat::ARGB8888 ? 62 : 64;
    const int shiftR = reduced ? 3 : 0, shiftG = reduced ? 2 : 0, shiftB = reduced ? 3 : 0;
    uint32_t i = 0;
    while (i < count)
    {
        const uint32_t p = pixels[i];
        if (p == previous)
        {
            uint32_t run = 1;
            while (i + run < count && run < maxRun && pixels[i + run] == previous)
            {
                run++;
            }
            if (run == 63)
            {
                run = 62; // 0xFE is the RGB operation, not a run of 63
            }
            out.push_back(static_cast<uint8_t>(0xC0 | (run - 1)));
            i += run;
            continue;
        }
        const uint32_t slot = hashOf(p, format);
        bool done = false;
        if (table[slot] == p)
        {
            out.push_back(static_cast<uint8_t>(slot));
            done = true;
        }
        else if ((p >> 24) == (previous >> 24))
        {
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            const int pr = (previous >> 16) & 0xFF, pg = (previous >> 8) & 0xFF, pb = previous & 0xFF;
            int dr = wrapDelta(r, pr, 256), dg = wrapDelta(g, pg, 256), db = wrapDelta(b, pb, 256);
            // In reduced precision a delta counts in channel steps; the low bits must match.
            const bool exact = !reduced || ((dr & 7) == 0 && (dg & 3) == 0 && (db & 7) == 0);
            if (exact)
            {
                dr /= 1 << shiftR;
                dg /= 1 << shiftG;
                db /= 1 << shiftB;
                const int dgr = dr - dg, dgb = db - dg;
                if (dr >= -2 && dr <= 1 && dg >= -2 && dg <= 1 && db >= -2 && db <= 1)
                {
                    out.push_back(static_cast<uint8_t>(0x40 | ((dr + 2) << 4) | ((dg + 2) << 2) | (db + 2)));
                    done = true;
                }
                else if (dg >= -32 && dg <= 31 && dgr >= -8 && dgr <= 7 && dgb >= -8 && dgb <= 7)
                {
                    out.push_back(static_cast<uint8_t>(0x80 | (dg + 32)));
                    out.push_back(static_cast<uint8_t>(((dgr + 8) << 4) | (dgb + 8)));
                    done = true;
                }
            }
            if (!done)
            {
                out.push_back(0xFE);
                out.push_back(static_cast<uint8_t>(b));
                out.push_back(static_cast<uint8_t>(g));
                out.push_back(static_cast<uint8_t>(r));
                done = true;
            }
        }
        if (!done)
        {
            // Only ARGB8888 data reaches here: the alpha changed.
            out.push_back(0xFF);
            out.push_back(static_cast<uint8_t>(p));
            out.push_back(static_cast<uint8_t>(p >> 8));
            out.push_back(static_cast<uint8_t>(p >> 16));
            out.push_back(static_cast<uint8_t>(p >> 24));
        }
        table[slot] = p;
        previous = p;
        i++;
    }
}
} // namespace

uint32_t BitmapCompressor::linesPerBlock(uint32_t width)
{
    return width > BLOCK_SIZE ? 1 : width == 0 ? 1 : BLOCK_SIZE / width;
}

uint32_t BitmapCompressor::numberOfBlocks(uint32_t width, uint32_t height)
{
    const uint32_t lines = linesPerBlock(width);
    return (height + lines - 1) / lines;
}

bool BitmapCompressor::compressIndices(const std::vector<uint8_t>& indices, uint32_t width, uint32_t height,
                                       L8Compression method, CompressedIndices& out, std::string& error)
{
    out = CompressedIndices();
    uint8_t highest = 0;
    for (uint32_t i = 0; i < width * height; i++)
    {
        highest = indices[i] > highest ? indices[i] : highest;
    }
    switch (method)
    {
    case L8Compression::NONE:
        out.data.assign(indices.begin(), indices.begin() + width * height);
        return true;
    case L8Compression::L4:
        if (highest > 15)
        {
            error = "has more than 16 colours, too many for L4 compression";
            return false;
        }
        compressL4(indices, width, height, out);
        return true;
    case L8Compression::RLE:
        if (highest > 63)
        {
            error = "has more than 64 colours, too many for RLE compression";
            return false;
        }
        compressRle(indices, width, height, out);
        return true;
    case L8Compression::LZW9:
        compressLzw9(indices, width, height, out);
        return true;
    }
    return false;
}

uint32_t BitmapCompressor::reducePrecision(uint32_t argb)
{
    return argb & 0xFFF8FCF8u;
}

std::vector<uint8_t> BitmapCompressor::compressQoi(const std::vector<uint32_t>& pixels, uint32_t width,
                                                   uint32_t height, QoiFormat format, bool reducedPrecision)
{
    const bool reduced = reducedPrecision && format == QoiFormat::ARGB8888;
    std::vector<uint32_t> source(pixels.begin(), pixels.begin() + width * height);
    for (uint32_t& p : source)
    {
        p = format == QoiFormat::RGB565 ? p & 0xFFFF : format == QoiFormat::RGB888 ? p & 0xFFFFFF : p;
        p = reduced ? reducePrecision(p) : p;
    }
    const uint32_t blocks = numberOfBlocks(width, height);
    std::vector<uint8_t> stream;
    std::vector<uint32_t> starts;
    uint32_t pos = 0;
    for (uint32_t block = 0; block < blocks; block++)
    {
        starts.push_back(static_cast<uint32_t>(stream.size()));
        const uint32_t count = blockLines(block, width, height) * width;
        if (format == QoiFormat::RGB565)
        {
            encodeQoiBlock565(source.data() + pos, count, stream);
        }
        else
        {
            encodeQoiBlock(source.data() + pos, count, format, reduced, stream);
        }
        pos += count;
    }

    std::vector<uint8_t> out;
    const bool as565 = format == QoiFormat::RGB565 || reduced;
    out.push_back(as565 ? 5 : 8);
    out.push_back(as565 ? 6 : 8);
    out.push_back(as565 ? 5 : 8);
    out.push_back(format == QoiFormat::ARGB8888 ? 8 : 0); // alpha precision; not read by decoders
    putBigEndian32(out, static_cast<uint32_t>(stream.size()));
    for (uint32_t block = 1; block < blocks; block++)
    {
        putBigEndian32(out, starts[block]);
    }
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

} // namespace imageconvert
