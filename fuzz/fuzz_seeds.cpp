// Writes the seed corpora of the fuzz targets: fuzz_seeds OUTPUT_FOLDER (normally fuzz/corpus)
// makes OUTPUT_FOLDER/<target>/seed_<n> for every target from our own encoders and builders:
// AVI files from the video tests' builder, bitmaps from the image converter's compressors,
// font files from the font tests' builder (with substitution and contextual-form tables),
// PNG images written with libpng in every colour type, the application's text description,
// and canvas and invalidation inputs in the targets' field encoding.

#include "FuzzWriter.hpp"

#include <fonts/FontFixtures.hpp>
#include <imageconvert/BitmapCompressor.hpp>
#include <video/VideoFixture.hpp>

#include <platform/hal/simulator/sdl2/DisplayImage.hpp>

#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// Set once by main before the first seed maker runs, since write builds the path of every seed
// from it.
std::string root;

// The seed's number is the count of earlier calls for the same target: made gains one entry per
// call, so the third call for "fuzz_font" finds two and writes seed_2. Numbers follow call order,
// and a second run into the same folder overwrites the same files.
void write(const std::string& target, const std::vector<uint8_t>& bytes)
{
    static std::vector<std::string> made;
    int n = 0;
    for (const std::string& t : made)
    {
        n += t == target;
    }
    made.push_back(target);
    const std::string folder = root + "/" + target;
    // The result is not looked at because the folder exists already from the target's second seed
    // on. mkdir makes one level only, so root has to be there first.
    mkdir(folder.c_str(), 0755);
    std::ofstream out(folder + "/seed_" + std::to_string(n), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> readFile(const std::string& path)
{
    // A file that cannot be opened reads as no bytes at all, and its seed is then an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void aviSeeds()
{
    using namespace videotest;
    const std::vector<uint8_t> clip3 = plainClip();
    AviBuilder mixed = clipBuilder();
    // Between these two frames stand a chunk of a second stream (wb marks audio data in AVI) and a
    // video chunk with no data.
    mixed.frame(clip().jpegs[0])
        .add("01wb", std::vector<uint8_t>(6, 0x11))
        .add("00dc", {})
        .frame(clip().jpegs[1]);
    AviBuilder wide;
    // Set by hand to the size of the two JPEG frames added below, so the numbers have to change
    // together.
    wide.width = 40;
    wide.height = 24;
    wide.frame(encodeJpeg(pattern(40, 24, 7), 50)).frame(encodeJpeg(flat(40, 24, 200, 10, 90)));
    for (const std::vector<uint8_t>& file : {clip3, mixed.build(), wide.build()})
    {
        write("fuzz_avi_memory", file);
        write("fuzz_avi_reader", file);
    }
}

// The bitmap target's fields (see fuzz_bitmap.cpp) around a bitmap made by our compressors.
void bitmapSeed(uint8_t kind, uint8_t clut, uint8_t compression, uint16_t w, uint16_t h,
                const std::vector<uint8_t>& extraTail, const std::vector<uint8_t>& data, uint8_t entries,
                bool rotated)
{
    // The fields go out in the order fuzz_bitmap reads them, each as the inverse of the reader's
    // arithmetic. The reader takes 1 + byte % 96 as the width, so 40 is stored as 39 and comes
    // back as 1 + 39 % 96 = 40.
    fuzz::FuzzWriter f;
    f.u8(kind).u8(clut).u8(compression - 1).u8(w - 1).u8(h - 1);
    // The part to draw starts inside the bitmap but has the bitmap's full size, so it reaches past
    // the right and bottom edges: for 40 x 30 it starts at (10, 10) and ends at (50, 40). Entries
    // are stored less one, so 12 travels as 11, while 0 would wrap to 255 and be read as 256.
    f.u8(w / 4).u8(h / 3).u8(w - 1).u8(h - 1).u8(200).u8(rotated ? 1 : 0).u8(entries - 1);
    // Only the tail carries a length, in 16 bits. The reader takes whatever follows it as pixel
    // data, so data has to come last.
    f.u16(static_cast<uint32_t>(extraTail.size())).bytes(extraTail).bytes(data);
    write("fuzz_bitmap", f.out);
}

void bitmapSeeds()
{
    using namespace imageconvert;
    // A fixed seed, so that each run gives the same bytes: the standard defines the exact sequence
    // of mt19937.
    std::mt19937 rng(5);
    struct Size
    {
        uint16_t w, h;
    };
    // No side may exceed the target's limit of 96: a width of 97 would be stored as 96 and read
    // back as 1 + 96 % 96 = 1.
    const Size sizes[] = {{5, 3}, {40, 30}, {96, 24}};
    int variant = 0;
    for (const Size s : sizes)
    {
        const uint32_t n = static_cast<uint32_t>(s.w) * s.h;
        std::vector<uint8_t> indices(n);
        for (uint32_t i = 0; i < n; i++)
        {
            // Runs of seven equal indices, with about one in three shifted by a random amount,
            // give the compressors both repeats and breaks. The final % 12 keeps every index below
            // the 12 palette entries written with the bitmap.
            indices[i] = static_cast<uint8_t>((i / 7 + (rng() % 3 == 0 ? rng() : 0)) % 12);
        }
        const L8Compression methods[] = {L8Compression::L4, L8Compression::RLE, L8Compression::LZW9};
        for (L8Compression method : methods)
        {
            CompressedIndices c;
            std::string error;
            // A refusal costs this one seed only. variant is not advanced for it, and the exit
            // status stays 0.
            if (!BitmapCompressor::compressIndices(indices, s.w, s.h, method, c, error))
            {
                std::fprintf(stderr, "fuzz_seeds: %s\n", error.c_str());
                continue;
            }
            const uint8_t clut = static_cast<uint8_t>(variant++ % 3);
            // Has to agree with entryBytes in fuzz_bitmap.cpp, which works out the palette's size
            // from the same clut. The 12 entries follow the block table directly and take 48, 36
            // or 24 bytes.
            const uint32_t entryBytes = clut == 0 ? 4 : clut == 1 ? 3 : 2;
            std::vector<uint8_t> tail = c.blockTable;
            for (uint32_t i = 0; i < 12 * entryBytes; i++)
            {
                tail.push_back(static_cast<uint8_t>(rng()));
            }
            // variant has been advanced already, so the first seed sees 1 and is not rotated, the
            // second sees 2 and is. bitmapSeed takes 1 off the method and the target adds it back,
            // so the enumerators have to equal the compression numbers of the palette header.
            bitmapSeed(0, clut, static_cast<uint8_t>(method), s.w, s.h, tail, c.data, 12, variant % 2 == 0);
        }
        std::vector<uint32_t> pixels(n);
        for (uint32_t i = 0; i < n; i++)
        {
            // Of every nine pixels, five share a colour that moves on with each group and four are
            // random in all channels, alpha included. Pixels 9 to 13 are 0xFF112233, for example,
            // and 14 to 17 are random.
            pixels[i] = (i % 9 < 5) ? 0xFF102030u + (i / 9) * 0x010203u : static_cast<uint32_t>(rng());
        }
        const QoiFormat formats[] = {QoiFormat::RGB565, QoiFormat::RGB888, QoiFormat::ARGB8888};
        // The kind 1 + k is an index into the target's KINDS, where 0 is L8, so these formats have
        // to stay in the order of that table. The palette arguments are fillers, as the target
        // passes a palette for L8 only.
        for (int k = 0; k < 3; k++)
        {
            bitmapSeed(static_cast<uint8_t>(1 + k), 0, 1, s.w, s.h, {},
                       BitmapCompressor::compressQoi(pixels, s.w, s.h, formats[k], k == 2 && s.w == 40), 1,
                       s.h == 30);
        }
    }
}

// Copies the words as they lie in memory, two bytes each, so the byte order is that of the machine
// running this program.
std::vector<uint8_t> words(const std::vector<uint16_t>& w)
{
    return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(w.data()),
                                reinterpret_cast<const uint8_t*>(w.data() + w.size()));
}

void fontSeeds(const std::string& source)
{
    using hmi::test::FontFileBuilder;
    // These characters all occur in the fixed text that fuzz_font draws. The builder is copied for
    // the next two files, so a glyph added here lands in three seeds.
    FontFileBuilder plain;
    plain.add('?', 3, 5, 0x5A);
    plain.add('A', 4, 6, 0xF0);
    plain.add('f', 3, 7, 0x0F);
    plain.add('i', 2, 7, 0xFF);
    write("fuzz_font", plain.build());

    FontFileBuilder ligatures = plain;
    ligatures.add(0xFB01, 5, 7, 0x77); // the "fi" ligature
    ligatures.gsub = words({'f', 2, 0x0201, 'f', 'i', 0xFB01, 0});
    write("fuzz_font", ligatures.build());

    FontFileBuilder arabic = plain;
    arabic.add(0x0627, 2, 8, 0x33);
    arabic.add(0x0644, 4, 8, 0x44);
    arabic.add(0x064E, 3, 2, 0x55);
    arabic.gsub = words({0x0644, 2, 0x1111, 0x0020, 0x0644, 0x0627, 0xFEFB, 0});
    std::vector<uint16_t> forms = {10, 15, 15, 15, 15 + 104, 15 + 144, 1, 0, 0, 0};
    // Keeps the ten words above and fills words 10 to 163 with 0x0644. The length, 15 + 104 + 40 +
    // 5 = 164, lies 5 words past the largest number in the list, 15 + 144 = 159, so the two sums
    // have to change together.
    forms.resize(15 + 104 + 40 + 5, 0x0644);
    arabic.arabic = words(forms);
    write("fuzz_font", arabic.build());

    // Holds Thai and Devanagari characters of the target's text, which the three files built above
    // lack.
    FontFileBuilder packed;
    packed.bitsPerPixel = 2;
    packed.byteAlignRow = 0;
    packed.add('?', 5, 5, 0x1B);
    packed.add(0x0E1B, 6, 9, 0xE4);
    packed.add(0x0E34, 4, 3, 0x99);
    packed.add(0x0915, 7, 9, 0xC3);
    packed.add(0x093F, 3, 9, 0x3C);
    write("fuzz_font", packed.build());

    // The files that showed faults, refused now.
    write("fuzz_font", readFile(source + "/tests/fonts/malformed/gsub_index_past_table.bin"));
    write("fuzz_font", readFile(source + "/tests/fonts/malformed/record_offset_is_loaded_mark.bin"));
}

// A PNG of the given libpng colour type and bit depth, optionally interlaced.
std::vector<uint8_t> png(uint32_t w, uint32_t h, int colourType, int depth, bool interlaced)
{
    std::vector<uint8_t> out;
    // With no error handler and no setjmp, an error inside libpng ends the program, so callers
    // have to pass a colour type and bit depth that PNG allows together.
    png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(p);
    png_set_write_fn(
        p, &out,
        [](png_structp s, png_bytep data, png_size_t n)
        {
            // libpng takes a plain function pointer, so the lambda captures nothing and gets the
            // output vector back through the I/O pointer.
            auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(s));
            v->insert(v->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(p, info, w, h, depth, colourType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
    {
        png_color palette[16];
        png_byte alpha[16];
        for (int i = 0; i < 16; i++)
        {
            palette[i] = png_color{static_cast<png_byte>(i * 16), static_cast<png_byte>(255 - i * 8),
                                   static_cast<png_byte>(i * 5)};
            // Four transparent entries, four half transparent ones and the rest opaque.
            alpha[i] = static_cast<png_byte>(i < 4 ? 0 : i < 8 ? 128 : 255);
        }
        // A palette may not hold more entries than the bit depth can index: depth 1 gives 2
        // entries, while depths 4 and 8 both give all 16. It has to be set before png_write_info,
        // which writes it out.
        png_set_PLTE(p, info, palette, 1 << (depth < 4 ? depth : 4));
        png_set_tRNS(p, info, alpha, 1 << (depth < 4 ? depth : 4), nullptr);
    }
    png_write_info(p, info);
    const int channels = colourType == PNG_COLOR_TYPE_RGBA         ? 4
                         : colourType == PNG_COLOR_TYPE_RGB        ? 3
                         : colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                   : 1;
    // Rounded up to whole bytes, as pixels may be smaller than one: 10 grey pixels of 1 bit take
    // (10 + 7) / 8 = 2 bytes.
    const size_t rowBytes = (static_cast<size_t>(w) * channels * depth + 7) / 8;
    std::vector<png_byte> row(rowBytes);
    // Gives 7 passes for Adam7 and 1 otherwise. libpng wants every full row again in each pass and
    // picks the pixels itself, so the row contents depend on y and i but not on the pass.
    const int passes = png_set_interlace_handling(p);
    for (int pass = 0; pass < passes; pass++)
    {
        for (uint32_t y = 0; y < h; y++)
        {
            for (size_t i = 0; i < rowBytes; i++)
            {
                // At depth 8 a whole byte is one palette index and has to stay below 16. At
                // smaller depths any byte splits into indices that exist.
                row[i] = static_cast<png_byte>(
                    (i * 31 + y * 17) & (colourType == PNG_COLOR_TYPE_PALETTE && depth == 8 ? 15 : 255));
            }
            png_write_row(p, row.data());
        }
    }
    png_write_end(p, info);
    png_destroy_write_struct(&p, &info);
    return out;
}

void imageSeeds(const std::string& source)
{
    // The generated images stay far below 256 x 256 pixels, above which the target returns without
    // decoding.
    write("fuzz_imageconvert", png(7, 5, PNG_COLOR_TYPE_RGBA, 8, false));
    write("fuzz_imageconvert", png(12, 9, PNG_COLOR_TYPE_RGB, 16, true));
    write("fuzz_imageconvert", png(9, 4, PNG_COLOR_TYPE_PALETTE, 4, false));
    write("fuzz_imageconvert", png(16, 16, PNG_COLOR_TYPE_PALETTE, 8, true));
    write("fuzz_imageconvert", png(10, 3, PNG_COLOR_TYPE_GRAY, 1, false));
    write("fuzz_imageconvert", png(6, 6, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false));
    write("fuzz_imageconvert", readFile(source + "/assets/images/NORVAX.png"));
}

void textSeeds(const std::string& source)
{
    write("fuzz_textconvert", readFile(source + "/assets/texts/texts.txt"));
    const std::string small =
        "# two languages\nfont 0 getFont_sans_10_4bpp\nfont 1 getFont_sans_20_4bpp\n"
        "typography DEFAULT 0 LEFT LTR\ntypography BIG 1 CENTER RTL\nlanguage Gb\nlanguage De\n"
        "text T_HELLO DEFAULT\tHello <>\\n\\t\\\\\tHallo <> \xc3\xa4\xe2\x82\xac\n"
        "text T_EMPTY BIG\t\t\n";
    write("fuzz_textconvert", std::vector<uint8_t>(small.begin(), small.end()));
}

void commandLineSeeds()
{
    // Arguments separated by zero bytes, as the target splits them; written with '|' here.
    const char* const lines[] = {
        "--headless|--frames|100|--input|s.txt|--screenshot|out.png|--compare|g.png",
        "--zoom=2|--skin|frame.png|--record|r.txt|--stats|--headless",
        "--screenshot-every|10|shots|--frames=5|--replay|a.txt|--update-golden",
        "--help",
        "--screen=Video|--version|stray",
        "--screenshot|g.png|--compare|./g.png",
    };
    for (const char* line : lines)
    {
        // The string's own closing zero is left out, since the target would take it as one more
        // separator and add an empty last argument.
        std::vector<uint8_t> bytes(line, line + strlen(line));
        for (uint8_t& b : bytes)
        {
            b = b == '|' ? 0 : b;
        }
        write("fuzz_command_line", bytes);
    }
}

void scriptSeeds(const std::string& source)
{
    const std::string readme = "hmi-input 1\n# a comment\n10 down 120 160\n12 move 130 160\n15 up 130 160\n"
                               "20 key 97\n30 devkey F5\n40 screenshot after-restart.png\n";
    write("fuzz_input_script", std::vector<uint8_t>(readme.begin(), readme.end()));
    // Starts with a UTF-8 byte order mark, mixes all three line endings (CR LF, CR and LF) and
    // takes a move to both ends of the 16-bit range. Two events share frame 3, as frames may
    // repeat but not decrease.
    const std::string keys = "\xEF\xBB\xBFhmi-input 1\r\n1 key Right\r2 wheel -1\r\n3 move -32768 32767\n"
                             "3 key pagedown\n9 screenshot shots/a b.BMP\n";
    write("fuzz_input_script", std::vector<uint8_t>(keys.begin(), keys.end()));
    write("fuzz_input_script", readFile(source + "/tests/newscreen/swipe_right_and_press.txt"));
}

void imageReaderSeeds(const std::string& source)
{
    // The target asks for skins of at least 24 x 32 pixels: two of these images are larger and the
    // third has exactly that size.
    write("fuzz_image_readers", png(30, 40, PNG_COLOR_TYPE_RGBA, 8, false));
    write("fuzz_image_readers", png(26, 33, PNG_COLOR_TYPE_RGB, 16, true));
    write("fuzz_image_readers", png(24, 32, PNG_COLOR_TYPE_PALETTE, 4, false));
    hmi::DisplayImage image(5, 3);
    image.setPixel(1, 1, 0xFF8000);
    // DisplayImage saves to a path, so the BMP goes through a temporary file, with the process id
    // in its name to keep runs at the same time apart.
    const std::string bmp = "/tmp/fuzz_seeds_" + std::to_string(getpid()) + ".bmp";
    if (image.save(bmp))
    {
        write("fuzz_image_readers", readFile(bmp));
    }
    remove(bmp.c_str());
    for (const char* skin :
         {"corrupt_cut_short.png", "smaller_than_display_100x100.png", "too_large_8000x8000.png",
          "huge_30000x30000.tga", "huge_30000x30000.bmp", "huge_30000x30000.ppm"})
    {
        write("fuzz_image_readers", readFile(source + "/tests/simulator/skins/" + skin));
    }
}

void screensSeeds(const std::string& source)
{
    write("fuzz_screens_txt", readFile(source + "/showcase/screens.txt"));
    // The last line repeats Main in another case, which an accepted list may not hold, so this
    // seed leads the target to the refusal.
    const std::string odd = "# screens\r\nscreen Main\r\n\n  screen   Second2  \nscreen main\n";
    write("fuzz_screens_txt", std::vector<uint8_t>(odd.begin(), odd.end()));
}

void canvasSeeds()
{
    // Fixed point with 5 fraction bits: 2 pixels become 64.
    auto q5 = [](int pixels) { return static_cast<uint32_t>(pixels * 32); };
    // A polygon, the boot arc in whole units and in floats, a textured quad.
    fuzz::FuzzWriter f;
    // All shapes go into one input with no lengths between them, so a field added or dropped here
    // shifts the meaning of everything after it.
    f.u8(0)
        .u8(255)
        .u8(4)
        .u32(q5(2))
        .u32(q5(3))
        .u32(q5(60))
        .u32(q5(10))
        .u32(q5(40))
        .u32(q5(62))
        .u32(q5(5))
        .u32(q5(50));
    f.u8(1).u8(0).u16(96).u16(96).u16(30).u16(5).u32(0).u32(10).u8(10).u8(10).u32(q5(3)).u32(q5(13));
    const float fl[] = {32.0f, 32.0f, 25.0f, 4.0f, 350.0f, 370.0f};
    f.u8(1).u8(1);
    for (float v : fl)
    {
        // The float's bit pattern is stored, not its value converted to an integer, as
        // FuzzInput::f32 reads it: 32.0f goes out as 0x42000000, low byte first.
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        f.u32(bits);
    }
    f.u8(5).u8(5).u32(q5(0)).u32(q5(90));
    f.u8(2);
    const float uv[4][2] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
    const int xy[4][2] = {{4, 4}, {60, 8}, {56, 60}, {2, 50}};
    for (int i = 0; i < 4; i++)
    {
        const float z = 16.0f, u = uv[i][0], v = uv[i][1];
        uint32_t zb, ub, vb;
        std::memcpy(&zb, &z, 4);
        std::memcpy(&ub, &u, 4);
        std::memcpy(&vb, &v, 4);
        // Corner positions have 4 fraction bits here, not the 5 of q5, so 60 becomes 960.
        f.u32(static_cast<uint32_t>(xy[i][0] * 16))
            .u32(static_cast<uint32_t>(xy[i][1] * 16))
            .u32(zb)
            .u32(ub)
            .u32(vb);
    }
    f.u8(3).u8(12).u8(255);
    write("fuzz_canvas", f.out);
}

void invalidationSeeds()
{
    std::mt19937 rng(3);
    for (int s = 0; s < 3; s++)
    {
        std::vector<uint8_t> bytes;
        // The target reads four bytes per rectangle, so the three seeds hold 6, 12 and 18
        // rectangles.
        for (int i = 0; i < 4 * (6 + 6 * s); i++)
        {
            bytes.push_back(static_cast<uint8_t>(rng()));
        }
        write("fuzz_invalidation", bytes);
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: fuzz_seeds OUTPUT_FOLDER\n");
        return 2;
    }
    root = argv[1];
    mkdir(root.c_str(), 0755);
    const std::string source = HMI_SOURCE_DIR;
    // Each target gets its seeds from a single maker, and every maker has its own random
    // generator, so the order of these calls changes neither names nor contents.
    aviSeeds();
    bitmapSeeds();
    fontSeeds(source);
    imageSeeds(source);
    textSeeds(source);
    canvasSeeds();
    invalidationSeeds();
    commandLineSeeds();
    scriptSeeds(source);
    imageReaderSeeds(source);
    screensSeeds(source);
    return 0;
}
