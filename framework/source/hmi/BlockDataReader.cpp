/*
 * Lets a decoder walk a byte range through a small window that the HAL's blockCopy refills, with
 * position and windowStart both counted from the start of the data.
 */
#include <hmi/BlockDataReader.hpp>

#include <cstring>
#include <hmi/hal/HAL.hpp>
#include <hmi/BitmapStreams.hpp>

namespace hmi
{
// Null data gets length 0, so fill copies nothing.
BlockDataReader::BlockDataReader(const uint8_t* data_, uint32_t length_)
    : data(data_), length(data_ ? length_ : 0), position(0), windowStart(0)
{
    fill();
}

void BlockDataReader::next()
{
    position++;
    if (position - windowStart == WINDOW_SIZE)
    {
        windowStart = position;
        fill();
    }
}

void BlockDataReader::seek(uint32_t offset)
{
    // An offset past the end is clamped to length, where fill leaves the window as it was.
    position = offset < length ? offset : length;
    windowStart = position;
    fill();
}

void BlockDataReader::fill()
{
    if (windowStart >= length)
    {
        return;
    }
    const uint32_t remaining = length - windowStart;
    HAL::getInstance()->blockCopy(window, data + windowStart,
                                  remaining < WINDOW_SIZE ? remaining : WINDOW_SIZE);
}

namespace streams
{
void fetch(void* destination, const uint8_t* source, uint32_t n)
{
    // A copy the HAL refuses reads as zeros rather than as whatever the buffer held.
    if (!HAL::getInstance()->blockCopy(destination, source, n))
    {
        std::memset(destination, 0, n);
    }
}
} // namespace streams

} // namespace hmi
