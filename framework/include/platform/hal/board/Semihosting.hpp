#ifndef HMI_PLATFORM_HAL_BOARD_SEMIHOSTING_HPP
#define HMI_PLATFORM_HAL_BOARD_SEMIHOSTING_HPP

#include <hmi/hal/Types.hpp>

namespace hmi
{
/// The Arm semihosting calls the board platform uses: the host (a debugger, or QEMU with
/// -semihosting) carries them out when the core stops at BKPT 0xAB. On a board without a
/// debugger attached they fault: only the checked images and the print and assertion sinks
/// use them.
namespace semihosting
{
enum OpenMode
{
    READ_BINARY = 1,
    WRITE_BINARY = 5,
    WRITE_TEXT = 4,  ///< ":tt" opened so is the host's standard output
    APPEND_TEXT = 8, ///< ":tt" opened so is the host's standard error
};

/// A host file's handle, or -1 when it cannot be opened.
int open(const char* path, OpenMode mode);
/// True when every byte was written.
bool write(int handle, const void* data, uint32 size);
/// Bytes read (0 at the end of the file), or -1 on an error.
int32 read(int handle, void* data, uint32 size);
/// The file's length in bytes, or -1.
int32 length(int handle);
/// True when the host closed the file without an error (its data is then on the host).
bool close(int handle);
/// Writes text to the host's standard output or, with toError, its standard error.
void print(const char* text, bool toError = false);
/// The command line the host gives the program (QEMU: -semihosting-config arg=...), its
/// arguments separated by blanks, into buffer (terminated); false when there is none or it
/// does not fit.
bool commandLine(char* buffer, uint32 size);
/// Ends the program; the host's exit status is status.
[[noreturn]] void exit(int status);
} // namespace semihosting
} // namespace hmi

#endif
