#include <hmi/Utils.hpp>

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
PrintSink* sink = &standardOutput;
} // namespace

void PrintSink::install(PrintSink* newSink)
{
    sink = newSink ? newSink : &standardOutput;
}

PrintSink& PrintSink::installed()
{
    return *sink;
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
    std::fflush(stdout);
}
