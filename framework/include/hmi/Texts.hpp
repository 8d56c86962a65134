#ifndef HMI_TEXTS_HPP
#define HMI_TEXTS_HPP

#include <hmi/hal/Types.hpp>

namespace hmi
{
/// Header at the start of a translation blob (12 bytes, little-endian); the offsets count
/// from the blob's start.
struct TranslationHeader
{
    uint32_t offset_to_texts;     ///< all texts, each terminated by 0
    uint32_t offset_to_indices;   ///< per text id, the index of its first character (uint32_t)
    uint32_t offset_to_typedtext; ///< the language's typed-text records
};

struct TextTables;

/// The texts of the current language. The tables themselves are generated with the texts and
/// registered by start-up (setTables); a language can also be given as a translation blob at
/// run time.
class Texts
{
public:
    /// Makes tables the texts every later call reads; null leaves no language to select.
    static void setTables(const TextTables* tables);
    static const TextTables* getTables();

    /// Selects language id: its translation blob when one is set, else its built-in tables,
    /// and registers its typed-text records. An unknown id changes nothing.
    static void setLanguage(LanguageId id);
    static LanguageId getLanguage() { return currentLanguage; }
    /// Stores the blob for language id; it takes effect at the next setLanguage. Ids beyond
    /// the languages are ignored.
    static void setTranslation(LanguageId id, const void* translation);

    /// Text id of the current language (null before a language is selected).
    const UnicodeChar* getText(TypedTextId id) const;

private:
    static LanguageId currentLanguage;
};
} // namespace hmi

#endif
