#ifndef TESTS_TEXT_TEXTFIXTURE_HPP
#define TESTS_TEXT_TEXTFIXTURE_HPP

// Small fonts built in the test and a memory display behind the 16-bit driver.
//
// TestFont turns a list of glyph metrics into a GeneratedFont: a sorted glyph table, kerning
// pairs grouped per glyph, and pixel data of any bit depth (rows byte-aligned or packed) from
// a function of the glyph's code and pixel position. Every page pointer points at the one
// data block, so code points of any page work.
//
// TextDisplay is a width x height RGB565 frame buffer with a DMA engine whose capability mask
// a test chooses; ink() renders a region as text ('#' where a pixel differs from the
// background, '.' elsewhere) so expected layouts read as pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <hmi/GeneratedFont.hpp>
#include <hmi/lcd/LCD.hpp>
#include <memory>
#include <platform/driver/lcd/LCD16bpp.hpp>
#include <string>
#include <support/TestHAL.hpp>
#include <vector>

namespace hmi
{
namespace test
{
struct GlyphSpec
{
    UnicodeChar code;
    uint16_t width;
    uint16_t height;
    int16_t top;
    int8_t left;
    uint16_t advance;
};

struct KerningSpec
{
    UnicodeChar prev;
    UnicodeChar code;
    int8_t distance;
};

/// A GeneratedFont whose tables the object owns.
class TestFont
{
public:
    /// Pixel value (0 .. 2^bpp - 1) of column x, row y of the glyph of code.
    typedef std::function<int(UnicodeChar code, int x, int y)> PixelFunction;

    struct Options
    {
        uint8_t bitsPerPixel = 4;
        bool byteAlignRow = true;
        uint16_t height = 10;
        uint16_t baseline = 8;
        uint8_t pixelsAboveTop = 0;
        uint8_t pixelsBelowBottom = 0;
        uint8_t maxLeft = 0;
        uint8_t maxRight = 0;
        UnicodeChar fallback = 0;
        UnicodeChar ellipsis = 0;
        const uint16_t* gsub = 0;
    };

    TestFont(std::vector<GlyphSpec> specs, const Options& o, std::vector<KerningSpec> kerning = {},
             PixelFunction pixel = PixelFunction())
        : options(o)
    {
        std::sort(specs.begin(), specs.end(),
                  [](const GlyphSpec& a, const GlyphSpec& b) { return a.code < b.code; });
        std::sort(kerning.begin(), kerning.end(),
                  [](const KerningSpec& a, const KerningSpec& b)
                  { return a.code != b.code ? a.code < b.code : a.prev < b.prev; });
        const int maxValue = (1 << o.bitsPerPixel) - 1;
        if (!pixel)
        {
            pixel = [maxValue](UnicodeChar, int, int) { return maxValue; };
        }
        for (const GlyphSpec& s : specs)
        {
            GlyphNode node = {};
            node.dataOffset = static_cast<uint32_t>(data.size());
            node.unicode = s.code;
            node._width = static_cast<uint8_t>(s.width & 0xFF);
            node._height = static_cast<uint8_t>(s.height & 0xFF);
            node._advance = static_cast<uint8_t>(s.advance & 0xFF);
            node.flags = static_cast<uint8_t>((s.width & 0x100 ? GLYPH_DATA_WIDTH_BIT8 : 0) |
                                              (s.height & 0x100 ? GLYPH_DATA_HEIGHT_BIT8 : 0) |
                                              (s.advance & 0x100 ? GLYPH_DATA_ADVANCE_BIT8 : 0));
            node.setTop(s.top);
            node.left = s.left;
            uint16_t firstPair = static_cast<uint16_t>(pairs.size());
            for (const KerningSpec& k : kerning)
            {
                if (k.code == s.code)
                {
                    pairs.push_back(KerningNode{k.prev, k.distance, 0});
                }
            }
            node._kerningTablePos = static_cast<uint8_t>(firstPair & 0xFF);
            node.flags = static_cast<uint8_t>(node.flags | ((firstPair >> 8) & 7));
            node.kerningTableSize = static_cast<uint8_t>(pairs.size() - firstPair);
            appendPixels(s, pixel, o.bitsPerPixel, o.byteAlignRow);
            glyphs.push_back(node);
        }
        if (pairs.empty())
        {
            pairs.push_back(KerningNode{0, 0, 0});
        }
        data.push_back(0); // never an empty block
        for (const uint8_t*& page : pages)
        {
            page = data.data();
        }
        font.reset(new GeneratedFont(glyphs.data(), static_cast<uint16_t>(glyphs.size()), o.height,
                                     o.baseline, o.pixelsAboveTop, o.pixelsBelowBottom, o.bitsPerPixel,
                                     o.byteAlignRow, o.maxLeft, o.maxRight, pages, pairs.data(), o.fallback,
                                     o.ellipsis, o.gsub, 0));
    }

