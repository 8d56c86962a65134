#ifndef GUI_VIDEO_SCREEN_VIDEOVIEW_HPP
#define GUI_VIDEO_SCREEN_VIDEOVIEW_HPP

#include <gui/common/NavigationBar.hpp>
#include <gui/video_screen/VideoPresenter.hpp>
#include <gui_generated/video_screen/VideoViewBase.hpp>
#include <hmi/widgets/TextArea.hpp>
#include <hmi/widgets/VideoWidget.hpp>
#include <hmi/video/ProgramVideoDecoder.hpp>

/// The showcase's own film (assets/videos, made by tools/videomaker), an MJPEG AVI file
/// compiled into the program, played over and over by the platform's decoder (the simulator's
/// software decoder) at the file's 25 frames per second into a dynamic bitmap. On a platform
/// without a JPEG decoder the film's place stays empty.
class VideoView : public VideoViewBase
{
public:
    VideoView();
    virtual ~VideoView() {}

    virtual void setupScreen();
    virtual void tearDownScreen();

    /// Width of the film; the decoder needs one line of 3 bytes per pixel.
    static const int FILM_WIDTH = 160;

private:
    NavigationBar bar;
    hmi::VideoWidget video;
    hmi::TextArea caption;
    hmi::uint8 lineBuffer[FILM_WIDTH * 3];
    hmi::MJPEGDecoder& decoder;
};

#endif
