// videomaker: draws a short test film of our own and writes it as a Motion-JPEG AVI file,
// optionally also as a C++ table to compile into a program.
//
//   videomaker OUTPUT.avi [OUTPUT.cpp NAME]
//
// The film is FRAMES frames of WIDTH x HEIGHT pixels at 25 frames per second: a colour wheel
// turning behind a white ball that bounces across the picture, and along the bottom edge a
// row of eight squares showing the frame number in binary (lit square = 1, lowest bit on the
// left), so that a single frame tells which one it is. Each frame is encoded with libjpeg
// (baseline, quality 85, 4:2:0).
//
// The container is the plain AVI layout: RIFF "AVI " with a header list (avih, one video
// stream strl with strh and strf), the "movi" list of "00dc" chunks (each padded to an even
// length) and an "idx1" index whose offsets count from the "movi" identifier. All numbers are
// little-endian. The table, when asked for, is `const unsigned char NAME[]` with the file's
// bytes and `const unsigned int NAME_length`.

#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <platform/hostio/OutputFile.hpp>

namespace
{
const int WIDTH = 160;
const int HEIGHT = 120;
const int FRAMES = 50;
const uint32_t MICROSECONDS_PER_FRAME = 40000;
const int QUALITY = 85;

typedef std::vector<uint8_t> Bytes;

void put32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; i++)
    {
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

void put16(Bytes& b, uint16_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void putTag(Bytes& b, const char* tag)
{
    b.insert(b.end(), tag, tag + 4);
}

void set32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++)
    {
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

/// One frame as RGB, 3 bytes per pixel.
Bytes drawFrame(int n)
{
    Bytes rgb(static_cast<size_t>(WIDTH) * HEIGHT * 3);
    const double turn = n * 2.0 * M_PI / FRAMES;
    // The ball bounces on a triangle wave, twice across and three times up and down per film.
    auto wave = [](double t) { return 1.0 - std::fabs(std::fmod(t, 2.0) - 1.0); };
    const double ballX = 16 + wave(2.0 * 2.0 * n / FRAMES) * (WIDTH - 32);
    const double ballY = 16 + wave(3.0 * 2.0 * n / FRAMES) * (HEIGHT - 48);
    for (int y = 0; y < HEIGHT; y++)
    {
        for (int x = 0; x < WIDTH; x++)
        {
            const double a = std::atan2(y - HEIGHT / 2.0, x - WIDTH / 2.0) + turn;
            double r = 128 + 100 * std::cos(a);
            double g = 128 + 100 * std::cos(a - 2.0944);
            double b = 128 + 100 * std::cos(a + 2.0944);
            const double d = std::hypot(x + 0.5 - ballX, y + 0.5 - ballY);
            const double ball = std::max(0.0, std::min(1.0, 12.5 - d)); // one pixel of soft edge
            r += (255 - r) * ball;
            g += (255 - g) * ball;
            b += (255 - b) * ball;
            if (y >= HEIGHT - 18)
            {
                // The frame number: eight 14 x 12 squares at x = 8 + 18 k, lit for a 1 bit.
                const int k = (x - 8) / 18;
                const bool inSquare =
                    x >= 8 && k < 8 && (x - 8) % 18 < 14 && y >= HEIGHT - 15 && y < HEIGHT - 3;
                const bool lit = inSquare && ((n >> k) & 1);
                r = g = b = lit ? 255 : inSquare ? 70 : 20;
            }
            uint8_t* p = &rgb[(static_cast<size_t>(y) * WIDTH + x) * 3];
            p[0] = static_cast<uint8_t>(std::lround(r));
            p[1] = static_cast<uint8_t>(std::lround(g));
            p[2] = static_cast<uint8_t>(std::lround(b));
        }
    }
    return rgb;
}

Bytes encodeJpeg(Bytes& rgb)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &memory, &size);
    cinfo.image_width = WIDTH;
    cinfo.image_height = HEIGHT;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, QUALITY, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height)
    {
        JSAMPROW row = &rgb[static_cast<size_t>(cinfo.next_scanline) * WIDTH * 3];
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes out(memory, memory + size);
    std::free(memory);
    return out;
}

