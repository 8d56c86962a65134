// The readers of image files a person names: golden images (PNG or BMP, DisplayImage::load)
// and skins (PNG only, SimulatorScreen::readSkinImage). Whatever the file holds, a reader
// either gives an image within its size limits or refuses it with a reason; nothing is decoded
// beyond what its header was checked for.

#include <platform/hal/simulator/sdl2/DisplayImage.hpp>
#include <platform/hal/simulator/sdl2/SimulatorLimits.hpp>
#include <platform/hal/simulator/sdl2/SimulatorScreen.hpp>

#include <SDL.h>

#include "FuzzFile.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
uint32_t bigEndian(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

uint32_t littleEndian(const uint8_t* p)
{
    return (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

/// A file whose header claims a large image within the readers' limits decodes correctly but
/// slowly (up to 8192 x 8192 pixels); such inputs are left out so that the fuzzer keeps its
/// pace. Sizes beyond the limits are still read: they must be refused before decoding.
bool claimsALargeImage(const uint8_t* data, size_t size)
{
    const uint64_t large = 1u << 20;
    if (size >= 24 && data[0] == 0x89 && data[1] == 'P')
    {
        const uint64_t w = bigEndian(data + 16);
        const uint64_t h = bigEndian(data + 20);
        return w * h > large && w <= 8192 && h <= 8192;
    }
    if (size >= 26 && data[0] == 'B' && data[1] == 'M')
    {
        // The oldest header has 16-bit sizes; a negative height is a top-down image.
        const bool old = littleEndian(data + 14) == 12;
        const uint64_t w = old ? (data[18] | (data[19] << 8)) : littleEndian(data + 18);
        const int64_t h = old ? (data[20] | (data[21] << 8)) : static_cast<int32_t>(littleEndian(data + 22));
        const uint64_t height = static_cast<uint64_t>(h < 0 ? -h : h);
        return w * height > large && w <= 8192 && height <= 8192;
    }
    return false;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (claimsALargeImage(data, size))
    {
        return 0;
    }
    const fuzz::InputFile input("fuzz_image_readers", data, size);
    if (!input.ok())
    {
        return 0;
    }
    const std::string& path = input.path();

    hmi::DisplayImage golden;
    const hmi::Result read = golden.load(path);
    if (read)
    {
        if (golden.getWidth() <= 0 || golden.getHeight() <= 0 || golden.getWidth() > 8192 ||
            golden.getHeight() > 8192)
        {
            abort();
        }
    }
    else if (read.message().compare(0, path.size(), path) != 0)
    {
        abort();
    }

    SDL_Surface* skin = 0;
    const hmi::Result skinRead = hmi::SimulatorScreen::readSkinImage(path.c_str(), 24, 32, skin);
    if (skin)
    {
        if (!skinRead || skin->w < 24 || skin->h < 32 || skin->w > hmi::limits::MAX_SKIN_SIZE ||
            skin->h > hmi::limits::MAX_SKIN_SIZE)
        {
            abort();
        }
        SDL_FreeSurface(skin);
    }
    else if (skinRead || skinRead.message().find(path) == std::string::npos)
    {
        abort();
    }
    return 0;
}
