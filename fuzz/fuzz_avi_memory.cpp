// The video decoder on a file held in memory.

#include "VideoPlay.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::play(data, size,
               [&](hmi::SoftwareMJPEGDecoder& d) { d.setVideoData(data, static_cast<hmi::uint32>(size)); });
    return 0;
}
