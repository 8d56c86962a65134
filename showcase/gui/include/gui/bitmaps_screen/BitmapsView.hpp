#ifndef GUI_BITMAPS_SCREEN_BITMAPSVIEW_HPP
#define GUI_BITMAPS_SCREEN_BITMAPSVIEW_HPP

#include <gui/bitmaps_screen/BitmapsPresenter.hpp>
#include <gui/common/NavigationBar.hpp>
#include <gui_generated/bitmaps_screen/BitmapsViewBase.hpp>
#include <hmi/widgets/Image.hpp>
#include <hmi/widgets/TextArea.hpp>

/// One picture, the swatch, in every bitmap format the 16-bit display draws and in every L8
/// compression, side by side, each with its name: the direct formats in the first row, the
/// three L8 palettes in the second, the L8 compressions in the third and the compressed
/// formats in the last. Formats without alpha show the swatch's transparent corners as the
/// black they hold.
class BitmapsView : public BitmapsViewBase
{
public:
    BitmapsView();
    virtual ~BitmapsView() {}

    virtual void setupScreen();
    virtual void tearDownScreen();

    static const int NUMBER_OF_SWATCHES = 11;

private:
    NavigationBar bar;
    hmi::Image swatches[NUMBER_OF_SWATCHES];
    hmi::TextArea labels[NUMBER_OF_SWATCHES];
};

#endif
