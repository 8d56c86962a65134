#ifndef FUZZ_VIDEOPLAY_HPP
#define FUZZ_VIDEOPLAY_HPP

// Plays a video file the way the video widget does, every operation a few times, with buffers
// exactly as large as the decoder's contract asks: a line buffer of 3 x the header's frame
// width, a 64 x 48 output buffer and a 64 x 64 frame buffer for decodeFrame.

#include <video/SoftwareMJPEGDecoder.hpp>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace fuzz
{
/// A file in memory served through the reader interface.
class MemoryVideoReader : public hmi::VideoDataReader
{
public:
    MemoryVideoReader(const uint8_t* data_, size_t size_) : data(data_), size(size_), position(0) {}
    virtual hmi::uint32 getDataLength() { return static_cast<hmi::uint32>(size); }
    virtual void seek(hmi::uint32 offset) { position = offset; }
    virtual bool readData(void* dst, hmi::uint32 bytes)
    {
        if (position > size || bytes > size - position)
        {
            return false;
        }
        std::copy(data + position, data + position + bytes, static_cast<uint8_t*>(dst));
        position += bytes;
        return true;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t position;
};

/// The header's frame width, when the file is long enough to have one.
inline uint32_t headerWidth(const uint8_t* data, size_t size)
{
    return size >= 68
               ? data[64] | (data[65] << 8) | (data[66] << 16) | (static_cast<uint32_t>(data[67]) << 24)
               : 0;
}

template <class SetVideo> void play(const uint8_t* data, size_t size, SetVideo setVideo)
{
    // Widths beyond a display's are not decoded into a frame buffer: no line buffer for them.
    const uint32_t width = headerWidth(data, size);
    std::vector<uint8_t> line(width > 0 && width <= 4096 ? 3 * width : 0);
    hmi::SoftwareMJPEGDecoder decoder(line.empty() ? nullptr : line.data());
    std::fflush(stdout);
    setVideo(decoder);
    if (decoder.getCurrentFrameNumber() == 0)
    {
        // Refused: every call must stay harmless.
        std::vector<uint16_t> out(64 * 48);
        decoder.decodeNextFrame(reinterpret_cast<uint8_t*>(out.data()), 64, 48, 128);
        decoder.gotoNextFrame();
        decoder.gotoFrame(1);
        return;
    }
    std::vector<uint16_t> out(64 * 48);
    std::vector<uint16_t> frameBuffer(64 * 64);
    for (int i = 0; i < 4; i++)
    {
        decoder.decodeNextFrame(reinterpret_cast<uint8_t*>(out.data()), 64, 48, 128);
        if (!line.empty())
        {
            decoder.decodeFrame(hmi::Rect(0, 0, 64, 48), reinterpret_cast<uint8_t*>(frameBuffer.data()), 64);
        }
        decoder.gotoNextFrame();
        decoder.gotoFrame(static_cast<uint32_t>(i * 2));
    }
}
} // namespace fuzz

#endif