Bytes buildAvi(const std::vector<Bytes>& frames)
{
    uint32_t largest = 0;
    for (const Bytes& f : frames)
    {
        largest = std::max(largest, static_cast<uint32_t>(f.size()));
    }

    Bytes avi;
    putTag(avi, "RIFF");
    put32(avi, 0); // patched at the end
    putTag(avi, "AVI ");

    putTag(avi, "LIST");
    const size_t hdrlSize = avi.size();
    put32(avi, 0);
    putTag(avi, "hdrl");

    putTag(avi, "avih");
    put32(avi, 56);
    put32(avi, MICROSECONDS_PER_FRAME);
    put32(avi, largest * (1000000 / MICROSECONDS_PER_FRAME)); // max bytes per second
    put32(avi, 0);                                            // padding granularity
    put32(avi, 0x10);                                         // has an index
    put32(avi, static_cast<uint32_t>(frames.size()));
    put32(avi, 0); // initial frames
    put32(avi, 1); // streams
    put32(avi, largest);
    put32(avi, WIDTH);
    put32(avi, HEIGHT);
    for (int i = 0; i < 4; i++)
    {
        put32(avi, 0);
    }

    putTag(avi, "LIST");
    const size_t strlSize = avi.size();
    put32(avi, 0);
    putTag(avi, "strl");
    putTag(avi, "strh");
    put32(avi, 56);
    putTag(avi, "vids");
    putTag(avi, "MJPG");
    put32(avi, 0);                      // flags
    put16(avi, 0);                      // priority
    put16(avi, 0);                      // language
    put32(avi, 0);                      // initial frames
    put32(avi, MICROSECONDS_PER_FRAME); // scale / rate = seconds per frame
    put32(avi, 1000000);
    put32(avi, 0); // start
    put32(avi, static_cast<uint32_t>(frames.size()));
    put32(avi, largest);
    put32(avi, 0xFFFFFFFF); // quality: default
    put32(avi, 0);          // sample size: varies
    put16(avi, 0);
    put16(avi, 0);
    put16(avi, WIDTH);
    put16(avi, HEIGHT);
    putTag(avi, "strf");
    put32(avi, 40);
    put32(avi, 40);
    put32(avi, WIDTH);
    put32(avi, HEIGHT);
    put16(avi, 1);  // planes
    put16(avi, 24); // bits per pixel
    putTag(avi, "MJPG");
    put32(avi, WIDTH * HEIGHT * 3);
    for (int i = 0; i < 4; i++)
    {
        put32(avi, 0);
    }
    set32(avi, strlSize, static_cast<uint32_t>(avi.size() - strlSize - 4));
    set32(avi, hdrlSize, static_cast<uint32_t>(avi.size() - hdrlSize - 4));

    putTag(avi, "LIST");
    const size_t moviSize = avi.size();
    put32(avi, 0);
    const size_t moviTag = avi.size();
    putTag(avi, "movi");
    Bytes index;
    for (const Bytes& f : frames)
    {
        putTag(index, "00dc");
        put32(index, 0x10); // key frame
        put32(index, static_cast<uint32_t>(avi.size() - moviTag));
        put32(index, static_cast<uint32_t>(f.size()));
        putTag(avi, "00dc");
        put32(avi, static_cast<uint32_t>(f.size()));
        avi.insert(avi.end(), f.begin(), f.end());
        if (f.size() % 2)
        {
            avi.push_back(0);
        }
    }
    set32(avi, moviSize, static_cast<uint32_t>(avi.size() - moviSize - 4));

    putTag(avi, "idx1");
    put32(avi, static_cast<uint32_t>(index.size()));
    avi.insert(avi.end(), index.begin(), index.end());
    set32(avi, 4, static_cast<uint32_t>(avi.size() - 8));
    return avi;
}

std::string table(const Bytes& data, const std::string& name)
{
    std::string s = "// Generated by tools/videomaker: do not edit.\n\n";
    s += "extern const unsigned char " + name + "[];\nextern const unsigned int " + name + "_length;\n\n";
    s += "alignas(4) const unsigned char " + name + "[] = {";
    char hex[8];
    for (size_t i = 0; i < data.size(); i++)
    {
        std::snprintf(hex, sizeof(hex), "0x%02X,", data[i]);
        s += (i % 16 == 0 ? "\n    " : " ");
        s += hex;
    }
    s += "\n};\n\nconst unsigned int " + name + "_length = " + std::to_string(data.size()) + ";\n";
    return s;
}

bool isIdentifier(const std::string& s)
{
    return !s.empty() && !(s[0] >= '0' && s[0] <= '9') &&
           s.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") ==
               std::string::npos;
}
} // namespace

int main(int argc, char** argv)
{
    if ((argc != 2 && argc != 4) || (argc == 4 && !isIdentifier(argv[3])))
    {
        std::fprintf(stderr, "usage: videomaker OUTPUT.avi [OUTPUT.cpp NAME]\n");
        return 2;
    }
    std::vector<Bytes> frames;
    for (int n = 0; n < FRAMES; n++)
    {
        Bytes rgb = drawFrame(n);
        frames.push_back(encodeJpeg(rgb));
    }
    const Bytes avi = buildAvi(frames);
    std::string error;
    if (!hmi::hostio::writeFile(argv[1], avi, error))
    {
        std::fprintf(stderr, "videomaker: cannot write %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (argc == 4 && !hmi::hostio::writeFile(argv[2], table(avi, argv[3]), error))
    {
        std::fprintf(stderr, "videomaker: cannot write %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    std::printf("%s: %d frames of %d x %d, %zu bytes\n", argv[1], FRAMES, WIDTH, HEIGHT, avi.size());
    return 0;
}
