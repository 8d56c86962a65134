/*
 * Builds glyph records and whole font files in memory and serves them through the reader
 * interfaces that font code uses. FontFileBuilder collects glyphs with add(), and build() turns
 * them into one byte block, which a test can hand to MemoryFontDataReader. The two flash readers
 * work on plain pointers instead: one refuses direct access and checks copies against its
 * permitted blocks, the other allows everything. The counters are public and start at zero, and no
 * method resets them, so a test reads them after the code it exercises or uses a new reader.
 */
#ifndef TESTS_FONTS_FONTFIXTURES_HPP
#define TESTS_FONTS_FONTFIXTURES_HPP

// Small fonts and readers the font tests share: glyph records made field by field, a flash
// reader and a font-file reader that serve a byte block and record every read that would
// leave it.

#include <hmi/Font.hpp>
#include <hmi/FontDataReader.hpp>
#include <hmi/hal/FlashDataReader.hpp>
#include <hmi/hal/HAL.hpp>

#include <cstring>
#include <vector>

namespace hmi
{
namespace test
{
/// A glyph record with the given metrics; the high bits go to the flags.
inline GlyphNode glyph(UnicodeChar code, int width, int height, int top, int left, int advance,
                       uint32_t dataOffset = 0, int kerningPos = 0, int kerningSize = 0)
{
    GlyphNode g;
    // Clears the whole record, so that fields not set below have a defined value.
    std::memset(&g, 0, sizeof(g));
    g.dataOffset = dataOffset;
    g.unicode = code;
    // Only the low 8 bits fit here; bit 8 goes to the flags. A width of 300 (0x12C) is stored as
    // 44 plus GLYPH_DATA_WIDTH_BIT8, which limits sizes to 0..511.
    g._width = static_cast<uint8_t>(width);
    g._height = static_cast<uint8_t>(height);
    g.left = static_cast<int8_t>(left);
    g._advance = static_cast<uint8_t>(advance);
    g._kerningTablePos = static_cast<uint8_t>(kerningPos);
    g.kerningTableSize = static_cast<uint8_t>(kerningSize);
    // The low three bits hold bits 8 to 10 of the kerning position: 600 (0x258) is stored as 88 in
    // _kerningTablePos and 2 here.
    g.flags = static_cast<uint8_t>(((kerningPos >> 8) & 7) | (width & 0x100 ? GLYPH_DATA_WIDTH_BIT8 : 0) |
                                   (height & 0x100 ? GLYPH_DATA_HEIGHT_BIT8 : 0) |
                                   (advance & 0x100 ? GLYPH_DATA_ADVANCE_BIT8 : 0));
    // Must follow the assignment to flags, which would wipe out any bit that setTop() keeps there.
    g.setTop(static_cast<int16_t>(top));
    return g;
}

/// A flash reader over addressable memory that records what it was asked and notes any
/// read outside the block it was given (without performing it).
class BoundedFlashReader : public FlashDataReader
{
public:
    // Without arguments this adds a null block, which inside() skips, so each copy is refused
    // until allow() is called.
    BoundedFlashReader(const void* start = 0, size_t size = 0) { allow(start, size); }

    // Adds a block to those already allowed. The memory stays the caller's and must outlive the
    // reads.
    void allow(const void* start, size_t size)
    {
        blocks.push_back(Block{static_cast<const uint8_t*>(start), size});
    }

    // Says no to every address, so that callers who ask first go through copyData(), where reads
    // are counted and checked.
    virtual bool addressIsAddressable(const void*) { return false; }
    virtual void copyData(const void* src, void* dst, uint32 bytes)
    {
        ++copies;
        // Taken before the bounds check, so refused copies count in copies and largestCopy as
        // well.
        largestCopy = bytes > largestCopy ? bytes : largestCopy;
        if (!inside(src, bytes))
        {
            ++outOfBounds;
            // Zeros give the caller defined data, and the test can go on to check outOfBounds.
            std::memset(dst, 0, bytes);
            return;
        }
        std::memcpy(dst, src, bytes);
    }
    virtual void startFlashLineRead(const void* src, uint32 bytes)
    {
        lineSource = src;
        lineBytes = bytes;
    }
    // Hands back the source pointer itself, with no copy made, so startFlashLineRead() must come
    // first; before that the result is null.
    virtual const uint8* waitFlashReadComplete() { return static_cast<const uint8*>(lineSource); }

    int copies = 0;
    int outOfBounds = 0;
    uint32 largestCopy = 0;

private:
    struct Block
    {
        const uint8_t* start;
        size_t size;
    };
    bool inside(const void* src, uint32 bytes) const
    {
        const uint8_t* p = static_cast<const uint8_t*>(src);
        for (const Block& b : blocks)
        {
            // The whole read must lie in a single block; one that runs across two adjoining blocks
            // is refused. In a 16-byte block, 4 bytes from offset 12 pass and from offset 13 do
            // not.
            if (b.start != 0 && p >= b.start && p + bytes <= b.start + b.size)
            {
                return true;
            }
        }
        return false;
    }
    std::vector<Block> blocks;
    const void* lineSource = 0;
    uint32 lineBytes = 0;
};

/// A flash reader over addressable memory: every read is a plain copy.
class PlainFlashReader : public FlashDataReader
{
public:
    virtual bool addressIsAddressable(const void*) { return true; }
    virtual void copyData(const void* src, void* dst, uint32 bytes) { std::memcpy(dst, src, bytes); }
    virtual void startFlashLineRead(const void* src, uint32) { lineSource = src; }
    virtual const uint8* waitFlashReadComplete() { return static_cast<const uint8*>(lineSource); }

private:
    const void* lineSource = 0;
};

/// A font file in memory. Reads past its end deliver zeros and are counted.
class MemoryFontDataReader : public FontDataReader
{
public:
    explicit MemoryFontDataReader(std::vector<uint8_t> data = std::vector<uint8_t>()) : file(std::move(data))
    {
    }

