/*
 * Shows a card spinning and swinging in perspective. The constructor lays out the bar, the card
 * and the caption once; after that only handleTickEvent() changes the picture, working out the
 * three angles afresh from the tick count rather than adding to the previous ones.
 */
#include <gui/texturemap_screen/TextureMapView.hpp>

#include <hmi/Color.hpp>
#include <hmi/PortableMath.hpp>
#include <images/BitmapDatabase.hpp>
#include <texts/TextKeysAndLanguages.hpp>

#include <cmath>

namespace
{
const float SWING_Y = 55.0f;  // degrees either way about the vertical axis
const float SWING_X = 30.0f;  // and about the horizontal one
const float SPIN_STEP = 1.0f; // degrees in the display plane per tick
} // namespace

TextureMapView::TextureMapView() : TextureMapViewBase(), ticks(0)
{
    __background.setColor(hmi::Color::getColorFromRGB(8, 10, 16));
    bar.setTitle(T_TITLE_TEXTUREMAP);
    add(bar);

    // The card's centre sits at (120, 160) on the display.
    card.setPosition(0, 48, 240, 240);
    card.setBitmap(hmi::Bitmap(BITMAP_CARD_ID));
    card.setBitmapPosition(72, 64);
    card.setCameraDistance(300);
    card.setRenderingAlgorithm(hmi::TextureMappedImage::BILINEAR_INTERPOLATION);
    card.setAngles(0, 0, 0);
    add(card);

    caption.setTypedText(hmi::TypedText(T_CAPTION_TEXTUREMAP));
    caption.setColor(hmi::Color::getColorFromRGB(255, 255, 255));
    caption.setPosition(0, 300, 240, 16);
    add(caption);
}

void TextureMapView::setupScreen()
{
    TextureMapViewBase::setupScreen();
}

void TextureMapView::tearDownScreen()
{
    TextureMapViewBase::tearDownScreen();
}

void TextureMapView::handleTickEvent()
{
    TextureMapViewBase::handleTickEvent();
    ++ticks;
    // One swing about the vertical axis takes about 209 ticks (2 pi / 0.03), the other about 299,
    // so the two drift in and out of step. The spin wraps: tick 400 gives 40 degrees.
    const float t = ticks * 0.03f;
    card.updateAngles(SWING_X * hmi::portable::sin(0.7f * t), SWING_Y * hmi::portable::sin(t),
                      std::fmod(ticks * SPIN_STEP, 360.0f));
}
