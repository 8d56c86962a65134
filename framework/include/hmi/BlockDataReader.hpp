#ifndef HMI_BLOCKDATAREADER_HPP
#define HMI_BLOCKDATAREADER_HPP

#include <hmi/hal/Types.hpp>

namespace hmi
{
/// Reads compressed bitmap data byte by byte through a 64-byte window that is filled with
/// HAL::blockCopy, so that the data may lie in memory the processor cannot address byte by
/// byte. The reader never fetches a byte at or beyond `length`: that is the whole of its
/// guarantee against malformed streams, which decoders rely on by stopping when read() fails.
class BlockDataReader
{
public:
    static const uint32_t WINDOW_SIZE = 64;

    /// Fetches the first min(64, length) bytes.
    BlockDataReader(const uint8_t* data, uint32_t length);

    bool atEnd() const { return position >= length; }

    /// The current byte; only valid while !atEnd().
    uint8_t get() const { return window[position - windowStart]; }

    /// Steps to the next byte, fetching the next window after the 64th byte of this one.
    void next();

    /// get() then next(); false (and `byte` untouched) at the end of the data.
    bool read(uint8_t& byte)
    {
        if (atEnd())
        {
            return false;
        }
        byte = get();
        next();
        return true;
    }

    /// Offset of the current byte from the start of the data.
    uint32_t getPosition() const { return position; }

    /// Continues at `offset` (clamped to the length) with a fresh window.
    void seek(uint32_t offset);

private:
    void fill();

    const uint8_t* data;
    uint32_t length;
    uint32_t position;
    uint32_t windowStart;
    uint8_t window[WINDOW_SIZE];
};

} // namespace hmi

#endif
