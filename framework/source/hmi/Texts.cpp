// The selection of the current language, over the text tables the application registers.
//
// A language's texts are one block of 0-terminated strings plus, per text id, the index of
// its first character. They come from the built-in tables or, once a translation is set for
// the language, from that blob (TranslationHeader at its start).

#include <hmi/TextTables.hpp>
#include <hmi/Texts.hpp>
#include <hmi/TypedText.hpp>

#include <cstddef>
#include <cstring>

namespace
{
const hmi::TextTables* tables = 0;
const hmi::UnicodeChar* currentLanguagePtr = 0;
const hmi::uint32* currentLanguageIndices = 0;

/// A header field; the blob need not be aligned.
hmi::uint32 field(const void* blob, size_t offset)
{
    hmi::uint32 value;
    std::memcpy(&value, static_cast<const hmi::uint8*>(blob) + offset, sizeof(value));
    return value;
}

bool isLanguage(hmi::LanguageId id)
{
    return tables != 0 && id < tables->numberOfLanguages;
}
} // namespace

hmi::LanguageId hmi::Texts::currentLanguage = 0;

void hmi::Texts::setTables(const TextTables* newTables)
{
    tables = newTables;
}

const hmi::TextTables* hmi::Texts::getTables()
{
    return tables;
}

void hmi::Texts::setLanguage(LanguageId id)
{
    if (!isLanguage(id))
    {
        return;
    }
    const TypedText::TypedTextData* records = 0;
    const TranslationHeader* header = tables->translations[id];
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
    else if (tables->builtInIndices != 0 && tables->typedTexts != 0)
    {
        currentLanguagePtr = tables->builtInTexts;
        currentLanguageIndices = tables->builtInIndices[id];
        records = tables->typedTexts[id];
    }
    if (records != 0)
    {
        currentLanguage = id;
        TypedText::registerTypedTextDatabase(records, tables->fonts, tables->numberOfTypedTexts);
    }
}

void hmi::Texts::setTranslation(LanguageId id, const void* translation)
{
    if (isLanguage(id))
    {
        tables->translations[id] = static_cast<const TranslationHeader*>(translation);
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
