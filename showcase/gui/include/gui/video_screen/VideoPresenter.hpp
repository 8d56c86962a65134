#ifndef GUI_VIDEO_SCREEN_VIDEOPRESENTER_HPP
#define GUI_VIDEO_SCREEN_VIDEOPRESENTER_HPP

#include <gui/model/ModelListener.hpp>
#include <mvp/Presenter.hpp>

class VideoView;

/// The Video screen's presenter: between its view and the model.
class VideoPresenter : public hmi::Presenter, public ModelListener
{
public:
    explicit VideoPresenter(VideoView& v);
    virtual ~VideoPresenter() {}

    virtual void activate();
    virtual void deactivate();

private:
    [[maybe_unused]] VideoView& view; ///< Not used yet: this screen has nothing to tell its view.
};

#endif
