/*
 * Plays the film in a loop while the screen is shown: the constructor connects widget and decoder,
 * setupScreen() starts playback and tearDownScreen() stops it. If the film can't be set up,
 * nothing is played.
 */
#include <gui/video_screen/VideoView.hpp>

#include <hmi/Color.hpp>
#include <texts/TextKeysAndLanguages.hpp>
#include <videos/VideoDatabase.hpp>

// lineBuffer is declared before decoder, so it is already zeroed when the decoder receives it.
VideoView::VideoView() : VideoViewBase(), lineBuffer(), decoder(hmi::programVideoDecoder(lineBuffer))
{
    __background.setColor(hmi::Color::getColorFromRGB(8, 10, 16));
    bar.setTitle(T_TITLE_VIDEO);
    add(bar);

    video.setDecoder(decoder);
    video.setXY(40, 80);
    add(video);

    caption.setTypedText(hmi::TypedText(T_CAPTION_VIDEO));
    caption.setColor(hmi::Color::getColorFromRGB(255, 255, 255));
    caption.setPosition(0, 220, 240, 16);
    add(caption);
}

void VideoView::setupScreen()
{
    VideoViewBase::setupScreen();
    // Takes a dynamic bitmap for the frames and sizes the widget to the film.
    if (video.setVideoData(video_film, video_film_length))
    {
        video.setRepeat(true);
        video.play();
    }
}

void VideoView::tearDownScreen()
{
    video.stop();
    VideoViewBase::tearDownScreen();
}
