#ifndef HMI_WIDGETS_CANVAS_CWRUTIL_HPP
#define HMI_WIDGETS_CANVAS_CWRUTIL_HPP

// Integer arithmetic for the vector renderer: fixed-point value types, table sine and cosine,
// multiply-then-divide through a 64-bit product, leading-zero counts and the small 28.4 helpers
// of the texture mapper. Every function is pure: no state, no allocation, no floating point
// except in the explicit float conversions.
//
// Fixed-point units, named once:
//   Q5  - 5 fraction bits, 1.0 == 32: pixel coordinates, radii and line widths (1/32 pixel, the
//         rasteriser's sub-pixel unit) and angles (1/32 degree, 360 degrees == 11520).
//   Q10 - 10 fraction bits, 1.0 == 1024: the type of a Q5 x Q5 product.
//   Q15 - 15 fraction bits, 1.0 == 32768: sine and cosine results, -32768..32768.
// All arithmetic on the raw values wraps as 32-bit two's complement.

#include <hmi/hal/Types.hpp>

#include <type_traits>

namespace hmi
{
/// Number of leading zero bits of x (32 for 0).
int clzu(uint32 x);

/// Number of redundant sign bits of x: clzu(|x|) - 1.
int clz(int32 x);

/// Quotient of factor1 x factor2 / divisor with the remainder, exact for any divisor whenever the
/// quotient fits in 32 bits. Both factors at or above 2^31 give 0x7FFFFFFF with remainder
/// 0xFFFFFFFF; any other quotient that does not fit keeps its low 32 bits. The divisor must not
/// be 0.
uint32 muldivu(uint32 factor1, uint32 factor2, uint32 divisor, uint32& remainder);

/// Signed factor1 x factor2 / divisor truncated toward zero; the remainder carries the sign of the
/// product. The divisor must not be 0.
int32 muldiv(int32 factor1, int32 factor2, int32 divisor, int32& remainder);

/// Signed factor1 x factor2 / divisor rounded to nearest, exact halves toward plus infinity.
int32 muldiv(int32 factor1, int32 factor2, int32 divisor);

/// floor = floor(numerator / denominator) and 0 <= mod < denominator. The denominator must be
/// positive.
void floorDivMod(int32 numerator, int32 denominator, int32& floor, int32& mod);

/// Product of two 28.4 values (1.0 == 16), exact where the 32-bit product does not overflow.
int32 fixed28_4Mul(int32 a, int32 b);

/// ceil(v / 16) for a 28.4 value, also for negative values.
int32 ceil28_4(int32 v);

/// A 28.4 value as a float.
float fixed28_4ToFloat(int32 v);

/// f as 16.16 fixed point (1.0 == 65536), truncated toward zero.
int32 floatToFixed16_16(float f);

/// Magnitude of d (for int, short and float).
template <class T> inline T abs(T d)
{
    return d < T(0) ? T(-d) : d;
}

/// -1, 0 or 1 by the sign of v.
template <class T> inline T sign(T v)
{
    return v < T(0) ? T(-1) : (v > T(0) ? T(1) : T(0));
}

class CWRUtil
{
public:
    class Q10;
    class Q15;

    /// 1/32 units: pixels or degrees.
    class Q5
    {
    public:
        Q5() : v(0) {}

        /// Takes the raw scaled value: Q5(32) is 1.0.
        explicit Q5(int32 raw) : v(raw) {}

        operator int32() const { return v; }

        /// Whole part truncated toward zero (int) or of the low 16 bits (short).
        template <class T> T to() const;

        Q5 operator-() const { return Q5(wrap(0u - static_cast<uint32>(v))); }
        Q5 operator+(const Q5& q) const
        {
            return Q5(wrap(static_cast<uint32>(v) + static_cast<uint32>(q.v)));
        }
        Q5 operator-(const Q5& q) const
        {
            return Q5(wrap(static_cast<uint32>(v) - static_cast<uint32>(q.v)));
        }
        Q5& operator+=(const Q5& q)
        {
            v = (*this + q).v;
            return *this;
        }
        Q5& operator-=(const Q5& q)
        {
            v = (*this - q).v;
            return *this;
        }
        // The integer operands are templates so that a plain int picks these on every target:
        // where int32 is long (Arm), a conversion would make them tie with the built-in
        // operators reached through operator int32.
        template <class N, typename std::enable_if<std::is_integral<N>::value, int>::type = 0>
        Q5 operator*(N n) const
        {
            return Q5(wrap(static_cast<uint32>(v) * static_cast<uint32>(static_cast<int32>(n))));
        }

