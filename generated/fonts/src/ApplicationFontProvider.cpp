// The application's font provider: the entries of the generated font table.

#include <fonts/ApplicationFontProvider.hpp>
#include <texts/TypedTextDatabase.hpp>

const hmi::Font* ApplicationFontProvider::getFont(hmi::FontId fontId)
{
    return fontId < TypedTextDatabase::NUMBER_OF_FONTS ? TypedTextDatabase::getFonts()[fontId] : 0;
}
