#include "FontWriter.hpp"

#include <cstdio>
#include <map>

namespace fontconvert
{
namespace
{
const uint32_t CODES_PER_PAGE = 2048;

/// The 14 bytes of a glyph record.
struct Record
{
    uint32_t dataOffset;
    uint16_t unicode;
    uint8_t width, height, top;
    int8_t left;
    uint8_t advance, kerningTablePos, kerningTableSize, flags;
};

std::vector<Record> makeRecords(const Font& font, std::vector<uint32_t>& pageOffsetOfGlyph)
{
    std::vector<Record> records;
    std::map<uint32_t, uint32_t> pageFill;
    uint32_t kerningPos = 0;
    for (const Glyph& g : font.glyphs)
    {
        uint32_t& fill = pageFill[g.code / CODES_PER_PAGE];
        Record r;
        r.dataOffset = g.data.empty() ? 0 : fill;
        pageOffsetOfGlyph.push_back(r.dataOffset);
        if (font.fontClass == CLASS_COMPRESSED || font.fontClass == CLASS_COMPRESSED_UNMAPPED)
        {
            r.dataOffset |= g.algorithm << 30;
        }
        fill += static_cast<uint32_t>(g.data.size());
        r.unicode = g.code;
        r.width = static_cast<uint8_t>(g.width & 0xFF);
        r.height = static_cast<uint8_t>(g.height & 0xFF);
        const int top10 = g.top & 0x3FF;
        r.top = static_cast<uint8_t>(top10 & 0xFF);
        r.left = static_cast<int8_t>(g.left);
        r.advance = static_cast<uint8_t>(g.advance & 0xFF);
        const uint32_t pos = g.kerning.empty() ? 0 : kerningPos;
        r.kerningTablePos = static_cast<uint8_t>(pos & 0xFF);
        r.kerningTableSize = static_cast<uint8_t>(g.kerning.size());
        r.flags = static_cast<uint8_t>(((pos >> 8) & 7) | (g.width & 0x100 ? 8 : 0) |
                                       (g.height & 0x100 ? 16 : 0) | (top10 & 0x100 ? 32 : 0) |
                                       (top10 & 0x200 ? 64 : 0) | (g.advance & 0x100 ? 128 : 0));
        kerningPos += static_cast<uint32_t>(g.kerning.size());
        records.push_back(r);
    }
    return records;
}

std::string hex(uint32_t v, int digits)
{
    char text[16];
    std::snprintf(text, sizeof(text), "0x%0*X", digits, v);
    return text;
}

std::string byteList(const std::vector<uint8_t>& bytes, const std::string& indent)
{
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        if (i % 16 == 0)
        {
            out += indent;
        }
        char text[8];
        std::snprintf(text, sizeof(text), "0x%02X", bytes[i]);
        out += text;
        if (i + 1 < bytes.size())
        {
            out += (i % 16 == 15) ? ",\n" : ", ";
        }
    }
    return out + "\n";
}

const char* className(FontClass c)
{
    switch (c)
    {
    case CLASS_GENERATED:
        return "GeneratedFont";
    case CLASS_COMPRESSED:
        return "CompressedMappedFont";
    case CLASS_COMPRESSED_UNMAPPED:
        return "CompressedUnmappedDataFont";
    default:
        return "UnmappedDataFont";
    }
}

/// Bytes of reading room a compressed page needs behind its last byte: a compressed image
/// may be read up to twice its decompressed size from its start.
uint32_t readingRoom(const Font& font, uint32_t page, const std::vector<uint32_t>& offsets, uint32_t pageSize)
{
    uint32_t room = 0;
    for (size_t i = 0; i < font.glyphs.size(); ++i)
    {
        const Glyph& g = font.glyphs[i];
        if (g.code / CODES_PER_PAGE != page || g.algorithm == 0 || g.data.empty())
        {
            continue;
        }
        const uint32_t reach = offsets[i] + 2 * packedSize(g.width, g.height, 4, true);
        if (reach > pageSize && reach - pageSize > room)
        {
            room = reach - pageSize;
        }
    }
    return room;
}

void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
} // namespace

