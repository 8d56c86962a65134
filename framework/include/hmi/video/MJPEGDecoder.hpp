#ifndef HMI_VIDEO_MJPEGDECODER_HPP
#define HMI_VIDEO_MJPEGDECODER_HPP

#include <hmi/hal/Types.hpp>
#include <hmi/video/VideoDataReader.hpp>
#include <hmi/video/VideoInformation.hpp>

namespace hmi
{
/// A player of Motion-JPEG video in an AVI container: it keeps a position in the stream of
/// chunks, steps it and decodes the frame there into RGB565 pixels.
class MJPEGDecoder
{
public:
    enum AVIErrors
    {
        AVI_NO_ERROR = 0,
        AVI_NO_BUFFERS = 1,
        AVI_NO_FILE = 2,
        AVI_ERROR_NOT_RIFF = 3,
        AVI_ERROR_AVI_HEADER_NOT_FOUND = 4,
        AVI_ERROR_AVI_LIST_NOT_FOUND = 5,
        AVI_ERROR_AVI_HDRL_NOT_FOUND = 6,
        AVI_ERROR_AVI_AVIH_NOT_FOUND = 7,
        AVI_ERROR_AVI_HEADER_TO_SHORT = 8,
        AVI_ERROR_FILE_BUFFER_TO_SMALL = 9,
        AVI_ERROR_MOVI_NOT_FOUND = 10,
        AVI_ERROR_IDX1_NOT_FOUND = 11,
        AVI_ERROR_FRAMENO_TO_HIGH = 12,
        AVI_ERROR_EOF_REACHED = 13
    };

    virtual ~MJPEGDecoder() {}

    /// Plays the `length` bytes at `movie`, which stay owned by the caller and must outlive playback.
    virtual void setVideoData(const uint8_t* movie, uint32 length) = 0;
    /// Plays the video `reader` delivers; the reader must outlive playback.
    virtual void setVideoData(VideoDataReader& reader) = 0;
    virtual bool hasVideo() = 0;
    /// Decodes the frame at the position and moves on; false when the video wrapped to its start.
    virtual bool decodeNextFrame(uint8_t* buffer, uint16 buffer_width, uint16 buffer_height,
                                 uint32 buffer_stride) = 0;
    /// Moves to the next frame without decoding; false when the video wrapped to its start.
    virtual bool gotoNextFrame() = 0;
    /// Decodes the part `area` of the frame at the position straight into a 16-bit frame buffer.
    virtual bool decodeFrame(const Rect& area, uint8_t* frameBuffer, uint32 framebuffer_width) = 0;
    virtual bool decodeThumbnail(uint32 frameno, uint8_t* buffer, uint16 width, uint16 height) = 0;
    /// Jumps through the index to frame `frameNumber` (counting from 1).
    virtual void gotoFrame(uint32 frameNumber) = 0;
    virtual uint32 getCurrentFrameNumber() const = 0;
    virtual uint32 getNumberOfFrames() = 0;
    virtual void getVideoInfo(VideoInformation* data) = 0;
    virtual AVIErrors getLastError() = 0;
};
} // namespace hmi

#endif
