#ifndef HMI_PLATFORM_HAL_BOARD_BOARDPRINT_HPP
#define HMI_PLATFORM_HAL_BOARD_BOARDPRINT_HPP

#include <hmi/hal/Types.hpp>

#include <cstdarg>

namespace hmi
{
/// Makes semihosting's standard output the sink of hmi_printf.
void installBoardPrint();

/// printf-style formatting without the C library's stdio: conversions d, i, u, x, X, c, s, p
/// and %, the flags '-' and '0', a field width and the length modifiers l, h, z (ignored: int
/// and long are both 32-bit here). The text is cut to size - 1 bytes and terminated; returns
/// the length written.
uint32 formatText(char* buffer, uint32 size, const char* format, va_list args);
} // namespace hmi

#endif
