/*
 * Plays a video by decoding one frame at a time into a dynamic RGB565 bitmap that the widget owns
 * and draws. A decoder must be set before a video is loaded; loading pauses playback, replaces the
 * bitmap and decodes a first frame. While playing, timer ticks add up elapsed time until a frame
 * period has passed and the next frame is due. A valid frame bitmap marks a loaded video, and
 * play(), showFrame() and the frame number depend on it.
 */
#include <hmi/Application.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/lcd/LCD.hpp>
#include <hmi/widgets/VideoWidget.hpp>

namespace hmi
{
namespace
{
/// One tick of a 60 Hz display.
const uint32 DEFAULT_TICK_MICROSECONDS = 16667;
} // namespace

VideoWidget::VideoWidget()
    : Widget(), decoder(0), movieEndedAction(0), info(), frame(), tickMicroseconds(DEFAULT_TICK_MICROSECONDS),
      elapsedMicroseconds(0), alpha(255), playing(false), repeat(false)
{
}

VideoWidget::~VideoWidget()
{
    // Unregistered first, so the application keeps no timer entry for a destroyed widget.
    setTicking(false);
    releaseFrame();
}

bool VideoWidget::setVideoData(const uint8_t* movie, uint32 length)
{
    if (decoder == 0)
    {
        return false;
    }
    decoder->setVideoData(movie, length);
    return takeVideo();
}

bool VideoWidget::setVideoData(VideoDataReader& reader)
{
    if (decoder == 0)
    {
        return false;
    }
    decoder->setVideoData(reader);
    return takeVideo();
}

bool VideoWidget::takeVideo()
{
    pause();
    releaseFrame();
    // Cleared before the checks, so a refused video leaves neither old information nor a bitmap,
    // and play() then does nothing.
    info = VideoInformation();
    // A refused file leaves the decoder without a frame to stand on.
    if (!decoder->hasVideo() || decoder->getLastError() != MJPEGDecoder::AVI_NO_ERROR ||
        decoder->getCurrentFrameNumber() == 0)
    {
        return false;
    }
    VideoInformation video;
    decoder->getVideoInfo(&video);
    if (video.frame_width == 0 || video.frame_height == 0 || video.frame_width > 0x7FFF ||
        video.frame_height > 0x7FFF)
    {
        return false;
    }
    const BitmapId id = Bitmap::dynamicBitmapCreate(
        static_cast<uint16_t>(video.frame_width), static_cast<uint16_t>(video.frame_height), Bitmap::RGB565);
    if (id == BITMAP_INVALID)
    {
        return false;
    }
    info = video;
    frame = Bitmap(id);
    setWidthHeight(frame);
    elapsedMicroseconds = 0;
    decodeFrame();
    return true;
}

void VideoWidget::releaseFrame()
{
    if (frame.getId() != BITMAP_INVALID)
    {
        Bitmap::dynamicBitmapDelete(frame.getId());
        frame = Bitmap();
    }
}

void VideoWidget::setTicking(bool on)
{
    // Asked of the application each time rather than remembered: a screen switch clears
    // every timer widget behind the widget's back.
    Application* app = Application::getInstance();
    if (app == 0)
    {
        return;
    }
    uint8 registrations = app->getTimerWidgetCountForDrawable(this);
    if (on && registrations == 0)
    {
        app->registerTimerWidget(this);
    }
    // One call for each registration counted, so none is left over.
    for (; !on && registrations > 0; registrations--)
    {
        app->unregisterTimerWidget(this);
    }
}

void VideoWidget::play()
{
    if (frame.getId() == BITMAP_INVALID)
    {
        return;
    }
    playing = true;
    setTicking(true);
}

void VideoWidget::pause()
{
    playing = false;
    setTicking(false);
}

void VideoWidget::stop()
{
    pause();
    showFrame(1);
}

void VideoWidget::showFrame(uint32 n)
{
    if (frame.getId() == BITMAP_INVALID)
    {
        return;
    }
    decoder->gotoFrame(n);
    // The frame shown by a seek gets a full period before the next one.
    elapsedMicroseconds = 0;
    decodeFrame();
}

uint32 VideoWidget::getCurrentFrameNumber() const
{
    return frame.getId() != BITMAP_INVALID ? decoder->getCurrentFrameNumber() : 0;
}

void VideoWidget::setTickInterval(float ms)
{
    const float us = ms * 1000.0f + 0.5f;
    // Kept within 1 and 1000000000 microseconds; 20 ms, for example, becomes 20000.5 and is cut to
    // 20000.
    tickMicroseconds = us < 1.0f ? 1 : us > 1.0e9f ? 1000000000u : static_cast<uint32>(us);
}

void VideoWidget::handleTickEvent()
{
    if (!playing)
    {
        return;
    }
    const uint64_t period = static_cast<uint64_t>(info.ms_between_frames) * 1000;
    // With 40 ms between frames and ticks of 16667, the third tick reaches 50001: one frame is
    // decoded and 10001 carries over, which keeps the average rate right.
    elapsedMicroseconds += tickMicroseconds;
    if (elapsedMicroseconds < period)
    {
        return;
    }
    // A backlog of more than one frame is dropped rather than caught up in a burst.
    elapsedMicroseconds = period > 0 ? (elapsedMicroseconds - period) % period : 0;
    if (decodeFrame())
    {
        return;
    }
    // That was the last frame; the decoder is back at the first.
    if (!repeat)
    {
        // With repeat set, ticking goes on and the next due frame is the first again.
        pause();
    }
    if (movieEndedAction != 0 && movieEndedAction->isValid())
    {
        // Runs last, after the pause, so an action that calls play() is not undone here; with
        // repeat it runs at the end of each pass.
        movieEndedAction->execute(*this);
    }
}

bool VideoWidget::decodeFrame()
{
    uint8_t* pixels = static_cast<uint8_t*>(Bitmap::dynamicBitmapGetAddress(frame.getId()));
    const uint16_t w = frame.getWidth();
    // The last argument is the row length in bytes, two per RGB565 pixel: a width of 320 gives
    // 640.
    const bool more = decoder->decodeNextFrame(pixels, w, frame.getHeight(), w * 2u);
    invalidateContent();
    return more;
}

void VideoWidget::draw(const Rect& invalidatedArea) const
{
    const Rect part = frame.getRect() & invalidatedArea;
    if (part.isEmpty())
    {
        return;
    }
    Rect absolute;
    translateRectToAbsolute(absolute);
    HAL::lcd().drawPartialBitmap(frame, absolute.x, absolute.y, part, alpha, true);
}

Rect VideoWidget::getSolidRect() const
{
    if (alpha < 255)
    {
        return Rect();
    }
    return frame.getSolidRect() & Rect(0, 0, getWidth(), getHeight());
}

void VideoWidget::invalidateContent() const
{
    Rect area = frame.getRect() & Rect(0, 0, getWidth(), getHeight());
    if (alpha > 0 && isVisible() && !area.isEmpty())
    {
        invalidateRect(area);
    }
}

} // namespace hmi
