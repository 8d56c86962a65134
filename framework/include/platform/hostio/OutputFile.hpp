#ifndef PLATFORM_HOSTIO_OUTPUTFILE_HPP
#define PLATFORM_HOSTIO_OUTPUTFILE_HPP

// The one way the simulator, the tools and the tests write a file on the host. Every step that
// can fail is checked: each write, the flush, the close (where a full disk or a quota often
// shows first). A file that was not written to its last byte is not left behind as if it were:
// a failed or unfinished output is removed (when it is a regular file; a device such as
// /dev/full or /dev/stdout is never removed), and reason() gives the system's words for what
// went wrong (strerror).
//
// Direct outputs write the named file itself. Staged outputs write a temporary file beside it
// that close() finishes and commit() renames over the name, so a run that gives up before its
// commits leaves every earlier file as it was (several files replaced together, all or none).
// A staged name that exists and is not a regular file (a device) is written directly, and its
// commit() only confirms the close.
//
// Host-only: the framework core, which also builds for boards and the browser, never uses it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace hmi
{
namespace hostio
{
class OutputFile
{
public:
    enum Mode
    {
        DIRECT, ///< write the file itself
        STAGED  ///< write a temporary file beside it; commit() puts it in place
    };

    OutputFile() {}
    /// An output neither closed nor committed is unfinished: it is removed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    /// Creates (or truncates) the file. False with reason() when it cannot be opened.
    bool open(const std::string& path, Mode mode = DIRECT);
    /// Appends bytes; false (now and from then on) once anything failed.
    bool write(const void* data, size_t size);
    bool write(const std::string& bytes) { return write(bytes.data(), bytes.size()); }
    /// Appends formatted text; false once anything failed.
    bool print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    /// Hands what was written so far to the system (for outputs that must survive a crash of
    /// the program, such as a recording); false once anything failed.
    bool flush();
    /// Flushes and closes, checking both. On any failure so far the file is removed and
    /// false is returned with reason(). A staged output still waits for commit().
    bool close();
    /// Staged outputs: renames the finished temporary file to the path. False with reason().
    bool commit();
    /// Gives up on the output: closes it and removes what was written.
    void discard();

    bool isOpen() const { return file != 0; }
    bool hasFailed() const { return failed; }
    const std::string& path() const { return target; }
    /// The system's reason for the first failure (strerror), empty while all went well.
    const std::string& reason() const { return why; }

private:
    void fail(int error);
    void removeWritten();

    FILE* file = 0;
    std::string target;
    std::string written; ///< the file actually written: the path, or the temporary file
    bool regular = false;
    bool failed = false;
    bool closed = false;
    Mode mode = DIRECT;
    std::string why;
};

/// Writes the whole file in one go through an OutputFile. On failure `error` is the reason.
bool writeFile(const std::string& path, const void* data, size_t size, std::string& error);
bool writeFile(const std::string& path, const std::string& bytes, std::string& error);
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

} // namespace hostio
} // namespace hmi

#endif
