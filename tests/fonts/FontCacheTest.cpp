#include "FontFixtures.hpp"

#include <hmi/CachedFont.hpp>
#include <hmi/FontCache.hpp>
#include <hmi/GeneratedFont.hpp>
#include <hmi/TypedText.hpp>

#include <gtest/gtest.h>
#include <platform/driver/lcd/LCD16bpp.hpp>
#include <support/DisplayRig.hpp>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

using namespace hmi;
using test::glyph;

namespace
{
const UnicodeChar* u(const char16_t* s)
{
    return reinterpret_cast<const UnicodeChar*>(s);
}

// The compiled fonts: font 0 knows '?' and 'X'; font 1 is not a generated font.
const GlyphNode flashGlyphs[] = {glyph('?', 2, 2, 2, 0, 3, 0), glyph('X', 2, 2, 2, 0, 3, 2)};
const uint8_t flashPage[8] = {0xF0, 0x0F, 0x12, 0x34};
const uint8_t* const flashPages[] = {flashPage};
const uint16_t flashGsub[] = {1, 2, 3};
const GeneratedFont flashFont(flashGlyphs, 2, 12, 9, 0, 0, 4, 1, 0, 0, flashPages, 0, '?', 0, flashGsub, 0);
const Font* fonts[] = {&flashFont, 0};
const TypedText::TypedTextData records[] = {{0, LEFT, TEXT_DIRECTION_LTR}, {1, LEFT, TEXT_DIRECTION_LTR}};

/// A font file with 'A' (3 x 4), 'B' (5 x 2) and 'C' (1 x 1), 4 bits per pixel.
test::FontFileBuilder threeGlyphs()
{
    test::FontFileBuilder b;
    b.add('A', 3, 4, 0xAA);
    b.add('B', 5, 2, 0xBB);
    b.add('C', 1, 1, 0xCC);
    return b;
}

std::vector<uint8_t> gsubBytes(const std::vector<uint16_t>& words)
{
    return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(words.data()),
                                reinterpret_cast<const uint8_t*>(words.data() + words.size()));
}

std::vector<uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FontCacheTest : public ::testing::Test
{
protected:
    FontCacheTest() : reader(threeGlyphs().build()), memory(4096 + GUARD, GUARD_BYTE)
    {
        TypedText::registerTypedTextDatabase(records, fonts, 2);
        cache.setReader(&reader);
        cache.setMemory(memory.data(), 4096);
    }
    ~FontCacheTest() { TypedText::registerTypedTextDatabase(0, 0, 0); }

    void giveMemory(uint32_t size) { cache.setMemory(memory.data(), size); }

    bool guardIntact(uint32_t size) const
    {
        for (size_t i = size; i < memory.size(); ++i)
        {
            if (memory[i] != GUARD_BYTE)
            {
                return false;
            }
        }
        return true;
    }

    static constexpr uint32_t GUARD = 64;
    static constexpr uint8_t GUARD_BYTE = 0x5A;
    test::MemoryFontDataReader reader;
    std::vector<uint8_t> memory;
    FontCache cache;
};

