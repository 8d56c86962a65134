/*
 * Reports a failed assertion on stderr, flushing stdout first so earlier output is kept, then
 * aborts.
 */
#include <hmi/hal/Assert.hpp>

#include <cstdio>
#include <cstdlib>

namespace hmi
{
void assertionFailed(const char* expression, const char* file, int line)
{
    std::fflush(stdout);
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expression, file, line);
    std::fflush(stderr);
    std::abort();
}
} // namespace hmi