    // Leaves the position alone, so reading continues where it stood unless setPosition() is
    // called.
    virtual void open()
    {
        ++opens;
        isOpen = true;
    }
    virtual void close()
    {
        ++closes;
        isOpen = false;
    }
    virtual void setPosition(uint32_t p) { position = p; }
    virtual void readData(void* out, uint32_t n)
    {
        if (!isOpen)
        {
            // Counted once per call, and the data is still delivered.
            ++readsWhileClosed;
        }
        uint8_t* dst = static_cast<uint8_t*>(out);
        // The position advances past the end as well. With 10 bytes in the file, reading 4 from
        // position 8 gives two bytes and two zeros, adds 2 to bytesPastEnd and leaves the position
        // at 12.
        for (uint32_t i = 0; i < n; ++i, ++position)
        {
            if (position < file.size())
            {
                dst[i] = file[position];
            }
            else
            {
                dst[i] = 0;
                ++bytesPastEnd;
            }
        }
    }

    std::vector<uint8_t> file;
    uint32_t position = 0;
    bool isOpen = false;
    int opens = 0;
    int closes = 0;
    int readsWhileClosed = 0;
    int bytesPastEnd = 0;
};

/// Builds a BinaryFontData blob: header, glyph records, then pixel data.
struct FontFileBuilder
{
    struct Entry
    {
        GlyphNode node;
        std::vector<uint8_t> pixels;
    };

    uint16_t height = 10;
    uint16_t baseline = 8;
    // Set the depth and row alignment before the first add(), which sizes the pixel data from
    // them; build() writes the values current at that time into the header.
    uint8_t bitsPerPixel = 4;
    uint8_t byteAlignRow = 1;
    UnicodeChar fallback = '?';
    std::vector<Entry> glyphs;
    std::vector<uint8_t> gsub;
    std::vector<uint8_t> arabic;

    /// A glyph whose every pixel byte is fill.
    void add(UnicodeChar code, int width, int h, uint8_t fill)
    {
        const uint32_t rowBytes = byteAlignRow ? (width * bitsPerPixel + 7) / 8 : 0;
        // A 5 by 3 glyph at 4 bits takes 3 bytes a row, 9 in all, when aligned; packed it takes
        // (60 + 7) / 8 = 8.
        const uint32_t size = byteAlignRow ? rowBytes * h : (width * h * bitsPerPixel + 7) / 8;
        // The glyph stands on the baseline, its top equal to its height, with no left bearing and
        // an advance one pixel wider than the image.
        glyphs.push_back(Entry{glyph(code, width, h, h, 0, width + 1), std::vector<uint8_t>(size, fill)});
    }

    std::vector<uint8_t> build() const
    {
        BinaryFontData header;
        std::memset(&header, 0, sizeof(header));
        const uint32_t table = sizeof(BinaryFontData);
        // A record takes 14 bytes in the file whatever sizeof(GlyphNode) is; the copy loop below
        // must use the same number.
        const uint32_t data = table + 14 * static_cast<uint32_t>(glyphs.size());
        uint32_t dataSize = 0;
        for (const Entry& e : glyphs)
        {
            dataSize += static_cast<uint32_t>(e.pixels.size());
        }
        header.offsetToTable = table;
        header.offsetToGlyphs = data;
        uint32_t end = data + dataSize;
        // An absent table keeps offset 0 from the memset above. The order of these two blocks must
        // match the order in which the tables are appended at the end.
        if (!gsub.empty())
        {
            header.offsetToGSUB = end;
            end += static_cast<uint32_t>(gsub.size());
        }
        if (!arabic.empty())
        {
            header.offsetToArabicTable = end;
            end += static_cast<uint32_t>(arabic.size());
        }
        header.sizeOfFontData = end;
        header.numberOfGlyphs = static_cast<uint16_t>(glyphs.size());
        header.fontHeight = height;
        header.baseline = baseline;
        header.bitsPerPixel = bitsPerPixel;
        header.byteAlignRow = byteAlignRow;
        header.fallbackChar = fallback;
        std::vector<uint8_t> out(reinterpret_cast<const uint8_t*>(&header),
                                 reinterpret_cast<const uint8_t*>(&header) + sizeof(header));
        uint32_t offset = 0;
        for (const Entry& e : glyphs)
        {
            GlyphNode n = e.node;
            // Offsets count from the start of the pixel data, not of the file, and replace
            // whatever the entry held. Glyphs of 9 and 6 bytes get 0 and 9.
            n.dataOffset = offset;
            offset += static_cast<uint32_t>(e.pixels.size());
            out.insert(out.end(), reinterpret_cast<const uint8_t*>(&n),
                       reinterpret_cast<const uint8_t*>(&n) + 14);
        }
        // Pixels follow in the same order as the records, which is what makes the offsets above
        // correct.
        for (const Entry& e : glyphs)
        {
            out.insert(out.end(), e.pixels.begin(), e.pixels.end());
        }
        out.insert(out.end(), gsub.begin(), gsub.end());
        out.insert(out.end(), arabic.begin(), arabic.end());
        return out;
    }
};
} // namespace test
} // namespace hmi

#endif
