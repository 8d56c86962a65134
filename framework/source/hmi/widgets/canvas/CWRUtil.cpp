// Integer sine and the multiply-divide family.
//
// Sine: a quarter-wave table of 91 entries, sin(i degrees) x 32768 rounded, serves every whole
// degree by symmetry; a Q5 angle interpolates linearly between its two neighbouring whole degrees,
// the step scaled by fraction / 32 and truncated toward zero.
//
// muldivu forms the 64-bit product and divides it once: the quotient and remainder are exact
// whenever the quotient fits in 32 bits, for any divisor (a quotient that does not fit keeps its
// low 32 bits). The one case kept apart is both factors at or above 2^31, which gives 0x7FFFFFFF
// with remainder 0xFFFFFFFF.

#include <hmi/widgets/canvas/CWRUtil.hpp>
#include <hmi/hal/Assert.hpp>

namespace hmi
{
namespace
{
// sin(i degrees) x 32768, rounded, for i = 0..90. Entry 90 needs the unsigned range.
constexpr uint16 sineTable[91] = {
    0,     572,   1144,  1715,  2286,  2856,  3425,  3993,  4560,  5126,  5690,  6252,  6813,
    7371,  7927,  8481,  9032,  9580,  10126, 10668, 11207, 11743, 12275, 12803, 13328, 13848,
    14365, 14876, 15384, 15886, 16384, 16877, 17364, 17847, 18324, 18795, 19261, 19720, 20174,
    20622, 21063, 21498, 21926, 22348, 22763, 23170, 23571, 23965, 24351, 24730, 25102, 25466,
    25822, 26170, 26510, 26842, 27166, 27482, 27789, 28088, 28378, 28660, 28932, 29197, 29452,
    29698, 29935, 30163, 30382, 30592, 30792, 30983, 31164, 31336, 31499, 31651, 31795, 31928,
    32052, 32166, 32270, 32365, 32449, 32524, 32588, 32643, 32688, 32723, 32748, 32763, 32768};

// Q5 value of one full turn.
const int32 FULL_TURN_Q5 = 360 * 32;

uint32 magnitude(int32 v)
{
    return v < 0 ? 0u - static_cast<uint32>(v) : static_cast<uint32>(v);
}
} // namespace

int clzu(uint32 x)
{
    return x == 0 ? 32 : __builtin_clz(x);
}

int clz(int32 x)
{
    return clzu(magnitude(x)) - 1;
}

uint32 muldivu(uint32 factor1, uint32 factor2, uint32 divisor, uint32& remainder)
{
    if (factor1 >= 0x80000000u && factor2 >= 0x80000000u)
    {
        remainder = 0xFFFFFFFFu;
        return 0x7FFFFFFFu;
    }
    const uint64 product = static_cast<uint64>(factor1) * factor2;
    remainder = static_cast<uint32>(product % divisor);
    return static_cast<uint32>(product / divisor);
}

int32 muldiv(int32 factor1, int32 factor2, int32 divisor, int32& remainder)
{
    int32 resultSign = 1;
    uint32 a = static_cast<uint32>(factor1);
    uint32 b = static_cast<uint32>(factor2);
    uint32 c = static_cast<uint32>(divisor);
    if (factor1 < 0)
    {
        a = magnitude(factor1);
        resultSign = -resultSign;
    }
    if (factor2 < 0)
    {
        b = magnitude(factor2);
        resultSign = -resultSign;
    }
    const int32 remainderSign = resultSign;
    if (divisor < 0)
    {
        c = magnitude(divisor);
        resultSign = -resultSign;
    }
    if (b < a)
    {
        const uint32 t = a;
        a = b;
        b = t;
    }
    uint32 u;
    const uint32 q = muldivu(a, b, c, u);
    remainder = static_cast<int32>(u) * remainderSign;
    return static_cast<int32>(q * static_cast<uint32>(resultSign));
}

int32 muldiv(int32 factor1, int32 factor2, int32 divisor)
{
    int32 remainder;
    const int32 q = muldiv(factor1, factor2, divisor, remainder);
    const int32 s = sign(factor1) * sign(factor2) * sign(divisor);
    const int32 absRemainder = abs(remainder);
    const int32 absDivisor = abs(divisor);
    if (s > 0 && absRemainder >= ((absDivisor + 1) >> 1))
    {
        return q + 1;
    }
    if (s < 0 && absRemainder > (absDivisor >> 1))
    {
        return q - 1;
    }
    return q;
}

void floorDivMod(int32 numerator, int32 denominator, int32& floor, int32& mod)
{
    HMI_ASSERT(denominator > 0);
    if (numerator >= 0)
    {
        floor = numerator / denominator;
        mod = numerator % denominator;
        return;
    }
    floor = numerator / denominator;
    mod = static_cast<int32>(magnitude(numerator) % static_cast<uint32>(denominator));
    if (mod != 0)
    {
        floor--;
        mod = denominator - mod;
    }
}

int32 fixed28_4Mul(int32 a, int32 b)
{
    if (a == 0 || b == 0)
    {
        return 0;
    }
    const int32 product = static_cast<int32>(static_cast<uint32>(a) * static_cast<uint32>(b));
    const bool quotientOverflows = (b == -1 && product == INT32_MIN);
    if (!quotientOverflows && product / b == a)
    {
        return product / 16;
    }
    const int32 s = sign(a) * sign(b);
    const uint32 ua = magnitude(a);
    const uint32 ub = magnitude(b);
    const uint32 big = ua > ub ? ua : ub;
    const uint32 small = ua > ub ? ub : ua;
    const uint32 k = 0x7FFFFFFFu / big;
    const uint32 q = small / k;
    const uint32 rem = small - k * q;
    const uint32 t = big * k;
    const uint32 m = q * (t / 16) + (q * (t % 16) + rem * big) / 16;
    return static_cast<int32>(m * static_cast<uint32>(s));
}

int32 ceil28_4(int32 v)
{
    int32 f;
    int32 m;
    floorDivMod(static_cast<int32>(static_cast<uint32>(v) + 15u), 16, f, m);
    return f;
}

float fixed28_4ToFloat(int32 v)
{
    return static_cast<float>(v) / 16.0f;
}

int32 floatToFixed16_16(float f)
{
    return static_cast<int32>(f * 65536.0f);
}

namespace
{
// Sine of a whole angle already in 0..359 degrees, by the table's symmetries.
constexpr int32 sineBySymmetry(int32 a)
{
    return a <= 90    ? sineTable[a]
           : a <= 180 ? sineTable[180 - a]
           : a <= 270 ? -static_cast<int32>(sineTable[a - 180])
                      : -static_cast<int32>(sineTable[360 - a]);
}

// The whole turn unfolded once (at compile time), so a lookup takes no branches; entry 360 is
// entry 0 again, the right neighbour of 359 degrees.
struct TurnTable
{
    int32 v[361];
    constexpr TurnTable() : v()
    {
        for (int32 a = 0; a < 360; a++)
        {
            v[a] = sineBySymmetry(a);
        }
        v[360] = v[0];
    }
};
constexpr TurnTable turnTable;

inline int32 sineInTurn(int32 a)
{
    return turnTable.v[a];
}
} // namespace

CWRUtil::Q15 CWRUtil::sine(int degrees)
{
    int a = degrees % 360;
    if (a < 0)
    {
        a += 360;
    }
    return Q15(sineInTurn(a));
}

CWRUtil::Q15 CWRUtil::sine(Q5 degrees)
{
    int32 a = degrees.v;
    if (a < 0 || a >= FULL_TURN_Q5)
    {
        a %= FULL_TURN_Q5;
        if (a < 0)
        {
            a += FULL_TURN_Q5;
        }
    }
    const int32 fraction = a % 32;
    const int32 whole = a / 32;
    const int32 s0 = sineInTurn(whole);
    if (fraction == 0)
    {
        return Q15(s0);
    }
    const int32 s1 = sineInTurn(whole + 1);
    // The step is below 600 and the fraction below 32: the product fits, and / truncates toward
    // zero like the multiply-divide.
    return Q15(s0 + (s1 - s0) * fraction / 32);
}

CWRUtil::Q15 CWRUtil::cosine(int degrees)
{
    return sine(90 - degrees);
}

CWRUtil::Q15 CWRUtil::cosine(Q5 degrees)
{
    return sine(toQ5<int>(90) - degrees);
}

} // namespace hmi