TEST_F(FontCacheTest, EachCharacterOfTheStringIsLoadedOnceInAscendingOrder)
{
    EXPECT_TRUE(cache.cacheString(TypedText(0), u(u"BABA")));
    const GlyphNode* a = cache.getGlyph('A', 0);
    const GlyphNode* b = cache.getGlyph('B', 0);
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(nullptr, cache.getGlyph('C', 0));
    EXPECT_EQ(nullptr, cache.getGlyph('A', 1)); // lists are per font id

    // 'A' first at the start, then 'B': 20 bytes of entry head and 2 x 4 = 8 bytes of data.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(a), memory.data());
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(b), memory.data() + 20 + 8);
    EXPECT_TRUE(FontCache::isCached(a));
    EXPECT_EQ(memory.data() + 20, FontCache::getPixelData(a));
    EXPECT_EQ(std::vector<uint8_t>(8, 0xAA),
              std::vector<uint8_t>(FontCache::getPixelData(a), FontCache::getPixelData(a) + 8));
    EXPECT_EQ(0xBB, FontCache::getPixelData(b)[5]); // 3 bytes per row, 2 rows
    EXPECT_EQ(3, a->width());
    EXPECT_EQ(5, b->width());
    EXPECT_EQ(reader.opens, reader.closes);
    EXPECT_EQ(0, reader.readsWhileClosed);

    // Cached characters are not loaded again; another font id has its own list.
    const uint32_t freeAfter = cache.freeBytes();
    EXPECT_TRUE(cache.cacheString(TypedText(0), u(u"AB")));
    EXPECT_EQ(freeAfter, cache.freeBytes());
    EXPECT_TRUE(cache.cacheString(TypedText(1), u(u"CA")));
    EXPECT_TRUE(cache.contains('C', 1));
    EXPECT_FALSE(cache.contains('C', 0));

    cache.clear();
    EXPECT_EQ(nullptr, cache.getGlyph('A', 0));
    EXPECT_EQ(4096u, cache.freeBytes());
}

TEST_F(FontCacheTest, RunningOutOfMemoryKeepsWhatWasLoaded)
{
    // Room for 'A' (28 bytes) and the sorted copy of "AB" (6 bytes), not for 'B' as well.
    giveMemory(40);
    EXPECT_FALSE(cache.cacheString(TypedText(0), u(u"AB")));
    const GlyphNode* a = cache.getGlyph('A', 0);
    ASSERT_NE(nullptr, a);
    EXPECT_TRUE(FontCache::isCached(a));
    EXPECT_EQ(0xAA, FontCache::getPixelData(a)[7]);
    EXPECT_EQ(nullptr, cache.getGlyph('B', 0));
    EXPECT_TRUE(guardIntact(40));

    // A string that cannot even be copied caches nothing.
    std::fill(memory.begin(), memory.end(), GUARD_BYTE);
    giveMemory(4);
    EXPECT_FALSE(cache.cacheString(TypedText(0), u(u"AB")));
    EXPECT_EQ(nullptr, cache.getGlyph('A', 0));
    EXPECT_TRUE(guardIntact(4));
}

TEST_F(FontCacheTest, CachedFontPrefersTheCompiledFontThenTheCacheThenTheFallback)
{
    CachedFont font;
    ASSERT_TRUE(cache.initializeCachedFont(TypedText(0), &font));
    EXPECT_EQ(10, font.getHeight()); // from the file's header
    EXPECT_EQ(8, font.getBaseline());
    EXPECT_EQ(&flashFont, font.getFlashFont());
    ASSERT_TRUE(cache.cacheString(TypedText(0), u(u"AX")));

    struct Case
    {
        UnicodeChar code;
        UnicodeChar expected;
        bool fromCache;
    };
    const Case cases[] = {
        {'X', 'X', false}, {'A', 'A', true}, {'B', '?', false}, {0, 0, false}, {0x0A, 0, false}};
    for (const Case& c : cases)
    {
        const uint8_t* data = 0;
        uint8_t bpp = 0;
        const GlyphNode* g = font.getGlyph(c.code, data, bpp);
        ASSERT_EQ(c.expected != 0, g != nullptr) << c.code;
        if (g == nullptr)
        {
            continue;
        }
        EXPECT_EQ(c.expected, g->unicode);
        EXPECT_EQ(c.fromCache, cache.holds(g)) << c.code;
        EXPECT_EQ(c.fromCache ? FontCache::getPixelData(g) : flashFont.getPixelData(g), data);
        EXPECT_EQ(4, bpp);
    }
    EXPECT_EQ(0, font.getKerning('A', font.getGlyph('X')));
    EXPECT_EQ(flashGsub, font.getGSUBTable()); // none loaded: the compiled font's

    // Without a compiled font the fallback comes from the cache too.
    CachedFont alone(reinterpret_cast<const BinaryFontData*>(reader.file.data()), 0, &cache, 0);
    cache.cacheString(TypedText(0), u(u"?"));
    EXPECT_EQ(nullptr, alone.getGlyph('Z')); // the file has no '?'
    EXPECT_EQ('A', alone.getGlyph('A')->unicode);
}

