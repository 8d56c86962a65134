#include <platform/hal/simulator/sdl2/HALSDL2.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// The command line of the simulator HAL: the process's arguments as narrow strings.

namespace hmi
{
namespace
{
// Each argument is converted through a buffer of this many bytes, so a longer argument is
// cut there (still terminated).
const size_t ARGUMENT_BUFFER_SIZE = 1000;

// The process's own command line, as the kernel keeps it: the arguments one after another,
// each ended by a zero byte.
bool readOwnCommandLine(std::vector<char>& bytes)
{
    FILE* f = std::fopen("/proc/self/cmdline", "rb");
    if (!f)
    {
        return false;
    }
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof(chunk), f)) > 0)
    {
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    std::fclose(f);
    if (!bytes.empty() && bytes.back() != '\0')
    {
        bytes.push_back('\0');
    }
    return !bytes.empty();
}

char* copyArgument(const char* arg)
{
    size_t length = std::strlen(arg);
    if (length > ARGUMENT_BUFFER_SIZE)
    {
        length = ARGUMENT_BUFFER_SIZE;
    }
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (copy)
    {
        std::memcpy(copy, arg, length);
        copy[length] = '\0';
    }
    return copy;
}
} // namespace

namespace
{
/// Every argument vector handed out; they live for the whole run and are freed at its end.
class ArgumentVectors
{
public:
    ~ArgumentVectors()
    {
        for (char** argv : vectors)
        {
            for (char** arg = argv; *arg; arg++)
            {
                std::free(*arg);
            }
            std::free(argv);
        }
    }
    void keep(char** argv) { vectors.push_back(argv); }

private:
    std::vector<char**> vectors;
};

ArgumentVectors& argumentVectors()
{
    // Built on first use, so it is destroyed after everything that was built before the
    // arguments were read, and still exists for as long as main runs.
    static ArgumentVectors vectors;
    return vectors;
}
} // namespace

char** HALSDL2::getArgv(int* argc)
{
    std::vector<char> bytes;
    std::vector<const char*> args;
    if (readOwnCommandLine(bytes))
    {
        for (size_t i = 0; i < bytes.size(); i += std::strlen(&bytes[i]) + 1)
        {
            args.push_back(&bytes[i]);
        }
    }
    char** argv = static_cast<char**>(std::malloc((args.size() + 1) * sizeof(char*)));
    if (!argv)
    {
        *argc = 0;
        return nullptr;
    }
    int count = 0;
    for (const char* arg : args)
    {
        char* copy = copyArgument(arg);
        if (copy)
        {
            argv[count++] = copy;
        }
    }
    argv[count] = nullptr;
    *argc = count;
    argumentVectors().keep(argv);
    return argv;
}
} // namespace hmi
