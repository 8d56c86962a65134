// The assertion port of the board: the report goes to the host's standard error through
// semihosting, and the program ends with the status an aborted desktop program has (128 +
// SIGABRT).

#include <hmi/hal/Assert.hpp>
#include <platform/hal/board/BoardHAL.hpp>
#include <platform/hal/board/BoardPrint.hpp>
#include <platform/hal/board/Semihosting.hpp>

#include <cstdarg>

namespace hmi
{
namespace
{
void report(char* line, uint32 size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    formatText(line, size, format, args);
    va_end(args);
    semihosting::print(line, true);
}
} // namespace

void assertionFailed(const char* expression, const char* file, int line)
{
    board::disableInterrupts();
    char text[256];
    if (expression && file)
    {
        report(text, sizeof(text), "Assertion failed: %s, file %s, line %d\n", expression, file, line);
    }
    else
    {
        report(text, sizeof(text), "Assertion failed, line %d\n", line);
    }
    semihosting::exit(134);
}
} // namespace hmi