TEST_F(FontCacheTest, SubstitutionAndContextualFormTablesAreLoadedAtTheTop)
{
    test::FontFileBuilder b = threeGlyphs();
    b.gsub = gsubBytes({'A', 2, 0x0101, 'A', 'B', 0}); // 'A' becomes 'B'; then the end mark
    // Ten words: six offsets (in words), then the row counts 1, 0, 0 and 0; then the rows.
    std::vector<uint16_t> words = {10, 15, 15, 15, 15 + 104, 15 + 144, 1, 0, 0, 0};
    words.resize(15 + 104 + 40 + 5, 0x0600);
    b.arabic.assign(reinterpret_cast<const uint8_t*>(words.data()),
                    reinterpret_cast<const uint8_t*>(words.data() + words.size()));
    reader.file = b.build();

    CachedFont font;
    ASSERT_TRUE(cache.initializeCachedFont(TypedText(0), &font, true));
    const uint16_t* gsub = font.getGSUBTable();
    ASSERT_NE(nullptr, gsub);
    EXPECT_NE(flashGsub, gsub);
    EXPECT_EQ(0, std::memcmp(b.gsub.data(), gsub, b.gsub.size()));
    const FontContextualFormsTable* forms = font.getContextualFormsTable();
    ASSERT_NE(nullptr, forms);
    EXPECT_EQ(1, forms->contextualForms4LongSize);
    EXPECT_EQ(0x0600, forms->contextualForms4Long[0][4]);
    EXPECT_EQ(reinterpret_cast<const UnicodeChar*>(forms->contextualForms4Long) + 5,
              reinterpret_cast<const UnicodeChar*>(forms->contextualForms3Long));
    // Everything sits inside the memory, above the entries.
    const uint8_t* end = memory.data() + 4096;
    for (const void* p : {static_cast<const void*>(gsub), static_cast<const void*>(forms),
                          static_cast<const void*>(forms->contextualForms06XX)})
    {
        EXPECT_GE(static_cast<const uint8_t*>(p), memory.data());
        EXPECT_LT(static_cast<const uint8_t*>(p), end);
    }
    const uint32_t freeWithTables = cache.freeBytes();
    EXPECT_LT(freeWithTables, 4096u - b.gsub.size() - b.arabic.size());

    cache.cacheString(TypedText(0), u(u"A"));
    cache.clear(true); // the tables stay
    EXPECT_EQ(freeWithTables, cache.freeBytes());
    EXPECT_EQ(0, std::memcmp(b.gsub.data(), gsub, b.gsub.size()));
    cache.clear(false);
    EXPECT_EQ(4096u, cache.freeBytes());

    // Tables that do not fit are left out; the compiled font's table shows through.
    giveMemory(64);
    CachedFont small;
    ASSERT_TRUE(cache.initializeCachedFont(TypedText(0), &small, true));
    EXPECT_EQ(nullptr, small.getContextualFormsTable());
    EXPECT_EQ(gsub == small.getGSUBTable(), false);
}

TEST_F(FontCacheTest, LigaturesAreCachedInPlaceOfTheirCharacters)
{
    // One rule: 'A' followed by 'B' becomes 'C'.
    const uint16_t gsub[] = {'A', 2, 0x0201, 'A', 'B', 'C', 0};
    const GeneratedFont withGsub(flashGlyphs, 0, 12, 9, 0, 0, 4, 1, 0, 0, flashPages, 0, '?', 0, gsub, 0);
    CachedFont font(reinterpret_cast<const BinaryFontData*>(reader.file.data()), 0, &cache, &withGsub);
    EXPECT_TRUE(cache.cacheLigatures(&font, TypedText(0), u(u"ABB")));
    EXPECT_FALSE(cache.contains('A', 0));
    EXPECT_TRUE(cache.contains('B', 0));
    EXPECT_TRUE(cache.contains('C', 0));
    EXPECT_EQ(reader.opens, reader.closes);

    // Without rules the characters themselves are cached; too little memory fails.
    CachedFont plain(reinterpret_cast<const BinaryFontData*>(reader.file.data()), 0, &cache, 0);
    giveMemory(4096);
    EXPECT_TRUE(cache.cacheLigatures(&plain, TypedText(0), u(u"BA")));
    EXPECT_TRUE(cache.contains('A', 0));
    giveMemory(6);
    EXPECT_FALSE(cache.cacheLigatures(&plain, TypedText(0), u(u"ABC")));
    EXPECT_FALSE(cache.cacheLigatures(&plain, TypedText(0), 0));
}

