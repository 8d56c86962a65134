// The video decoder on a file read through its reader, with a window buffer that holds the
// whole file (so the largest chunk fits, as the caller must guarantee).

#include "VideoPlay.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::MemoryVideoReader reader(data, size);
    std::vector<uint8_t> window(size < 72 ? 72 : size);
    fuzz::play(data, size,
               [&](hmi::SoftwareMJPEGDecoder& d)
               {
                   d.setAVIFileBuffer(window.data(), static_cast<hmi::uint32>(window.size()));
                   d.setVideoData(reader);
               });
    return 0;
}
