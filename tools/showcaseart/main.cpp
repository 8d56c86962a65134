// Draws the showcase's artwork and writes each picture as an 8-bit RGBA PNG.
//
//   showcaseart FOLDER
//
// Pictures (pixel (i, j) covers [i, i+1) x [j, j+1); shapes are sampled on a 4 x 4 grid per
// pixel and a pixel's alpha is its covered fraction):
//   SWATCH.png        48 x 48: a disc of 6 hue sectors, light inside and dark outside, in a
//                     white rim whose edge is smoothed with one half-transparent step, on a
//                     transparent background. It has 15 colours, so every format and every
//                     L8 compression, L4 with its 16 colours included, can hold it.
//   CARD.png          96 x 96, opaque: a colour gradient under a checkerboard, framed, with a
//                     diagonal stripe, so that turns and perspective are easy to follow.
//   BUTTON_{LEFT,RIGHT,PLUS}{,_PRESSED}.png
//                     40 x 40: a round button (grey released, blue pressed) with a white
//                     left arrow, right arrow or plus sign.

#include <platform/hostio/PngEncoder.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{
const int SAMPLES = 4; // sub-samples per pixel along each axis

struct Picture
{
    int w;
    int h;
    std::vector<uint8_t> rgba;
    Picture(int width, int height) : w(width), h(height), rgba(static_cast<size_t>(width) * height * 4, 0) {}
    uint8_t* at(int x, int y) { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

bool writePng(const std::string& path, const Picture& p, std::string& error)
{
    return hmi::hostio::writePng(path, p.rgba.data(), p.w, p.h, 4, 0, error);
}

/// Fraction of pixel (x, y) inside the shape, 0 .. 1.
double coverage(int x, int y, const std::function<bool(double, double)>& inside)
{
    int hits = 0;
    for (int j = 0; j < SAMPLES; j++)
    {
        for (int i = 0; i < SAMPLES; i++)
        {
            hits += inside(x + (i + 0.5) / SAMPLES, y + (j + 0.5) / SAMPLES) ? 1 : 0;
        }
    }
    return static_cast<double>(hits) / (SAMPLES * SAMPLES);
}

void setPixel(uint8_t* px, double r, double g, double b, double a)
{
    px[0] = static_cast<uint8_t>(std::lround(r));
    px[1] = static_cast<uint8_t>(std::lround(g));
    px[2] = static_cast<uint8_t>(std::lround(b));
    px[3] = static_cast<uint8_t>(std::lround(a));
}

/// A fully saturated hue (0 .. 1 around the wheel) as RGB 0 .. 255.
void hue(double h, double& r, double& g, double& b)
{
    const double k = h * 6.0;
    auto channel = [&](double offset)
    {
        double d = std::fmod(k + offset, 6.0);
        return 255.0 * std::max(0.0, std::min(1.0, std::fabs(d - 3.0) - 1.0));
    };
    r = channel(0.0);
    g = channel(4.0);
    b = channel(2.0);
}

Picture swatch()
{
    const int size = 48;
    const double c = size / 2.0;
    Picture p(size, size);
    for (int y = 0; y < size; y++)
    {
        for (int x = 0; x < size; x++)
        {
            const double dx = x + 0.5 - c;
            const double dy = y + 0.5 - c;
            const double d = std::hypot(dx, dy);
            if (d < 19.0)
            {
                // Six hue sectors, light inside, dark outside.
                const int sector =
                    static_cast<int>(std::floor((std::atan2(dy, dx) + M_PI) / (2 * M_PI) * 6.0)) % 6;
                double r, g, b;
                hue(sector / 6.0, r, g, b);
                const double light = d < 11.0 ? 1.0 : 0.55;
                setPixel(p.at(x, y), r * light, g * light, b * light, 255);
                continue;
            }
            // A white rim whose outer edge is smoothed with one half-transparent step.
            const double cover =
                coverage(x, y, [&](double sx, double sy) { return std::hypot(sx - c, sy - c) < 23.0; });
            const double alpha = std::round(cover * 2.0) * 255.0 / 2.0;
            if (alpha > 0)
            {
                setPixel(p.at(x, y), 255, 255, 255, alpha);
            }
        }
    }
    return p;
}

Picture card()
{
    const int size = 96;
    Picture p(size, size);
    for (int y = 0; y < size; y++)
    {
        for (int x = 0; x < size; x++)
        {
            double r = 40 + 200.0 * x / (size - 1);
            double g = 60 + 150.0 * y / (size - 1);
            double b = 220 - 160.0 * x / (size - 1);
            if (((x / 12) + (y / 12)) % 2 == 0)
            {
                r *= 0.6;
                g *= 0.6;
                b *= 0.6;
            }
            const double stripe =
                coverage(x, y, [](double sx, double sy) { return std::fabs(sx - sy) < 5.0; });
            r += (255 - r) * stripe;
            g += (255 - g) * stripe;
            b += (255 - b) * stripe;
            if (x < 4 || y < 4 || x >= size - 4 || y >= size - 4)
            {
                r = 250;
                g = 210;
                b = 40;
            }
            setPixel(p.at(x, y), r, g, b, 255);
        }
    }
    return p;
}

enum Symbol
{
    LEFT,
    RIGHT,
    PLUS
};

/// Inside the white sign of a 40 x 40 button, centre (20, 20).
bool inSign(Symbol symbol, double x, double y)
{
    const double dx = x - 20.0;
    const double dy = y - 20.0;
    if (symbol == PLUS)
    {
        return (std::fabs(dx) < 10 && std::fabs(dy) < 3) || (std::fabs(dy) < 10 && std::fabs(dx) < 3);
    }
    // A triangle pointing right with its tip at dx = 9, base at dx = -7, half height 10.
    const double ax = symbol == RIGHT ? dx : -dx;
    return ax > -7 && ax < 9 && std::fabs(dy) < (9 - ax) * 10.0 / 16.0;
}

Picture button(Symbol symbol, bool pressed)
{
    const int size = 40;
    Picture p(size, size);
    const double baseR = pressed ? 30 : 90;
    const double baseG = pressed ? 110 : 96;
    const double baseB = pressed ? 230 : 110;
    for (int y = 0; y < size; y++)
    {
        for (int x = 0; x < size; x++)
        {
            const double disc =
                coverage(x, y, [](double sx, double sy) { return std::hypot(sx - 20, sy - 20) < 19; });
            if (disc == 0)
            {
                continue;
            }
            const double sign = coverage(x, y, [&](double sx, double sy) { return inSign(symbol, sx, sy); });
            setPixel(p.at(x, y), baseR + (255 - baseR) * sign, baseG + (255 - baseG) * sign,
                     baseB + (255 - baseB) * sign, 255 * disc);
        }
    }
    return p;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: showcaseart FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    struct Output
    {
        const char* name;
        Picture picture;
    };
    Output outputs[] = {{"SWATCH", swatch()},
                        {"CARD", card()},
                        {"BUTTON_LEFT", button(LEFT, false)},
                        {"BUTTON_LEFT_PRESSED", button(LEFT, true)},
                        {"BUTTON_RIGHT", button(RIGHT, false)},
                        {"BUTTON_RIGHT_PRESSED", button(RIGHT, true)},
                        {"BUTTON_PLUS", button(PLUS, false)},
                        {"BUTTON_PLUS_PRESSED", button(PLUS, true)}};
    for (Output& o : outputs)
    {
        const std::string path = folder + "/" + o.name + ".png";
        std::string error;
        if (!writePng(path, o.picture, error))
        {
            std::fprintf(stderr, "showcaseart: cannot write %s: %s\n", path.c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}
