#include <hmi/lcd/Paint.hpp>

namespace hmi
{
namespace paint
{
namespace
{
const uint8_t* blendL8CLUT = 0; // current palette of the L8 sources
}

void setL8Palette(const uint8_t* const data)
{
    blendL8CLUT = data;
}

const uint8_t* getL8Palette()
{
    return blendL8CLUT;
}

void tearDown() {}

void flushLine(uint32_t* /*addr*/, int /*sizebytes*/) {}

void invalidateTextureCache() {}
} // namespace paint
} // namespace hmi
