/*
 * Checks text lookup through Texts and the decoding of typed-text records through TypedText. Both
 * classes keep their tables in static state, so a test that points them at its own data has to
 * point them back before that data goes out of scope. The translation tests build a binary blob in
 * memory, hand over its address and select the language again, which is the step that puts the
 * blob to use. The record tests register small local arrays directly and finish by registering the
 * generated database.
 */
#include <hmi/Texts.hpp>
#include <hmi/TypedText.hpp>
#include <support/DeathText.hpp>
#include <texts/ApplicationTextTables.hpp>
#include <texts/TypedTextDatabase.hpp>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace hmi;

namespace
{
/// A translation blob: header, texts, indices, typed-text records; placed at offset shift
/// of its buffer so that it can start on an odd address.
std::vector<uint8_t> translation(size_t shift, const TypedText::TypedTextData& record)
{
    // The embedded zero ends the first text, and sizeof also counts the final terminator: 11
    // units, 22 bytes. "Welt" therefore starts at unit 6, the second index.
    const char16_t texts[] = u"Hallo\0Welt";
    const uint32_t indices[] = {0, 6};
    TranslationHeader header;
    // Offsets count from the header, not from the start of the buffer, so shift is left out. With
    // a 12-byte header the texts lie at 12, the indices at 12 + 22 = 34 and the record at 34 + 8 =
    // 42.
    header.offset_to_texts = sizeof(header);
    header.offset_to_indices = header.offset_to_texts + sizeof(texts);
    header.offset_to_typedtext = header.offset_to_indices + sizeof(indices);
    std::vector<uint8_t> blob(shift);
    auto append = [&blob](const void* p, size_t n)
    { blob.insert(blob.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n); };
    append(&header, sizeof(header));
    append(texts, sizeof(texts));
    append(indices, sizeof(indices));
    append(&record, sizeof(record));
    return blob;
}

// Copies up to the first zero unit. A null pointer becomes a visible marker, so a missing text
// fails the comparison instead of crashing the test.
std::u16string text(const UnicodeChar* t)
{
    return t ? std::u16string(reinterpret_cast<const char16_t*>(t)) : u"<null>";
}

class TextsTest : public ::testing::Test
{
protected:
    void SetUp() override { Texts::setTables(&applicationTextTables()); }
    void TearDown() override
    {
        // The order matters: clearing the translation has no effect on lookups until a language is
        // selected, so the selection must come second to let go of a test's blob.
        Texts::setTranslation(0, 0);
        Texts::setLanguage(0);
    }
    Texts texts;
};

TEST_F(TextsTest, TheBuiltInLanguageHasOneEmptyText)
{
    Texts::setLanguage(0);
    EXPECT_EQ(0, Texts::getLanguage());
    EXPECT_EQ(u"", text(texts.getText(0)));
    EXPECT_EQ(TypedTextDatabase::getInstance(0), TypedText::getTypedTextDatabase());
    EXPECT_EQ(TypedTextDatabase::getFonts(), TypedText::getFonts());
    EXPECT_EQ(0, TypedText::getNumberOfTypedTexts());
    // With a count of 0 even id 0 is out of range.
    for (TypedTextId id : {TypedTextId(0), TypedTextId(1), TYPED_TEXT_INVALID})
    {
        EXPECT_FALSE(TypedText(id).hasValidId()) << id;
    }
}

TEST_F(TextsTest, UnknownLanguagesChangeNothing)
{
    Texts::setLanguage(0);
    Texts::setLanguage(1);
    EXPECT_EQ(0, Texts::getLanguage());
    // The string is no valid blob; the test relies on it being dropped, as the selection below
    // would otherwise have to read it as a header.
    Texts::setTranslation(1, "ignored"); // no language 1: nothing is stored
    Texts::setLanguage(1);
    EXPECT_EQ(0, Texts::getLanguage());
    EXPECT_EQ(u"", text(texts.getText(0)));
}

TEST_F(TextsTest, ATranslationTakesEffectAtTheNextLanguageSelection)
{
    for (size_t shift : {size_t(0), size_t(1)}) // also a blob on an odd address
    {
        SCOPED_TRACE("shift " + std::to_string(shift));
        const TypedText::TypedTextData record = {2, RIGHT, TEXT_DIRECTION_RTL};
        const std::vector<uint8_t> blob = translation(shift, record);
        Texts::setLanguage(0);
        // Only the address is handed over: the pointer checks below expect results inside this
        // very buffer. The blob must stay alive until the translation is cleared and the language
        // selected again at the end of the pass.
        Texts::setTranslation(0, blob.data() + shift);
        EXPECT_EQ(u"", text(texts.getText(0))); // not yet
        Texts::setLanguage(0);
        if (shift == 0)
        {
            EXPECT_EQ(u"Hallo", text(texts.getText(0)));
            EXPECT_EQ(u"Welt", text(texts.getText(1)));
        }
        else
        {
            // UTF-16 texts on an odd address are read as they lie; the indices are exact.
            EXPECT_EQ(reinterpret_cast<const UnicodeChar*>(blob.data() + shift + 12) + 6, texts.getText(1));
        }
        // The blob's typed-text records are registered, with the generated count.
        EXPECT_EQ(reinterpret_cast<const TypedText::TypedTextData*>(blob.data() + shift + 12 + 22 + 8),
                  TypedText::getTypedTextDatabase());
        // With no generated typed texts the blob's record can't be reached through an id, so the
        // test compares its address and not its fields.
        EXPECT_EQ(0, TypedText::getNumberOfTypedTexts());

        Texts::setTranslation(0, 0);
        Texts::setLanguage(0);
        EXPECT_EQ(u"", text(texts.getText(0)));
    }
}

// Registers three records that differ in font, alignment and direction, checks the packed bytes of
// one of them, then reads all three back through the accessors.
TEST(TypedText, RecordsDecodeFontAlignmentAndDirection)
{
    // The middle entry is just a recognisable non-null address, here that of the array itself. It
    // is compared and never dereferenced.
    const Font* fonts[] = {0, reinterpret_cast<const Font*>(&fonts), 0};
    const TypedText::TypedTextData records[] = {
        {0, LEFT, TEXT_DIRECTION_LTR}, {1, CENTER, TEXT_DIRECTION_RTL}, {2, RIGHT, TEXT_DIRECTION_LTR}};
    TypedText::registerTypedTextDatabase(records, fonts, 3);
    uint8_t raw[2];
    // Looks at the stored bytes directly, because translation blobs carry records in this binary
    // layout: font id in the first byte, alignment and direction in the low half of the second.
    std::memcpy(raw, &records[1], 2);
    EXPECT_EQ(1, raw[0]);
    EXPECT_EQ(CENTER | (TEXT_DIRECTION_RTL << 2), raw[1] & 0x0F); // alignment bits 0-1, direction 2-3
    struct Case
    {
        TypedTextId id;
        FontId font;
        Alignment alignment;
        TextDirection direction;
    };
    for (const Case& c : {Case{0, 0, LEFT, TEXT_DIRECTION_LTR}, Case{1, 1, CENTER, TEXT_DIRECTION_RTL},
                          Case{2, 2, RIGHT, TEXT_DIRECTION_LTR}})
    {
        const TypedText t(c.id);
        EXPECT_TRUE(t.hasValidId());
        EXPECT_EQ(c.font, t.getFontId());
        EXPECT_EQ(fonts[c.font], t.getFont());
        EXPECT_EQ(c.alignment, t.getAlignment());
        EXPECT_EQ(c.direction, t.getTextDirection());
    }
    EXPECT_FALSE(TypedText(3).hasValidId());
    // The records and fonts above are local arrays, so the static pointers must be moved off them
    // before the test returns.
    TypedText::registerTypedTextDatabase(TypedTextDatabase::getInstance(0), TypedTextDatabase::getFonts(), 0);
}

TEST(TypedTextDeathTest, UseBeforeRegistrationOrWithAnInvalidId)
{
    // These strings repeat the text of the asserted conditions, so rewording an assertion means
    // changing them too.
    const char* const notInitialized = "typedTexts != 0 && \"TypedText database has not been initialized.\"";
    const char* const invalidId = "hasValidId() && \"typedTextId larger than numberOfTypedTexts.\"";
    const TypedText::TypedTextData records[] = {{0, LEFT, TEXT_DIRECTION_LTR}};
    const Font* fonts[] = {0};
    struct Case
    {
        const TypedText::TypedTextData* records;
        uint16_t count;
        const char* assertion;
    };
    // In the first case id 0 is also out of range for a count of 0, yet the message about the
    // missing database is expected: that check has to come first. The second case has one record
    // and asks for id 1.
    for (const Case& c : {Case{0, 0, notInitialized}, Case{records, 1, invalidId}})
    {
        TypedText::registerTypedTextDatabase(c.records, fonts, c.count);
        const TypedText t(c.count); // one past the last record
        EXPECT_DEATH(t.getFont(), test::literally(c.assertion));
        EXPECT_DEATH(t.getFontId(), test::literally(c.assertion));
        EXPECT_DEATH(t.getTextDirection(), test::literally(c.assertion));
        EXPECT_DEATH(t.getAlignment(), test::literally(c.assertion));
        EXPECT_DEATH(t.getText(), test::literally(c.assertion));
    }
    TypedText::registerTypedTextDatabase(TypedTextDatabase::getInstance(0), TypedTextDatabase::getFonts(), 0);
}
} // namespace
