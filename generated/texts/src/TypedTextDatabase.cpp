// Generated: typed-text records and the font table.

#include <fonts/GeneratedFonts.hpp>
#include <texts/TypedTextDatabase.hpp>

// Filled during static initialisation, each call creating its font: font 0, 1, then 2.
const hmi::Font* hmi_fonts[TypedTextDatabase::NUMBER_OF_FONTS] = {
    &(getFont_sans_20_4bpp()), &(getFont_sans_40_4bpp()), &(getFont_sans_10_4bpp())};

// A const object at namespace scope is local to its file by default; extern gives the table
// external linkage.
extern const hmi::TypedText::TypedTextData typedText_database_DEFAULT[] = {
    {0, hmi::LEFT, hmi::TEXT_DIRECTION_LTR}};

extern const hmi::TypedText::TypedTextData* const typedTextDatabaseArray[] = {typedText_database_DEFAULT};

namespace TypedTextDatabase
{
// The language id is ignored, so every language gets the same table.
const hmi::TypedText::TypedTextData* getInstance(hmi::LanguageId /*id*/)
{
    return typedText_database_DEFAULT;
}

hmi::uint16 getInstanceSize()
{
    return 0;
}

const hmi::Font** getFonts()
{
    // This is the live table, not a copy: a later setFont() or resetFont() shows through the
    // returned pointer.
    return hmi_fonts;
}

const hmi::Font* setFont(hmi::FontId fontId, const hmi::Font* font)
{
    // An id past the table returns null and changes nothing.
    if (fontId >= NUMBER_OF_FONTS)
    {
        return 0;
    }
    const hmi::Font* old = hmi_fonts[fontId];
    hmi_fonts[fontId] = font;
    // The replaced pointer goes back to the caller, who can restore it later.
    return old;
}

void resetFont(hmi::FontId fontId)
{
    // Each case repeats the table's initial entry; other ids are ignored.
    switch (fontId)
    {
    case 0:
        hmi_fonts[0] = &(getFont_sans_20_4bpp());
        break;
    case 1:
        hmi_fonts[1] = &(getFont_sans_40_4bpp());
        break;
    case 2:
        hmi_fonts[2] = &(getFont_sans_10_4bpp());
        break;
    default:
        break;
    }
}
} // namespace TypedTextDatabase
