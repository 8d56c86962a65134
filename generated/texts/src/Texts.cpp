// The selection of the current language, over the tables textconvert generates.
//
// A language's texts are one block of 0-terminated strings plus, per text id, the index of
// its first character. They come from the built-in tables (TextsTables.cpp and the
// Language*.cpp files) or, once a translation is set for the language, from that blob
// (TranslationHeader at its start).

#include <hmi/Texts.hpp>
#include <hmi/TypedText.hpp>
#include <texts/TextKeysAndLanguages.hpp>
#include <texts/TypedTextDatabase.hpp>

#include <cstddef>
#include <cstring>

extern const hmi::UnicodeChar texts_all_languages[];
extern const hmi::uint32* const builtInIndices[NUMBER_OF_LANGUAGES];
extern const hmi::TypedText::TypedTextData* const typedTextDatabaseArray[];

namespace
{
const hmi::TranslationHeader* languagesArray[NUMBER_OF_LANGUAGES] = {0};
const hmi::UnicodeChar* currentLanguagePtr = 0;
const hmi::uint32* currentLanguageIndices = 0;

/// A header field; the blob need not be aligned.
hmi::uint32 field(const void* blob, size_t offset)
{
    hmi::uint32 value;
    std::memcpy(&value, static_cast<const hmi::uint8*>(blob) + offset, sizeof(value));
    return value;
}
} // namespace

hmi::LanguageId hmi::Texts::currentLanguage = 0;

void hmi::Texts::setLanguage(LanguageId id)
{
    if (id >= NUMBER_OF_LANGUAGES)
    {
        return;
    }
    const TypedText::TypedTextData* records = 0;
    const TranslationHeader* header = languagesArray[id];
    if (header != 0)
    {
        const uint8* blob = reinterpret_cast<const uint8*>(header);
        currentLanguagePtr = reinterpret_cast<const UnicodeChar*>(
            blob + field(header, offsetof(TranslationHeader, offset_to_texts)));
        currentLanguageIndices = reinterpret_cast<const uint32*>(
            blob + field(header, offsetof(TranslationHeader, offset_to_indices)));
        records = reinterpret_cast<const TypedText::TypedTextData*>(
            blob + field(header, offsetof(TranslationHeader, offset_to_typedtext)));
    }
    else
    {
        currentLanguagePtr = texts_all_languages;
        currentLanguageIndices = builtInIndices[id];
        records = typedTextDatabaseArray[id];
    }
    if (records != 0)
    {
        currentLanguage = id;
        TypedText::registerTypedTextDatabase(records, TypedTextDatabase::getFonts(),
                                             TypedTextDatabase::getInstanceSize());
    }
}

void hmi::Texts::setTranslation(LanguageId id, const void* translation)
{
    if (id < NUMBER_OF_LANGUAGES)
    {
        languagesArray[id] = static_cast<const TranslationHeader*>(translation);
    }
}

const hmi::UnicodeChar* hmi::Texts::getText(TypedTextId id) const
{
    if (currentLanguagePtr == 0 || currentLanguageIndices == 0)
    {
        return 0;
    }
    uint32 index;
    std::memcpy(&index, currentLanguageIndices + id, sizeof(index));
    return currentLanguagePtr + index;
}
