// A binary font file through the font cache and string drawing: the header, the glyph
// records, the substitution (GSUB) and contextual-form tables are loaded as a cached font,
// strings are cached (plainly and as ligatures) and drawn with every text rotation and a
// wrapping action. The strings mix Latin, Arabic, Thai and Devanagari with the code points of
// the file's first glyph records, so the substitution rules the file holds get used.

#include <fonts/FontFixtures.hpp>

#include <hmi/CachedFont.hpp>
#include <hmi/FontCache.hpp>
#include <hmi/TypedText.hpp>
#include <hmi/Unicode.hpp>

#include "FuzzDisplay.hpp"

#include <vector>

using namespace hmi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    test::MemoryFontDataReader reader(std::vector<uint8_t>(data, data + size));
    std::vector<uint8_t> memory(4096);
    FontCache cache;
    cache.setMemory(memory.data(), static_cast<uint32_t>(memory.size()));
    cache.setReader(&reader);

    static CachedFont font;
    static const Font* fonts[] = {&font};
    static const TypedText::TypedTextData records[] = {{0, LEFT, TEXT_DIRECTION_LTR}};
    TypedText::registerTypedTextDatabase(records, fonts, 1);
    font = CachedFont();
    cache.initializeCachedFont(TypedText(0), &font, true);

    std::vector<UnicodeChar> text = {'A',    'f',    'i',    ' ',    0x0644, 0x0627, 0x064E, 0x0E1B,
                                     0x0E34, 0x0E38, 0x0915, 0x093F, 0x0902, '\n',   '?'};
    // The code points of the first records, when the file has any.
    for (uint32_t r = 0; r < 6 && 44 + 14 * r + 6 <= size; r++)
    {
        const uint32_t at = 44 + 14 * r + 4;
        const UnicodeChar c = static_cast<UnicodeChar>(data[at] | (data[at + 1] << 8));
        if (c != 0 && c != 0x0002)
        {
            text.push_back(c);
        }
    }
    text.push_back(0);

    cache.cacheString(TypedText(0), text.data());
    cache.cacheLigatures(&font, TypedText(0), text.data());

    fuzz::FuzzDisplay display(64);
    const TextRotation rotations[] = {TEXT_ROTATE_0, TEXT_ROTATE_90, TEXT_ROTATE_180, TEXT_ROTATE_270};
    for (TextRotation rotation : rotations)
    {
        LCD::StringVisuals visuals(&font, 0xFFFF, 255, LEFT, 0, rotation, TEXT_DIRECTION_LTR, 0,
                                   rotation == TEXT_ROTATE_0 ? WIDE_TEXT_WORDWRAP : WIDE_TEXT_NONE);
        display.lcd.drawString(Rect(2, 2, 60, 60), Rect(0, 0, 60, 60), visuals, text.data());
    }
    font.getStringWidth(text.data());
    TypedText::registerTypedTextDatabase(0, 0, 0);
    return 0;
}
