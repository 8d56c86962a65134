#ifndef HMI_VIDEO_VIDEODATAREADER_HPP
#define HMI_VIDEO_VIDEODATAREADER_HPP

#include <hmi/hal/Types.hpp>

namespace hmi
{
/// Random access to a video that is not held in memory as a whole (a file, external flash).
/// The decoder seeks and then reads the piece it needs into its own window buffer.
class VideoDataReader
{
public:
    virtual ~VideoDataReader() {}

    /// Total length of the video in bytes.
    virtual uint32 getDataLength() = 0;

    /// Places the read position at byte `offset` from the start.
    virtual void seek(uint32 offset) = 0;

    /// Copies the next `bytes` bytes to `dst`; false when the data ends before that many were read.
    virtual bool readData(void* dst, uint32 bytes) = 0;
};
} // namespace hmi

#endif
