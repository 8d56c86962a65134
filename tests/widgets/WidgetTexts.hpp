#ifndef TESTS_WIDGETS_WIDGETTEXTS_HPP
#define TESTS_WIDGETS_WIDGETTEXTS_HPP

// The widget tests' own texts: one language given as a translation, typed texts in every
// alignment, all in the 12-pixel DejaVu Sans of tests/widgets/fonts. Registering them
// replaces the registered text tables until the object is destroyed.

#include <hmi/GeneratedFont.hpp>
#include <hmi/TextTables.hpp>
#include <hmi/TypedText.hpp>

#include <vector>

hmi::GeneratedFont& getFont_widgets_sans_12();

namespace hmi
{
namespace test
{
enum WidgetTextId
{
    WILDCARD_LEFT,   ///< "<>" (one wildcard marker), left aligned
    WILDCARD_CENTER, ///< "<>", centred
    WILDCARD_RIGHT,  ///< "<>", right aligned
    PANGRAM_LEFT,    ///< a sentence of several words, left aligned
    PANGRAM_CENTER,
    PANGRAM_RIGHT,
    COUNT_OF,  ///< "Count: <> of <>", centred
    TWO_LINES, ///< "Hello\nwide world", left aligned
    TWO_LINES_CENTER,
    TWO_LINES_RIGHT,
    LABEL_CENTER, ///< "OK", centred
    NUMBER_OF_WIDGET_TEXTS
};

class WidgetTexts
{
public:
    WidgetTexts();
    ~WidgetTexts();

    static const Font& font() { return getFont_widgets_sans_12(); }

private:
    std::vector<uint32_t> blob; // 4-byte aligned translation
    const TextTables* previousTables = nullptr;
};
} // namespace test
} // namespace hmi

#endif
