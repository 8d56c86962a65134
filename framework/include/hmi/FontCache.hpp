#ifndef HMI_FONTCACHE_HPP
#define HMI_FONTCACHE_HPP

// Loads the glyphs a text needs from a font file into memory the application supplies.
//
// Memory layout: cache entries grow upward from the start (`top` is the end of the last);
// the substitution and contextual-form tables of the fonts sit at the end and grow downward
// (`gsubStart` is the lowest of them); a string being cached is copied just below
// `gsubStart`, sorted, so that one forward pass over the file's glyph records finds every
// character. Each entry is 4-byte aligned:
//
//   0   GlyphNode (14 bytes; dataOffset 0xFFFFFFFF once the pixels are loaded)
//   14  2 filler bytes
//   16  link to the next entry of the same font: its offset from the start of the memory,
//       0 at the end of the list (no entry can follow at offset 0)
//   20  pixel data, rounded up to a multiple of 4 bytes
//
// The link is an offset rather than a pointer so that an entry is the same 20 bytes plus
// data on every target. A font file whose header does not describe a consistent file is
// refused: nothing is cached from it and its font answers from the compiled font only. The
// same holds for a file with a glyph record whose data offset is the "loaded" mark, and for
// one whose substitution table, once loaded, would lead the text layout outside it.

#include <hmi/CachedFont.hpp>
#include <hmi/Font.hpp>
#include <hmi/FontDataReader.hpp>
#include <hmi/TypedText.hpp>

namespace hmi
{
class FontCache
{
public:
    /// Bytes of a glyph record in the file and in an entry.
    static constexpr uint32_t SizeGlyphNode = 14;
    /// Bytes of an entry in front of its pixel data.
    static constexpr uint32_t EntryHeaderSize = 20;
    /// Number of font ids with a glyph list.
    static constexpr FontId MaxFonts = 3;

    FontCache();

    /// Hands the cache its memory and empties it, tables included.
    void setMemory(uint8_t* memory, uint32_t size);
    void setReader(FontDataReader* reader);
    /// Empties every glyph list; keepGsubOrContextTable keeps the tables loaded at the end.
    void clear(bool keepGsubOrContextTable = false);

    /// Makes *font the font of the file, for the text's font id; with loadGsubOrContextTable
    /// the file's substitution and contextual-form tables are loaded when they fit. Returns
    /// false when the file is refused: a header that does not describe a consistent file, a
    /// glyph record that cannot be cached, or (when loaded) a substitution table whose index
    /// or rules reach outside it.
    bool initializeCachedFont(TypedText text, CachedFont* font, bool loadGsubOrContextTable = false);
    /// Loads the glyphs of string (for the text's font id) that are not cached yet; false when
    /// memory ran out (the glyphs loaded before stay usable) or the file was refused.
    bool cacheString(TypedText text, const UnicodeChar* string);
    /// Like cacheString, for the ligatures the text layout makes of string with the font's
    /// tables.
    bool cacheLigatures(CachedFont* font, TypedText text, const UnicodeChar* string);

    /// The cached glyph of unicode for fontId, or null.
    const GlyphNode* getGlyph(UnicodeChar unicode, FontId fontId) const;
    bool contains(UnicodeChar unicode, FontId fontId) const { return getGlyph(unicode, fontId) != 0; }

    /// True when the entry's pixels are loaded.
    static bool isCached(const GlyphNode* glyph) { return glyph->dataOffset == 0xFFFFFFFF; }
    static const uint8_t* getPixelData(const GlyphNode* glyph)
    {
        return reinterpret_cast<const uint8_t*>(glyph) + EntryHeaderSize;
    }

    /// True when glyph is an entry of this cache's memory.
    bool holds(const GlyphNode* glyph) const;
    /// Bytes between the entries and the tables.
    uint32_t freeBytes() const { return static_cast<uint32_t>(gsubStart - top); }

private:
    struct GlyphList
    {
        GlyphNode* first;
        GlyphNode* last;
    };

    enum TableLoad
    {
        TABLE_LOADED,
        TABLE_ABSENT,   ///< none in the file, or no room for it
        TABLE_MALFORMED ///< would be read outside itself
    };

    enum InsertResult
    {
        INSERTED,
        NOT_IN_FILE,
        OUT_OF_MEMORY
    };

    bool headerIsValid() const;
    /// Reads every glyph record once; false when one cannot be cached.
    bool glyphRecordsAreValid();
    void loadHeader();
    const BinaryFontData& header() const { return *reinterpret_cast<const BinaryFontData*>(buffer); }
    bool copyStringBelowTables(const UnicodeChar* string);
    bool collectLigaturesBelowTables(CachedFont* font, TypedText text, const UnicodeChar* string);
    void sortString();
    bool cacheSortedString(TypedText text);
    InsertResult insert(UnicodeChar unicode, FontId fontId, GlyphNode*& entry);
    InsertResult copyGlyph(UnicodeChar unicode, FontId fontId, GlyphNode*& entry);
    void cacheData(GlyphNode* entry);
    uint32_t getGlyphSize(const GlyphNode* glyph) const;
    GlyphNode* nextEntry(const GlyphNode* entry) const;
    void setNextEntry(GlyphNode* entry, const GlyphNode* next);
    TableLoad loadGsubTable(CachedFont* font);
    bool loadContextualForms(CachedFont* font);

    GlyphList fontTable[MaxFonts];
    uint32_t memorySize;
    uint8_t* memory;
    uint8_t* top;
    uint8_t* gsubStart;
    FontDataReader* reader;
    UnicodeChar* sortedString;
    alignas(4) char buffer[64];
    uint32_t glyphDataOffset;
    uint16_t numGlyphs;
    uint16_t currentFileGlyphNumber;
    uint8_t bpp;
    uint8_t byteAlignRow;
    GlyphNode currentFileGlyphNode;
    bool headerLoaded; ///< the file's header is in buffer (read once per reader)
    bool fileValid;    ///< ... and describes a consistent file
};
} // namespace hmi

#endif