        /// Scaled by a sine or cosine value, truncated toward zero.
        Q5 operator*(const Q15& q) const;

        /// Truncated toward zero; n must not be 0.
        template <class N, typename std::enable_if<std::is_integral<N>::value, int>::type = 0>
        Q5 operator/(N n) const
        {
            return Q5(v / static_cast<int32>(n));
        }

        /// Quotient as Q5, truncated toward zero; v x 32 is formed in 32 bits, so |v| must stay
        /// below 2^26 for an exact result.
        Q5 operator/(const Q5& q) const { return Q5(wrap(static_cast<uint32>(v) << 5) / q.v); }

        /// Remainder taking the sign of v; q must not be 0.
        Q5& operator%=(const Q5& q)
        {
            v = v % q.v;
            return *this;
        }

        int32 v; ///< Raw value, 1/32 units.

    private:
        static int32 wrap(uint32 u) { return static_cast<int32>(u); }
    };

    /// Declared as the type of a Q5 x Q5 product; nothing here produces one.
    class Q10
    {
    public:
        Q10() : v(0) {}
        explicit Q10(int32 raw) : v(raw) {}
        operator int32() const { return v; }
        int32 v; ///< Raw value, 1/1024 units.
    };

    /// Sine and cosine results, 1/32768 units.
    class Q15
    {
    public:
        Q15() : v(0) {}
        explicit Q15(int32 raw) : v(raw) {}
        operator int32() const { return v; }
        Q15 operator+(const Q15& q) const
        {
            return Q15(static_cast<int32>(static_cast<uint32>(v) + static_cast<uint32>(q.v)));
        }
        int32 v; ///< Raw value, 1/32768 units.
    };

    /// value whole units (pixels or degrees) as Q5: exact for integers, truncated toward zero
    /// for a float or double, which saturates beyond the range (NaN gives 0).
    template <class T> static Q5 toQ5(T value)
    {
        return Q5(static_cast<int32>(static_cast<uint32>(static_cast<int32>(value)) << 5));
    }

    static Q15 sine(int degrees);
    static Q15 sine(Q5 degrees);
    static Q15 cosine(int degrees);
    static Q15 cosine(Q5 degrees);
};

template <> inline int CWRUtil::Q5::to<int>() const
{
    return v / 32;
}

template <> inline short CWRUtil::Q5::to<short>() const
{
    return static_cast<short>(static_cast<int16>(v) / 32);
}

namespace detail
{
/// A floating-point value x 32 as a raw Q5, truncated toward zero; beyond the 32-bit range it
/// saturates and NaN gives 0, so no conversion is undefined.
template <class F> inline int32 floatToRawQ5(F value)
{
    const F scaled = value * F(32);
    if (!(scaled == scaled))
    {
        return 0;
    }
    if (scaled >= F(2147483648.0))
    {
        return INT32_MAX;
    }
    if (scaled <= F(-2147483648.0))
    {
        return INT32_MIN;
    }
    return static_cast<int32>(scaled);
}
} // namespace detail

template <> inline CWRUtil::Q5 CWRUtil::toQ5<float>(float value)
{
    return Q5(detail::floatToRawQ5(value));
}

template <> inline CWRUtil::Q5 CWRUtil::toQ5<double>(double value)
{
    return Q5(detail::floatToRawQ5(value));
}

inline CWRUtil::Q5 CWRUtil::Q5::operator*(const Q15& q) const
{
    // muldiv(v, q.v, 32768, remainder) with the remainder dropped, in one 64-bit product: the
    // division truncates toward zero and the cast keeps the low 32 bits, as muldiv does; only
    // both magnitudes at 2^31 take muldivu's saturated quotient.
    if (v == INT32_MIN && q.v == INT32_MIN)
    {
        return Q5(0x7FFFFFFF);
    }
    return Q5(static_cast<int32>(static_cast<int64>(v) * q.v / 32768));
}

} // namespace hmi

#endif
