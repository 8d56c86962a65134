#ifndef GUI_TEXTUREMAP_SCREEN_TEXTUREMAPPRESENTER_HPP
#define GUI_TEXTUREMAP_SCREEN_TEXTUREMAPPRESENTER_HPP

#include <gui/model/ModelListener.hpp>
#include <mvp/Presenter.hpp>

class TextureMapView;

/// The TextureMap screen's presenter: between its view and the model.
class TextureMapPresenter : public hmi::Presenter, public ModelListener
{
public:
    explicit TextureMapPresenter(TextureMapView& v);
    virtual ~TextureMapPresenter() {}

    virtual void activate();
    virtual void deactivate();

private:
    [[maybe_unused]] TextureMapView& view; ///< Not used yet: this screen has nothing to tell its view.
};

#endif
