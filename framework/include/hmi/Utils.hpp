#ifndef HMI_UTILS_HPP
#define HMI_UTILS_HPP

#include <cstdarg>

/// The framework's diagnostic print: formats like printf, hands the message to the installed
/// print sink (standard output unless a platform installed its own), then has the sink flush
/// it (the standard-output sinks flush standard output).
void hmi_printf(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

/// Makes the diagnostic output visible, as the installed print sink understands it (the
/// simulator shows its console, creating it when the process has none).
void hmi_enable_stdio();

namespace hmi
{
/// Where hmi_printf's messages go. The core's own sink writes them to standard output (where
/// the build has the C library's stdio, HMI_STDIO; without it the core's sink drops them); a
/// platform installs its own at start-up. Only a sink that writes with stdio links it.
class PrintSink
{
public:
    virtual ~PrintSink() {}
    /// Called by hmi_enable_stdio().
    virtual void enableStdio() {}
    /// Writes one message; args is the caller's list, consumed at most once.
    virtual void print(const char* format, va_list args) = 0;
    /// Called after each message.
    virtual void flush() {}

    /// Installs the sink of every later message; null restores standard output. The sink
    /// must outlive its installation.
    static void install(PrintSink* sink);
    static PrintSink& installed();
};
} // namespace hmi

#endif
