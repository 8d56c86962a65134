#include <hmi/FontCache.hpp>
#include <hmi/GeneratedFont.hpp>
#include <hmi/TextProvider.hpp>

#include <cstdarg>
#include <cstring>

namespace hmi
{
namespace
{
const uint32_t HEADER_SIZE = sizeof(BinaryFontData);
// Written into an entry's dataOffset once its pixels are in memory, replacing the offset in the
// file.
const uint32_t LOADED = 0xFFFFFFFF;

// The alignment must be a power of two for the mask to work: with 4, 0x1007 becomes 0x1004.
uintptr_t alignDown(uintptr_t address, uintptr_t alignment)
{
    return address & ~(alignment - 1);
}

uintptr_t alignUp(uintptr_t address, uintptr_t alignment)
{
    return (address + alignment - 1) & ~(alignment - 1);
}

/// The address size bytes below end, rounded down to alignment, if it stays at or above
/// floor; else 0.
uint8_t* placeBelow(uint8_t* end, uint32_t size, uintptr_t alignment, const uint8_t* floor)
{
    const uintptr_t e = reinterpret_cast<uintptr_t>(end);
    const uintptr_t f = reinterpret_cast<uintptr_t>(floor);
    // Comparing the room before subtracting keeps e - size from wrapping below zero.
    if (e < f || e - f < size)
    {
        return 0;
    }
    // Rounding down can cross the floor even when the size fitted: end 0x1010, size 0xE and floor
    // 0x1002 give 0x1002, which rounds to 0x1000 and is refused.
    const uintptr_t place = alignDown(e - size, alignment);
    return place < f ? 0 : reinterpret_cast<uint8_t*>(place);
}

bool validDepth(uint8_t bitsPerPixel)
{
    return bitsPerPixel == 1 || bitsPerPixel == 2 || bitsPerPixel == 4 || bitsPerPixel == 8;
}

/// True when a GSUB table of the given number of 16-bit words can be walked by the text
/// layout (TextProvider.cpp describes the layout) without reading outside it: the index and
/// every offset it holds lie inside, and every rule list reaches its end mark (a rule without
/// input characters, or whose first input character is another code) inside the table.
bool gsubTableFits(const uint16_t* gsub, uint32_t words)
{
    if (words < 2 || gsub[1] > words)
    {
        return false;
    }
    // The index is a run of code and offset pairs, and the first rule list starts right behind it.
    // The first pair's offset is therefore also the length of the index: 8 words mean 4 pairs.
    const uint32_t pairs = gsub[1] / 2;
    for (uint32_t pair = 0; pair < pairs; ++pair)
    {
        const UnicodeChar code = gsub[2 * pair];
        uint32_t rule = gsub[2 * pair + 1];
        if (rule == 0)
        {
            continue; // no rules for this code
        }
        for (;;)
        {
            if (rule >= words)
            {
                return false;
            }
            // Four 4-bit counts share this word. A header of 0x1211 means 1 backtrack, 2 input, 1
            // look-ahead and 1 replacement character, so the rule takes 1 + 1 + 2 + 1 + 1 = 6
            // words.
            const uint16_t header = gsub[rule];
            const uint32_t backtrack = header >> 12;
            const uint32_t input = (header >> 8) & 0xF;
            const uint32_t lookAhead = (header >> 4) & 0xF;
            const uint32_t replacement = header & 0xF;
            if (input == 0)
            {
                break;
            }
            // The first input character sits behind the backtrack characters, so its position must
            // be checked before it is read.
            if (rule + 1 + backtrack >= words)
            {
                return false;
            }
            if (gsub[rule + 1 + backtrack] != code)
            {
                break;
            }
            // The step is at least two words because input is not 0 here, so the walk always ends.
            // Landing exactly on the end of the table is caught at the top of the loop, as the end
            // mark is then absent.
            rule += 1 + backtrack + input + lookAhead + replacement;
            if (rule > words)
            {
                return false;
            }
        }
    }
    return true;
}

/// Starts provider on a text without wildcard texts: the two it may ask for are null.
void startProvider(TextProvider& provider, const uint16_t* gsub, const FontContextualFormsTable* forms,
                   const UnicodeChar* format, ...)
{
    va_list args;
    va_start(args, format);
    provider.initialize(format, args, gsub, forms);
    va_end(args);
}

/// The compiled font of fontId, when it is a generated font.
const GeneratedFont* compiledFont(FontId fontId)
{
    const Font* const* fonts = TypedText::getFonts();
    return fonts && fonts[fontId] ? fonts[fontId]->asGeneratedFont() : 0;
}
} // namespace

FontCache::FontCache()
    : memorySize(0), memory(0), top(0), gsubStart(0), reader(0), sortedString(0), glyphDataOffset(0),
      numGlyphs(0), currentFileGlyphNumber(0), bpp(0), byteAlignRow(0), currentFileGlyphNode(),
      fileValid(false)
{
    std::memset(fontTable, 0, sizeof(fontTable));
    std::memset(buffer, 0, sizeof(buffer));
}

// Everything cached so far is forgotten, since the entries and tables lived in the old memory. A
// null block gets size 0, so nothing can be placed in it.
void FontCache::setMemory(uint8_t* newMemory, uint32_t size)
{
    memory = newMemory;
    memorySize = newMemory ? size : 0;
    clear(false);
}

// Only the knowledge about the file is dropped, so the next use reads the header again. Glyphs
// already cached stay until clear is called.
void FontCache::setReader(FontDataReader* newReader)
{
    reader = newReader;
    headerLoaded = false;
    fileValid = false;
}

// The reader must already be open. The buffer is zeroed first so that no value of an earlier file
// survives. The header is checked before the glyph records, because reading those relies on its
// table offset and glyph count.
void FontCache::loadHeader()
{
    std::memset(buffer, 0, sizeof(buffer));
    reader->setPosition(0);
    reader->readData(buffer, HEADER_SIZE);
    headerLoaded = true;
    fileValid = headerIsValid() && glyphRecordsAreValid();
}

bool FontCache::glyphRecordsAreValid()
{
    // A record whose data offset is the cache's "loaded" mark would never have its pixels
    // read: the entry would show whatever the memory held before.
    const BinaryFontData& h = header();
    reader->setPosition(h.offsetToTable);
    GlyphNode record;
    for (uint32_t i = 0; i < h.numberOfGlyphs; ++i)
    {
        reader->readData(&record, SizeGlyphNode);
        if (record.dataOffset == LOADED)
        {
            return false;
        }
    }
    return true;
}

// Drops all glyphs, and the tables too unless told to keep them. When the tables go, their space
// is reused, so cached fonts that point into it must be initialized again before they are used for
// layout.
void FontCache::clear(bool keepGsubOrContextTable)
{
    std::memset(fontTable, 0, sizeof(fontTable));
    top = memory ? reinterpret_cast<uint8_t*>(alignUp(reinterpret_cast<uintptr_t>(memory), 4)) : 0;
    if (!keepGsubOrContextTable || gsubStart < top)
    {
        gsubStart =
            memory
                ? reinterpret_cast<uint8_t*>(alignDown(reinterpret_cast<uintptr_t>(memory + memorySize), 4))
                : 0;
        // In a very small block the rounding can make the ends cross: 2 bytes at 0x1001 give a top
        // of 0x1004 and an end of 0x1000. Setting them equal leaves zero room instead of a
        // negative amount.
        if (gsubStart < top)
        {
            gsubStart = top;
        }
    }
    sortedString = 0;
}

bool FontCache::headerIsValid() const
{
    const BinaryFontData& h = header();
    const uint64_t size = h.sizeOfFontData;
    auto inside = [size](uint32_t offset) { return offset >= HEADER_SIZE && offset < size; };
    if (size < HEADER_SIZE || !validDepth(h.bitsPerPixel) || h.byteAlignRow > 1)
    {
        return false;
    }
    // The sum is done in 64 bits, since a large offset plus the size of all records could wrap in
    // 32 bits and pass. The glyph data is only checked for its start here; cacheData checks each
    // glyph's range.
    if (h.offsetToTable < HEADER_SIZE ||
        h.offsetToTable + uint64_t(SizeGlyphNode) * h.numberOfGlyphs > size || h.offsetToGlyphs > size ||
        h.offsetToKerning > size)
    {
        return false;
    }
    if ((h.offsetToGSUB != 0 && !inside(h.offsetToGSUB)) ||
        (h.offsetToArabicTable != 0 && !inside(h.offsetToArabicTable)))
    {
        return false;
    }
    // When both tables exist, GSUB must come first, because loadGsubTable takes the start of the
    // Arabic table as its end.
    return h.offsetToGSUB == 0 || h.offsetToArabicTable == 0 || h.offsetToGSUB < h.offsetToArabicTable;
}

// Always reads the header again, even if it was loaded before. Returns true only when the font was
// set up from the file; otherwise the font still gets usable metrics from the compiled font, or
// zeros if there is none. Tables that do not fit in memory do not make it fail, but a malformed
// GSUB table does, and cacheString then refuses the file too until its header is loaded again.
bool FontCache::initializeCachedFont(TypedText text, CachedFont* font, bool loadGsubOrContextTable)
{
    if (reader == 0 || font == 0)
    {
        return false;
    }
    const FontId fontId = text.getFontId();
    reader->open();
    loadHeader();
    bool usable = fileValid && fontId < MaxFonts;

    // A font whose entry is already this cached font keeps the compiled font it had.
    const Font* const* fonts = TypedText::getFonts();
    const GeneratedFont* flash =
        (fonts && fonts[fontId] == font) ? font->getFlashFont() : compiledFont(fontId);
    if (usable)
    {
        *font = CachedFont(&header(), fontId, this, flash);
        if (loadGsubOrContextTable)
        {
            if (loadGsubTable(font) == TABLE_MALFORMED)
            {
                // The text layout would read outside the table: the whole file is refused.
                fileValid = false;
                usable = false;
            }
            else
            {
                loadContextualForms(font);
            }
        }
    }
    if (!usable)
    {
        // Without a usable file the font is the compiled font's metrics and glyphs alone.
        BinaryFontData metrics;
        // The zeros remain when there is no compiled font. The cache pointer passed below is null,
        // which separates the font from this cache.
        std::memset(&metrics, 0, sizeof(metrics));
        if (flash)
        {
            metrics.numberOfGlyphs = flash->getNumberOfGlyphs();
            metrics.fontHeight = flash->getHeight();
            metrics.baseline = flash->getBaseline();
            metrics.pixAboveTop = flash->getPixelsAboveTop();
            metrics.pixBelowBottom = flash->getPixelsBelowBottom();
            metrics.bitsPerPixel = flash->getBitsPerPixel();
            metrics.byteAlignRow = flash->getByteAlignRow();
            metrics.maxLeft = flash->getMaxPixelsLeft();
            metrics.maxRight = flash->getMaxPixelsRight();
            metrics.fallbackChar = flash->getFallbackChar();
            metrics.ellipsisChar = flash->getEllipsisChar();
        }
        *font = CachedFont(&metrics, fontId, 0, flash);
    }
    reader->close();
    return usable;
}

// A table that does not fit is reported as absent, so the font works without substitutions. Each
// successful load takes new space below gsubStart, even for a font loaded before, until
// clear(false) releases it.
FontCache::TableLoad FontCache::loadGsubTable(CachedFont* font)
{
    const BinaryFontData& h = header();
    font->setGSUBTable(0);
    if (h.offsetToGSUB == 0)
    {
        return TABLE_ABSENT;
    }
    const uint32_t end = h.offsetToArabicTable != 0 ? h.offsetToArabicTable : h.sizeOfFontData;
    const uint32_t size = end - h.offsetToGSUB;
    uint8_t* place = placeBelow(gsubStart, size, 4, top);
    if (place == 0)
    {
        return TABLE_ABSENT;
    }
    reader->setPosition(h.offsetToGSUB);
    reader->readData(place, size);
    if (!gsubTableFits(reinterpret_cast<const uint16_t*>(place), size / 2))
    {
        return TABLE_MALFORMED; // gsubStart stays: the bytes read are free again
    }
    gsubStart = place;
    font->setGSUBTable(reinterpret_cast<const uint16_t*>(place));
    return TABLE_LOADED;
}

// Reserves two pieces below gsubStart: the structure of pointers and, under it, the raw data they
// point into. gsubStart moves only at the very end, so every failure leaves the free room as it
// was.
bool FontCache::loadContextualForms(CachedFont* font)
{
    const BinaryFontData& h = header();
    font->setContextualFormsTable(0);
    if (h.offsetToArabicTable == 0)
    {
        return false;
    }
    // The data starts with ten words: six table offsets (in words) and four row counts.
    const uint32_t size = h.sizeOfFontData - h.offsetToArabicTable;
    if (size < 20)
    {
        return false;
    }
    uint8_t* tablePlace =
        placeBelow(gsubStart, sizeof(FontContextualFormsTable), alignof(FontContextualFormsTable), top);
    uint8_t* dataPlace = tablePlace ? placeBelow(tablePlace, size, 4, top) : 0;
    if (dataPlace == 0)
    {
        return false;
    }
    reader->setPosition(h.offsetToArabicTable);
    reader->readData(dataPlace, size);
    uint16_t words[10];
    std::memcpy(words, dataPlace, sizeof(words));
    // Rows per table and characters per row; the two single-letter ranges have fixed rows.
    const uint32_t rows[6] = {words[6], words[7], words[8], 0x063Au - 0x0621u + 1, 0x064Au - 0x0641u + 1,
                              words[9]};
    const uint32_t rowLength[6] = {5, 5, 5, 4, 4, 5};
    for (int i = 0; i < 6; ++i)
    {
        // Offsets count 16-bit words from the start of the data. A table at word 10 with 3 rows of
        // 5 needs (10 + 15) * 2 = 50 bytes. The 64-bit product cannot overflow.
        if ((uint64_t(words[i]) + uint64_t(rows[i]) * rowLength[i]) * 2 > size)
        {
            return false; // a table would reach past the data: the font gets none
        }
    }
    const UnicodeChar* data = reinterpret_cast<const UnicodeChar*>(dataPlace);
    FontContextualFormsTable* table = reinterpret_cast<FontContextualFormsTable*>(tablePlace);
    // The tables are used in place, so these pointers hold only as long as the cache memory keeps
    // its contents.
    table->contextualForms4Long = reinterpret_cast<const UnicodeChar(*)[5]>(data + words[0]);
    table->contextualForms3Long = reinterpret_cast<const UnicodeChar(*)[5]>(data + words[1]);
    table->contextualForms2Long = reinterpret_cast<const UnicodeChar(*)[5]>(data + words[2]);
    table->contextualForms0621_063a = reinterpret_cast<const UnicodeChar(*)[4]>(data + words[3]);
    table->contextualForms0641_064a = reinterpret_cast<const UnicodeChar(*)[4]>(data + words[4]);
    table->contextualForms06XX = reinterpret_cast<const UnicodeChar(*)[5]>(data + words[5]);
    table->contextualForms4LongSize = words[6];
    table->contextualForms3LongSize = words[7];
    table->contextualForms2LongSize = words[8];
    table->contextualForms06XXSize = words[9];
    gsubStart = dataPlace;
    font->setContextualFormsTable(table);
    return true;
}

// Returns false when the file is unusable or memory runs out, but glyphs added before it ran out
// stay cached and usable. The working string is placed below the tables without moving gsubStart,
// so its space is free again for the next call.
bool FontCache::cacheString(TypedText text, const UnicodeChar* string)
{
    if (reader == 0 || string == 0 || text.getFontId() >= MaxFonts)
    {
        return false;
    }
    reader->open();
    if (!headerLoaded)
    {
        loadHeader();
    }
    bool result = false;
    if (fileValid && copyStringBelowTables(string))
    {
        sortString();
        result = cacheSortedString(text);
    }
    reader->close();
    return result;
}

// Works like cacheString, but caches the characters that the text layout produces instead of those
// in the string. It uses the tables held by the font, so these must be loaded first through
// initializeCachedFont.
bool FontCache::cacheLigatures(CachedFont* font, TypedText text, const UnicodeChar* string)
{
    if (reader == 0 || font == 0 || string == 0 || text.getFontId() >= MaxFonts)
    {
        return false;
    }
    reader->open();
    if (!headerLoaded)
    {
        loadHeader();
    }
    bool result = false;
    if (fileValid && collectLigaturesBelowTables(font, text, string))
    {
        sortString();
        result = cacheSortedString(text);
    }
    reader->close();
    return result;
}

bool FontCache::collectLigaturesBelowTables(CachedFont* font, TypedText text, const UnicodeChar* string)
{
    // The ligatures are written downward from the tables, behind a terminator; their order
    // does not matter as the string is sorted next.
    UnicodeChar* next = reinterpret_cast<UnicodeChar*>(alignDown(reinterpret_cast<uintptr_t>(gsubStart), 2));
    // Each step needs two free bytes above the glyph entries, so the downward writing stops before
    // it overwrites a cached glyph.
    auto room = [this, &next]() { return reinterpret_cast<uint8_t*>(next) - top >= 2; };
    if (gsubStart < top || !room())
    {
        return false;
    }
    *--next = 0;
    TextProvider provider;
    startProvider(provider, font->getGSUBTable(), font->getContextualFormsTable(), string,
                  static_cast<const UnicodeChar*>(0), static_cast<const UnicodeChar*>(0));
    for (UnicodeChar c = provider.getNextLigature(text.getTextDirection()); c != 0;
         c = provider.getNextLigature(text.getTextDirection()))
    {
        if (!room())
        {
            return false;
        }
        *--next = c;
    }
    sortedString = next;
    return true;
}

bool FontCache::copyStringBelowTables(const UnicodeChar* string)
{
    uint32_t length = 0;
    while (string[length] != 0)
    {
        ++length;
    }
    // The terminator is counted as well, so two characters take 6 bytes. The 64-bit sum lets an
    // oversized string be refused instead of wrapping to a small size.
    const uint64_t bytes = (uint64_t(length) + 1) * sizeof(UnicodeChar);
    uint8_t* place = bytes > 0xFFFFFFFFu ? 0 : placeBelow(gsubStart, static_cast<uint32_t>(bytes), 2, top);
    if (place == 0)
    {
        return false;
    }
    sortedString = reinterpret_cast<UnicodeChar*>(place);
    std::memcpy(sortedString, string, static_cast<size_t>(bytes));
    return true;
}

// Sorting puts equal characters side by side, where cacheSortedString skips them, and matches the
// ascending order in which copyGlyph reads the file.
void FontCache::sortString()
{
    // Bubble sort: strings are short and often nearly sorted; it stops after a clean pass.
    uint32_t length = 0;
    while (sortedString[length] != 0)
    {
        ++length;
    }
    // For "cab" the first pass gives "abc" and the second finds nothing to swap, so the loop ends.
    for (bool swapped = true; swapped && length > 1;)
    {
        swapped = false;
        for (uint32_t i = 0; i + 1 < length; ++i)
        {
            if (sortedString[i] > sortedString[i + 1])
            {
                const UnicodeChar c = sortedString[i];
                sortedString[i] = sortedString[i + 1];
                sortedString[i + 1] = c;
                swapped = true;
            }
        }
        --length; // the largest character of the pass has reached its place
    }
}

// Works in two passes: first the records of all missing glyphs are added, then their pixels are
// read. The passes cannot be mixed, because copyGlyph continues from the reader's current position
// in the glyph table and cacheData moves it.
bool FontCache::cacheSortedString(TypedText text)
{
    const BinaryFontData& h = header();
    glyphDataOffset = h.offsetToGlyphs;
    numGlyphs = h.numberOfGlyphs;
    const FontId fontId = text.getFontId();
    const Font* font = text.getFont();
    // These two values decide how many bytes a glyph takes, so they must be set before anything is
    // inserted. The font's own values come first, and the header's replace them if the depth is
    // not 1, 2, 4 or 8.
    bpp = font ? font->getBitsPerPixel() : h.bitsPerPixel;
    byteAlignRow = font ? font->getByteAlignRow() : h.byteAlignRow;
    if (!validDepth(bpp))
    {
        bpp = h.bitsPerPixel;
        byteAlignRow = h.byteAlignRow;
    }
    reader->setPosition(h.offsetToTable);
    currentFileGlyphNumber = 0;
    currentFileGlyphNode = GlyphNode();

    GlyphNode* firstNew = 0;
    bool enoughMemory = true;
    UnicodeChar previous = 0;
    for (const UnicodeChar* c = sortedString; *c != 0; ++c)
    {
        if (*c == previous)
        {
            continue;
        }
        previous = *c;
        if (contains(*c, fontId))
        {
            continue;
        }
        GlyphNode* entry = 0;
        // A character missing from the file is passed over and does not count as failure; only a
        // lack of memory stops the loop.
        if (insert(*c, fontId, entry) == OUT_OF_MEMORY)
        {
            enoughMemory = false;
            break;
        }
        if (firstNew == 0)
        {
            firstNew = entry;
        }
    }
    // This also runs after memory has run out, so that the entries already added get their pixels.
    // With nothing new the argument is null and nothing is read.
    cacheData(firstNew);
    return enoughMemory;
}

FontCache::InsertResult FontCache::insert(UnicodeChar unicode, FontId fontId, GlyphNode*& entry)
{
    return copyGlyph(unicode, fontId, entry);
}

// Expects characters in ascending order within one run of cacheSortedString. On success the entry
// is linked into the font's list but has no pixels yet.
FontCache::InsertResult FontCache::copyGlyph(UnicodeChar unicode, FontId fontId, GlyphNode*& entry)
{
    entry = 0;
    // The string is sorted, so the file's records are read forward only, once.
    while (currentFileGlyphNumber < numGlyphs && currentFileGlyphNode.unicode < unicode)
    {
        reader->readData(&currentFileGlyphNode, SizeGlyphNode);
        currentFileGlyphNumber++;
    }
    // A record beyond the wanted character is kept for later. If the file holds 65 and 68, asking
    // for 66 reads up to 68 and finds no match, and asking for 68 next matches without another
    // read. A count of 0 means no record was read at all.
    if (currentFileGlyphNumber == 0 || currentFileGlyphNode.unicode != unicode)
    {
        return NOT_IN_FILE;
    }
    const uint32_t data = getGlyphSize(&currentFileGlyphNode);
    // The pixel size is rounded up to a multiple of 4, so 10 bytes take 12 and the next entry
    // stays aligned.
    const uint32_t entrySize = EntryHeaderSize + ((data + 3) & ~3u);
    // The sorted string is still being read while entries are added, so they may grow up to it but
    // not into it.
    const uint8_t* limit = reinterpret_cast<const uint8_t*>(sortedString);
    if (top > limit || entrySize > static_cast<uint32_t>(limit - top))
    {
        return OUT_OF_MEMORY;
    }
    GlyphNode* node = reinterpret_cast<GlyphNode*>(top);
    std::memcpy(node, &currentFileGlyphNode, SizeGlyphNode);
    std::memset(top + SizeGlyphNode, 0, EntryHeaderSize - SizeGlyphNode); // filler and link
    // New entries go to the end of the list, so following the links from the first new one reaches
    // the entries added in this run and no older ones.
    GlyphList& list = fontTable[fontId];
    if (list.last != 0)
    {
        setNextEntry(list.last, node);
    }
    else
    {
        list.first = node;
    }
    list.last = node;
    top += entrySize;
    entry = node;
    return INSERTED;
}

// Fills in the pixels from the given entry to the end of its list. Depth and row alignment must be
// unchanged since the entries were made, because the size computed here has to match the room
// reserved then.
void FontCache::cacheData(GlyphNode* entry)
{
    const uint64_t fileSize = header().sizeOfFontData;
    for (GlyphNode* e = entry; e != 0; e = nextEntry(e))
    {
        if (isCached(e))
        {
            continue;
        }
        const uint32_t size = getGlyphSize(e);
        uint8_t* pixels = reinterpret_cast<uint8_t*>(e) + EntryHeaderSize;
        // The sum is kept in 64 bits so that a huge offset in a record cannot wrap around and seem
        // to lie inside the file.
        const uint64_t position = uint64_t(glyphDataOffset) + e->dataOffset;
        if (position + size <= fileSize)
        {
            reader->setPosition(static_cast<uint32_t>(position));
            reader->readData(pixels, size);
        }
        else
        {
            std::memset(pixels, 0, size); // data outside the file: a blank glyph
        }
        e->dataOffset = LOADED;
    }
}

// Rows either start on a byte boundary or are packed without gaps. A glyph 5 wide and 3 high at 2
// bits per pixel takes 2 bytes per row, 6 in all, when aligned, and 30 bits, so 4 bytes, when
// packed.
uint32_t FontCache::getGlyphSize(const GlyphNode* glyph) const
{
    if (byteAlignRow)
    {
        return ((uint32_t(glyph->width()) * bpp + 7) / 8) * glyph->height();
    }
    return (uint32_t(glyph->width()) * glyph->height() * bpp + 7) / 8;
}

// The link is a 32-bit offset from the start of the memory, stored at byte 16 of the entry. Zero
// can mark the end of the list, because an entry at offset 0 is the first one written and so never
// follows another.
GlyphNode* FontCache::nextEntry(const GlyphNode* entry) const
{
    uint32_t offset;
    std::memcpy(&offset, reinterpret_cast<const uint8_t*>(entry) + 16, sizeof(offset));
    return offset == 0 ? 0 : reinterpret_cast<GlyphNode*>(memory + offset);
}

void FontCache::setNextEntry(GlyphNode* entry, const GlyphNode* next)
{
    const uint32_t offset = static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(next) - memory);
    std::memcpy(reinterpret_cast<uint8_t*>(entry) + 16, &offset, sizeof(offset));
}

// Searches the list in the order the glyphs were added, so the time grows with the number cached.
// The result points into the cache and is valid until the cache is cleared or gets new memory.
const GlyphNode* FontCache::getGlyph(UnicodeChar unicode, FontId fontId) const
{
    if (fontId >= MaxFonts)
    {
        return 0;
    }
    for (const GlyphNode* e = fontTable[fontId].first; e != 0; e = nextEntry(e))
    {
        if (e->unicode == unicode)
        {
            return e;
        }
    }
    return 0;
}

// Tells glyphs stored in this cache from those that live elsewhere, such as in a compiled font.
// Only the part below top counts, so after a clear old pointers are no longer held until new
// entries cover their addresses.
bool FontCache::holds(const GlyphNode* glyph) const
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(glyph);
    return memory != 0 && p >= memory && p < top;
}
} // namespace hmi
