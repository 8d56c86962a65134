#ifndef HMI_TEXTTABLES_HPP
#define HMI_TEXTTABLES_HPP

#include <hmi/Font.hpp>
#include <hmi/Texts.hpp>
#include <hmi/TypedText.hpp>

namespace hmi
{
/// The text tables of one application, as Texts reads them: the built-in texts of every
/// language, their typed-text records, the fonts those records name, and the application's
/// storage for the translation blob of each language. Start-up hands them to
/// Texts::setTables() before it selects a language.
struct TextTables
{
    uint16_t numberOfLanguages;
    const UnicodeChar* builtInTexts;                   ///< every built-in text, each ended by 0
    const uint32_t* const* builtInIndices;             ///< per language: index of each text's first character
    const TypedText::TypedTextData* const* typedTexts; ///< per language: its typed-text records
    const Font* const* fonts;                          ///< indexed by font id
    uint16_t numberOfTypedTexts;
    const TranslationHeader** translations; ///< per language: its blob, or null
};
} // namespace hmi

#endif
