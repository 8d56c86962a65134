#ifndef TESTS_VIDEO_VIDEOFIXTURE_HPP
#define TESTS_VIDEO_VIDEOFIXTURE_HPP

// What the decoder tests share: a reader over a byte vector, a player that owns every buffer a
// decoder needs in exactly the size it is promised (so AddressSanitizer sees any access past
// one), and the standard clip with libjpeg's own decoding of each frame.

#include "AviBuilder.hpp"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>
#include <video/SoftwareMJPEGDecoder.hpp>

namespace videotest
{
using hmi::SoftwareMJPEGDecoder;

enum class Mode
{
    MEMORY,
    READER
};

inline std::string modeName(Mode mode)
{
    return mode == Mode::MEMORY ? "Memory" : "Reader";
}

inline void PrintTo(Mode mode, std::ostream* os)
{
    *os << modeName(mode);
}

class VectorReader : public hmi::VideoDataReader
{
public:
    explicit VectorReader(const std::vector<uint8_t>& bytes) : data(bytes), position(0) {}

    virtual hmi::uint32 getDataLength() { return static_cast<hmi::uint32>(data.size()); }
    virtual void seek(hmi::uint32 offset) { position = offset; }
    virtual bool readData(void* dst, hmi::uint32 bytes)
    {
        if (position > data.size())
        {
            return false;
        }
        const size_t n = std::min<size_t>(bytes, data.size() - position);
        std::copy(data.begin() + position, data.begin() + position + n, static_cast<uint8_t*>(dst));
        position += n;
        return n == bytes;
    }

private:
    std::vector<uint8_t> data;
    size_t position;
};

/// A decoder with its file, line buffer (3 x lineWidth bytes) and, in reader mode, its window.
class Player
{
public:
    Player(const std::vector<uint8_t>& file, Mode mode_, uint32_t lineWidth, uint32_t windowBytes = 1 << 16)
        : mode(mode_), movie(file), reader(file), line(lineWidth * 3), window(windowBytes),
          decoder(line.empty() ? 0 : line.data())
    {
        decoder.setAVIFileBuffer(window.data(), static_cast<hmi::uint32>(window.size()));
    }

    void load()
    {
        if (mode == Mode::MEMORY)
        {
            decoder.setVideoData(movie.data(), static_cast<hmi::uint32>(movie.size()));
        }
        else
        {
            decoder.setVideoData(reader);
        }
    }

    Mode mode;
    std::vector<uint8_t> movie;
    VectorReader reader;
    std::vector<uint8_t> line;
    std::vector<uint8_t> window;
    SoftwareMJPEGDecoder decoder;
};

const uint32_t CLIP_WIDTH = 16;
const uint32_t CLIP_HEIGHT = 8;
const uint16_t SENTINEL = 0xA5A5;

/// Three 16 x 8 frames and libjpeg's own decoding of each.
struct Clip
{
    std::vector<std::vector<uint8_t>> jpegs;
    std::vector<std::vector<uint16_t>> pixels;
};

inline const Clip& clip()
{
    static const Clip c = []
    {
        Clip made;
        for (uint32_t i = 0; i < 3; i++)
        {
            made.jpegs.push_back(encodeJpeg(pattern(CLIP_WIDTH, CLIP_HEIGHT, i)));
            made.pixels.push_back(referenceDecode(made.jpegs.back()));
        }
        return made;
    }();
    return c;
}

inline AviBuilder clipBuilder()
{
    AviBuilder b;
    b.width = CLIP_WIDTH;
    b.height = CLIP_HEIGHT;
    return b;
}

/// The three frames one after the other.
inline std::vector<uint8_t> plainClip(AviLayout* layout = 0)
{
    AviBuilder b = clipBuilder();
    for (const auto& jpeg : clip().jpegs)
    {
        b.frame(jpeg);
    }
    return b.build(layout);
}

/// Which clip frame `buffer` (CLIP_WIDTH x CLIP_HEIGHT) holds: its index, -1 when it is untouched,
/// -2 for anything else.
inline int whichFrame(const std::vector<uint16_t>& buffer)
{
    if (std::all_of(buffer.begin(), buffer.end(), [](uint16_t p) { return p == SENTINEL; }))
    {
        return -1;
    }
    for (size_t i = 0; i < clip().pixels.size(); i++)
    {
        if (buffer == clip().pixels[i])
        {
            return static_cast<int>(i);
        }
    }
    return -2;
}

/// Decodes the next frame into a fresh clip-sized buffer; returns the decoder's result and
/// sets `frame` to what whichFrame() finds in the buffer.
inline bool decodeNext(SoftwareMJPEGDecoder& decoder, int& frame)
{
    std::vector<uint16_t> buffer(CLIP_WIDTH * CLIP_HEIGHT, SENTINEL);
    const bool more = decoder.decodeNextFrame(reinterpret_cast<uint8_t*>(buffer.data()), CLIP_WIDTH,
                                              CLIP_HEIGHT, CLIP_WIDTH * 2);
    frame = whichFrame(buffer);
    return more;
}

/// A regular expression matching the assertion report of `expression` literally.
inline std::string assertionReport(const std::string& expression)
{
    std::string out = "Assertion failed: ";
    for (char c : expression)
    {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
        {
            out += '\\';
        }
        out += c;
    }
    return out + ", file ";
}
} // namespace videotest

#endif
