#ifndef HMI_HAL_ASSERT_HPP
#define HMI_HAL_ASSERT_HPP

// The framework's one assertion. It is active in every build, release included: a failed
// check is a programming error and the program must not go on with broken invariants.
// The report carries the expression exactly as written, then the file and the line.
//
// Builds for small targets may leave the texts out (HMI_ASSERT_TEXTS=none in the build: the
// report then has the line only, expression and file are null) or give the files relative to
// the repository (HMI_ASSERT_TEXTS=relative).
//
// assertionFailed is the assertion port: the core defines it where the C library's stdio is
// there (standard error, then abort); a platform without it (HMI_STDIO off) defines its own.

namespace hmi
{
[[noreturn]] void assertionFailed(const char* expression, const char* file, int line);
} // namespace hmi

#if defined(HMI_ASSERT_NO_TEXT) && HMI_ASSERT_NO_TEXT
#define HMI_ASSERT(expr) ((expr) ? static_cast<void>(0) : ::hmi::assertionFailed(0, 0, __LINE__))
#else
#define HMI_ASSERT(expr) ((expr) ? static_cast<void>(0) : ::hmi::assertionFailed(#expr, __FILE__, __LINE__))
#endif

#endif
