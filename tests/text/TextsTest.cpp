// Language selection over text tables the test registers itself: two languages with built-in
// texts, each registering its own typed-text records with the tables' fonts, and a translation
// blob that replaces a language's texts at its next selection.

#include <hmi/TextTables.hpp>
#include <hmi/Texts.hpp>
#include <hmi/TypedText.hpp>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace hmi;

namespace
{
// Four terminated texts lie end to end and are addressed by unit offset: "A" at 0, "BB" at 2, "x"
// at 5 and "yy" at 7. Language 1, text 1 is therefore found as indices[1][1] = 7, which reads
// "yy".
const UnicodeChar builtIn[] = {'A', 0, 'B', 'B', 0, 'x', 0, 'y', 'y', 0};
const uint32_t englishIndices[] = {0, 2};
const uint32_t otherIndices[] = {5, 7};
const uint32_t* const indices[] = {englishIndices, otherIndices};
const TypedText::TypedTextData englishRecords[] = {{0, LEFT, TEXT_DIRECTION_LTR},
                                                   {1, CENTER, TEXT_DIRECTION_LTR}};
// The two languages have separate record arrays, so a test can tell from the registered address
// alone which language's records are in use.
const TypedText::TypedTextData otherRecords[] = {{1, RIGHT, TEXT_DIRECTION_RTL},
                                                 {0, LEFT, TEXT_DIRECTION_RTL}};
const TypedText::TypedTextData* const records[] = {englishRecords, otherRecords};
const Font* const fonts[] = {0, 0};

std::u16string text(const UnicodeChar* t)
{
    return t ? std::u16string(reinterpret_cast<const char16_t*>(t)) : u"<null>";
}

class TextsTest : public ::testing::Test
{
protected:
    void SetUp() override { Texts::setTables(&tables); }
    void TearDown() override
    {
        // The translation is cleared while the tables are still registered, because setTranslation
        // changes nothing without tables. The tables are members of this fixture, so the static
        // classes must let go of them before it is destroyed.
        Texts::setTranslation(0, 0);
        Texts::setTables(0);
        TypedText::registerTypedTextDatabase(0, 0, 0);
    }

    // One slot per language, reached through tables; null means that the built-in texts apply.
    const TranslationHeader* translations[2] = {0, 0};
    const TextTables tables = {2, builtIn, indices, records, fonts, 2, translations};
    Texts texts;
};

TEST_F(TextsTest, EachLanguageBringsItsTextsAndRecords)
{
    struct Case
    {
        LanguageId language;
        std::u16string first, second;
        const TypedText::TypedTextData* records;
    };
    // Language 1 comes first, so the second pass also shows that switching back to 0 replaces the
    // texts and the records again.
    for (const Case& c : {Case{1, u"x", u"yy", otherRecords}, Case{0, u"A", u"BB", englishRecords}})
    {
        SCOPED_TRACE(c.language);
        Texts::setLanguage(c.language);
        EXPECT_EQ(c.language, Texts::getLanguage());
        EXPECT_EQ(c.first, text(texts.getText(0)));
        EXPECT_EQ(c.second, text(texts.getText(1)));
        EXPECT_EQ(c.records, TypedText::getTypedTextDatabase());
        EXPECT_EQ(fonts, TypedText::getFonts());
        EXPECT_EQ(2, TypedText::getNumberOfTypedTexts());
    }
}

TEST_F(TextsTest, LanguagesBeyondTheTablesAndMissingTablesChangeNothing)
{
    // Starting from language 1 makes a refused call visible: a silent reset to 0 would fail the
    // checks below. With two languages, 2 is the first number out of range.
    Texts::setLanguage(1);
    Texts::setLanguage(2);
    Texts::setTranslation(2, "ignored");
    EXPECT_EQ(1, Texts::getLanguage());
    EXPECT_EQ(u"x", text(texts.getText(0)));

    Texts::setTables(0);
    Texts::setLanguage(0);
    Texts::setTranslation(0, "ignored");
    EXPECT_EQ(1, Texts::getLanguage());
    EXPECT_EQ(nullptr, translations[0]);
}

TEST_F(TextsTest, ATranslationReplacesTheBuiltInTextsAtTheNextSelection)
{
    // Header, texts "Hi" and "Du", their indices, one typed-text record.
    const UnicodeChar blobTexts[] = {'H', 'i', 0, 'D', 'u', 0};
    // "Hi" and its terminator fill units 0 to 2, so "Du" starts at 3.
    const uint32_t blobIndices[] = {0, 3};
    const TypedText::TypedTextData blobRecord = {1, RIGHT, TEXT_DIRECTION_LTR};
    // The offsets count bytes from the start of the blob. The texts take 6 * 2 = 12 bytes and the
    // indices 2 * 4 = 8, so the record starts 20 bytes after the header.
    const TranslationHeader header = {sizeof(TranslationHeader),
                                      sizeof(TranslationHeader) + sizeof(blobTexts),
                                      sizeof(TranslationHeader) + sizeof(blobTexts) + sizeof(blobIndices)};
    // Elements of uint32_t give the storage the alignment that the header and the indices need
    // when they are read in place.
    std::vector<uint32_t> blob(16);
    uint8_t* b = reinterpret_cast<uint8_t*>(blob.data());
    std::memcpy(b, &header, sizeof(header));
    std::memcpy(b + header.offset_to_texts, blobTexts, sizeof(blobTexts));
    std::memcpy(b + header.offset_to_indices, blobIndices, sizeof(blobIndices));
    std::memcpy(b + header.offset_to_typedtext, &blobRecord, sizeof(blobRecord));

    Texts::setLanguage(0);
    Texts::setTranslation(0, b);
    EXPECT_EQ(u"A", text(texts.getText(0))); // not yet
    Texts::setLanguage(0);
    EXPECT_EQ(u"Hi", text(texts.getText(0)));
    EXPECT_EQ(u"Du", text(texts.getText(1)));
    // Equal addresses show that the records are used inside the blob and not copied, so the blob
    // has to stay alive while its language is selected.
    EXPECT_EQ(reinterpret_cast<const TypedText::TypedTextData*>(b + header.offset_to_typedtext),
              TypedText::getTypedTextDatabase());

    // Clearing the slot also waits for the next selection. Selecting again here moves the classes
    // off the blob before the local vector is destroyed.
    Texts::setTranslation(0, 0);
    Texts::setLanguage(0);
    EXPECT_EQ(u"BB", text(texts.getText(1)));
}
} // namespace
