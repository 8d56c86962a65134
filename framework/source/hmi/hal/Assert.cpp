/*
 * Flushes stdout, writes the failed expression and its place to stderr and aborts, so it never
 * returns; compiled unless HMI_STDIO is defined as 0.
 */
#include <hmi/hal/Assert.hpp>

#if !defined(HMI_STDIO) || HMI_STDIO
#include <cstdio>
#include <cstdlib>

namespace hmi
{
void assertionFailed(const char* expression, const char* file, int line)
{
    std::fflush(stdout);
    if (expression && file)
    {
        std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expression, file, line);
    }
    else
    {
        std::fprintf(stderr, "Assertion failed, line %d\n", line);
    }
    std::fflush(stderr);
    std::abort();
}
} // namespace hmi
#endif
