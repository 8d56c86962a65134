#include <platform/hal/board/Semihosting.hpp>

#include <cstring>

namespace hmi
{
namespace semihosting
{
namespace
{
enum Operation
{
    SYS_OPEN = 0x01,
    SYS_CLOSE = 0x02,
    SYS_WRITE = 0x05,
    SYS_READ = 0x06,
    SYS_FLEN = 0x0C,
    SYS_GET_CMDLINE = 0x15,
    SYS_EXIT_EXTENDED = 0x20,
};

const uint32 ADP_STOPPED_APPLICATION_EXIT = 0x20026;

int32 call(uint32 operation, const void* argument)
{
    register uint32 r0 __asm__("r0") = operation;
    register const void* r1 __asm__("r1") = argument;
    __asm__ volatile("bkpt 0xAB" : "+r"(r0) : "r"(r1) : "memory");
    return static_cast<int32>(r0);
}

int consoleHandle(bool toError)
{
    static int handles[2] = {-1, -1};
    int& handle = handles[toError ? 1 : 0];
    if (handle < 0)
    {
        handle = open(":tt", toError ? APPEND_TEXT : WRITE_TEXT);
    }
    return handle;
}
} // namespace

int open(const char* path, OpenMode mode)
{
    const uint32 block[3] = {reinterpret_cast<uint32>(path), static_cast<uint32>(mode),
                             static_cast<uint32>(std::strlen(path))};
    return call(SYS_OPEN, block);
}

bool write(int handle, const void* data, uint32 size)
{
    const uint32 block[3] = {static_cast<uint32>(handle), reinterpret_cast<uint32>(data), size};
    // The host answers the number of bytes it did not write.
    return size == 0 || call(SYS_WRITE, block) == 0;
}

int32 read(int handle, void* data, uint32 size)
{
    const uint32 block[3] = {static_cast<uint32>(handle), reinterpret_cast<uint32>(data), size};
    const int32 notRead = call(SYS_READ, block);
    return notRead < 0 || static_cast<uint32>(notRead) > size ? -1 : static_cast<int32>(size - notRead);
}

int32 length(int handle)
{
    const uint32 block[1] = {static_cast<uint32>(handle)};
    return call(SYS_FLEN, block);
}

bool close(int handle)
{
    const uint32 block[1] = {static_cast<uint32>(handle)};
    return call(SYS_CLOSE, block) == 0;
}

void print(const char* text, bool toError)
{
    const int handle = consoleHandle(toError);
    if (handle >= 0)
    {
        write(handle, text, static_cast<uint32>(std::strlen(text)));
    }
}

bool commandLine(char* buffer, uint32 size)
{
    uint32 block[2] = {reinterpret_cast<uint32>(buffer), size};
    if (size == 0 || call(SYS_GET_CMDLINE, block) != 0)
    {
        return false;
    }
    // The host gives the length it wrote; the text is terminated within the buffer.
    return block[1] < size;
}

void exit(int status)
{
    const uint32 block[2] = {ADP_STOPPED_APPLICATION_EXIT, static_cast<uint32>(status)};
    for (;;)
    {
        call(SYS_EXIT_EXTENDED, block);
    }
}
} // namespace semihosting
} // namespace hmi
