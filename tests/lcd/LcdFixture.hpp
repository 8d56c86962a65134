#ifndef TESTS_LCD_LCDFIXTURE_HPP
#define TESTS_LCD_LCDFIXTURE_HPP

// A small frame buffer behind the 16-bit driver, a DMA engine whose capability mask a test
// chooses (it records every queued operation), counters for locking and block copies; support/PixelModel.hpp
// is the model of the driver's blending to compare pixels against.

#include <support/DeathText.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <platform/driver/lcd/LCD16bpp.hpp>
#include <string>
#include <support/DisplayRig.hpp>
#include <support/PixelModel.hpp>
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
