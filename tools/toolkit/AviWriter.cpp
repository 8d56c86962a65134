/*
 * Builds a complete Motion-JPEG AVI in memory from the collected chunks. build() goes over them
 * twice: first to count the frames and find the largest, which the headers state ahead of the
 * data, then to write them while gathering the index and the layout's offsets. Lists are opened
 * with size 0 and patched by close(), so a list must be closed before anything that lies behind it
 * is added.
 */
#include "AviWriter.hpp"

#include <algorithm>

namespace toolkit
{
namespace
{
// A "00dc" chunk without data is still written to the "movi" list, but is neither counted nor
// indexed.
bool isFrame(const AviWriter::Chunk& c)
{
    return c.id == "00dc" && !c.data.empty();
}

/// Starts a list or chunk whose size is patched by close(); returns where the size goes.
size_t open(Bytes& out, const char* tag)
{
    putTag(out, tag);
    put32(out, 0);
    return out.size() - 4;
}

// The stored size leaves out the tag and the size field itself. The RIFF size field is at offset
// 4, so a file of 1000 bytes stores 992.
void close(Bytes& out, size_t size)
{
    set32(out, size, static_cast<uint32_t>(out.size() - size - 4));
}
} // namespace

Bytes AviWriter::build(AviLayout* layout) const
{
    AviLayout where;
    uint32_t frames = 0;
    uint32_t largest = 0;
    for (const Chunk& c : chunks)
    {
        if (isFrame(c))
        {
            frames++;
            largest = std::max(largest, static_cast<uint32_t>(c.data.size()));
        }
    }
    // Rounded down to whole frames; 40000 gives 25. A duration of 0 gives 0 instead of a division
    // by zero.
    const uint32_t framesPerSecond = microsecondsPerFrame ? 1000000 / microsecondsPerFrame : 0;

    Bytes avi;
    const size_t riff = open(avi, "RIFF");
    putTag(avi, "AVI ");
    const size_t hdrl = open(avi, "LIST");
    putTag(avi, "hdrl");

    putTag(avi, "avih");
    put32(avi, 56);
    put32(avi, microsecondsPerFrame);
    put32(avi, largest * framesPerSecond); // max bytes per second
    put32(avi, 0);                         // padding granularity
    put32(avi, 0x10);                      // has an index
    put32(avi, frames);
    put32(avi, 0); // initial frames
    put32(avi, 1); // streams
    put32(avi, largest);
    put32(avi, width);
    put32(avi, height);
    for (int i = 0; i < 4; i++)
    {
        put32(avi, 0);
    }

    const size_t strl = open(avi, "LIST");
    putTag(avi, "strl");
    putTag(avi, "strh");
    put32(avi, 56);
    putTag(avi, "vids");
    putTag(avi, "MJPG");
    put32(avi, 0);                    // flags
    put16(avi, 0);                    // priority
    put16(avi, 0);                    // language
    put32(avi, 0);                    // initial frames
    // 40000 / 1000000 is 0.04 seconds, exact where the whole number of frames per second above may
    // be rounded.
    put32(avi, microsecondsPerFrame); // scale / rate = seconds per frame
    put32(avi, 1000000);
    put32(avi, 0); // start
    put32(avi, frames);
    put32(avi, largest);
    put32(avi, 0xFFFFFFFF); // quality: default
    put32(avi, 0);          // sample size: varies
    put16(avi, 0);          // frame rectangle
    put16(avi, 0);
    put16(avi, static_cast<uint16_t>(width));
    put16(avi, static_cast<uint16_t>(height));
    putTag(avi, "strf");
    put32(avi, 40);
    put32(avi, 40);
    put32(avi, width);
    put32(avi, height);
    put16(avi, 1);  // planes
    put16(avi, 24); // bits per pixel
    putTag(avi, "MJPG");
    put32(avi, width * height * 3);
    for (int i = 0; i < 4; i++)
    {
        put32(avi, 0);
    }
    close(avi, strl);
    close(avi, hdrl);

    where.junk = static_cast<uint32_t>(avi.size());
    if (writeJunk)
    {
        putTag(avi, "JUNK");
        put32(avi, 4);
        put32(avi, 0);
    }

    where.movi = static_cast<uint32_t>(avi.size());
    const size_t movi = open(avi, "LIST");
    putTag(avi, "movi");
    Bytes index;
    for (const Chunk& c : chunks)
    {
        const uint32_t at = static_cast<uint32_t>(avi.size());
        where.chunks.push_back(at);
        if (isFrame(c))
        {
            where.frames.push_back(at);
            putTag(index, "00dc");
            put32(index, 0x10); // key frame
            // The "movi" identifier lies 8 bytes behind its "LIST", and the first chunk 12 bytes
            // behind, so the first chunk's offset is 4.
            put32(index, at - (where.movi + 8));
            put32(index, static_cast<uint32_t>(c.data.size()));
        }
        std::string id = c.id;
        // Exactly four characters keep the chunk header at 8 bytes.
        id.resize(4, ' ');
        putTag(avi, id.c_str());
        put32(avi, static_cast<uint32_t>(c.data.size()));
        avi.insert(avi.end(), c.data.begin(), c.data.end());
        // The padding byte is not part of the size just written, but it does count in the size of
        // the list.
        if (c.data.size() % 2)
        {
            avi.push_back(0);
        }
    }
    close(avi, movi);

    where.index = static_cast<uint32_t>(avi.size());
    if (writeIndex)
    {
        putTag(avi, "idx1");
        put32(avi, static_cast<uint32_t>(index.size()));
        avi.insert(avi.end(), index.begin(), index.end());
    }
    close(avi, riff);
    if (layout)
    {
        *layout = where;
    }
    return avi;
}
} // namespace toolkit
