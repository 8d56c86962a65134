// The eight-sample bilinear batch against the driver's own two-by-two interpolation and the
// model's blend: every pair of fractions, the extreme texels of every channel in every corner,
// a lane of its own for each sample, and partial batches that write their pixels only.

#include <platform/driver/lcd/BilinearBatch565.hpp>

#include <gtest/gtest.h>
#include <random>
#include <support/PixelModel.hpp>

#if HMI_PIXEL_VECTORS
namespace hmi
{
namespace test
{
namespace
{
struct Sample
{
    uint16_t c[4]; ///< texels (X, Y), (X + 1, Y), (X, Y + 1), (X + 1, Y + 1)
    int fx, fy;
};

void put(Batch565& b, int lane, const Sample& s)
{
    b.top[lane] = s.c[0] | (static_cast<uint32_t>(s.c[1]) << 16);
    b.bottom[lane] = s.c[2] | (static_cast<uint32_t>(s.c[3]) << 16);
    // U and V as the mapper holds them: a whole texel part above the fraction, and bits below.
    b.u[lane] = static_cast<uint16_t>((s.fx << 12) | ((0x0ABC + 0x111 * lane) & 0x0FFF));
    b.v[lane] = static_cast<uint16_t>((s.fy << 12) | ((0x0FFF - 0x0F0 * lane) & 0x0FFF));
}

uint16_t expected(const Sample& s)
{
    return LCD16bpp::bilinearInterpolate565(s.c[0], s.c[1], s.c[2], s.c[3], static_cast<uint8_t>(s.fx),
                                            static_cast<uint8_t>(s.fy));
}

/// Draws the samples in batches of eight, without and with each global alpha, and compares each
/// pixel with the interpolation (blended onto a random destination, shift-widened, by the model).
void expectBatches(const std::vector<Sample>& samples, std::initializer_list<int> alphas,
                   std::mt19937& random)
{
    for (size_t first = 0; first < samples.size(); first += Batch565::SIZE)
    {
        Batch565 b;
        for (int lane = 0; lane < Batch565::SIZE; lane++)
        {
            put(b, lane, samples[(first + lane) % samples.size()]);
        }
        uint16_t out[Batch565::SIZE];
        drawBatch565<false>(out, b, 255);
        for (int lane = 0; lane < Batch565::SIZE; lane++)
        {
            const Sample& s = samples[(first + lane) % samples.size()];
            ASSERT_EQ(expected(s), out[lane]) << "fx " << s.fx << " fy " << s.fy << " lane " << lane;
        }
        for (int g : alphas)
        {
            uint16_t blended[Batch565::SIZE];
            uint16_t before[Batch565::SIZE];
            for (uint16_t& d : before)
            {
                d = static_cast<uint16_t>(random());
            }
            std::copy(before, before + Batch565::SIZE, blended);
            drawBatch565<true>(blended, b, static_cast<uint8_t>(g));
            for (int lane = 0; lane < Batch565::SIZE; lane++)
            {
                const Sample& s = samples[(first + lane) % samples.size()];
                ASSERT_EQ(refBlend(shifted(expected(s)), shifted(before[lane]), g), blended[lane])
                    << "fx " << s.fx << " fy " << s.fy << " lane " << lane << " alpha " << g;
            }
        }
    }
}
} // namespace

TEST(BilinearBatchTest, EveryFractionWithExtremeTexelsInEveryCorner)
{
    // Each channel at 0 or at its maximum in each corner, the channels apart and together: the
    // largest sums of every channel, and every carry a lane could pass to its neighbour.
    const uint16_t extremes[] = {0x0000, 0xFFFF, 0xF800, 0x07E0, 0x001F, 0x07FF, 0xF81F, 0xFFE0};
    std::vector<Sample> samples;
    for (int fy = 0; fy < 16; fy++)
    {
        for (int fx = 0; fx < 16; fx++)
        {
            for (int corners = 0; corners < 8 * 8 * 8 * 8; corners++)
            {
                samples.push_back({{extremes[corners & 7], extremes[(corners >> 3) & 7],
                                    extremes[(corners >> 6) & 7], extremes[(corners >> 9) & 7]},
                                   fx,
                                   fy});
            }
        }
    }
    std::mt19937 random(7);
    expectBatches(samples, {}, random);
}

TEST(BilinearBatchTest, RandomTexelsAndFractionsInEveryLaneBlendedAtEveryAlpha)
{
    std::mt19937 random(19);
    std::vector<Sample> samples(64 * 1024);
    for (Sample& s : samples)
    {
        for (uint16_t& c : s.c)
        {
            c = static_cast<uint16_t>(random());
        }
        s.fx = static_cast<int>(random() % 16);
        s.fy = static_cast<int>(random() % 16);
    }
    expectBatches(samples, {1, 77, 128, 254}, random);
}

TEST(BilinearBatchTest, PartialBatchWritesItsPixelsOnly)
{
    std::mt19937 random(3);
    for (bool ga : {false, true})
    {
        for (int n = 0; n < Batch565::SIZE; n++)
        {
            Batch565 b;
            std::vector<Sample> samples;
            for (int lane = 0; lane < Batch565::SIZE; lane++)
            {
                samples.push_back({{static_cast<uint16_t>(random()), static_cast<uint16_t>(random()),
                                    static_cast<uint16_t>(random()), static_cast<uint16_t>(random())},
                                   lane * 2,
                                   15 - lane});
                put(b, lane, samples.back());
            }
            const uint16_t GUARD = 0x5A5A;
            std::vector<uint16_t> dest(Batch565::SIZE + 2, GUARD);
            if (ga)
            {
                drawPartialBatch565<true>(dest.data() + 1, b, n, 200);
            }
            else
            {
                drawPartialBatch565<false>(dest.data() + 1, b, n, 255);
            }
            for (int i = 0; i < Batch565::SIZE + 2; i++)
            {
                const int lane = i - 1;
                const uint16_t want = lane < 0 || lane >= n ? GUARD
                                      : ga ? refBlend(shifted(expected(samples[lane])), shifted(GUARD), 200)
                                           : expected(samples[lane]);
                EXPECT_EQ(want, dest[i]) << "n " << n << " pixel " << i << (ga ? " with alpha" : "");
            }
        }
    }
}
} // namespace test
} // namespace hmi
#endif
