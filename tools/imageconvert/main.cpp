// imageconvert: turns PNG images into the generated bitmap database.
//
//   imageconvert -o FOLDER [-f FORMAT] [-c COMPRESSION] [--size WxH] IMAGE.png [[-f FORMAT] ... IMAGE.png
//   ...]
//
// Each image becomes one bitmap named after its file (NORVAX.png -> BITMAP_NORVAX_ID,
// image_NORVAX), with ids in command-line order. -f and --size hold for the images that
// follow them: -f picks the output format (ARGB8888 when not given), --size makes any
// other image size an error, -c compresses the palette indices of the L8 formats (NONE, L4,
// RLE or LZW9; NONE when not given). Every input is read and converted before the first file is
// written, so a failing run leaves the output folder as it was. One summary line per image
// goes to standard output; errors go to standard error with exit status 1 (2 for a bad
// command line).

#include "BitmapEncoder.hpp"
#include "PngImage.hpp"
#include "SourceWriter.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace imageconvert;

namespace
{
const int EXIT_INPUT_ERROR = 1;
const int EXIT_USAGE = 2;

int usage(const std::string& problem)
{
    std::fprintf(stderr, "imageconvert: %s\n", problem.c_str());
    std::fprintf(stderr,
                 "usage: imageconvert -o FOLDER [-f FORMAT] [-c COMPRESSION] [--size WxH] IMAGE.png ...\n");
    std::fprintf(stderr, "formats: %s\n", outputFormatNames());
    std::fprintf(stderr, "L8 compressions: NONE, L4, RLE, LZW9\n");
    return EXIT_USAGE;
}

int fail(const std::string& message)
{
    std::fprintf(stderr, "imageconvert: %s\n", message.c_str());
    return EXIT_INPUT_ERROR;
}

bool parseNumber(const std::string& s, uint32_t& value)
{
    if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos)
    {
        return false;
    }
    value = static_cast<uint32_t>(std::strtoul(s.c_str(), 0, 10));
    return value > 0;
}

bool parseSize(const std::string& s, uint32_t& width, uint32_t& height)
{
    const size_t x = s.find('x');
    return x != std::string::npos && parseNumber(s.substr(0, x), width) &&
           parseNumber(s.substr(x + 1), height);
}

// The bitmap name: the file name without folders and without the ".png" ending; it must
// be usable inside C++ identifiers.
bool imageName(const std::string& path, std::string& fileName, std::string& name)
{
    const size_t slash = path.find_last_of('/');
    fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string ending = ".png";
    if (fileName.size() <= ending.size() ||
        fileName.compare(fileName.size() - ending.size(), ending.size(), ending))
    {
        return false;
    }
    name = fileName.substr(0, fileName.size() - ending.size());
    const char first = name[0];
    if (first >= '0' && first <= '9')
    {
        return false;
    }
    return name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") ==
           std::string::npos;
}

struct Job
{
    std::string path;
    OutputFormat format;
    L8Compression compression;
    bool checkSize;
    uint32_t width, height;
};
} // namespace

int main(int argc, char** argv)
{
    std::string folder;
    OutputFormat format = OutputFormat::ARGB8888;
    L8Compression compression = L8Compression::NONE;
    bool checkSize = false;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<Job> jobs;

    for (int i = 1; i < argc; i++)
    {
        const std::string arg = argv[i];
        const bool takesValue = arg == "-o" || arg == "-f" || arg == "-c" || arg == "--size";
        if (takesValue && i + 1 >= argc)
        {
            return usage("option " + arg + " needs a value");
        }
        if (arg == "-o")
        {
            folder = argv[++i];
        }
        else if (arg == "-f")
        {
            const std::string name = argv[++i];
            if (!parseOutputFormat(name, format))
            {
                return usage("unknown format '" + name + "'");
            }
        }
        else if (arg == "-c")
        {
            const std::string name = argv[++i];
            if (!parseL8Compression(name, compression))
            {
                return usage("unknown L8 compression '" + name + "'");
            }
        }
        else if (arg == "--size")
        {
            const std::string size = argv[++i];
            if (!parseSize(size, width, height))
            {
                return usage("bad size '" + size + "', expected WIDTHxHEIGHT");
            }
            checkSize = true;
        }
        else if (!arg.empty() && arg[0] == '-')
        {
            return usage("unknown option '" + arg + "'");
        }
        else
        {
            jobs.push_back(Job{arg, format, compression, checkSize, width, height});
        }
    }
    if (folder.empty())
    {
        return usage("no output folder given (-o FOLDER)");
    }
    if (jobs.empty())
    {
        return usage("no images given");
    }
    if (jobs.size() > 0xFFFE)
    {
        return usage("too many images for 16-bit bitmap ids");
    }

    std::vector<NamedBitmap> bitmaps;
    for (const Job& job : jobs)
    {
        NamedBitmap named;
        if (!imageName(job.path, named.sourceFile, named.name))
        {
            return fail("'" + job.path +
                        "': image files must be named NAME.png with NAME made of letters, digits and '_', "
                        "not starting with a digit");
        }
        for (const NamedBitmap& other : bitmaps)
        {
            if (other.name == named.name)
            {
                return fail("'" + job.path + "': a bitmap named " + named.name + " was given twice");
            }
        }
        PngImage image;
        std::string error;
        if (!image.load(job.path, error))
        {
            return fail(error);
        }
        if (job.checkSize && (image.getWidth() != job.width || image.getHeight() != job.height))
        {
            return fail("'" + job.path + "' is " + std::to_string(image.getWidth()) + " x " +
                        std::to_string(image.getHeight()) + " pixels, expected " + std::to_string(job.width) +
                        " x " + std::to_string(job.height));
        }
        if (!BitmapEncoder::encode(image, job.format, named.bitmap, error, job.compression))
        {
            return fail("'" + job.path + "' " + error);
        }
        if (named.bitmap.droppedAlpha)
        {
            std::fprintf(
                stderr,
                "imageconvert: warning: '%s' has transparent pixels, which this format draws opaque\n",
                job.path.c_str());
        }
        bitmaps.push_back(named);
    }

    std::string error;
    if (!SourceWriter::write(folder, bitmaps, error))
    {
        return fail(error);
    }
    for (const NamedBitmap& b : bitmaps)
    {
        const EncodedBitmap& e = b.bitmap;
        std::printf("%s: %u x %u %s, solid (%u, %u, %u, %u), opaque %u, transparent %u, partial %u\n",
                    b.name.c_str(), e.width, e.height, e.tableFormatName, e.solidX, e.solidY, e.solidWidth,
                    e.solidHeight, e.opaquePixels, e.transparentPixels, e.partialPixels);
    }
    return 0;
}
