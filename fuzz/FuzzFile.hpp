#ifndef FUZZ_FUZZFILE_HPP
#define FUZZ_FUZZFILE_HPP

// For readers that take a file name: the input written to a file of this process's own, for
// one execution, in memory (/dev/shm) where there is one. On a disk file system each rewrite of
// a truncated file is flushed at its close, which slows a target down a hundredfold.

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace fuzz
{
class InputFile
{
public:
    InputFile(const char* name, const uint8_t* data, size_t size)
        : name(std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/") + name + "_" +
               std::to_string(getpid()))
    {
        FILE* file = fopen(this->name.c_str(), "wb");
        if (file)
        {
            const bool complete = fwrite(data, 1, size, file) == size;
            written = fclose(file) == 0 && complete;
        }
    }
    ~InputFile() { unlink(name.c_str()); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool ok() const { return written; }
    const std::string& path() const { return name; }

private:
    std::string name;
    bool written = false;
};
} // namespace fuzz

#endif
