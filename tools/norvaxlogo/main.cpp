// Draws the NORVAX logo artwork and writes it as an 8-bit RGBA PNG.
//
// The logo is 150 x 29 pixels: a white wordmark "NORVA X" with a red vertical accent bar
// between the A and the X, anti-aliased on a fully transparent background. Shapes are
// described in pixel units (x to the right, y down, pixel (i, j) covers [i, i+1) x [j, j+1))
// and sampled on a 16 x 16 grid per pixel; a pixel's alpha is its covered fraction, rounded
// to 8 bits, and its colour is the colour of the shape that covers it (shapes of different
// colours never touch).
//
// The accent bar is the one large opaque area: it spans x 120.6 .. 126.4 and y 0.6 .. 28.4,
// so exactly the 5 x 27 pixels at (121, 1) are fully covered and its rim is partly
// transparent. Letter strokes are 4 px wide and 23 px tall at most, so no other fully
// opaque rectangle comes near its area.
//
// Usage: norvaxlogo OUTPUT.png

#include <platform/hostio/PngEncoder.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
const int WIDTH = 150;
const int HEIGHT = 29;
const int SAMPLES = 16; // sub-samples per pixel along each axis

const double TOP = 3.0;     // cap line
const double BOTTOM = 26.0; // base line
const double STROKE = 4.0;  // stroke width

struct Colour
{
    uint8_t r, g, b;
};
const Colour WHITE = {248, 252, 248};
const Colour RED = {208, 20, 24};

// A stroke between two heights whose centre line runs from xTop (at yTop) to xBottom (at
// yBottom), cut horizontally at both ends, of perpendicular width `width`.
struct Slant
{
    double xTop, yTop, xBottom, yBottom, width;
    bool contains(double x, double y) const
    {
        if (y < yTop || y >= yBottom)
        {
            return false;
        }
        const double dx = xBottom - xTop;
        const double dy = yBottom - yTop;
        const double centre = xTop + dx * (y - yTop) / dy;
        const double halfWidth = 0.5 * width * std::sqrt(dx * dx + dy * dy) / dy;
        return std::fabs(x - centre) <= halfWidth;
    }
};

struct Box
{
    double x0, y0, x1, y1;
    bool contains(double x, double y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// The band between two concentric ellipses, optionally limited to x >= xMin.
struct Ring
{
    double cx, cy, outerA, outerB, xMin;
    bool contains(double x, double y) const
    {
        if (x < xMin)
        {
            return false;
        }
        const double ox = (x - cx) / outerA;
        const double oy = (y - cy) / outerB;
        const double ix = (x - cx) / (outerA - STROKE);
        const double iy = (y - cy) / (outerB - STROKE);
        return ox * ox + oy * oy <= 1.0 && ix * ix + iy * iy > 1.0;
    }
};

struct Wordmark
{
    std::vector<Box> boxes;
    std::vector<Slant> slants;
    std::vector<Ring> rings;

    bool contains(double x, double y) const
    {
        for (const Box& b : boxes)
        {
            if (b.contains(x, y))
            {
                return true;
            }
        }
        for (const Slant& s : slants)
        {
            if (s.contains(x, y))
            {
                return true;
            }
        }
        for (const Ring& r : rings)
        {
            if (r.contains(x, y))
            {
                return true;
            }
        }
        return false;
    }
};

Wordmark buildWordmark()
{
    Wordmark w;
    const double mid = 14.0; // the R's bowl closes here
    const double half = STROKE / 2;

    // N at x 2 .. 20
    w.boxes.push_back({2, TOP, 2 + STROKE, BOTTOM});
    w.boxes.push_back({16, TOP, 16 + STROKE, BOTTOM});
    w.slants.push_back({2 + half + 1, TOP, 16 + half - 1, BOTTOM, STROKE});

    // O at x 24 .. 44
    w.rings.push_back({34, (TOP + BOTTOM) / 2, 10, (BOTTOM - TOP) / 2, -1e9});

    // R at x 48 .. 65
    w.boxes.push_back({48, TOP, 48 + STROKE, BOTTOM});
    w.boxes.push_back({48, TOP, 57, TOP + STROKE});
    w.boxes.push_back({48, mid - half, 57, mid + half});
    w.rings.push_back({57, (TOP + mid + half) / 2, 8, (mid + half - TOP) / 2, 57});
    w.slants.push_back({57, mid + half, 63, BOTTOM, STROKE});

    // V at x 68 .. 88
    w.slants.push_back({68 + half, TOP, 78, BOTTOM, STROKE});
    w.slants.push_back({88 - half, TOP, 78, BOTTOM, STROKE});

    // A at x 93 .. 113
    w.slants.push_back({103, TOP, 93 + half, BOTTOM, STROKE});
    w.slants.push_back({103, TOP, 113 - half, BOTTOM, STROKE});
    w.boxes.push_back({97, 16, 109, 16 + 3});

    // X at x 131 .. 148
    w.slants.push_back({131 + half, TOP, 148 - half, BOTTOM, STROKE});
    w.slants.push_back({148 - half, TOP, 131 + half, BOTTOM, STROKE});
    return w;
}

const Box ACCENT = {120.6, 0.6, 126.4, 28.4};

bool writePng(const char* path, const std::vector<uint8_t>& rgba)
{
    std::string error;
    if (!hmi::hostio::writePng(path, rgba.data(), WIDTH, HEIGHT, 4, 0, error))
    {
        std::fprintf(stderr, "norvaxlogo: cannot write '%s': %s\n", path, error.c_str());
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: norvaxlogo OUTPUT.png\n");
        return 2;
    }
    const Wordmark wordmark = buildWordmark();
    std::vector<uint8_t> rgba(static_cast<size_t>(WIDTH) * HEIGHT * 4, 0);
    for (int py = 0; py < HEIGHT; py++)
    {
        for (int px = 0; px < WIDTH; px++)
        {
            int white = 0;
            int red = 0;
            for (int sy = 0; sy < SAMPLES; sy++)
            {
                for (int sx = 0; sx < SAMPLES; sx++)
                {
                    const double x = px + (sx + 0.5) / SAMPLES;
                    const double y = py + (sy + 0.5) / SAMPLES;
                    if (ACCENT.contains(x, y))
                    {
                        red++;
                    }
                    else if (wordmark.contains(x, y))
                    {
                        white++;
                    }
                }
            }
            const int covered = white + red;
            if (covered == 0)
            {
                continue; // fully transparent pixels stay 0, 0, 0, 0
            }
            const Colour& c = red > 0 ? RED : WHITE;
            uint8_t* p = &rgba[(static_cast<size_t>(py) * WIDTH + px) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = static_cast<uint8_t>((covered * 255 + SAMPLES * SAMPLES / 2) / (SAMPLES * SAMPLES));
        }
    }
    return writePng(argv[1], rgba) ? 0 : 1;
}
