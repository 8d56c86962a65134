#ifndef TOOLKIT_AVIWRITER_HPP
#define TOOLKIT_AVIWRITER_HPP

// Motion-JPEG AVI files, the plain layout: RIFF "AVI " with a header list (avih and one video
// stream strl with strh and strf), optionally a "JUNK" chunk, the "movi" list of chunks (each
// padded to an even length) and an "idx1" index of the frames whose offsets count from the
// "movi" identifier. All numbers are little-endian. The video tool writes its film with it;
// the tests build their clips with it and break them at the places it reports.

#include "LittleEndian.hpp"

#include <string>

namespace toolkit
{
/// Where the parts of a built file are (byte offsets from its start).
struct AviLayout
{
    uint32_t junk;                ///< the "JUNK" chunk (when written)
    uint32_t movi;                ///< the "LIST" identifier of the "movi" list
    uint32_t index;               ///< the "idx1" chunk (where it would be, when not written)
    std::vector<uint32_t> chunks; ///< each chunk inside "movi", in order
    std::vector<uint32_t> frames; ///< the chunks that are frames: "00dc" with data
};

struct AviWriter
{
    uint32_t microsecondsPerFrame = 40000;
    uint32_t width = 0;
    uint32_t height = 0;
    bool writeJunk = false;
    bool writeIndex = true;

    struct Chunk
    {
        std::string id;
        Bytes data;
    };
    std::vector<Chunk> chunks;

    /// Any chunk of the "movi" list (id: four characters); only "00dc" chunks with data count as frames.
    AviWriter& add(const std::string& id, const Bytes& data)
    {
        chunks.push_back(Chunk{id, data});
        return *this;
    }
    /// A frame of stream 0: one JPEG image.
    AviWriter& frame(const Bytes& jpeg) { return add("00dc", jpeg); }

    Bytes build(AviLayout* layout = 0) const;
};
} // namespace toolkit

#endif