    /// Not copied: the font points into this object's tables.
    TestFont(const TestFont&) = delete;
    TestFont& operator=(const TestFont&) = delete;

    const GeneratedFont& get() const { return *font; }
    const GeneratedFont* operator->() const { return font.get(); }

private:
    void appendPixels(const GlyphSpec& s, const PixelFunction& pixel, int bpp, bool aligned)
    {
        uint32_t bit = 0;
        std::vector<uint8_t> bytes;
        for (int y = 0; y < s.height; y++)
        {
            if (aligned)
            {
                bit = (bit + 7) & ~7u;
            }
            for (int x = 0; x < s.width; x++, bit += bpp)
            {
                if (bytes.size() <= bit / 8)
                {
                    bytes.resize(bit / 8 + 1, 0);
                }
                bytes[bit / 8] = static_cast<uint8_t>(bytes[bit / 8] | (pixel(s.code, x, y) << (bit % 8)));
            }
        }
        data.insert(data.end(), bytes.begin(), bytes.end());
    }

    Options options;
    std::vector<GlyphNode> glyphs;
    std::vector<KerningNode> pairs;
    std::vector<uint8_t> data;
    const uint8_t* pages[32];
    std::unique_ptr<GeneratedFont> font;
};

/// A UTF-16 copy of an 8-bit text (with its terminator) that lives as long as the object.
class U16
{
public:
    U16(const char* s)
    {
        for (; *s; s++)
        {
            text.push_back(static_cast<unsigned char>(*s));
        }
        text.push_back(0);
    }
    U16(std::initializer_list<UnicodeChar> chars) : text(chars) { text.push_back(0); }
    operator const UnicodeChar*() const { return text.data(); }
    const UnicodeChar* c_str() const { return text.data(); }

private:
    std::vector<UnicodeChar> text;
};

class TextDisplay
{
public:
    TextDisplay(uint16_t width, uint16_t height) : W(width), H(height), hal(dma, lcd, touch, width, height)
    {
        hal.initialize();
        hal.useBuffers(false);
        dma.setAllowed(true);
        fill(0);
    }

    uint16_t& px(int x, int y) { return hal.buffer0[x + y * W]; }

    void fill(uint16_t v) { std::fill(hal.buffer0.begin(), hal.buffer0.end(), v); }

    /// Rows of the region: '#' where a pixel differs from background, '.' elsewhere.
    std::vector<std::string> ink(const Rect& r, uint16_t background = 0)
    {
        std::vector<std::string> rows;
        for (int y = r.y; y < r.bottom(); y++)
        {
            std::string row;
            for (int x = r.x; x < r.right(); x++)
            {
                row += px(x, y) != background ? '#' : '.';
            }
            rows.push_back(row);
        }
        return rows;
    }

    /// Bounding box of every pixel that differs from background; empty when none does.
    Rect inkBounds(uint16_t background = 0)
    {
        int x0 = W, y0 = H, x1 = -1, y1 = -1;
        for (int y = 0; y < H; y++)
        {
            for (int x = 0; x < W; x++)
            {
                if (px(x, y) != background)
                {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
            }
        }
        if (x1 < 0)
        {
            return Rect();
        }
        return Rect(static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<int16_t>(x1 - x0 + 1),
                    static_cast<int16_t>(y1 - y0 + 1));
    }

    const uint16_t W;
    const uint16_t H;
    RecordingDMA dma;
    ScriptedTouchController touch;
    LCD16bpp lcd;
    TestHAL hal;
};

/// Visuals for white opaque text; tests change what they need.
inline LCD::StringVisuals visualsFor(const Font& font, Alignment alignment = LEFT,
                                     WideTextAction action = WIDE_TEXT_NONE,
                                     TextRotation rotation = TEXT_ROTATE_0)
{
    return LCD::StringVisuals(&font, 0xFFFFFFFF, 255, alignment, 0, rotation, TEXT_DIRECTION_LTR, 0, action);
}
} // namespace test
} // namespace hmi

#endif
