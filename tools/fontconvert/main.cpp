// fontconvert: turns a TrueType font into the generated font tables of one font.
//
//   fontconvert --ttf FILE --size PX --name NAME --out FILE.cpp|FILE.bin [options]
//
// Options:
//   --bpp 1|2|4|8            bits per pixel (4)
//   --chars TEXT             the characters to convert, UTF-8 (default "?"); may repeat
//   --range FIRST-LAST       hexadecimal code range to convert; may repeat
//   --height H --baseline B  vertical metrics (default: ascender + descender, ascender)
//   --fallback CODE          hexadecimal fallback character (3F)
//   --ellipsis CODE          hexadecimal ellipsis character (0: none)
//   --box CODE=W,H,TOP,LEFT,ADVANCE
//                            render the outline of CODE scaled into exactly this box
//   --pixels CODE=FILE       take the pixel data of CODE from FILE (hexadecimal bytes,
//                            packed as stored); its size must match the glyph
//   --class generated|unmapped|compressed|compressed-unmapped   (unmapped)
//   --compress 1|2           run-length algorithm of compressed classes (2)
//   --no-align               rows are not padded to whole bytes
//   --kerning                include the font's kerning pairs among the characters
//   --font-index N           the binary header's font index (0)
//
// A .cpp output holds the tables and the accessor getFont_NAME(); a .bin output is one blob
// with a BinaryFontData header. Characters the font lacks are reported and skipped. Errors
// go to standard error with exit status 1 (2 for a bad command line); nothing is written
// unless the whole font converted.

#include "FontModel.hpp"
#include "FontRasterizer.hpp"
#include "FontWriter.hpp"
#include "GlyphCompressor.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <platform/hostio/OutputFile.hpp>

using namespace fontconvert;

namespace
{
const int EXIT_INPUT_ERROR = 1;
// Returned by usage(), which main calls not just while reading options: the late checks that --box
// and --pixels name converted characters also end with this status, after the glyphs have been
// rendered but before the output is written.
const int EXIT_USAGE = 2;

int usage(const std::string& problem)
{
    std::fprintf(stderr, "fontconvert: %s\n", problem.c_str());
    std::fprintf(stderr,
                 "usage: fontconvert --ttf FILE --size PX --name NAME --out FILE.cpp|FILE.bin [options]\n");
    return EXIT_USAGE;
}

int fail(const std::string& message)
{
    std::fprintf(stderr, "fontconvert: %s\n", message.c_str());
    return EXIT_INPUT_ERROR;
}

// The whole string must be one number within lo..hi. value is assigned before the range test, so
// it may hold an out-of-range number when the result is false; callers use it only after true.
bool parseInt(const std::string& s, int base, long lo, long hi, long& value)
{
    // Without the empty test, strtol would consume nothing, find the terminator at once and yield
    // 0, which passes wherever lo is 0. The length limit allows up to eight characters, so leading
    // zeros as in 0000003F are accepted.
    if (s.empty() || s.size() > 8)
    {
        return false;
    }
    char* end = 0;
    value = std::strtol(s.c_str(), &end, base);
    // end points at the first character strtol did not take; for "12px" that is the 'p', so the
    // string is refused instead of being read as 12.
    return *end == 0 && value >= lo && value <= hi;
}

bool parseCode(const std::string& s, uint16_t& code)
{
    // Parsing into a local keeps the caller's code unchanged on failure.
    long v;
    if (!parseInt(s, 16, 0, 0xFFFF, v))
    {
        return false;
    }
    code = static_cast<uint16_t>(v);
    return true;
}

/// UTF-8 to code points of the basic multilingual plane; false on a malformed sequence.
bool decodeUtf8(const std::string& s, std::set<uint16_t>& codes)
{
    for (size_t i = 0; i < s.size();)
    {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the sequence length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3.
        // Anything else, including a stray continuation byte or the lead of a four-byte sequence,
        // gives 0 and fails, since the codes are 16 bits wide.
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 0;
        if (length == 0 || i + length > s.size())
        {
            return false;
        }
        // Keeps the payload bits of the lead byte; each continuation byte then adds six. For E2 82
        // AC the code goes 0x2, 0x82, 0x20AC.
        uint32_t code = length == 1 ? c : length == 2 ? (c & 0x1F) : (c & 0x0F);
        for (int k = 1; k < length; ++k)
        {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2)
            {
                return false;
            }
            code = (code << 6) | (cc & 0x3F);
        }
        // The set drops repeated characters, so text and ranges may overlap freely.
        codes.insert(static_cast<uint16_t>(code));
        i += length;
    }
    return true;
}

