#include <texts/ApplicationTextTables.hpp>
#include <texts/TextKeysAndLanguages.hpp>
#include <texts/TypedTextDatabase.hpp>

extern const hmi::UnicodeChar texts_all_languages[];
extern const hmi::uint32* const builtInIndices[NUMBER_OF_LANGUAGES];
extern const hmi::TypedText::TypedTextData* const typedTextDatabaseArray[];

namespace
{
// The translation blob set for each language, null while its built-in texts are used.
const hmi::TranslationHeader* languagesArray[NUMBER_OF_LANGUAGES] = {0};
} // namespace

const hmi::TextTables& applicationTextTables()
{
    static const hmi::TextTables tables = {
        NUMBER_OF_LANGUAGES,    texts_all_languages,           builtInIndices,
        typedTextDatabaseArray, TypedTextDatabase::getFonts(), TypedTextDatabase::getInstanceSize(),
        languagesArray};
    return tables;
}
