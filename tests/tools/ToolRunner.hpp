#ifndef TESTS_TOOLS_TOOLRUNNER_HPP
#define TESTS_TOOLS_TOOLRUNNER_HPP

// Runs the built tool executables in a scratch folder, and reads and writes the small PNG
// files and generated sources the converter tests work with.

#include <png.h>

#include <platform/hostio/OutputFile.hpp>
#include <platform/hostio/PngEncoder.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace tooltest
{
struct RunResult
{
    int exitCode;
    std::string out;
    std::string err;
};

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline bool fileExists(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return in.good();
}

inline void writeFile(const std::string& path, const std::string& bytes)
{
    std::string error;
    hmi::hostio::writeFile(path, bytes, error);
}

inline std::string quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
    {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

/// A fresh folder under the build tree, removed again at the end of the test.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        std::string pattern = std::string(HMI_BINARY_DIR) + "/tooltest-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        path = mkdtemp(buffer.data()) ? buffer.data() : "";
    }
    ~ScratchFolder()
    {
        if (!path.empty())
        {
            std::system(("rm -rf " + quote(path)).c_str());
        }
    }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

/// Runs `tool` (a name under the build's bin folder) with `args`, capturing both streams.
inline RunResult runTool(const ScratchFolder& scratch, const std::string& tool,
                         const std::vector<std::string>& args)
{
    std::string command = quote(std::string(HMI_BINARY_DIR) + "/bin/" + tool);
    for (const std::string& a : args)
    {
        command += " " + quote(a);
    }
    const std::string out = scratch / "stdout.txt";
    const std::string err = scratch / "stderr.txt";
    command += " >" + quote(out) + " 2>" + quote(err) + " </dev/null";
    const int status = std::system(command.c_str());
    RunResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readFile(out);
    r.err = readFile(err);
    return r;
}

/// Writes an 8-bit RGBA PNG.
inline bool writeRgbaPng(const std::string& path, uint32_t width, uint32_t height,
                         const std::vector<uint8_t>& rgba)
{
    std::string error;
    return hmi::hostio::writePng(path, rgba.data(), static_cast<int>(width), static_cast<int>(height), 4, 0,
                                 error);
}

/// Reads an 8-bit RGBA PNG (as the logo generator writes them); false on anything else.
inline bool readRgbaPng(const std::string& path, uint32_t& width, uint32_t& height,
                        std::vector<uint8_t>& rgba)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
    {
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    rgba.assign(PNG_IMAGE_SIZE(image), 0);
    width = image.width;
    height = image.height;
    return png_image_finish_read(&image, 0, rgba.data(), 0, 0) != 0;
}

/// The bytes of the array `name` in a generated source: the hex values between the
/// braces that follow "name[".
inline std::vector<uint8_t> generatedArray(const std::string& source, const std::string& name)
{
    std::vector<uint8_t> bytes;
    const size_t start = source.find("char " + name + "[");
    if (start == std::string::npos)
    {
        return bytes;
    }
    const size_t open = source.find('{', start);
    const size_t close = source.find('}', open);
    std::istringstream in(source.substr(open + 1, close - open - 1));
    std::string token;
    while (in >> token)
    {
        bytes.push_back(static_cast<uint8_t>(std::strtoul(token.c_str(), 0, 16)));
    }
    return bytes;
}

} // namespace tooltest

#endif
