/*
 * Sends printf-style text to a replaceable sink, constructed around one that writes to standard
 * output.
 */
#include <hmi/Utils.hpp>
#include <hmi/hal/Port.hpp>

#include <cstdio>

namespace hmi
{
namespace
{
class StandardOutputSink : public PrintSink
{
public:
    void print(const char* format, va_list args) override { std::vprintf(format, args); }
};

StandardOutputSink standardOutput;
Port<PrintSink> sink(standardOutput);
} // namespace

void PrintSink::install(PrintSink* newSink)
{
    sink.install(newSink);
}

PrintSink& PrintSink::installed()
{
    return sink.get();
}
} // namespace hmi

void hmi_enable_stdio()
{
    hmi::PrintSink::installed().enableStdio();
}

void hmi_printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    hmi::PrintSink::installed().print(format, args);
    va_end(args);
    // Runs whichever sink is installed, so text without a newline does not linger in the stdout
    // buffer.
    std::fflush(stdout);
}
