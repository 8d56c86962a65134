#ifndef HMI_VIDEO_PROGRAMVIDEODECODER_HPP
#define HMI_VIDEO_PROGRAMVIDEODECODER_HPP

#include <hmi/video/MJPEGDecoder.hpp>

namespace hmi
{
/// A decoder for a platform that decodes no JPEG: it never has a video, so a video widget
/// given it stays empty.
class NoMJPEGDecoder : public MJPEGDecoder
{
public:
    virtual void setVideoData(const uint8_t*, uint32) {}
    virtual void setVideoData(VideoDataReader&) {}
    virtual bool hasVideo() { return false; }
    virtual bool decodeNextFrame(uint8_t*, uint16, uint16, uint32) { return false; }
    virtual bool gotoNextFrame() { return false; }
    virtual bool decodeFrame(const Rect&, uint8_t*, uint32) { return false; }
    virtual bool decodeThumbnail(uint32, uint8_t*, uint16, uint16) { return false; }
    virtual void gotoFrame(uint32) {}
    virtual uint32 getCurrentFrameNumber() const { return 0; }
    virtual uint32 getNumberOfFrames() { return 0; }
    virtual void getVideoInfo(VideoInformation* data) { *data = VideoInformation(); }
    virtual AVIErrors getLastError() { return AVI_NO_FILE; }
};

/// The MJPEG decoder of the platform the program is linked with, the port through which an
/// application reaches one without naming a platform: the simulator's decodes with libjpeg
/// through lineBuffer (at least 3 x the widest frame's width bytes); a platform without a JPEG
/// decoder gives a NoMJPEGDecoder. Each call returns the same decoder, now decoding through
/// lineBuffer; one screen at a time may use it.
MJPEGDecoder& programVideoDecoder(uint8_t* lineBuffer);
} // namespace hmi

#endif
