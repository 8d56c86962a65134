#ifndef HMI_WIDGETS_VIDEOWIDGET_HPP
#define HMI_WIDGETS_VIDEOWIDGET_HPP

#include <hmi/Bitmap.hpp>
#include <hmi/Callback.hpp>
#include <hmi/video/MJPEGDecoder.hpp>
#include <hmi/widgets/Widget.hpp>

namespace hmi
{
/// A Motion-JPEG video played by a decoder the application supplies (the framework only
/// knows the MJPEGDecoder interface), decoded frame by frame into a dynamic RGB565 bitmap of
/// the video's size and drawn from there at the widget's top-left corner.
///
/// The dynamic bitmap needs the application's bitmap cache (Bitmap::setCache with a dynamic
/// bitmap slot and room for width x height x 2 bytes); without it the video is refused.
///
/// Timing: while playing the widget receives the application's ticks (it registers itself
/// as a timer widget) and counts the tick interval (1000/60 ms unless set) against the
/// frame interval from the video's header; a frame is decoded when one is due, at most one
/// per tick, so a video faster than the tick rate plays at the tick rate. A decoded frame
/// invalidates the frame's rectangle, nothing else.
///
/// At the end of the video the end action runs; without repeat the widget stops there,
/// with the last frame on show, and the next play() starts from the first frame.
///
/// Opaque where the frame is, at alpha 255.
class VideoWidget : public Widget
{
public:
    VideoWidget();
    /// Gives back the frame bitmap and leaves the application's ticks.
    virtual ~VideoWidget();

    virtual void draw(const Rect& invalidatedArea) const override;
    virtual Rect getSolidRect() const override;
    /// Invalidates the frame's rectangle; nothing without a frame or at alpha 0.
    virtual void invalidateContent() const override;
    /// Decodes the next frame when one is due.
    virtual void handleTickEvent() override;

    /// The decoder that plays; it must outlive the widget.
    void setDecoder(MJPEGDecoder& mjpegDecoder) { decoder = &mjpegDecoder; }

    /// Hands the video to the decoder, sizes the widget to its frames and decodes the first
    /// frame into a new frame bitmap (stopped, not invalidated). False, and nothing shown,
    /// when there is no decoder, the decoder refuses the file or no frame bitmap can be had.
    /// The data must outlive playback.
    bool setVideoData(const uint8_t* movie, uint32 length);
    bool setVideoData(VideoDataReader& reader);

    void play();
    /// Stops where it is; play() goes on from there.
    void pause();
    /// Stops and shows the first frame again.
    void stop();
    bool isPlaying() const { return playing; }

    /// Whether the video starts again after its last frame (off at construction).
    void setRepeat(bool repeatVideo) { repeat = repeatVideo; }
    bool getRepeat() const { return repeat; }

    /// Shows frame n (counting from 1; numbers beyond the video show the last frame).
    void showFrame(uint32 n);
    /// The number of the frame that the next decode shows.
    uint32 getCurrentFrameNumber() const;
    uint32 getNumberOfFrames() const { return info.number_of_frames; }
    /// Milliseconds between frames, from the video's header.
    uint32 getMsBetweenFrames() const { return info.ms_between_frames; }

    /// Milliseconds between two ticks of the application.
    void setTickInterval(float ms);

    /// Runs each time the last frame has been shown; it must outlive the widget.
    void setMovieEndedAction(GenericCallback<const VideoWidget&>& callback) { movieEndedAction = &callback; }

    /// The dynamic bitmap holding the frame on show (BITMAP_INVALID without a video).
    BitmapId getFrameBitmap() const { return frame.getId(); }

    /// 0 invisible, 255 opaque; the caller invalidates.
    void setAlpha(uint8_t newAlpha) { alpha = newAlpha; }
    uint8_t getAlpha() const { return alpha; }

protected:
    /// Checks the video the decoder just took and makes the frame bitmap for it.
    bool takeVideo();
    /// Decodes the frame at the decoder's position and invalidates it; false when it was the
    /// last frame.
    bool decodeFrame();
    void releaseFrame();
    /// Registers with the application's timer widgets, or leaves them.
    void setTicking(bool on);

    MJPEGDecoder* decoder;
    GenericCallback<const VideoWidget&>* movieEndedAction;
    VideoInformation info;
    Bitmap frame;
    uint32 tickMicroseconds;
    uint64_t elapsedMicroseconds; ///< since the frame on show became due (the file's interval may be long)
    uint8_t alpha;
    bool playing;
    bool repeat;
};

} // namespace hmi

#endif
