#ifndef HMI_CACHEDFONT_HPP
#define HMI_CACHEDFONT_HPP

#include <hmi/GeneratedFont.hpp>

namespace hmi
{
class FontCache;

/// A font file's font: metrics from the file's header, glyphs from the font compiled into
/// the program when it has them, else from the glyphs a FontCache loaded from the file.
class CachedFont : public GeneratedFont
{
public:
    /// An empty font without glyphs, to be set up by FontCache::initializeCachedFont.
    CachedFont();
    CachedFont(const BinaryFontData* data, FontId id, FontCache* fontCache,
               const GeneratedFont* compiledFont);

    using GeneratedFont::getGlyph;
    /// The compiled font's glyph, else the cache's, else the same for the compiled font's
    /// fallback character (not for code 0 and line feed).
    virtual const GlyphNode* getGlyph(UnicodeChar unicode, const uint8_t*& pixelData,
                                      uint8_t& bitsPerPixel) const;
    /// Loaded pixels of a cached glyph, else the compiled font's data.
    virtual const uint8_t* getPixelData(const GlyphNode* glyph) const;
    virtual int8_t getKerning(UnicodeChar /*prevChar*/, const GlyphNode* /*glyph*/) const { return 0; }
    virtual const uint16_t* getGSUBTable() const;
    virtual const FontContextualFormsTable* getContextualFormsTable() const;
    virtual void setGSUBTable(const uint16_t* table) { gsubTable = table; }
    virtual void setContextualFormsTable(const FontContextualFormsTable* table) { arabicTable = table; }

    FontId getFontId() const { return fontId; }
    const GeneratedFont* getFlashFont() const { return flashFont; }
    const FontCache* getCache() const { return cache; }

private:
    FontId fontId;
    FontCache* cache;
    const GeneratedFont* flashFont;
};
} // namespace hmi

#endif
