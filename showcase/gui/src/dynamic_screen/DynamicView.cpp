/*
 * Shows an animated colour pattern that is computed pixel by pixel into a bitmap created at run
 * time. The bitmap lives from setupScreen to tearDownScreen; each tick in between advances a
 * counter, redraws the pattern from it and invalidates the picture. When no bitmap can be created
 * the handle stays BITMAP_INVALID and the screen runs on without the pattern.
 */
#include <gui/dynamic_screen/DynamicView.hpp>

#include <hmi/Color.hpp>
#include <texts/TextKeysAndLanguages.hpp>

namespace
{
/// 64 steps of a sine wave, 0 .. 62, so that two of them add up to at most 124.
hmi::uint8 wave(int phase)
{
    static const hmi::uint8 table[64] = {31, 34, 37, 40, 43, 46, 48, 51, 53, 55, 57, 58, 60, 61, 61, 62,
                                         62, 62, 61, 61, 60, 58, 57, 55, 53, 51, 48, 46, 43, 40, 37, 34,
                                         31, 28, 25, 22, 19, 16, 14, 11, 9,  7,  5,  4,  2,  1,  1,  0,
                                         0,  0,  1,  1,  2,  4,  5,  7,  9,  11, 14, 16, 19, 22, 25, 28};
    // The mask wraps a phase into the 64 entries, negative ones included: -1 gives 63.
    return table[phase & 63];
}
} // namespace

DynamicView::DynamicView() : DynamicViewBase(), bitmap(hmi::BITMAP_INVALID), ticks(0)
{
    __background.setColor(hmi::Color::getColorFromRGB(8, 10, 16));
    bar.setTitle(T_TITLE_DYNAMIC);
    add(bar);

    picture.setXY(40, 80);
    add(picture);

    caption.setTypedText(hmi::TypedText(T_CAPTION_DYNAMIC));
    caption.setColor(hmi::Color::getColorFromRGB(255, 255, 255));
    caption.setPosition(10, 220, 220, 40);
    caption.setWideTextAction(hmi::WIDE_TEXT_WORDWRAP);
    add(caption);
}

void DynamicView::setupScreen()
{
    DynamicViewBase::setupScreen();
    bitmap = hmi::Bitmap::dynamicBitmapCreate(WIDTH, HEIGHT, hmi::Bitmap::RGB565);
    if (bitmap != hmi::BITMAP_INVALID)
    {
        drawPattern();
        picture.setBitmap(hmi::Bitmap(bitmap));
    }
}

void DynamicView::tearDownScreen()
{
    // The widget lets go of the bitmap before it is deleted, so that it is not left with a dead
    // handle.
    picture.setBitmap(hmi::Bitmap(hmi::BITMAP_INVALID));
    if (bitmap != hmi::BITMAP_INVALID)
    {
        hmi::Bitmap::dynamicBitmapDelete(bitmap);
        bitmap = hmi::BITMAP_INVALID;
    }
    DynamicViewBase::tearDownScreen();
}

void DynamicView::handleTickEvent()
{
    DynamicViewBase::handleTickEvent();
    if (bitmap != hmi::BITMAP_INVALID)
    {
        ++ticks;
        drawPattern();
        picture.invalidate();
    }
}

void DynamicView::drawPattern()
{
    // Red follows a wave along x, blue one along y, green their sum: each moves at its own
    // speed, so the picture changes every frame.
    hmi::uint16* pixels = static_cast<hmi::uint16*>(hmi::Bitmap::dynamicBitmapGetAddress(bitmap));
    for (int y = 0; y < HEIGHT; y++)
    {
        const int blue = wave(y / 2 + ticks);
        for (int x = 0; x < WIDTH; x++)
        {
            const int red = wave(x / 3 - 2 * ticks);
            const int green = (wave((x + y) / 4 + 3 * ticks) + red) / 2;
            // Packs RGB565: red and blue are halved from 0 .. 62 to 0 .. 31 for their 5 bits,
            // green keeps its 0 .. 62 in 6 bits. Red 62, green 31 and blue 0 give 0xFBE0.
            pixels[y * WIDTH + x] = static_cast<hmi::uint16>(((red >> 1) << 11) | (green << 5) | (blue >> 1));
        }
    }
}
