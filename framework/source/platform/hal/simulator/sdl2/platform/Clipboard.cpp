// Publishing the simulator's clipboard bitmap on a Linux desktop.
//
// There is no clipboard service in the process itself: the desktop's clipboard tool (wl-copy
// on Wayland, xclip on X11) is started as a child with the bitmap on its standard input, and
// it keeps serving the selection in the background after we are done. The child is started
// with fork and execv, never through a shell, with every descriptor except its standard
// input, output and error closed, and its output sent to /dev/null so that a test reading our
// output never waits on the tool. A child that dies early cannot kill us with SIGPIPE: the
// signal is ignored while the data is written.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <platform/hal/simulator/sdl2/platform/Clipboard.hpp>

namespace hmi
{
namespace
{
enum ClipboardTool
{
    TOOL_NONE,
    TOOL_WL_COPY,
    TOOL_XCLIP
};

ClipboardTool openTool = TOOL_NONE;
char toolPath[512];

/// Size of the BMP file header put in front of the bitmap for image/bmp consumers.
const size_t BMP_FILE_HEADER_SIZE = 14;

void put16(uint8* p, uint16 v)
{
    p[0] = static_cast<uint8>(v);
    p[1] = static_cast<uint8>(v >> 8);
}

void put32(uint8* p, uint32 v)
{
    p[0] = static_cast<uint8>(v);
    p[1] = static_cast<uint8>(v >> 8);
    p[2] = static_cast<uint8>(v >> 16);
    p[3] = static_cast<uint8>(v >> 24);
}

bool isSet(const char* variable)
{
    const char* value = getenv(variable);
    return value && value[0] != '\0';
}

bool writeAll(int fd, const uint8* data, size_t size)
{
    while (size > 0)
    {
        const ssize_t written = write(fd, data, size);
        if (written < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}
} // namespace

bool Clipboard::findProgram(const char* name, char* path, size_t pathSize)
{
    const char* searchPath = getenv("PATH");
    if (!searchPath || searchPath[0] == '\0')
    {
        searchPath = "/usr/local/bin:/usr/bin:/bin";
    }
    while (*searchPath)
    {
        const char* end = strchr(searchPath, ':');
        const size_t length = end ? static_cast<size_t>(end - searchPath) : strlen(searchPath);
        // An empty entry means the current folder; only absolute folders are used.
        if (length > 0 && searchPath[0] == '/')
        {
            const int n = snprintf(path, pathSize, "%.*s/%s", static_cast<int>(length), searchPath, name);
            if (n > 0 && static_cast<size_t>(n) < pathSize && access(path, X_OK) == 0)
            {
                return true;
            }
        }
        searchPath += length;
        if (*searchPath == ':')
        {
            searchPath++;
        }
    }
    return false;
}

bool Clipboard::open()
{
    openTool = TOOL_NONE;
    if (isSet("WAYLAND_DISPLAY") && findProgram("wl-copy", toolPath, sizeof(toolPath)))
    {
        openTool = TOOL_WL_COPY;
    }
    else if (isSet("DISPLAY") && findProgram("xclip", toolPath, sizeof(toolPath)))
    {
        openTool = TOOL_XCLIP;
    }
    return openTool != TOOL_NONE;
}

bool Clipboard::isToolMissing()
{
    return openTool == TOOL_NONE && (isSet("WAYLAND_DISPLAY") || isSet("DISPLAY"));
}

bool Clipboard::empty()
{
    // The tool holds the previous data and is replaced by the next one; nothing to drop here.
    return openTool != TOOL_NONE;
}

void Clipboard::close()
{
    openTool = TOOL_NONE;
}

void Clipboard::fillBitmap(uint8* dib, const uint8* bgr, uint16 width, uint16 height)
{
    const uint32 rowSize = bitmapRowSize(width);
    put32(dib + 0, BITMAP_V5_HEADER_SIZE);                            // bV5Size
    put32(dib + 4, width);                                            // bV5Width
    put32(dib + 8, static_cast<uint32>(-static_cast<int32>(height))); // bV5Height: top row first
    put16(dib + 12, 1);                                               // bV5Planes
    put16(dib + 14, 24);                                              // bV5BitCount
    put32(dib + 16, 0);                                               // bV5Compression: BI_RGB
    put32(dib + 20, rowSize * height);                                // bV5SizeImage
    put32(dib + 56, 0x57696E20);                                      // bV5CSType: 'Win '
    put32(dib + 108, 2);                                              // bV5Intent: LCS_GM_GRAPHICS
    uint8* rows = dib + BITMAP_V5_HEADER_SIZE;
    for (uint16 y = 0; y < height; y++)
    {
        memcpy(rows + static_cast<size_t>(y) * rowSize, bgr + static_cast<size_t>(y) * width * 3,
               static_cast<size_t>(width) * 3);
    }
}

bool Clipboard::runWithInput(const char* program, char* const argv[], const uint8* data, size_t size)
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
    {
        return false;
    }
    const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    long maxFd = sysconf(_SC_OPEN_MAX);
    if (maxFd < 0 || maxFd > 65536)
    {
        maxFd = 65536;
    }

    const pid_t pid = fork();
    if (pid < 0)
    {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        if (devNull >= 0)
        {
            ::close(devNull);
        }
        return false;
    }
    if (pid == 0)
    {
        // The child: only async-signal-safe calls until execv.
        dup2(pipeFds[0], 0);
        if (devNull >= 0)
        {
            dup2(devNull, 1);
            dup2(devNull, 2);
        }
        for (long fd = 3; fd < maxFd; fd++)
        {
            ::close(static_cast<int>(fd));
        }
        execv(program, argv);
        _exit(127);
    }

    ::close(pipeFds[0]);
    if (devNull >= 0)
    {
        ::close(devNull);
    }
    struct sigaction ignore;
    struct sigaction previous;
    memset(&ignore, 0, sizeof(ignore));
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &previous);
    const bool written = writeAll(pipeFds[1], data, size);
    ::close(pipeFds[1]);
    sigaction(SIGPIPE, &previous, 0);

