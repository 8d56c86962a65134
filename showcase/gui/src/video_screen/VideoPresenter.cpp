/*
 * Holds the view; activation and deactivation have nothing to do.
 */
#include <gui/video_screen/VideoPresenter.hpp>

#include <gui/video_screen/VideoView.hpp>

VideoPresenter::VideoPresenter(VideoView& v) : view(v) {}

void VideoPresenter::activate() {}

void VideoPresenter::deactivate() {}
