#ifndef TESTS_LCD_LCDFIXTURE_HPP
#define TESTS_LCD_LCDFIXTURE_HPP

// A small frame buffer behind the 16-bit driver, a DMA engine whose capability mask a test
// chooses (it records every queued operation), counters for locking and block copies, and an
// independent per-channel model of the driver's blending to compare pixels against.

#include <support/DeathText.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <platform/driver/lcd/LCD16bpp.hpp>
#include <string>
#include <support/DisplayRig.hpp>
#include <vector>

namespace hmi
{
namespace test
{
class CountingHAL : public TestHAL
{
public:
    using TestHAL::TestHAL;

    virtual bool blockCopy(void* dest, const void* src, uint32_t numBytes)
    {
        blockCopies++;
        return TestHAL::blockCopy(dest, src, numBytes);
    }

    int blockCopies = 0;
};

/// Lets a test register stand-in decompressors.
class TestLCD16bpp : public LCD16bpp
{
public:
    void setDecompressors(DecompressorL8Base* l4, DecompressorL8Base* rle, DecompressorL8Base* lzw9,
                          DecompressorRGBBase* rgb)
    {
        decompressorL8_L4 = l4;
        decompressorL8_RLE = rle;
        decompressorL8_LZW9 = lzw9;
        decompressorRGB = rgb;
    }
};

// Reference model, channel by channel. 5- and 6-bit channels of a pixel.
inline int red5(uint16_t c)
{
    return c >> 11;
}
inline int green6(uint16_t c)
{
    return (c >> 5) & 63;
}
inline int blue5(uint16_t c)
{
    return c & 31;
}
inline uint16_t pack(int r8, int g8, int b8)
{
    return static_cast<uint16_t>(((r8 >> 3) << 11) | ((g8 >> 2) << 5) | (b8 >> 3));
}

struct Rgb8
{
    int r, g, b;
};

/// Low bits zero.
inline Rgb8 shifted(uint16_t c)
{
    return {red5(c) << 3, green6(c) << 2, blue5(c) << 3};
}
/// Top bits repeated below.
inline Rgb8 replicated(uint16_t c)
{
    return {(red5(c) << 3) | (red5(c) >> 2), (green6(c) << 2) | (green6(c) >> 4),
            (blue5(c) << 3) | (blue5(c) >> 2)};
}

/// floor((s * a + d * (255 - a)) / 255) per channel, packed by truncation.
inline uint16_t refBlend(Rgb8 s, Rgb8 d, int a)
{
    return pack((s.r * a + d.r * (255 - a)) / 255, (s.g * a + d.g * (255 - a)) / 255,
                (s.b * a + d.b * (255 - a)) / 255);
}

inline Rgb8 argbColor(uint32_t p)
{
    return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
}

class LcdTest : public ::testing::Test, protected DisplayRig<TestLCD16bpp, CountingHAL>
{
protected:
    static constexpr uint16 W = 10;
    static constexpr uint16 H = 6;

    LcdTest() : DisplayRig(W, H) { fill(0); }

    /// A different, known value in every pixel: exercises every widening.
    void fillFrameBufferPattern()
    {
        for (size_t i = 0; i < hal.buffer0.size(); i++)
        {
            hal.buffer0[i] = static_cast<uint16>(i * 0x9E37u + 0x1234u);
        }
    }

    /// Expects every pixel outside r (frame-buffer coordinates) to equal before.
    void expectUntouchedOutside(const Rect& r, const std::vector<uint16>& before)
    {
        for (int y = 0; y < H; y++)
        {
            for (int x = 0; x < W; x++)
            {
                if (!r.intersect(static_cast<int16>(x), static_cast<int16>(y)))
                {
                    ASSERT_EQ(before[x + y * W], px(x, y)) << "outside pixel changed at " << x << "," << y;
                }
            }
        }
    }

    /// Runs draw on the pattern background and expects model(source index, old pixel) inside
    /// the part of the bitmap placed as source (display = frame-buffer coordinates) and the old
    /// pixel everywhere else. The source index counts pixels from the bitmap's first pixel.
    void expectDrawn(const std::function<void()>& draw, const std::function<uint16_t(int, uint16_t)>& model,
                     const Rect& source, const Rect& part)
    {
        fillFrameBufferPattern();
        const std::vector<uint16> before = hal.buffer0;
        draw();
        for (int y = 0; y < H; y++)
        {
            for (int x = 0; x < W; x++)
            {
                const int bx = x - source.x;
                const int by = y - source.y;
                const uint16_t old = before[x + y * W];
                if (bx >= part.x && bx < part.right() && by >= part.y && by < part.bottom())
                {
                    ASSERT_EQ(model(bx + by * source.width, old), px(x, y)) << "at " << x << "," << y;
                }
                else
                {
                    ASSERT_EQ(old, px(x, y)) << "outside the part at " << x << "," << y;
                }
            }
        }
        EXPECT_EQ(hal.locks, hal.unlocks);
    }
};
} // namespace test
} // namespace hmi

#endif
