/*
 * Serves vector font glyphs by scaling design-size metrics with a factor fixed at construction.
 * getGlyph looks the character up, writes the scaled metrics into the static glyphNode and points
 * pixelData at the glyph's data. All instances share that node, so a result holds only until the
 * next successful getGlyph on any of them. getKerning reads the table position and size from such
 * a node and scales the matching distance.
 */
#include <hmi/GeneratedVectorFont.hpp>
#include <hmi/UnicodeSearch.hpp>

#include <cmath>

namespace hmi
{
namespace
{
uint8_t scaledCeil(uint16_t value, float scale)
{
    const float v = std::ceil(value * scale);
    // Clamped before the cast to fit eight bits: 200 at scale 1.5 gives 300, stored as 255.
    return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

/// The Font part at the design size times scale.
struct ScaledMetrics
{
    uint16_t height;
    uint16_t baseline;
    uint8_t above, below, left, right;
};

ScaledMetrics scaleMetrics(const VectorFontData* d, float s)
{
    ScaledMetrics m = {0, 0, 0, 0, 0, 0};
    if (d != 0)
    {
        m.height = static_cast<uint16_t>(std::ceil((d->maxBelowBottom + d->baselineHeight) * s));
        m.baseline = static_cast<uint16_t>(std::ceil(d->baselineHeight * s));
        m.above = scaledCeil(d->maxAboveTop, s);
        m.below = scaledCeil(d->maxBelowBottom, s);
        m.left = scaledCeil(d->maxLeft, s);
        m.right = scaledCeil(d->maxRight, s);
    }
    return m;
}
} // namespace

GlyphNode GeneratedVectorFont::glyphNode;

// Null data is accepted and gives zero metrics and no glyphs. A GSUB table whose first word is 0
// is kept as null, so callers see no table at all.
GeneratedVectorFont::GeneratedVectorFont(const VectorFontData* data, const VectorFontNode* nodes,
                                         const uint16_t* const* table, const VectorKerningNode* kerning,
                                         float scale, const uint16_t* gsubData,
                                         const FontContextualFormsTable* formsTable)
    : Font(scaleMetrics(data, scale).height, scaleMetrics(data, scale).baseline,
           scaleMetrics(data, scale).above, scaleMetrics(data, scale).below, 0, 0,
           scaleMetrics(data, scale).left, scaleMetrics(data, scale).right, data ? data->fallbackChar : 0,
           data ? data->ellipsisChar : 0),
      scaleFactor(scale), vectorNodes(nodes), vectorTable(table), kerningTable(kerning),
      gsubTable((gsubData != 0 && gsubData[0] == 0) ? 0 : gsubData), arabicTable(formsTable),
      numberOfGlyphs(data ? data->numberOfGlyphs : 0)
{
}

const VectorFontNode* GeneratedVectorFont::find(UnicodeChar unicode) const
{
    if (vectorNodes == 0)
    {
        return 0;
    }
    const VectorFontNode* const nodes = vectorNodes;
    // The search relies on nodes sorted by unicode; a negative index means not found.
    const int index =
        interpolationSearch(numberOfGlyphs, unicode, [nodes](int i) { return nodes[i].unicode; });
    return index < 0 ? 0 : &vectorNodes[index];
}

const GlyphNode* GeneratedVectorFont::getGlyph(UnicodeChar unicode, const uint8_t*& pixelData,
                                               uint8_t& bitsPerPixel) const
{
    const VectorFontNode* node = find(unicode);
    if (node == 0)
    {
        return 0;
    }
    const float s = scaleFactor;
    // One extra column is added after rounding up, so width 10 at scale 0.5 becomes 6, while an
    // empty glyph stays 0.
    const int width = node->width == 0 ? 0 : static_cast<int>(std::ceil(node->width * s)) + 1;
    const int height = static_cast<int>(std::ceil(node->height * s));
    const int top = static_cast<int>(std::ceil(node->top * s));
    const int left = static_cast<int>(node->left * s);              // toward zero
    const int advance = static_cast<int>(node->advance * s + 0.5f); // truncated after adding a half

    glyphNode.dataOffset = node->dataOffset;
    glyphNode.unicode = node->unicode;
    glyphNode._width = static_cast<uint8_t>(width);
    glyphNode._height = static_cast<uint8_t>(height);
    glyphNode.left = static_cast<int8_t>(left);
    glyphNode._advance = static_cast<uint8_t>(advance);
    glyphNode._kerningTablePos = static_cast<uint8_t>(node->kerningTablePos);
    glyphNode.kerningTableSize = node->kerningTableSize;
    // Values beyond eight bits keep their high bits here: width 300 is stored as 44 plus the width
    // flag.
    glyphNode.flags = static_cast<uint8_t>(
        ((node->kerningTablePos >> 8) & GLYPH_DATA_KERNINGTABLEPOS_BIT8_10) |
        (width >= 256 ? GLYPH_DATA_WIDTH_BIT8 : 0) | (height >= 256 ? GLYPH_DATA_HEIGHT_BIT8 : 0) |
        (advance >= 256 ? GLYPH_DATA_ADVANCE_BIT8 : 0));
    glyphNode.setTop(static_cast<int16_t>(top));

    // The offset is added before the cast, so it counts 16-bit words, not bytes.
    const uint16_t* page = vectorTable ? vectorTable[unicode / 2048] : 0;
    pixelData = page ? reinterpret_cast<const uint8_t*>(page + node->dataOffset) : 0;
    bitsPerPixel = 255;
    return &glyphNode;
}

int8_t GeneratedVectorFont::getKerning(UnicodeChar prevChar, const GlyphNode* glyph) const
{
    if (glyph == 0 || kerningTable == 0 || glyph->kerningTableSize == 0)
    {
        return 0;
    }
    const VectorKerningNode* pair = kerningTable + glyph->kerningTablePos();
    for (uint16_t i = 0; i < glyph->kerningTableSize; ++i, ++pair)
    {
        if (pair->unicodePrevChar == prevChar)
        {
            const float d = pair->distance * scaleFactor;
            // Rounds to nearest on both sides of zero, since the cast truncates: -2.6 becomes
            // -3.1, then -3.
            return static_cast<int8_t>(d < 0 ? d - 0.5f : d + 0.5f);
        }
        // Pairs are in ascending order of previous character, so no later one can match.
        if (pair->unicodePrevChar > prevChar)
        {
            break;
        }
    }
    return 0;
}
} // namespace hmi
