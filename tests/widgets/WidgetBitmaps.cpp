#include "WidgetBitmaps.hpp"

#include <bitmap/BitmapTestAccess.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace hmi
{
namespace test
{
namespace
{
/// Coverage (0..255) of pixel (x, y) by a w x h rectangle with corners of radius r, from
/// 4 x 4 samples.
int roundRectCoverage(int x, int y, int w, int h, int r)
{
    int inside = 0;
    for (int sy = 0; sy < 4; sy++)
    {
        for (int sx = 0; sx < 4; sx++)
        {
            const float px = x + (sx + 0.5f) / 4;
            const float py = y + (sy + 0.5f) / 4;
            const float cx = std::min(std::max(px, float(r)), float(w - r));
            const float cy = std::min(std::max(py, float(r)), float(h - r));
            inside += (px - cx) * (px - cx) + (py - cy) * (py - cy) <= float(r * r) ? 1 : 0;
        }
    }
    return inside * 255 / 16;
}

uint32_t argb(int a, int r, int g, int b)
{
    return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

uint16_t rgb565(int r, int g, int b)
{
    return static_cast<uint16_t>(((r << 8) & 0xF800) | ((g << 3) & 0x07E0) | (b >> 3));
}

/// A face: a vertical gradient from `top` to `bottom` (RGB), a one-pixel lighter rim and a
/// white play mark whose top is at row markY.
std::vector<uint32_t> face(const int top[3], const int bottom[3], int markY)
{
    const int w = 48, h = 20;
    std::vector<uint32_t> p(w * h);
    for (int y = 0; y < h; y++)
    {
        for (int x = 0; x < w; x++)
        {
            const int a = roundRectCoverage(x, y, w, h, 4);
            int c[3];
            for (int i = 0; i < 3; i++)
            {
                c[i] = top[i] + (bottom[i] - top[i]) * y / (h - 1);
            }
            const bool rim = x == 0 || y == 0 || x == w - 1 || y == h - 1 ||
                             roundRectCoverage(x - 1, y - 1, w - 2, h - 2, 3) < 255;
            const int dy = y - markY;
            const bool mark = dy >= 0 && dy < 9 && x >= 20 && x - 20 <= std::min(dy, 8 - dy);
            for (int i = 0; i < 3; i++)
            {
                c[i] = mark ? 255 : rim ? std::min(255, c[i] + 60) : c[i];
            }
            p[x + y * w] = argb(a, c[0], c[1], c[2]);
        }
    }
    return p;
}

struct Tables
{
    std::vector<uint32_t> released, pressed, disc;
    std::vector<uint16_t> small, texture;
    std::vector<uint8_t> smallAlpha;
    std::vector<Bitmap::BitmapData> table;

    Tables()
    {
        const int light[3] = {0x50, 0x90, 0xE0};
        const int mid[3] = {0x20, 0x50, 0xA0};
        const int dark[3] = {0x10, 0x28, 0x60};
        released = face(light, mid, 5);
        pressed = face(mid, dark, 6);

        // 20 x 12 orange pill: columns 0, 1, 18, 19 are rounded, the rest opaque.
        for (int y = 0; y < 12; y++)
        {
            for (int x = 0; x < 20; x++)
            {
                small.push_back(rgb565(0xF0, 0x90 + y * 8, 0x20));
                smallAlpha.push_back(static_cast<uint8_t>(roundRectCoverage(x, y, 20, 12, 2)));
            }
        }

        // 32 x 32: red, green, blue and yellow quadrants shaded towards the centre, a white
        // border, and a black bar along the top edge of the red quadrant only.
        for (int y = 0; y < 32; y++)
        {
            for (int x = 0; x < 32; x++)
            {
                const int shade = 255 - 6 * (std::abs(2 * x - 31) + std::abs(2 * y - 31)) / 4;
                const int q = (x < 16 ? 0 : 1) + (y < 16 ? 0 : 2);
                const int rgb[4][3] = {
                    {shade, 0x20, 0x20}, {0x20, shade, 0x20}, {0x20, 0x20, shade}, {shade, shade, 0x20}};
                uint16_t c = rgb565(rgb[q][0], rgb[q][1], rgb[q][2]);
                if (x == 0 || y == 0 || x == 31 || y == 31)
                {
                    c = 0xFFFF;
                }
                else if (y >= 3 && y < 6 && x >= 3 && x < 13)
                {
                    c = 0x0000;
                }
                texture.push_back(c);
            }
        }

        // 24 x 24 white disc, opaque centre fading to a transparent rim.
        for (int y = 0; y < 24; y++)
        {
            for (int x = 0; x < 24; x++)
            {
                const float d = std::sqrt((x - 11.5f) * (x - 11.5f) + (y - 11.5f) * (y - 11.5f));
                const int a = d < 6 ? 255 : d < 12 ? int(255 * (12 - d) / 6) : 0;
                disc.push_back(argb(a, 0xFF, 0xFF, 0xFF));
            }
        }

        auto bytes = [](const void* p) { return static_cast<const uint8_t*>(p); };
        // Fields: data, extra data, width, height, solid x, y, width, format bits 3-5, solid
        // height, format bits 0-2.
        table = {
            {bytes(released.data()), 0, 48, 20, 0, 4, 48, 0, 12, Bitmap::ARGB8888},
            {bytes(pressed.data()), 0, 48, 20, 0, 4, 48, 0, 12, Bitmap::ARGB8888},
            {bytes(small.data()), smallAlpha.data(), 20, 12, 2, 0, 16, 0, 12, Bitmap::RGB565},
            {bytes(texture.data()), 0, 32, 32, 0, 0, 32, 0, 32, Bitmap::RGB565},
            {bytes(disc.data()), 0, 24, 24, 0, 0, 0, 0, 0, Bitmap::ARGB8888},
        };
    }
};

std::vector<uint16_t> cacheBlock;
} // namespace

void registerWidgetBitmaps(uint32_t cacheBytes, uint16_t dynamicBitmaps)
{
    static const Tables tables;
    BitmapTestAccess::reset();
    cacheBlock.assign(cacheBytes / 2, 0);
    Bitmap::registerBitmapDatabase(tables.table.data(), static_cast<uint16_t>(tables.table.size()),
                                   cacheBlock.data(), cacheBytes, dynamicBitmaps);
}
} // namespace test
} // namespace hmi
