#ifndef VIDEO_SOFTWAREMJPEGDECODER_HPP
#define VIDEO_SOFTWAREMJPEGDECODER_HPP

#include <hmi/video/MJPEGDecoder.hpp>

namespace hmi
{
/// Plays Motion-JPEG AVI files with libjpeg, one decoded line at a time.
///
/// Memory: the caller lends a line buffer of at least 3 x frame width bytes (the width from
/// getVideoInfo()); frames whose JPEG is wider than that are refused, never decoded past the
/// buffer. In reader mode the caller also lends a window buffer (setAVIFileBuffer) that must
/// hold the largest chunk of the file; every access to the container goes through it.
///
/// Files are outside input. One whose header cannot be parsed (not an AVI at all, or a broken
/// one) is refused: getLastError() names the reason, one diagnostic line says it, hasVideo()
/// is false and every decode and step call returns false, never a read outside the data.
/// Corrupt JPEG data is reported by libjpeg's message and that frame is skipped. The
/// assertions are for the caller's mistakes: a window buffer smaller than a chunk, decoding
/// before any video was set, decodeFrame without a line buffer.
class SoftwareMJPEGDecoder : public MJPEGDecoder
{
public:
    explicit SoftwareMJPEGDecoder(uint8_t* lineBuffer);

    /// Decodes through another line buffer (of at least 3 x frame width bytes) from now on.
    void setLineBuffer(uint8_t* buffer) { lineBuffer = buffer; }

    virtual void setVideoData(const uint8_t* movie, uint32 length);
    virtual void setVideoData(VideoDataReader& reader);
    virtual bool hasVideo();
    virtual bool decodeNextFrame(uint8_t* buffer, uint16 buffer_width, uint16 buffer_height,
                                 uint32 buffer_stride);
    virtual bool gotoNextFrame();
    virtual bool decodeFrame(const Rect& area, uint8_t* frameBuffer, uint32 framebuffer_width);
    virtual bool decodeThumbnail(uint32 frameno, uint8_t* buffer, uint16 width, uint16 height);
    virtual void gotoFrame(uint32 frameNumber);
    virtual uint32 getCurrentFrameNumber() const;
    virtual uint32 getNumberOfFrames();
    virtual void getVideoInfo(VideoInformation* data);
    virtual AVIErrors getLastError();

    /// The window buffer for reader mode; set it before setVideoData(VideoDataReader&).
    void setAVIFileBuffer(uint8_t* buffer, uint32 length);

private:
    void readVideoHeader();
    // Drops the file just set: hasVideo() becomes false and decoding returns false.
    void refuse(AVIErrors error, const char* reason);
    // True after a file was refused (rather than before any was set).
    bool isRefused() const;
    void decodeMJPEGFrame(const uint8_t* mjpgdata, uint32 length, uint8_t* outputBuffer, uint16 bufferWidth,
                          uint16 bufferHeight, uint32 bufferStride);
    int compare(uint32 offset, const char* str, uint32 num);
    uint32 getU16(uint32 offset);
    uint32 getU32(uint32 offset);
    const uint8_t* readData(uint32 offset, uint32 length);

    // Reads the 8-byte chunk header at `offset` when it lies inside the "movi" list.
    bool readChunkHeader(uint32 offset, bool& isFrame, uint32& size);
    // Back to the first chunk, frame 1.
    void rewind();
    // True when bytes [offset, offset + bytes) were fetched by the last readData().
    bool isFetched(uint32 offset, uint32 bytes) const;
    const uint8_t* fetched(uint32 offset, uint32 bytes) const;

    VideoInformation videoInfo;
    uint32 frameNumber;
    uint32 currentMovieOffset;
    uint32 indexOffset;
    uint32 firstFrameOffset;
    uint32 lastFrameEnd;
    uint32 movieLength;
    const uint8_t* movieData;
    VideoDataReader* reader;
    uint8_t* lineBuffer;
    uint8_t* aviBuffer;
    uint32 aviBufferLength;
    uint32 aviBufferStartOffset;
    AVIErrors lastError;
    uint32 aviBufferFilled; // Bytes of the window the last readData() filled; 0 after a failed read.
};
} // namespace hmi

#endif