bool checkRecordLimits(const Font& font, std::string& error)
{
    uint32_t kerningPairs = 0;
    for (const Glyph& g : font.glyphs)
    {
        const std::string which = "character " + hex(g.code, 4) + ": ";
        if (g.width > 511 || g.height > 511 || g.advance > 511 || g.advance < 0)
        {
            error = which + "width, height and advance must lie in 0..511";
            return false;
        }
        if (g.top < -512 || g.top > 511)
        {
            error = which + "top must lie in -512..511";
            return false;
        }
        if (g.left < -128 || g.left > 127)
        {
            error = which + "left must lie in -128..127";
            return false;
        }
        if (g.kerning.size() > 255)
        {
            error = which + "more than 255 kerning pairs";
            return false;
        }
        if (!g.kerning.empty() && kerningPairs > 2047)
        {
            error = which + "kerning pairs start beyond index 2047";
            return false;
        }
        kerningPairs += static_cast<uint32_t>(g.kerning.size());
    }
    return true;
}

std::string writeSource(const Font& font, const std::string& sourceDescription)
{
    std::vector<uint32_t> offsets;
    const std::vector<Record> records = makeRecords(font, offsets);
    const std::string& n = font.name;
    const bool unmapped = font.fontClass == CLASS_UNMAPPED || font.fontClass == CLASS_COMPRESSED_UNMAPPED;
    std::string out;
    out += "// Generated by fontconvert from " + sourceDescription + ". Do not edit.\n\n";
    out += "#include <fonts/GeneratedFonts.hpp>\n";
    out += std::string("#include <hmi/") + className(font.fontClass) + ".hpp>\n\n";

    out += "const hmi::GlyphNode glyphs_" + n + "[] = {\n";
    for (const Record& r : records)
    {
        out += "    {" + hex(r.dataOffset, 8) + ", " + hex(r.unicode, 4) + ", " + std::to_string(r.width) +
               ", " + std::to_string(r.height) + ", " + std::to_string(r.top) + ", " +
               std::to_string(r.left) + ", " + std::to_string(r.advance) + ", " +
               std::to_string(r.kerningTablePos) + ", " + std::to_string(r.kerningTableSize) + ", " +
               hex(r.flags, 2) + "},\n";
    }
    out += "};\n\n";

    if (unmapped)
    {
        out += "const hmi::uint16 unicodelist_" + n + "[] = {";
        for (size_t i = 0; i < records.size(); ++i)
        {
            out += (i ? ", " : "") + hex(records[i].unicode, 4);
        }
        out += "};\n\n";
    }

    // Pixel data, one array per page that holds data.
    std::map<uint32_t, std::vector<uint8_t>> pages;
    for (const Glyph& g : font.glyphs)
    {
        std::vector<uint8_t>& page = pages[g.code / CODES_PER_PAGE];
        page.insert(page.end(), g.data.begin(), g.data.end());
    }
    const uint32_t lastPage = font.glyphs.empty() ? 0 : font.glyphs.back().code / CODES_PER_PAGE;
    for (auto& entry : pages)
    {
        std::vector<uint8_t>& page = entry.second;
        page.resize(page.size() + readingRoom(font, entry.first, offsets, static_cast<uint32_t>(page.size())),
                    0);
        if (page.empty())
        {
            page.push_back(0); // C++ has no empty arrays
        }
        out += "const hmi::uint8 unicodes_" + n + "_" + std::to_string(entry.first) + "[] = {\n";
        out += byteList(page, "    ");
        out += "};\n\n";
    }
    out += "const hmi::uint8* const unicodes_" + n + "[] = {";
    for (uint32_t p = 0; p <= lastPage; ++p)
    {
        out += (p ? ", " : "");
        out += pages.count(p) ? "unicodes_" + n + "_" + std::to_string(p) : "0";
    }
    out += "};\n\n";

    out += "const hmi::KerningNode kerning_" + n + "[] = {\n";
    bool anyPair = false;
    for (const Glyph& g : font.glyphs)
    {
        for (const KerningPair& k : g.kerning)
        {
            out += "    {" + hex(k.prevChar, 4) + ", " + std::to_string(k.distance) + ", 0},\n";
            anyPair = true;
        }
    }
    if (!anyPair)
    {
        out += "    {0, 0, 0},\n"; // placeholder, never consulted: no glyph has pairs
    }
    out += "};\n\n";

    const std::string cls = std::string("hmi::") + className(font.fontClass);
    out += cls + "& getFont_" + n + "()\n{\n";
    out += "    static " + cls + " font(glyphs_" + n + ", ";
    if (unmapped)
    {
        out += "unicodelist_" + n + ", ";
    }
    out += std::to_string(records.size()) + ", " + std::to_string(font.height) + ", " +
           std::to_string(font.baseline) + ", " + std::to_string(font.pixAboveTop) + ", " +
           std::to_string(font.pixBelowBottom) + ", " + std::to_string(font.bitsPerPixel) + ", " +
           (font.byteAlignRow ? "1" : "0") + ", " + std::to_string(font.maxLeft) + ", " +
           std::to_string(font.maxRight) + ", unicodes_" + n + ", kerning_" + n + ", " +
           hex(font.fallbackChar, 4) + ", " + hex(font.ellipsisChar, 4) + ", 0, 0);\n";
    out += "    return font;\n}\n";
    return out;
}

