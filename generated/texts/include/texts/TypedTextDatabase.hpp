#ifndef TEXTS_TYPEDTEXTDATABASE_HPP
#define TEXTS_TYPEDTEXTDATABASE_HPP

// Generated: the typed-text records per language and the table of the application's fonts.

#include <hmi/Font.hpp>
#include <hmi/TypedText.hpp>

namespace TypedTextDatabase
{
/// Number of entries of the font table (font ids 0 .. NUMBER_OF_FONTS - 1).
static const hmi::uint16 NUMBER_OF_FONTS = 3;

/// The typed-text records of language id (the same table for every language here).
const hmi::TypedText::TypedTextData* getInstance(hmi::LanguageId id);
/// Number of typed texts.
hmi::uint16 getInstanceSize();
/// The font table, indexed by font id.
const hmi::Font** getFonts();
/// Replaces the font of fontId and returns the one it replaced; null (and no change) for an
/// id outside the table.
const hmi::Font* setFont(hmi::FontId fontId, const hmi::Font* font);
/// Restores the generated font of fontId; other ids are ignored.
void resetFont(hmi::FontId fontId);
} // namespace TypedTextDatabase

#endif
