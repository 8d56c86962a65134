/*
 * Writes files so that a failure is noticed and reported with its reason. In STAGED mode the bytes
 * go to a temporary file beside the target, and the order is open, write or print, close, then
 * commit, which renames it over the target. In DIRECT mode they go to the target itself. The first
 * failure is kept and makes later writes return false.
 */
#include <platform/hostio/OutputFile.hpp>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hmi
{
namespace hostio
{
namespace
{
/// A failed call that left errno at 0 (a short write with no error set) still has a reason.
int errorOr(int error)
{
    return error != 0 ? error : EIO;
}

// The process mask can only be read by setting it, so it is set to 0 and put back at once. A mask
// of 022 gives 0666 & ~022 = 0644.
mode_t creationMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}
} // namespace

// A file still open is incomplete in either mode, and a closed STAGED file was not committed; both
// are dropped. A closed DIRECT file stays.
OutputFile::~OutputFile()
{
    if (file || (mode == STAGED && closed))
    {
        discard();
    }
}

bool OutputFile::open(const std::string& path, Mode how)
{
    discard();
    target = path;
    mode = how;
    failed = false;
    closed = false;
    why.clear();
    // A device or a pipe cannot be replaced by renaming a file over it (that would put a plain
    // file in the device's place): an existing name that is not a regular file is written
    // directly.
    struct stat existing;
    if (mode == STAGED && stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
    {
        mode = DIRECT;
    }
    if (mode == DIRECT)
    {
        written = path;
        file = fopen(path.c_str(), "wb");
    }
    else
    {
        // The temporary file shares the target's folder, because rename cannot cross file systems.
        // mkstemp puts the name it chose into pattern itself.
        std::string pattern = path + ".XXXXXX";
        const int fd = mkstemp(&pattern[0]);
        if (fd >= 0)
        {
            written = pattern;
            // mkstemp creates the file for its owner only; fchmod gives it the permissions an
            // ordinary new file would get.
            if (fchmod(fd, creationMode()) != 0 || !(file = fdopen(fd, "wb")))
            {
                // close and unlink may overwrite errno, which the reason below is made from.
                const int error = errno;
                ::close(fd);
                unlink(pattern.c_str());
                errno = error;
            }
        }
    }
    if (!file)
    {
        failed = true;
        why = strerror(errorOr(errno));
        return false;
    }
    // Remembered for removeWritten, which must not unlink a device or a pipe.
    struct stat info;
    regular = fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
    return true;
}

void OutputFile::fail(int error)
{
    if (!failed)
    {
        failed = true;
        why = strerror(errorOr(error));
    }
}

bool OutputFile::write(const void* data, size_t size)
{
    if (!file || failed)
    {
        return false;
    }
    // Cleared so that an error left by some earlier call is not reported as this one's.
    errno = 0;
    if (size > 0 && fwrite(data, 1, size, file) != size)
    {
        fail(errno);
    }
    return !failed;
}

bool OutputFile::print(const char* format, ...)
{
    if (!file || failed)
    {
        return false;
    }
    va_list args;
    va_start(args, format);
    errno = 0;
    const int result = vfprintf(file, format, args);
    va_end(args);
    if (result < 0)
    {
        fail(errno);
    }
    return !failed;
}

bool OutputFile::flush()
{
    if (!file || failed)
    {
        return false;
    }
    errno = 0;
    if (fflush(file) != 0)
    {
        fail(errno);
    }
    return !failed;
}

bool OutputFile::close()
{
    if (!file)
    {
        // Closing again after a good close stays true; with no finished close to confirm, it is a
        // failure.
        if (!failed && !closed)
        {
            fail(EBADF);
        }
        return !failed;
    }
    errno = 0;
    // Buffered bytes may reach the disk only here, so a full disk can show up first in close.
    if (fflush(file) != 0 || ferror(file))
    {
        fail(errno);
    }
    errno = 0;
    if (fclose(file) != 0)
    {
        fail(errno);
    }
    file = 0;
    closed = true;
    if (failed)
    {
        removeWritten();
        return false;
    }
    return true;
}

bool OutputFile::commit()
{
    if (mode == DIRECT)
    {
        return !failed && !file;
    }
    if (!closed || failed)
    {
        return false;
    }
    // Replaces the target in one step: a reader finds the old file or the complete new one.
    if (rename(written.c_str(), target.c_str()) != 0)
    {
        fail(errno);
        removeWritten();
        return false;
    }
    // The temporary name is gone after the rename, so the destructor must find nothing left to
    // remove.
    closed = false;
    written.clear();
    return true;
}

void OutputFile::discard()
{
    if (file)
    {
        fclose(file);
        file = 0;
        removeWritten();
    }
    else if (mode == STAGED && closed)
    {
        removeWritten();
    }
    closed = false;
}

void OutputFile::removeWritten()
{
    // Only a regular file is ours to remove; a device or a pipe stays where it is.
    if (regular && !written.empty())
    {
        unlink(written.c_str());
    }
    written.clear();
    closed = false;
}

bool writeFile(const std::string& path, const void* data, size_t size, std::string& error)
{
    OutputFile out;
    if (out.open(path) && out.write(data, size) && out.close())
    {
        return true;
    }
    // After a failed write the file is still open; close then removes the partial file, and the
    // first reason is the one reported.
    if (out.isOpen())
    {
        out.close();
    }
    error = out.reason();
    return false;
}

bool writeFile(const std::string& path, const std::string& bytes, std::string& error)
{
    return writeFile(path, bytes.data(), bytes.size(), error);
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    return writeFile(path, bytes.data(), bytes.size(), error);
}

} // namespace hostio
} // namespace hmi