// Reads tokens separated by white space, each one byte with an optional 0x prefix and an optional
// trailing comma, and appends them to bytes. On false, bytes may already hold the values before
// the bad token. An empty file yields true and no bytes.
bool readHexFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::ifstream in(path);
    if (!in)
    {
        return false;
    }
    std::string token;
    while (in >> token)
    {
        long v;
        if (token.rfind("0x", 0) == 0 || token.rfind("0X", 0) == 0)
        {
            token = token.substr(2);
        }
        if (!token.empty() && token.back() == ',')
        {
            token.pop_back();
        }
        // Two digits are the most a byte can have, so the run-together "1F2A" is refused, as is
        // "1F,2A" without a space. A comma standing alone leaves an empty token, which parseInt
        // rejects.
        if (!parseInt(token, 16, 0, 255, v) || token.size() > 2)
        {
            return false;
        }
        bytes.push_back(static_cast<uint8_t>(v));
    }
    return true;
}

bool endsWith(const std::string& s, const std::string& tail)
{
    // The size test must come first: for a shorter s the unsigned subtraction would wrap and
    // compare would throw out_of_range.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
} // namespace

int main(int argc, char** argv)
{
    std::string ttf, out, name;
    // Zero for size and -1 for height and baseline mean "not given". Zero cannot serve for the
    // latter two because it is a valid argument there.
    long size = 0, bpp = 4, height = -1, baseline = -1, algorithm = 2, fontIndex = 0;
    uint16_t fallback = 0x3F, ellipsis = 0;
    bool align = true, kerning = false, anyChars = false;
    FontClass fontClass = CLASS_UNMAPPED;
    std::set<uint16_t> codes;
    std::map<uint16_t, GlyphBox> boxes;
    std::map<uint16_t, std::string> pixelFiles;

    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        const std::string value = hasValue ? argv[i + 1] : "";
        // Advances i past the value as a side effect, so it must run at most once per option. The
        // flags without a value are tested before it in the chain below; placed after it, they
        // would swallow the next argument.
        auto needValue = [&]() { return hasValue ? (++i, true) : false; };
        if (arg == "--no-align")
        {
            align = false;
        }
        else if (arg == "--kerning")
        {
            kerning = true;
        }
        else if (!needValue())
        {
            // Reached when the last argument is not one of the flags above. It may be a known
            // option without its value or an unknown word, hence the double wording.
            return usage("missing value or unknown option " + arg);
        }
        else if (arg == "--ttf")
        {
            ttf = value;
        }
        else if (arg == "--out")
        {
            out = value;
        }
        else if (arg == "--name")
        {
            name = value;
            // The name becomes part of the accessor's identifier, getFont_NAME. The prefix makes a
            // leading digit acceptable.
            if (name.empty() ||
                name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") !=
                    std::string::npos)
            {
                return usage("the name must be a C identifier part: " + value);
            }
        }
        else if (arg == "--size")
        {
            if (!parseInt(value, 10, 1, 1000, size))
            {
                return usage("bad size " + value);
            }
        }
        else if (arg == "--bpp")
        {
            // The range test alone would let 3, 5, 6 and 7 through.
            if (!parseInt(value, 10, 1, 8, bpp) || (bpp != 1 && bpp != 2 && bpp != 4 && bpp != 8))
            {
                return usage("bits per pixel must be 1, 2, 4 or 8");
            }
        }
        else if (arg == "--height" || arg == "--baseline")
        {
            long v;
            if (!parseInt(value, 10, 0, 65535, v))
            {
                return usage("bad " + arg.substr(2) + " " + value);
            }
            (arg == "--height" ? height : baseline) = v;
        }
        else if (arg == "--fallback" || arg == "--ellipsis")
        {
            if (!parseCode(value, arg == "--fallback" ? fallback : ellipsis))
            {
                return usage("bad character code " + value);
            }
        }
        else if (arg == "--chars")
        {
            anyChars = true;
            if (!decodeUtf8(value, codes))
            {
                return usage("--chars is not valid UTF-8");
            }
        }
        else if (arg == "--range")
        {
            anyChars = true;
            const size_t dash = value.find('-');
            uint16_t first, last;
            // The tests run left to right: the dash must exist before the string is split at it,
            // and first and last are compared only once both have been parsed.
            if (dash == std::string::npos || !parseCode(value.substr(0, dash), first) ||
                !parseCode(value.substr(dash + 1), last) || first > last)
            {
                return usage("bad range " + value);
            }
            // The counter is wider than the codes on purpose. With last at 0xFFFF a 16-bit counter
            // would wrap to 0 and the loop would never end. 20-7E adds 95 codes.
            for (uint32_t c = first; c <= last; ++c)
            {
                codes.insert(static_cast<uint16_t>(c));
            }
        }
        else if (arg == "--box")
        {
            const size_t eq = value.find('=');
            uint16_t code;
            long v[5];
            std::stringstream fields(eq == std::string::npos ? "" : value.substr(eq + 1));
            std::string field;
            int n = 0;
            bool ok = eq != std::string::npos && parseCode(value.substr(0, eq), code);
            while (ok && std::getline(fields, field, ','))
            {
                // n < 5 guards v[n], so a sixth field ends the loop without writing past the
                // array. TOP may be -512..511 and LEFT -128..127; the other fields are 0..511.
                ok = n < 5 && parseInt(field, 10,
                                       n == 2   ? -512
                                       : n == 3 ? -128
                                                : 0,
                                       n == 3 ? 127 : 511, v[n]);
                ++n;
            }
            // Too few fields are caught by the count here. Width and height must be at least 1. As
            // an example, 41=8,10,10,1,9 asks for character 0x41 to be 8 wide and 10 high, with
            // top 10, left 1 and advance 9.
            if (!ok || n != 5 || v[0] == 0 || v[1] == 0)
            {
                return usage("bad box " + value + " (CODE=W,H,TOP,LEFT,ADVANCE)");
            }
            // A second --box for the same character replaces the first.
            boxes[code] = GlyphBox{int(v[0]), int(v[1]), int(v[2]), int(v[3]), int(v[4])};
        }
        else if (arg == "--pixels")
        {
            const size_t eq = value.find('=');
            uint16_t code;
            // The last test refuses an empty file name.
            if (eq == std::string::npos || !parseCode(value.substr(0, eq), code) || eq + 1 == value.size())
            {
                return usage("bad pixels " + value + " (CODE=FILE)");
            }
            pixelFiles[code] = value.substr(eq + 1);
        }
        else if (arg == "--class")
        {
            static const std::map<std::string, FontClass> classes = {
                {"generated", CLASS_GENERATED},
                {"unmapped", CLASS_UNMAPPED},
                {"compressed", CLASS_COMPRESSED},
                {"compressed-unmapped", CLASS_COMPRESSED_UNMAPPED}};
            auto it = classes.find(value);
            if (it == classes.end())
            {
                return usage("unknown class " + value);
            }
            fontClass = it->second;
        }
        else if (arg == "--compress")
        {
            if (!parseInt(value, 10, 1, 2, algorithm))
            {
                return usage("compression algorithm must be 1 or 2");
            }
        }
        else if (arg == "--font-index")
        {
            if (!parseInt(value, 10, 0, 65535, fontIndex))
            {
                return usage("bad font index " + value);
            }
        }
        else
        {
            return usage("unknown option " + arg);
        }
    }
    if (ttf.empty() || out.empty() || name.empty() || size == 0)
    {
        return usage("--ttf, --size, --name and --out are required");
    }
    const bool binary = endsWith(out, ".bin");
    if (!binary && !endsWith(out, ".cpp"))
    {
        return usage("the output must end in .cpp or .bin");
    }
    const bool compressed = fontClass == CLASS_COMPRESSED || fontClass == CLASS_COMPRESSED_UNMAPPED;
    // Checked after all options are read, so their order on the command line does not matter. The
    // run-length coder works on 4-bit pixels.
    if (compressed && (bpp != 4 || !align))
    {
        return usage("compressed fonts are 4 bits per pixel with byte-aligned rows");
    }
    if (!anyChars)
    {
        // The default applies when neither --chars nor --range was given; either one replaces it.
        codes.insert(0x3F);
    }

    FontRasterizer rasterizer;
    if (!rasterizer.open(ttf, static_cast<int>(size)))
    {
        return fail(rasterizer.error());
    }

    Font font;
    font.name = name;
    font.fontClass = fontClass;
    font.bitsPerPixel = static_cast<int>(bpp);
    font.byteAlignRow = align;
    // Metrics given on the command line win over those of the font. With ascender 15 and descender
    // 4 the defaults are baseline 15 and height 19.
    font.baseline = baseline >= 0 ? static_cast<int>(baseline) : rasterizer.ascender();
    font.height = height >= 0 ? static_cast<int>(height) : rasterizer.ascender() + rasterizer.descender();
    font.fallbackChar = fallback;
    font.ellipsisChar = ellipsis;
    font.fontIndex = static_cast<uint32_t>(fontIndex);

    // The set iterates in ascending order, so font.glyphs ends up sorted by character code without
    // duplicates.
    for (uint16_t code : codes)
    {
        if (!rasterizer.hasGlyph(code))
        {
            std::fprintf(stderr, "fontconvert: the font has no character 0x%04X; skipped\n", code);
            continue;
        }
        Glyph glyph;
        std::vector<uint8_t> coverage;
        auto box = boxes.find(code);
        const bool ok = box != boxes.end() ? rasterizer.renderIntoBox(code, box->second, glyph, coverage)
                                           : rasterizer.render(code, glyph, coverage);
        if (!ok)
        {
            return fail(rasterizer.error());
        }
        // Packed even when a pixel file will replace the data, because the size of this result is
        // what the file is checked against.
        glyph.data = packCoverage(coverage, glyph.width, glyph.height, font.bitsPerPixel, align);
        auto pixels = pixelFiles.find(code);
        if (pixels != pixelFiles.end())
        {
            std::vector<uint8_t> given;
            if (!readHexFile(pixels->second, given))
            {
                return fail("cannot read the pixel file " + pixels->second);
            }
            // The comparison is made before compression, so a pixel file holds the uncompressed
            // image. At 4 bits per pixel with aligned rows, a glyph 5 wide and 7 high needs 3
            // bytes per row, 21 in all.
            if (given.size() != glyph.data.size())
            {
                return fail("the pixel file " + pixels->second + " holds " + std::to_string(given.size()) +
                            " bytes; the glyph needs " + std::to_string(glyph.data.size()));
            }
            glyph.data = given;
        }
        if (compressed && !glyph.data.empty())
        {
            // Pixel data taken from a file is compressed in the same way as rendered data. An
            // empty image, such as that of a blank character, is left alone.
            std::vector<uint8_t> packed = compressGlyph(glyph.data, static_cast<uint32_t>(algorithm));
            // Store the image as it is when coding would not make it smaller.
            if (packed.size() < glyph.data.size())
            {
                glyph.data = packed;
                // Must change together with the data, since it tells how the bytes are coded. An
                // image kept as it is retains the glyph's initial value.
                glyph.algorithm = static_cast<uint32_t>(algorithm);
            }
        }
        font.glyphs.push_back(glyph);
    }
    for (auto& box : boxes)
    {
        // Looks at the requested characters, not the converted ones, so a box for a character the
        // font lacks passes after the skip message.
        if (!codes.count(box.first))
        {
            return usage("--box names a character that is not converted");
        }
    }
    for (auto& pixels : pixelFiles)
    {
        if (!codes.count(pixels.first))
        {
            return usage("--pixels names a character that is not converted");
        }
    }
    if (kerning)
    {
        // Runs once all glyphs are collected, so pairs involving skipped characters never appear.
        // A pair is stored with its second character and names the first; the inner loop leaves
        // each list in ascending order of the first character.
        for (Glyph& g : font.glyphs)
        {
            for (const Glyph& prev : font.glyphs)
            {
                const int k = rasterizer.kerning(prev.code, g.code);
                if (k != 0)
                {
                    // The distance is clamped before the cast to eight bits: -140 is stored as
                    // -128, where the bare cast would turn it into 116.
                    g.kerning.push_back(
                        KerningPair{prev.code, static_cast<int8_t>(std::max(-128, std::min(127, k)))});
                }
            }
        }
    }

    // Extents beyond the line box, over all glyphs.
    const int below = font.height - font.baseline;
    for (const Glyph& g : font.glyphs)
    {
        // top counts from the baseline upwards. With baseline 15 and 4 rows below it, a glyph of
        // top 17 and height 23 reaches 2 rows above the box and 23 - 17 - 4 = 2 below.
        font.pixAboveTop = std::max(font.pixAboveTop, g.top - font.baseline);
        font.pixBelowBottom = std::max(font.pixBelowBottom, g.height - g.top - below);
        // A negative left starts the image before the pen position. With left -1, width 10 and
        // advance 8 the glyph overhangs by 1 on the left and by -1 + 10 - 8 = 1 on the right.
        font.maxLeft = std::max(font.maxLeft, -g.left);
        font.maxRight = std::max(font.maxRight, g.left + g.width - g.advance);
    }
    // The caps follow the loop, so an extent of 300 is recorded as 255.
    font.pixAboveTop = std::min(font.pixAboveTop, 255);
    font.pixBelowBottom = std::min(font.pixBelowBottom, 255);
    font.maxLeft = std::min(font.maxLeft, 255);
    font.maxRight = std::min(font.maxRight, 255);

    std::string error;
    // Must precede both writers, so that a value too large for its field stops the run before any
    // output is made.
    if (!checkRecordLimits(font, error))
    {
        return fail(error);
    }

    std::string written;
    if (binary)
    {
        const std::vector<uint8_t> blob = writeBinary(font);
        // Copied by iterators because the blob may contain zero bytes, which would end a C string.
        written.assign(blob.begin(), blob.end());
    }
    else
    {
        const size_t slash = ttf.find_last_of('/');
        // Uses the file name without its directory, so the generated source does not depend on
        // where the font is stored. fonts/Sample.ttf at size 20 gives "Sample.ttf at 20 px".
        const std::string description = (slash == std::string::npos ? ttf : ttf.substr(slash + 1)) + " at " +
                                        std::to_string(size) + " px";
        written = writeSource(font, description);
    }
    // The first and only write to the output path; every earlier error returns before it and
    // leaves an existing file untouched.
    if (!hmi::hostio::writeFile(out, written, error))
    {
        return fail("cannot write " + out + ": " + error);
    }
    // Counts the glyphs actually converted, which is fewer than requested when characters were
    // skipped.
    std::printf("%s: %zu glyphs, height %d, baseline %d, %d bits per pixel\n", name.c_str(),
                font.glyphs.size(), font.height, font.baseline, font.bitsPerPixel);
    return 0;
}
