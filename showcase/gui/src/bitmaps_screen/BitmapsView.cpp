/*
 * Builds the whole screen in the constructor from a constant table that pairs each bitmap with its
 * label and grid cell. One loop turns row and column into pixels and adds a picture and its
 * caption per entry, after the navigation bar. Setup and teardown only forward to the generated
 * base.
 */
#include <gui/bitmaps_screen/BitmapsView.hpp>

#include <hmi/Color.hpp>
#include <images/BitmapDatabase.hpp>
#include <texts/TextKeysAndLanguages.hpp>

namespace
{
struct Swatch
{
    hmi::BitmapId bitmap;
    hmi::TypedTextId label;
    hmi::uint8 row;
    hmi::uint8 column;
};

// Row and column place a swatch, not its position here. An entry too many fails to compile, but a
// missing one would be zero-filled.
const Swatch SWATCHES[BitmapsView::NUMBER_OF_SWATCHES] = {
    {BITMAP_SWATCH_ARGB8888_ID, T_LABEL_ARGB8888, 0, 0},
    {BITMAP_SWATCH_RGB565_ID, T_LABEL_RGB565, 0, 1},
    {BITMAP_SWATCH_RGB565A8_ID, T_LABEL_RGB565A8, 0, 2},
    {BITMAP_SWATCH_L8_ARGB8888_ID, T_LABEL_L8_ARGB8888, 1, 0},
    {BITMAP_SWATCH_L8_RGB888_ID, T_LABEL_L8_RGB888, 1, 1},
    {BITMAP_SWATCH_L8_RGB565_ID, T_LABEL_L8_RGB565, 1, 2},
    {BITMAP_SWATCH_L4_ID, T_LABEL_L4, 2, 0},
    {BITMAP_SWATCH_RLE_ID, T_LABEL_RLE, 2, 1},
    {BITMAP_SWATCH_LZW9_ID, T_LABEL_LZW9, 2, 2},
    {BITMAP_SWATCH_COMPRESSED_RGB565_ID, T_LABEL_COMPRESSED_RGB565, 3, 0},
    {BITMAP_SWATCH_COMPRESSED_ARGB8888_ID, T_LABEL_COMPRESSED_ARGB8888, 3, 1},
};

// Row 3 starts at 48 + 3 * 68 = 252, and its labels span 302 to 317.
const hmi::int16 CELL_HEIGHT = 68;
const hmi::int16 FIRST_ROW_Y = 48;
} // namespace

BitmapsView::BitmapsView() : BitmapsViewBase()
{
    // A mid grey shows where the formats with alpha let the background through.
    __background.setColor(hmi::Color::getColorFromRGB(70, 74, 84));
    bar.setTitle(T_TITLE_BITMAPS);
    add(bar);

    for (int i = 0; i < NUMBER_OF_SWATCHES; i++)
    {
        const Swatch& s = SWATCHES[i];
        const hmi::int16 cellWidth = 80;
        const hmi::int16 x = static_cast<hmi::int16>(s.column * cellWidth);
        const hmi::int16 y = static_cast<hmi::int16>(FIRST_ROW_Y + s.row * CELL_HEIGHT);
        swatches[i].setBitmap(hmi::Bitmap(s.bitmap));
        // The bitmap must be set first, since the centring reads the width it gives the image.
        swatches[i].setXY(static_cast<hmi::int16>(x + (cellWidth - swatches[i].getWidth()) / 2), y);
        add(swatches[i]);
        labels[i].setTypedText(hmi::TypedText(s.label));
        labels[i].setColor(hmi::Color::getColorFromRGB(255, 255, 255));
        labels[i].setPosition(x, static_cast<hmi::int16>(y + 50), cellWidth, 15);
        add(labels[i]);
    }
}

void BitmapsView::setupScreen()
{
    BitmapsViewBase::setupScreen();
}

void BitmapsView::tearDownScreen()
{
    BitmapsViewBase::tearDownScreen();
}
