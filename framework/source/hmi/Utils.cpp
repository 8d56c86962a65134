/*
 * Sends printf-style output through a replaceable sink, which starts as one that writes to stdout,
 * or discards the text when HMI_STDIO is defined as 0. hmi_printf looks up the sink on each call
 * and flushes it after printing.
 */
#include <hmi/Utils.hpp>
#include <hmi/hal/Port.hpp>

#if !defined(HMI_STDIO) || HMI_STDIO
#include <cstdio>
#endif

namespace hmi
{
namespace
{
#if !defined(HMI_STDIO) || HMI_STDIO
class StandardOutputSink : public PrintSink
{
public:
    void print(const char* format, va_list args) override { std::vprintf(format, args); }
    void flush() override { std::fflush(stdout); }
};
#else
/// Without stdio there is nowhere to write until the platform installs its sink.
class StandardOutputSink : public PrintSink
{
public:
    void print(const char*, va_list) override {}
};
#endif

StandardOutputSink standardOutput;
// Defined after standardOutput because globals in one file are constructed in order, and the port
// is given that object.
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
    hmi::PrintSink& sink = hmi::PrintSink::installed();
    sink.print(format, args);
    va_end(args);
    sink.flush();
}