// Font files from outside: every damaged one is either refused or read within its stated
// size, and nothing is written outside the cache's memory.
TEST_F(FontCacheTest, DamagedFontFiles)
{
    typedef std::function<void(std::vector<uint8_t>&)> Damage;
    auto setU32 = [](std::vector<uint8_t>& f, size_t at, uint32_t v) { std::memcpy(&f[at], &v, 4); };
    auto setU16 = [](std::vector<uint8_t>& f, size_t at, uint16_t v) { std::memcpy(&f[at], &v, 2); };
    const size_t SIZE = 4, TABLE = 8, GLYPHS = 16, GSUB = 20, ARABIC = 24, COUNT = 28, BPP = 36;
    const size_t RECORD_A = 44, RECORD_B = 58;
    struct Case
    {
        const char* name;
        Damage damage;
        bool accepted;
        bool caches;
        bool hasA;
    };
    const Case cases[] = {
        {"intact", [](std::vector<uint8_t>&) {}, true, true, true},
        {"empty", [](std::vector<uint8_t>& f) { f.clear(); }, false, false, false},
        {"truncatedHeader", [](std::vector<uint8_t>& f) { f.resize(20); }, false, false, false},
        {"sizeBelowHeader", [&](std::vector<uint8_t>& f) { setU32(f, SIZE, 43); }, false, false, false},
        {"depthThree", [&](std::vector<uint8_t>& f) { f[BPP] = 3; }, false, false, false},
        {"rowAlignmentTwo", [&](std::vector<uint8_t>& f) { f[BPP + 1] = 2; }, false, false, false},
        {"tableInsideHeader", [&](std::vector<uint8_t>& f) { setU32(f, TABLE, 8); }, false, false, false},
        {"tooManyGlyphs", [&](std::vector<uint8_t>& f) { setU16(f, COUNT, 1000); }, false, false, false},
        {"glyphDataBeyondFile", [&](std::vector<uint8_t>& f) { setU32(f, GLYPHS, 0xFFFFFFF0); }, false, false,
         false},
        {"gsubBeyondFile", [&](std::vector<uint8_t>& f) { setU32(f, GSUB, 100000); }, false, false, false},
        {"arabicBeforeGsub",
         [&](std::vector<uint8_t>& f)
         {
             setU32(f, GSUB, 80);
             setU32(f, ARABIC, 60);
         },
         false, false, false},
        // Accepted files whose records are damaged.
        {"recordDataOutsideFile", [&](std::vector<uint8_t>& f) { setU32(f, RECORD_A, 0x7FFFFFFF); }, true,
         true, true},
        {"giantGlyph",
         [&](std::vector<uint8_t>& f)
         {
             f[RECORD_A + 6] = 0xFF; // width 511 and height 511 with the flags
             f[RECORD_A + 7] = 0xFF;
             f[RECORD_A + 13] = GLYPH_DATA_WIDTH_BIT8 | GLYPH_DATA_HEIGHT_BIT8;
         },
         true, false, false},
        {"recordDataOffsetIsTheLoadedMark", [&](std::vector<uint8_t>& f) { setU32(f, RECORD_B, 0xFFFFFFFF); },
         false, false, false},
        {"unsortedRecords", [&](std::vector<uint8_t>& f) { setU16(f, RECORD_B + 4, 'A' - 1); }, true, true,
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file = threeGlyphs().build();
        c.damage(file);
        test::MemoryFontDataReader damaged(file);
        FontCache fontCache;
        std::vector<uint8_t> mem(1024 + GUARD, GUARD_BYTE);
        fontCache.setMemory(mem.data(), 1024);
        fontCache.setReader(&damaged);
        CachedFont font;
        EXPECT_EQ(c.accepted, fontCache.initializeCachedFont(TypedText(0), &font, true));
        const int pastEndInHeader = damaged.bytesPastEnd; // the header read of a short file
        EXPECT_EQ(c.caches, fontCache.cacheString(TypedText(0), u(u"BA")));
        EXPECT_EQ(pastEndInHeader, damaged.bytesPastEnd);
        EXPECT_EQ(c.hasA, fontCache.contains('A', 0));
        for (size_t i = 1024; i < mem.size(); ++i)
        {
            ASSERT_EQ(GUARD_BYTE, mem[i]) << "written past the memory at " << i;
        }
        if (!c.accepted)
        {
            // A refused file leaves the compiled font's metrics.
            EXPECT_EQ(12, font.getHeight());
            EXPECT_EQ(4, font.getBitsPerPixel());
            EXPECT_EQ('X', font.getGlyph('X')->unicode);
        }
        if (std::string(c.name) == "recordDataOutsideFile")
        {
            const GlyphNode* a = fontCache.getGlyph('A', 0);
            EXPECT_TRUE(FontCache::isCached(a));
            EXPECT_EQ(0, FontCache::getPixelData(a)[0]); // blank rather than read outside
        }
    }
}

TEST_F(FontCacheTest, ContextualFormsThatReachPastTheirDataAreLeftOut)
{
    test::FontFileBuilder b = threeGlyphs();
    std::vector<uint16_t> words = {10, 10, 10, 10, 10, 10, 500, 0, 0, 0, 0, 0}; // 500 rows: too many
    b.arabic.assign(reinterpret_cast<const uint8_t*>(words.data()),
                    reinterpret_cast<const uint8_t*>(words.data() + words.size()));
    reader.file = b.build();
    CachedFont font;
    ASSERT_TRUE(cache.initializeCachedFont(TypedText(0), &font, true));
    EXPECT_EQ(nullptr, font.getContextualFormsTable());
    EXPECT_EQ(4096u, cache.freeBytes());
}
// Substitution tables from a file are walked by the text layout without bounds: each one
// is either refused at load, with the whole file, or walked inside itself.
TEST_F(FontCacheTest, SubstitutionTablesThatLeadOutsideThemselvesRefuseTheFile)
{
    struct Case
    {
        const char* name;
        std::vector<uint16_t> words;
        bool accepted;
    };
    const Case cases[] = {
        {"oneRule", {'A', 2, 0x0101, 'A', 'C', 0}, true},
        {"codeWithoutRules", {'A', 0}, true},
        {"emptyIndex", {0, 0}, true},
        {"rulesEndAtAnotherCode", {'A', 2, 0x0101, 'B', 'C'}, true},
        {"singleWord", {'A'}, false},
        {"indexPastTable", {'A', 0xFFFF, 0x0101}, false},
        {"ruleOffsetPastTable", {'A', 4, 'B', 40, 0x0101, 'A', 'C', 0}, false},
        {"noEndMarkAfterTheLastRule", {'A', 2, 0x0101, 'A', 'C'}, false},
        {"ruleRunsPastTable", {'A', 2, 0x0F01, 'A', 'C', 0}, false},
        {"backtrackPastTable", {'A', 2, 0xF100, 'A'}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        test::FontFileBuilder b = threeGlyphs();
        b.gsub = gsubBytes(c.words);
        test::MemoryFontDataReader file(b.build());
        FontCache fontCache;
        std::vector<uint8_t> mem(1024);
        fontCache.setMemory(mem.data(), 1024);
        fontCache.setReader(&file);
        CachedFont font;
        EXPECT_EQ(c.accepted, fontCache.initializeCachedFont(TypedText(1), &font, true));
        EXPECT_EQ(c.accepted, font.getGSUBTable() != nullptr);
        EXPECT_EQ(c.accepted, fontCache.cacheLigatures(&font, TypedText(1), u(u"AB")));
        EXPECT_EQ(c.accepted, fontCache.contains('B', 1));
        if (!c.accepted)
        {
            EXPECT_EQ(1024u, fontCache.freeBytes()); // the refused table's bytes are free again
        }
    }
}

// The smallest files that showed the faults: a 50-byte file whose substitution index claims
// 65535 words made the ligature search read 64 KB past the cache memory, and a glyph record
// whose data offset is 0xFFFFFFFF was taken as loaded, its pixels never read.
TEST_F(FontCacheTest, GsubIndexPastTableAndRecordOffsetIsLoadedMarkAreRefused)
{
    for (const char* name : {"gsub_index_past_table.bin", "record_offset_is_loaded_mark.bin"})
    {
        SCOPED_TRACE(name);
        test::MemoryFontDataReader file(
            readFile(std::string(HMI_SOURCE_DIR) + "/tests/fonts/malformed/" + name));
        ASSERT_FALSE(file.file.empty());
        FontCache fontCache;
        std::vector<uint8_t> mem(256);
        fontCache.setMemory(mem.data(), 256);
        fontCache.setReader(&file);
        CachedFont font;
        EXPECT_FALSE(fontCache.initializeCachedFont(TypedText(1), &font, true));
        EXPECT_FALSE(fontCache.cacheLigatures(&font, TypedText(1), u(u"A")));
        EXPECT_FALSE(fontCache.contains('A', 1));
    }
}
// Font files found by fuzzing that made word-wrapped text endless, each drawn with the text
// it was found with (mixed scripts and the code points of the file's first records):
// - height 0: once the wrapping had used up the text the same empty line was drawn for ever,
//   since a line of no height never moves down to the end of the area;
// - substitution rules that feed each other: a rule put the character it replaces back behind
//   a new one, so the text never ended and wrapping it never finished a line.
TEST_F(FontCacheTest, WrappedTextInAMalformedFontEnds)
{
    const struct
    {
        const char* file;
        std::vector<UnicodeChar> recordCodes;
        bool loadsWithHeightZero;
    } cases[] = {
        {"zero_height_wrapped_text.bin", {0x003F, 0x0041, 0x0066}, true},
        {"self_feeding_substitution.bin", {0x003F, 0x3F00, 0xB600, 0x0008, 0xFB01}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        test::MemoryFontDataReader file(
            readFile(std::string(HMI_SOURCE_DIR) + "/tests/fonts/malformed/" + c.file));
        ASSERT_FALSE(file.file.empty());
        FontCache fontCache;
        std::vector<uint8_t> mem(4096);
        fontCache.setMemory(mem.data(), 4096);
        fontCache.setReader(&file);
        static CachedFont font;
        font = CachedFont();
        const Font* own[] = {&font};
        TypedText::registerTypedTextDatabase(records, own, 1);
        const bool loaded = fontCache.initializeCachedFont(TypedText(0), &font, true);
        if (c.loadsWithHeightZero)
        {
            ASSERT_TRUE(loaded);
            EXPECT_EQ(0, font.getHeight());
        }
        std::vector<UnicodeChar> text = {'A',    'f',    'i',    ' ',    0x0644, 0x0627, 0x064E, 0x0E1B,
                                         0x0E34, 0x0E38, 0x0915, 0x093F, 0x0902, '\n',   '?'};
        text.insert(text.end(), c.recordCodes.begin(), c.recordCodes.end());
        text.push_back(0);
        fontCache.cacheString(TypedText(0), text.data());
        fontCache.cacheLigatures(&font, TypedText(0), text.data());
        test::DisplayRig<LCD16bpp> display(64, 64);
        display.lcd.drawString(Rect(2, 2, 60, 60), Rect(0, 0, 60, 60),
                               LCD::StringVisuals(&font, 0xFFFF, 255, LEFT, 0, TEXT_ROTATE_0,
                                                  TEXT_DIRECTION_LTR, 0, WIDE_TEXT_WORDWRAP),
                               text.data());
    }
}

} // namespace
