/*
 * Packs a small table of strings into a binary translation in memory and makes it the current
 * language for as long as a WidgetTexts object lives. The constructor lays out the blob, saves the
 * installed tables and then registers its own; the destructor undoes this in a matching order.
 */
#include "WidgetTexts.hpp"

#include <hmi/Texts.hpp>

#include <cstring>
#include <string>

namespace hmi
{
namespace test
{
namespace
{
struct TextEntry
{
    const char* text; // '|' stands for the wildcard marker
    Alignment alignment;
};

// Row order must follow WidgetTextId, since a text's position here is its id. A missing row would
// be zero-filled and leave a null text for the constructor's loop to read.
const TextEntry entries[NUMBER_OF_WIDGET_TEXTS] = {
    {"|", LEFT},
    {"|", CENTER},
    {"|", RIGHT},
    {"Pack my box with five dozen liquor jugs.", LEFT},
    {"Pack my box with five dozen liquor jugs.", CENTER},
    {"Pack my box with five dozen liquor jugs.", RIGHT},
    {"Count: | of |", CENTER},
    {"Hello\nwide world", LEFT},
    {"Hello\nwide world", CENTER},
    {"Hello\nwide world", RIGHT},
    {"OK", CENTER},
};

const Font* const fonts[] = {&getFont_widgets_sans_12()};
const Texts texts;

// One language with no built-in texts: the translation blob is all there is.
const TranslationHeader* translations[1] = {0};
const TextTables tables = {1, 0, 0, 0, fonts, NUMBER_OF_WIDGET_TEXTS, translations};
} // namespace

WidgetTexts::WidgetTexts()
{
    // Header, the texts (UTF-16, each ended by 0), the index of each text's first character,
    // then the typed-text records.
    std::vector<UnicodeChar> chars;
    std::vector<uint32_t> indices;
    std::vector<TypedText::TypedTextData> records;
    for (const TextEntry& s : entries)
    {
        // Counted in characters, not bytes: "|" takes two with its terminator, so the first four
        // texts start at 0, 2, 4 and 6.
        indices.push_back(static_cast<uint32_t>(chars.size()));
        for (const char* p = s.text; *p; p++)
        {
            // Each char becomes one UTF-16 unit, so the entries must stay plain ASCII.
            chars.push_back(*p == '|' ? 2 : static_cast<UnicodeChar>(*p));
        }
        chars.push_back(0);
        TypedText::TypedTextData r = {};
        r.fontIdx = 0;
        r.alignment = s.alignment;
        r.direction = TEXT_DIRECTION_LTR;
        records.push_back(r);
    }
    // An even count of 2-byte characters keeps the 32-bit index table 4-byte aligned; the present
    // texts give 197, padded to 198.
    if (chars.size() % 2)
    {
        chars.push_back(0);
    }
    const uint32_t textsAt = sizeof(TranslationHeader);
    const uint32_t indicesAt = textsAt + static_cast<uint32_t>(chars.size() * sizeof(UnicodeChar));
    const uint32_t recordsAt = indicesAt + static_cast<uint32_t>(indices.size() * sizeof(uint32_t));
    const uint32_t size =
        recordsAt + static_cast<uint32_t>(records.size() * sizeof(TypedText::TypedTextData));
    // Rounds up to whole 32-bit words, leaving any tail bytes zero.
    blob.assign((size + 3) / 4, 0);
    uint8_t* b = reinterpret_cast<uint8_t*>(blob.data());
    const TranslationHeader header = {textsAt, indicesAt, recordsAt};
    std::memcpy(b, &header, sizeof(header));
    std::memcpy(b + textsAt, chars.data(), chars.size() * sizeof(UnicodeChar));
    std::memcpy(b + indicesAt, indices.data(), indices.size() * sizeof(uint32_t));
    std::memcpy(b + recordsAt, records.data(), records.size() * sizeof(TypedText::TypedTextData));

    previousTables = Texts::getTables();
    Texts::setTables(&tables);
    Texts::setTranslation(0, blob.data());
    Texts::setLanguage(0);
    TypedText::registerTexts(&texts);
}

WidgetTexts::~WidgetTexts()
{
    // Cleared while this object's tables are still installed, because the blob is freed right
    // after this body.
    Texts::setTranslation(0, 0);
    Texts::setTables(previousTables);
    Texts::setLanguage(0);
    TypedText::registerTypedTextDatabase(0, 0, 0);
    TypedText::registerTexts(0);
}
} // namespace test
} // namespace hmi