    int status = 0;
    pid_t waited;
    do
    {
        waited = waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited < 0)
    {
        // Children are reaped elsewhere (SIGCHLD ignored): the exit status is unknown.
        return written;
    }
    return written && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool Clipboard::setBitmap(const uint8* dib, size_t size)
{
    if (openTool == TOOL_NONE || size < BITMAP_V5_HEADER_SIZE)
    {
        return false;
    }
    uint8* file = static_cast<uint8*>(malloc(BMP_FILE_HEADER_SIZE + size));
    if (!file)
    {
        return false;
    }
    file[0] = 'B';
    file[1] = 'M';
    put32(file + 2, static_cast<uint32>(BMP_FILE_HEADER_SIZE + size));                   // file size
    put32(file + 6, 0);                                                                  // reserved
    put32(file + 10, static_cast<uint32>(BMP_FILE_HEADER_SIZE + BITMAP_V5_HEADER_SIZE)); // pixel offset
    memcpy(file + BMP_FILE_HEADER_SIZE, dib, size);

    bool ok;
    if (openTool == TOOL_WL_COPY)
    {
        char* const argv[] = {const_cast<char*>("wl-copy"), const_cast<char*>("--type"),
                              const_cast<char*>("image/bmp"), 0};
        ok = runWithInput(toolPath, argv, file, BMP_FILE_HEADER_SIZE + size);
    }
    else
    {
        char* const argv[] = {const_cast<char*>("xclip"),     const_cast<char*>("-selection"),
                              const_cast<char*>("clipboard"), const_cast<char*>("-t"),
                              const_cast<char*>("image/bmp"), 0};
        ok = runWithInput(toolPath, argv, file, BMP_FILE_HEADER_SIZE + size);
    }
    free(file);
    return ok;
}
} // namespace hmi
