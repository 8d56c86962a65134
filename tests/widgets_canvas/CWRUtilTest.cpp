/*
 * Checks the fixed-point arithmetic behind the canvas widgets: sine and cosine, the Q5 and Q15
 * types, multiply-divide, leading-zero counts and the 28.4 and 16.16 helpers. The tests share no
 * state; their expectations come from literal rows, from floating-point or 64-bit references, or
 * from a second function that has to agree. Much of what they pin down is rounding: which way
 * negative values, halves and remainders go.
 */
#include <gtest/gtest.h>

#include <hmi/widgets/canvas/CWRUtil.hpp>

#include <cmath>

using namespace hmi;
typedef CWRUtil::Q5 Q5;

namespace
{
struct IntCase
{
    int argument;
    int expected;
};

// Sines are scaled by 32768, so sine(30) = 0.5 is 16384. Angles outside one turn wrap: 450 acts as
// 90, -90 as 270. The other quadrants mirror the first: 120 gives the value of 60 and 210 the
// negative of 30.
TEST(CWRUtilSine, WholeDegreesFollowTheTableAndItsSymmetries)
{
    const IntCase rows[] = {{0, 0},        {1, 572},      {2, 1144},    {3, 1715},    {30, 16384},
                            {45, 23170},   {60, 28378},   {89, 32763},  {90, 32768},  {180, 0},
                            {270, -32768}, {-90, -32768}, {450, 32768}, {120, 28378}, {210, -16384},
                            {330, -16384}, {-720, 0},     {359, -572}};
    for (const IntCase& c : rows)
    {
        EXPECT_EQ(c.expected, CWRUtil::sine(c.argument)) << "sine(" << c.argument << ")";
    }
    EXPECT_EQ(32768, CWRUtil::cosine(0));
    EXPECT_EQ(-32768, CWRUtil::cosine(180));
    EXPECT_EQ(0, CWRUtil::cosine(90));
}

TEST(CWRUtilSine, TableMatchesRoundedSineEverywhere)
{
    // Every whole degree of the turn, the magnitude rounded: the quarter table and its symmetries.
    for (int a = 0; a < 360; a++)
    {
        const double exact = std::sin(a * M_PI / 180.0) * 32768.0;
        // Rounding the magnitude and restoring the sign afterwards keeps the two halves of the
        // turn exact mirrors; it also turns the tiny floating-point residue of sin(180) into 0.
        const int magnitude = static_cast<int>(std::floor(std::fabs(exact) + 0.5));
        EXPECT_EQ(exact < 0 ? -magnitude : magnitude, CWRUtil::sine(a)) << a;
        EXPECT_EQ(CWRUtil::sine(a), CWRUtil::sine(CWRUtil::toQ5<int>(a)).v) << a;
    }
}

TEST(CWRUtilSine, FractionalDegreesInterpolateTruncatingTowardZero)
{
    // Arguments are raw Q5, 32 to the degree: 30.5 is 976 and a full turn is 11520. In the first
    // row 493 x 16 / 32 = 246.5 loses its half, giving 16384 + 246 = 16630.
    const IntCase rows[] = {
        {976, 16630},           // 30.5: 16384 + 493 x 16 / 32
        {120 * 32 + 16, 28233}, // 120.5: 28378 - 145, the negative step truncated toward zero
        {11519, -18},           // 359 31/32 interpolates toward sine(360) = 0: -572 + 572 x 31 / 32
        {-16, -286},            // -0.5 is 359.5
        {11520 + 976, 16630},
    };
    for (const IntCase& c : rows)
    {
        EXPECT_EQ(c.expected, CWRUtil::sine(Q5(c.argument))) << "raw " << c.argument;
    }
    EXPECT_EQ(CWRUtil::sine(60), CWRUtil::cosine(CWRUtil::toQ5<int>(30)));
}

TEST(CWRUtilQ5, ConversionsAndTruncation)
{
    EXPECT_EQ(63, CWRUtil::toQ5<float>(1.99f).v);
    EXPECT_EQ(-1, CWRUtil::toQ5<float>(-0.04f).v);
    EXPECT_EQ(-320, CWRUtil::toQ5<int>(-10).v);
    EXPECT_EQ(-96, CWRUtil::toQ5<short>(-3).v);
    // Truncation, not a shift: -33 / 32 becomes -1 where an arithmetic shift would give -2, and
    // -31 becomes 0, not -1.
    EXPECT_EQ(-1, Q5(-33).to<int>());
    EXPECT_EQ(0, Q5(-31).to<int>());
    EXPECT_EQ(1, Q5(0x10020).to<short>()); // only the low 16 bits count
    EXPECT_EQ(-1, Q5(0xFFDF).to<short>()); // 0xFFDF is -33 as 16 bits
}

TEST(CWRUtilQ5, Arithmetic)
{
    const Q5 a(100);
    EXPECT_EQ(-100, (-a).v);
    EXPECT_EQ(130, (a + Q5(30)).v);
    EXPECT_EQ(70, (a - Q5(30)).v);
    EXPECT_EQ(300, (a * 3).v);
    EXPECT_EQ(-33, (Q5(-100) / 3).v);
    EXPECT_EQ(32 * 100 / 30, (a / Q5(30)).v); // quotient in Q5
    Q5 r(-100);
    r %= Q5(30);
    EXPECT_EQ(-10, r.v); // remainder takes the dividend's sign
    // x Q15 truncates toward zero: 3200 x 5690 / 32768 = 555.66
    EXPECT_EQ(555, (Q5(3200) * CWRUtil::Q15(5690)).v);
    EXPECT_EQ(-555, (Q5(-3200) * CWRUtil::Q15(5690)).v);
}

struct MulDivCase
{
    int32 a, b, c;
    int32 expected;
};

TEST(MulDiv, RoundsToNearestWithHalvesTowardPlusInfinity)
{
    // Negative halves show the direction: -3 / 2 = -1.5 gives -1 and 21 / -2 = -10.5 gives -10,
    // while 21 / 2 = 10.5 goes up to 11. The last row's product, 6 x 2^30, does not fit in 32
    // bits.
    const MulDivCase rows[] = {{1, 1, 2, 1},    {-1, 1, 2, 0},
                               {3, 1, 2, 2},    {-3, 1, 2, -1},
                               {-2, 1, 3, -1},  {2, 1, 3, 1},
                               {1, -3, 2, -1},  {7, 3, -2, -10},
                               {-7, -3, 2, 11}, {100000, 100000, 100000, 100000},
                               {0, 5, 7, 0},    {0x40000000, 6, 12, 0x20000000}};
    for (const MulDivCase& c : rows)
    {
        EXPECT_EQ(c.expected, muldiv(c.a, c.b, c.c)) << c.a << " * " << c.b << " / " << c.c;
    }
}

TEST(MulDiv, TruncatedFormGivesRemainderWithTheProductsSign)
{
    int32 r = 0;
    EXPECT_EQ(-3, muldiv(-7, 1, 2, r));
    EXPECT_EQ(-1, r);
    // The remainder follows the product, not the divisor: 7 = -3 x -2 + 1.
    EXPECT_EQ(-3, muldiv(7, 1, -2, r));
    EXPECT_EQ(1, r);
    EXPECT_EQ(1000000, muldiv(1000000, 3000, 3000, r)); // product beyond 32 bits
    EXPECT_EQ(0, r);
}

TEST(MulDiv, UnsignedAgreesWithWideArithmetic)
{
    uint32 r = 1;
    // 2^62 / 7 does not fit in 32 bits: the quotient saturates at 0x7FFFFFFF and the remainder
    // reads 0xFFFFFFFF.
    EXPECT_EQ(0x7FFFFFFFu, muldivu(0x80000000u, 0x80000000u, 7, r));
    EXPECT_EQ(0xFFFFFFFFu, r);
    EXPECT_EQ(0x10000u, muldivu(0x10000, 0x10000, 0x10000, r));
    EXPECT_EQ(0u, r);
    EXPECT_EQ(0u, muldivu(0, 12345, 7, r));
    EXPECT_EQ(0u, r);

    // Pseudo-random products whose quotient fits: compare with a 64-bit reference.
    uint32 seed = 12345;
    const auto next = [&seed]()
    {
        seed = seed * 1103515245u + 12345u;
        return seed;
    };
    for (int i = 0; i < 2000; i++)
    {
        const uint32 a = next() >> (next() % 32);
        const uint32 b = next() >> (next() % 32);
        const uint64 p = static_cast<uint64>(a) * b;
        // Setting the lowest bit keeps the divisor from being 0.
        uint32 c = (next() >> (next() % 32)) | 1u;
        // Left out are quotients beyond 32 bits, which have no exact answer to compare, and pairs
        // with both top bits set.
        if (p / c > 0xFFFFFFFFull || (a >= 0x80000000u && b >= 0x80000000u))
        {
            continue;
        }
        EXPECT_EQ(static_cast<uint32>(p / c), muldivu(a, b, c, r)) << a << " " << b << " " << c;
        EXPECT_EQ(static_cast<uint32>(p % c), r) << a << " " << b << " " << c;
    }
}

// The smallest operands that made the 32-bit recursion overflow its stack or its remainder sum:
// divisors at or above 2^31 with quotients that fit.
TEST(MulDiv, UnsignedDivisorOfTwoToThe31OrMoreGivesTheExactQuotient)
{
    // In the second row 3556 x 8277690 = 29435465640, which is 8 x 3340306451 + 2713014032.
    const struct
    {
        uint32 a, b, c, quotient, remainder;
    } rows[] = {{19478209u, 1106623012u, 3657193552u, 5893872u, 3637232164u},
                {3556u, 8277690u, 3340306451u, 8u, 2713014032u},
                {8291117u, 123247u, 2533853075u, 403u, 712507674u},
                {0xFFFFFFFFu, 0x7FFFFFFFu, 0xFFFFFFFFu, 0x7FFFFFFFu, 0u}};
    for (const auto& c : rows)
    {
        uint32 r = 0;
        EXPECT_EQ(c.quotient, muldivu(c.a, c.b, c.c, r)) << c.a << " " << c.b << " " << c.c;
        EXPECT_EQ(c.remainder, r) << c.a << " " << c.b << " " << c.c;
    }
}

// Q5 x Q15 is the four-argument muldiv by 32768, also where the quotient wraps or saturates.
TEST(MulDiv, Q5TimesQ15IsTheTruncatedMultiplyDivide)
{
    // Taken in pairs, these cover both signs, the extremes and products smaller than one unit: -33
    // x 1 / 32768 truncates to 0, where a shift would give -1.
    const int32 values[] = {0, 1, -1, 31, -33, 32768, -32768, 0x7FFFFFFF, INT32_MIN, 0x12345678, -0x12345678};
    for (int32 a : values)
    {
        for (int32 b : values)
        {
            int32 r = 0;
            EXPECT_EQ(muldiv(a, b, 32768, r), (Q5(a) * CWRUtil::Q15(b)).v) << a << " * " << b;
        }
    }
}

TEST(LeadingZeros, Counts)
{
    const struct
    {
        uint32 x;
        int expected;
    } rows[] = {{0, 32}, {1, 31}, {0x80000000u, 0}, {0xFFFF, 16}, {0x10000, 15}, {0x00800000, 8}, {3, 30}};
    for (const auto& c : rows)
    {
        EXPECT_EQ(c.expected, clzu(c.x)) << std::hex << c.x;
    }
    // The signed form leaves the sign bit out and counts on the magnitude, hence 30 for 1 and for
    // -1, one less than clzu(1).
    EXPECT_EQ(30, clz(-1));
    EXPECT_EQ(30, clz(1));
    EXPECT_EQ(0, clz(0x7FFFFFFF));
}

TEST(FixedPointHelpers, FloorDivModAndCeil)
{
    // The quotient rounds down and the remainder stays non-negative: -7 = -2 x 4 + 1, where plain
    // division would give -1 and -3.
    const struct
    {
        int32 n, d, floor, mod;
    } rows[] = {{-7, 4, -2, 1}, {-8, 4, -2, 0}, {7, 4, 1, 3}, {0, 5, 0, 0}, {-1, 16, -1, 15}};
    for (const auto& c : rows)
    {
        int32 f = 99;
        int32 m = 99;
        floorDivMod(c.n, c.d, f, m);
        EXPECT_EQ(c.floor, f) << c.n << " / " << c.d;
        EXPECT_EQ(c.mod, m) << c.n << " / " << c.d;
    }
    // 28.4 values count sixteenths: -1/16 rounds up to 0, 17/16 to 2, and whole values stay as
    // they are.
    EXPECT_EQ(0, ceil28_4(-1));
    EXPECT_EQ(2, ceil28_4(17));
    EXPECT_EQ(-1, ceil28_4(-16));
    EXPECT_EQ(1, ceil28_4(16));
}

TEST(FixedPointHelpers, Fixed28_4)
{
    EXPECT_EQ(96, fixed28_4Mul(32, 48)); // 2.0 x 3.0 = 6.0
    EXPECT_EQ(-96, fixed28_4Mul(-32, 48));
    EXPECT_EQ(0, fixed28_4Mul(0, 48));
    // Products beyond 32 bits take the split path: 2^18 x 2^16 / 16 = 2^30.
    EXPECT_EQ(1 << 30, fixed28_4Mul(1 << 18, 1 << 16));
    EXPECT_EQ(-(1 << 30), fixed28_4Mul(1 << 16, -(1 << 18)));
    EXPECT_FLOAT_EQ(1.5f, fixed28_4ToFloat(24));
    EXPECT_EQ(98304, floatToFixed16_16(1.5f));
    EXPECT_EQ(-32768, floatToFixed16_16(-0.5f));
}

TEST(FixedPointHelpers, AbsAndSign)
{
    EXPECT_EQ(5, abs(-5));
    EXPECT_EQ(static_cast<short>(7), abs(static_cast<short>(-7)));
    EXPECT_FLOAT_EQ(2.5f, abs(-2.5f));
    EXPECT_EQ(-1, sign(-9));
    EXPECT_EQ(0, sign(0));
    EXPECT_EQ(1, sign(9));
}

TEST(FixedPointHelpersDeathTest, FloorDivModNeedsAPositiveDenominator)
{
    // Left uninitialised because the call has to end the process before it writes them;
    // EXPECT_DEATH runs it in a child process, so the test itself goes on.
    int32 f;
    int32 m;
    EXPECT_DEATH(floorDivMod(1, 0, f, m), "denominator > 0");
    EXPECT_DEATH(floorDivMod(1, -2, f, m), "denominator > 0");
}
} // namespace
