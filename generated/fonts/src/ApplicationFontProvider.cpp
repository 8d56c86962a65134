// Generated: the application's font provider.

#include <fonts/ApplicationFontProvider.hpp>
#include <texts/TypedTextDatabase.hpp>

const hmi::Font* ApplicationFontProvider::getFont(hmi::FontId fontId)
{
    switch (fontId)
    {
    case 0:
    case 1:
    case 2:
        return TypedTextDatabase::getFonts()[fontId];
    default:
        return 0;
    }
}
