// Glyph lookup and glyph caching: the interpolation search over a Latin table and over a
// table with gaps, the copy of an unmapped font's record, decompression of a glyph image,
// and loading a string's glyphs from a font file.

#include <fonts/ApplicationFontProvider.hpp>
#include <fonts/FontFixtures.hpp>

#include <cstring>
#include <hmi/CompressedFontCache.hpp>
#include <hmi/FontCache.hpp>
#include <hmi/GeneratedFont.hpp>
#include <hmi/TypedText.hpp>
#include <hmi/UnmappedDataFont.hpp>

#include <benchmark/benchmark.h>

#include <vector>

using namespace hmi;

namespace
{
/// Glyph records for codes: each its own 1 x 1 image at offset 0.
std::vector<GlyphNode> records(const std::vector<uint16_t>& codes)
{
    std::vector<GlyphNode> out;
    for (uint16_t c : codes)
    {
        out.push_back(test::glyph(c, 1, 1, 1, 0, 2));
    }
    return out;
}

// 319 codes in ascending order, as the search requires: 95 of ASCII and 224 from 0xA0 on, with a
// single gap of 33 codes between them.
std::vector<uint16_t> latin()
{
    std::vector<uint16_t> codes;
    for (uint16_t c = 0x20; c <= 0x7E; ++c)
    {
        codes.push_back(c);
    }
    for (uint16_t c = 0xA0; c <= 0x17F; ++c)
    {
        codes.push_back(c);
    }
    return codes;
}

/// Latin plus scattered symbols: the search has to interpolate across gaps.
std::vector<uint16_t> withGaps()
{
    std::vector<uint16_t> codes = latin();
    // Adds 549 codes, each 97 above the last, for 868 in all. They start above the last Latin
    // code, so the table stays sorted.
    for (uint16_t c = 0x2000; c < 0xF000; c += 97)
    {
        codes.push_back(c);
    }
    return codes;
}

const uint8_t page[4] = {0};
// All 32 entries share one zeroed page, which is enough because every record made by records() has
// its tiny image at offset 0.
const uint8_t* const pages[32] = {page, page, page, page, page, page, page, page, page, page, page,
                                  page, page, page, page, page, page, page, page, page, page, page,
                                  page, page, page, page, page, page, page, page, page, page};

// Times find() on codes that are all in the table, so misses are not measured. The font works on
// the record table by pointer, so the table has to live as long as the font.
void lookup(benchmark::State& state, const std::vector<uint16_t>& codes)
{
    const std::vector<GlyphNode> table = records(codes);
    const GeneratedFont font(table.data(), static_cast<uint16_t>(table.size()), 10, 8, 0, 0, 4, 1, 0, 0,
                             pages, 0, '?', 0, 0, 0);
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(font.find(codes[i]));
        // Jumps about the table instead of walking it in order. With the 319 Latin codes the
        // indices run 0, 1, 8, 57, 81, 249 and repeat after 70 steps, so only part of the table is
        // looked up.
        i = (i * 7 + 1) % codes.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FindConsecutiveCodes(benchmark::State& state)
{
    lookup(state, latin());
}
BENCHMARK(BM_FindConsecutiveCodes);

// The table is also larger here, 868 records against 319, so the difference from the consecutive
// case is not due to the gaps alone.
void BM_FindAcrossGaps(benchmark::State& state)
{
    lookup(state, withGaps());
}
BENCHMARK(BM_FindAcrossGaps);

// Stands in for flash with ordinary memory: copyData() is a plain memcpy, so the copy costs no bus
// time. The line-read pair does nothing and returns null, so this reader suits only code that
// fetches through copyData().
class PlainReader : public FlashDataReader
{
public:
    virtual bool addressIsAddressable(const void*) { return true; }
    virtual void copyData(const void* src, void* dst, uint32 bytes) { std::memcpy(dst, src, bytes); }
    virtual void startFlashLineRead(const void*, uint32) {}
    virtual const uint8* waitFlashReadComplete() { return 0; }
};

void BM_UnmappedGlyphCopiedOutOfFlash(benchmark::State& state)
{
    const std::vector<uint16_t> codes = latin();
    const std::vector<GlyphNode> table = records(codes);
    // The codes are passed as a table of their own beside the records. Both come from the same
    // list, so index i means the same character in each.
    const UnmappedDataFont font(table.data(), codes.data(), static_cast<uint16_t>(codes.size()), 10, 8, 0, 0,
                                4, 1, 0, 0, pages, 0, '?', 0, 0, 0);
    PlainReader reader;
    ApplicationFontProvider::setFlashReader(&reader);
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(font.getGlyph(codes[i]));
        i = (i * 7 + 1) % codes.size();
    }
    // The reader is a local object, so it is taken out again before it goes out of scope.
    ApplicationFontProvider::setFlashReader(0);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UnmappedGlyphCopiedOutOfFlash);

void BM_DecompressGlyph(benchmark::State& state)
{
    // A 24 x 32 image coded with zero and full runs: runs of 4 alternating with edge pixels.
    const GlyphNode g = test::glyph('A', 24, 32, 32, 0, 25, 2u << 30);
    std::vector<uint8_t> stream;
    for (int i = 0; i < 400; ++i)
    {
        // Three byte values in rotation, so the input is the same on every run.
        stream.push_back(i % 3 == 0 ? 0x30 : i % 3 == 1 ? 0x3F : 0x97);
    }
    std::vector<uint8_t> out(CompressedFontCache::decompressedSize(&g));
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(CompressedFontCache::decompressGlyph(out.data(), &g, stream.data()));
    }
    // Counts the decompressed bytes, not the compressed stream, so the rate is that of the output.
    state.SetBytesProcessed(state.iterations() * out.size());
}
BENCHMARK(BM_DecompressGlyph);

void BM_CacheStringFromFontFile(benchmark::State& state)
{
    test::FontFileBuilder builder;
    for (UnicodeChar c = 0x20; c <= 0x7E; ++c)
    {
        builder.add(c, 8, 12, static_cast<uint8_t>(c));
    }
    test::MemoryFontDataReader reader(builder.build());
    const Font* fonts[] = {0};
    // One text, with id 0: font 0, left aligned, left to right. TypedText(0) below refers to it.
    const TypedText::TypedTextData recordsOfText[] = {{0, LEFT, TEXT_DIRECTION_LTR}};
    TypedText::registerTypedTextDatabase(recordsOfText, fonts, 1);
    std::vector<uint8_t> memory(16384);
    FontCache cache;
    cache.setReader(&reader);
    cache.setMemory(memory.data(), static_cast<uint32_t>(memory.size()));
    const UnicodeChar* text =
        reinterpret_cast<const UnicodeChar*>(u"The quick brown fox jumps over the lazy dog");
    for (auto _ : state)
    {
        // Without this, later passes would find the glyphs already cached. The string has 43
        // characters but only 28 different ones, so repeated characters are part of the work.
        cache.clear();
        benchmark::DoNotOptimize(cache.cacheString(TypedText(0), text));
    }
    // An item is one whole string, not one glyph.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CacheStringFromFontFile);
} // namespace
