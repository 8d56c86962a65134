#ifndef HMI_PORTABLEMATH_HPP
#define HMI_PORTABLEMATH_HPP

#include <cmath>

namespace hmi
{
/// Sine, cosine and arc tangent of float arguments that give the same float on every
/// platform: computed in double precision and rounded once. The C libraries' float functions
/// differ in their last bit (the desktop's and a board's newlib do), which moves pixels of
/// anything drawn from them; their double functions are all within about one unit in the
/// last place, far below what rounding to float keeps.
namespace portable
{
inline float sin(float x)
{
    return static_cast<float>(std::sin(static_cast<double>(x)));
}

inline float cos(float x)
{
    return static_cast<float>(std::cos(static_cast<double>(x)));
}

inline float atan2(float y, float x)
{
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}
} // namespace portable
} // namespace hmi

#endif