std::vector<uint8_t> writeBinary(const Font& font)
{
    std::vector<uint32_t> offsets;
    const std::vector<Record> records = makeRecords(font, offsets);
    uint32_t kerningPairs = 0;
    uint32_t dataBytes = 0;
    for (const Glyph& g : font.glyphs)
    {
        kerningPairs += static_cast<uint32_t>(g.kerning.size());
        dataBytes += static_cast<uint32_t>(g.data.size());
    }
    const uint32_t headerSize = 44;
    const uint32_t offsetToTable = headerSize;
    const uint32_t offsetToKerning = offsetToTable + 14 * static_cast<uint32_t>(records.size());
    const uint32_t offsetToGlyphs = offsetToKerning + 4 * kerningPairs;
    const uint32_t size = offsetToGlyphs + dataBytes;

    std::vector<uint8_t> out;
    put32(out, font.fontIndex);
    put32(out, size);
    put32(out, offsetToTable);
    put32(out, kerningPairs ? offsetToKerning : 0);
    put32(out, offsetToGlyphs);
    put32(out, 0); // no substitution table
    put32(out, 0); // no contextual forms
    put16(out, static_cast<uint32_t>(records.size()));
    put16(out, static_cast<uint32_t>(font.height));
    put16(out, static_cast<uint32_t>(font.baseline));
    out.push_back(static_cast<uint8_t>(font.pixAboveTop));
    out.push_back(static_cast<uint8_t>(font.pixBelowBottom));
    out.push_back(static_cast<uint8_t>(font.bitsPerPixel));
    out.push_back(font.byteAlignRow ? 1 : 0);
    out.push_back(static_cast<uint8_t>(font.maxLeft));
    out.push_back(static_cast<uint8_t>(font.maxRight));
    put16(out, font.fallbackChar);
    put16(out, font.ellipsisChar);

    // One data area for all pages: offsets count from offsetToGlyphs.
    uint32_t dataOffset = 0;
    for (size_t i = 0; i < records.size(); ++i)
    {
        const Record& r = records[i];
        put32(out, font.glyphs[i].data.empty() ? 0 : dataOffset);
        dataOffset += static_cast<uint32_t>(font.glyphs[i].data.size());
        put16(out, r.unicode);
        out.push_back(r.width);
        out.push_back(r.height);
        out.push_back(r.top);
        out.push_back(static_cast<uint8_t>(r.left));
        out.push_back(r.advance);
        out.push_back(r.kerningTablePos);
        out.push_back(r.kerningTableSize);
        out.push_back(r.flags);
    }
    for (const Glyph& g : font.glyphs)
    {
        for (const KerningPair& k : g.kerning)
        {
            put16(out, k.prevChar);
            out.push_back(static_cast<uint8_t>(k.distance));
            out.push_back(0);
        }
    }
    for (const Glyph& g : font.glyphs)
    {
        out.insert(out.end(), g.data.begin(), g.data.end());
    }
    return out;
}
} // namespace fontconvert
