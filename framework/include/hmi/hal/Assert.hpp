#ifndef HMI_HAL_ASSERT_HPP
#define HMI_HAL_ASSERT_HPP

// The framework's one assertion. It is active in every build, release included: a failed
// check is a programming error and the program must not go on with broken invariants.
// The report carries the expression exactly as written, then the file and the line.

namespace hmi
{
[[noreturn]] void assertionFailed(const char* expression, const char* file, int line);
} // namespace hmi

#define HMI_ASSERT(expr) ((expr) ? static_cast<void>(0) : ::hmi::assertionFailed(#expr, __FILE__, __LINE__))

#endif
