// Speed of text on the 240 x 320 display: a screen of word-wrapped text, one short label
// drawn into a small invalidated area, the width measure, the text provider with GSUB
// rules, and blending single glyphs of 4 and 8 bits per pixel.

#include <benchmark/benchmark.h>

#include "BenchDisplay.hpp"

#include <hmi/GeneratedFont.hpp>
#include <hmi/TextProvider.hpp>
#include <memory>
#include <vector>

namespace
{
using namespace hmi;

/// A 4-bit font of the printable ASCII characters, 7 x 12 glyphs advancing 8, with a few
/// kerning pairs and shaded pixels.
class BenchFont
{
public:
    // Builds the glyphs for codes 32 to 126, with the code minus 32 as the index. The font object
    // comes last, because it is given pointers to the finished tables.
    explicit BenchFont(uint8_t bpp) : nodes(95)
    {
        // Rows are padded to whole bytes: 7 pixels take 4 bytes at 4 bits and 7 bytes at 8 bits,
        // so a glyph image is 48 or 84 bytes.
        const int rowBytes = (7 * bpp + 7) / 8;
        for (int i = 0; i < 95; i++)
        {
            GlyphNode& n = nodes[i];
            n = GlyphNode();
            // Taken before the image is appended, so each image begins where the previous one
            // ended. The space adds no bytes and so shares offset 0 with the exclamation mark.
            n.dataOffset = static_cast<uint32_t>(data.size());
            n.unicode = static_cast<UnicodeChar>(32 + i);
            n._width = i == 0 ? 0 : 7;
            n._height = i == 0 ? 0 : 12;
            n.setTop(12);
            n._advance = 8;
            for (int b = 0; b < (i == 0 ? 0 : rowBytes * 12); b++)
            {
                // Wraps modulo 256, which gives a repeatable mix of light and dark pixels,
                // different for each glyph.
                data.push_back(static_cast<uint8_t>(b * 37 + i));
            }
        }
        // A single pair, A with V, one pixel closer. It is stored with the V, whose table size is
        // set to 1. The words of paragraph() contain it twice, in AVA and in WAVE.
        pairs.push_back(KerningNode{'A', -1, 0});
        nodes['V' - 32].kerningTableSize = 1;
        data.push_back(0);
        // Only valid after the last push_back, since a growing vector can move its storage.
        pages[0] = data.data();
        font.reset(new GeneratedFont(nodes.data(), 95, 14, 12, 0, 2, bpp, 1, 0, 0, pages, pairs.data(), '?',
                                     '.', 0, 0));
    }
    const GeneratedFont& get() const { return *font; }

private:
    std::vector<GlyphNode> nodes;
    std::vector<KerningNode> pairs;
    std::vector<uint8_t> data;
    // The font is given the address of this array, so a BenchFont has to stay where it was built.
    const uint8_t* pages[1];
    // Declared last and so destroyed first, before the tables it points to.
    std::unique_ptr<GeneratedFont> font;
};

const BenchFont& font4()
{
    static const BenchFont f(4);
    return f;
}

std::vector<UnicodeChar> paragraph()
{
    const char* words = "The quick brown fox jumps over the lazy dog. AVA WAVE 0123456789 ";
    std::vector<UnicodeChar> text;
    // The phrase has 65 characters and is added whole, so the text ends at 11 copies, 715
    // characters, plus the terminating zero. At an advance of 8 about 30 characters fit on a
    // 240-pixel line.
    while (text.size() < 700)
    {
        for (const char* p = words; *p; p++)
        {
            text.push_back(static_cast<unsigned char>(*p));
        }
    }
    text.push_back(0);
    return text;
}

void BM_DrawWrappedScreen(benchmark::State& state)
{
    const std::vector<UnicodeChar> text = paragraph();
    const LCD::StringVisuals visuals(&font4().get(), 0xFFFFFFFF, static_cast<uint8_t>(state.range(0)), LEFT,
                                     0, TEXT_ROTATE_0, TEXT_DIRECTION_LTR, 0, WIDE_TEXT_WORDWRAP);
    LCD16bpp& lcd = bench::benchDisplay().lcd;
    const Rect screen(0, 0, 240, 320);
    for (auto _ : state)
    {
        lcd.drawString(screen, screen, visuals, text.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawWrappedScreen)->ArgName("alpha")->Arg(255)->Arg(128);

void BM_DrawLabelPart(benchmark::State& state)
{
    // The bottom strip of a long paragraph: every line above it is scanned and skipped.
    const std::vector<UnicodeChar> text = paragraph();
    const LCD::StringVisuals visuals(&font4().get(), 0xFFFFFFFF, 255, CENTER, 0, TEXT_ROTATE_0,
                                     TEXT_DIRECTION_LTR, 0, WIDE_TEXT_WORDWRAP);
    LCD16bpp& lcd = bench::benchDisplay().lcd;
    for (auto _ : state)
    {
        // The text is laid out over the whole screen, but only rows 300 to 319 are to be drawn.
        lcd.drawString(Rect(0, 0, 240, 320), Rect(0, 300, 240, 20), visuals, text.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawLabelPart);

void BM_StringWidth(benchmark::State& state)
{
    const std::vector<UnicodeChar> text = paragraph();
    for (auto _ : state)
    {
        // Measuring reads the provider to its end, so each pass needs a fresh one. Its set-up is
        // part of the measured time.
        TextProvider p;
        p.initialize(text.data());
        benchmark::DoNotOptimize(LCD::stringWidth(p, font4().get(), 0x7FFF, TEXT_DIRECTION_LTR));
    }
    // The terminating zero is not counted as a character.
    state.SetItemsProcessed(state.iterations() * (text.size() - 1));
}
BENCHMARK(BM_StringWidth);

// Variadic only to obtain the va_list that initialize() takes. The caller passes no further
// arguments, so the text must not contain placeholders that would read one.
void initializeWithTable(TextProvider& p, const uint16_t* gsub, const UnicodeChar* text, ...)
{
    va_list args;
    va_start(args, text);
    p.initialize(text, args, gsub, 0);
    va_end(args);
}

void BM_ProviderWithGsub(benchmark::State& state)
{
    // "fi" and "ff" ligatures; every character is looked up in the index.
    static const uint16_t gsub[] = {'f', 2,   0x0201, 'f',    'i',    0xFB01, 0x0201,
                                    'f', 'f', 0xFB00, 0x0101, 0xFFFF, 0};
    const std::vector<UnicodeChar> text = paragraph();
    for (auto _ : state)
    {
        TextProvider p;
        initializeWithTable(p, gsub, text.data());
        // The provider returns zero at the end of the text, which ends the loop; the characters
        // themselves are not used.
        while (p.getNextLigature(TEXT_DIRECTION_LTR) != 0)
        {
        }
    }
    state.SetItemsProcessed(state.iterations() * (text.size() - 1));
}
BENCHMARK(BM_ProviderWithGsub);

void BM_DrawGlyph(benchmark::State& state)
{
    // Built here for the requested depth, outside the timed loop. It must outlive the loop, since
    // glyph and pixels point into its tables.
    const BenchFont f(static_cast<uint8_t>(state.range(0)));
    const uint8_t* pixels = 0;
    uint8_t bpp = 0;
    // Looked up once, so that only the blending is timed. The call also fills in pixels and bpp.
    const GlyphNode* glyph = f.get().getGlyph('W', pixels, bpp);
    LCD16bpp& lcd = bench::benchDisplay().lcd;
    const Rect area(0, 0, 240, 320);
    for (auto _ : state)
    {
        lcd.drawGlyph(0, area, 100, 100, 0, 0, area, glyph, pixels, 1, 0xFF20C0FF, bpp, 255, TEXT_ROTATE_0);
        benchmark::ClobberMemory();
    }
    // Counts the 84 pixels of the glyph box at either depth, so the 4-bit and 8-bit rates compare
    // directly.
    state.SetItemsProcessed(state.iterations() * 7 * 12);
}
BENCHMARK(BM_DrawGlyph)->ArgName("bpp")->Arg(4)->Arg(8);
} // namespace
