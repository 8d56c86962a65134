/*
 * Computes a small ARGB8888 test image and its bitmap table entry in code, with no asset to load.
 * One object holds both: its constructor fills the pixels by position, then builds the entry that
 * points at them. The first call to either accessor builds that object and later calls reuse it,
 * so the pointers handed out stay valid until the program ends.
 */
#include <support/TestLogo.hpp>

namespace hmi
{
namespace test
{
namespace
{
struct Logo
{
    uint8_t pixels[TEST_LOGO_WIDTH * TEST_LOGO_HEIGHT * 4];
    Bitmap::BitmapData table[TEST_LOGO_DATABASE_SIZE];

    Logo()
    {
        for (int y = 0; y < TEST_LOGO_HEIGHT; y++)
        {
            for (int x = 0; x < TEST_LOGO_WIDTH; x++)
            {
                uint8_t* p = &pixels[(y * TEST_LOGO_WIDTH + x) * 4];
                const bool border = x == 0 || y == 0 || x == TEST_LOGO_WIDTH - 1 || y == TEST_LOGO_HEIGHT - 1;
                // Tested first, so that the whole solid rectangle is opaque, as the table entry
                // claims.
                if (TEST_LOGO_SOLID.intersect(static_cast<int16_t>(x), static_cast<int16_t>(y)))
                {
                    set(p, 0xD0, 0x14, 0x18, 255);
                }
                else if (x == 3 && y == 10)
                {
                    set(p, 0xFF, 0xFF, 0xFF, 255);
                }
                else if (border)
                {
                    set(p, 0, 0, 0, 0);
                }
                else
                {
                    // Strokes of varied colour, every third pixel opaque, the others at
                    // alphas from 0 to 252 so that every blend weight class appears.
                    const int k = x * 7 + y * 13;
                    // At (1, 1) k is 20, not a multiple of 3, so alpha is 740 % 64 * 4 = 144; at
                    // (2, 1) k is 27 and alpha is 255.
                    const uint8_t alpha = k % 3 == 0 ? 255 : static_cast<uint8_t>((k * 37) % 64 * 4);
                    set(p, static_cast<uint8_t>(x * 5 + y), static_cast<uint8_t>(255 - x),
                        static_cast<uint8_t>(y * 9), alpha);
                }
            }
        }
        // Points into this same object, so a copy of it would still refer to the original's
        // pixels. The format is split into its lowest three bits and the rest.
        table[0] = {pixels,
                    nullptr,
                    static_cast<uint16_t>(TEST_LOGO_WIDTH),
                    static_cast<uint16_t>(TEST_LOGO_HEIGHT),
                    static_cast<uint16_t>(TEST_LOGO_SOLID.x),
                    static_cast<uint16_t>(TEST_LOGO_SOLID.y),
                    static_cast<uint16_t>(TEST_LOGO_SOLID.width),
                    static_cast<uint16_t>(Bitmap::ARGB8888 >> 3),
                    static_cast<uint16_t>(TEST_LOGO_SOLID.height),
                    static_cast<uint16_t>(Bitmap::ARGB8888 & 7)};
    }

    static void set(uint8_t* p, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
    {
        // The bar's colour is stored as the bytes 18 14 D0 FF.
        p[0] = b;
        p[1] = g;
        p[2] = r;
        p[3] = a;
    }
};

const Logo& logo()
{
    static const Logo instance;
    return instance;
}
} // namespace

const uint8_t* testLogoPixels()
{
    return logo().pixels;
}

const Bitmap::BitmapData* testLogoDatabase()
{
    return logo().table;
}
} // namespace test
} // namespace hmi
