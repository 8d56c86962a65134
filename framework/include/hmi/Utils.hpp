#ifndef HMI_UTILS_HPP
#define HMI_UTILS_HPP

#include <cstdarg>

/// The framework's diagnostic print: formats like printf, writes to the console (shown on
/// the first message) and to the print file when one is open, then flushes standard output.
void hmi_printf(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

/// Shows the console, creating it when the process has none, or hides a console the
/// simulator created when the console may not be shown.
void hmi_enable_stdio();

namespace hmi
{
void simulator_enable_stdio();
void simulator_printf(const char* format, va_list pArg);
} // namespace hmi

#endif
