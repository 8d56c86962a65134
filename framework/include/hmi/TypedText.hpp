#ifndef HMI_TYPEDTEXT_HPP
#define HMI_TYPEDTEXT_HPP

#include <hmi/Font.hpp>
#include <hmi/Texts.hpp>

namespace hmi
{
/// A text id together with the typography it is drawn with: font, alignment and direction,
/// read from the typed-text records of the current language.
class TypedText
{
public:
    /// The 2-byte typed-text record: the font's index, then alignment in bits 0-1 and text
    /// direction in bits 2-3 of the second byte.
    struct TypedTextData
    {
        uint8_t fontIdx;
        uint8_t alignment : 2;
        uint8_t direction : 2;
    };

    explicit TypedText(const TypedTextId id = TYPED_TEXT_INVALID) : typedTextId(id) {}
    virtual ~TypedText() {}

    TypedTextId getId() const { return typedTextId; }
    bool hasValidId() const { return typedTextId < numberOfTypedTexts; }

    /// The text in the current language. The id must be valid and the texts registered.
    const UnicodeChar* getText() const
    {
        assertValid();
        HMI_ASSERT(texts != 0 && "Texts have not been registered.");
        return texts->getText(typedTextId);
    }
    const Font* getFont() const
    {
        assertValid();
        return fonts[typedTexts[typedTextId].fontIdx];
    }
    FontId getFontId() const
    {
        assertValid();
        return typedTexts[typedTextId].fontIdx;
    }
    Alignment getAlignment() const
    {
        assertValid();
        return typedTexts[typedTextId].alignment;
    }
    TextDirection getTextDirection() const
    {
        assertValid();
        return typedTexts[typedTextId].direction;
    }

    /// Makes the records, the font array and their count the ones every typed text reads.
    static void registerTypedTextDatabase(const TypedTextData* data, const Font* const* fnt, const uint16_t n)
    {
        typedTexts = data;
        fonts = fnt;
        numberOfTypedTexts = n;
    }
    static void registerTexts(const Texts* t) { texts = t; }
    /// The registered texts (null before registration).
    static const Texts* getTexts() { return texts; }

    /// The registered font array (null before registration), indexed by font id.
    static const Font* const* getFonts() { return fonts; }
    static uint16_t getNumberOfTypedTexts() { return numberOfTypedTexts; }
    /// The registered records (null before registration).
    static const TypedTextData* getTypedTextDatabase() { return typedTexts; }

private:
    void assertValid() const
    {
        HMI_ASSERT(typedTexts != 0 && "TypedText database has not been initialized.");
        HMI_ASSERT(hasValidId() && "typedTextId larger than numberOfTypedTexts.");
    }

    TypedTextId typedTextId;

    static const TypedTextData* typedTexts;
    static const Texts* texts;
    static const Font* const* fonts;
    static uint16_t numberOfTypedTexts;
};

static_assert(sizeof(TypedText::TypedTextData) == 2, "TypedTextData is a 2-byte record");
} // namespace hmi

#endif
