// What a widget invalidates for a change is enough: redrawing only those rectangles after the
// change gives the picture a full redraw gives. A rectangle that misses a changed pixel
// leaves the old pixel standing and the pictures differ.

#include "WidgetBitmaps.hpp"
#include "WidgetScene.hpp"
#include "WidgetTexts.hpp"

#include <hmi/events/ClickEvent.hpp>
#include <hmi/widgets/Button.hpp>
#include <hmi/widgets/TextArea.hpp>
#include <hmi/widgets/TextureMappedImage.hpp>
#include <hmi/widgets/ToggleButton.hpp>

#include <functional>
#include <string>
#include <vector>

namespace hmi
{
namespace test
{
namespace
{
const UnicodeChar seven[] = {'7', 0};
const UnicodeChar thousands[] = {'1', '2', '3', '4', 0};
const UnicodeChar many[] = {'9', '9', '9', '9', '9', '9', '9', '9', 0};

class WidgetRedrawTest : public ::testing::Test
{
protected:
    WidgetRedrawTest() { registerWidgetBitmaps(); }
    WidgetTexts texts;
};

// The cases run in order on one scene and each starts from the state the last one left: the
// counter must grow before it can shrink, and a button must be pressed before its release changes
// anything.
TEST_F(WidgetRedrawTest, RedrawingWhatAChangeInvalidatesGivesTheFullPicture)
{
    // Declared ahead of the cases because their lambdas capture these widgets by reference.
    TextArea counter, wrapped, turned;
    Button button;
    ToggleButton toggle;
    TextureMappedImage image;

    struct Case
    {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"centred counter grows",
         [&]
         {
             // The text decides which area is invalidated, so the call is needed on both sides of
             // the change: the first covers the old digits, the second the new. When four digits
             // shrink to one, the second call alone would leave the outer old digits standing.
             counter.invalidateContent();
             counter.setWildcard1(thousands);
             counter.invalidateContent();
         }},
        {"centred counter shrinks",
         [&]
         {
             counter.invalidateContent();
             counter.setWildcard1(seven);
             counter.invalidateContent();
         }},
        {"wrapped text gets longer",
         [&]
         {
             wrapped.invalidateContent();
             wrapped.setWildcard1(many);
             wrapped.setWildcard2(many);
             wrapped.invalidateContent();
         }},
        {"turned text changes colour",
         [&]
         {
             // A new colour moves no glyph, so one call is enough.
             turned.setColor(0xFF4040);
             turned.invalidateContent();
         }},
        {"button pressed", [&] { button.handleClickEvent(ClickEvent(ClickEvent::PRESSED, 2, 2)); }},
        {"button released", [&] { button.handleClickEvent(ClickEvent(ClickEvent::RELEASED, 2, 2)); }},
        {"toggle pressed", [&] { toggle.handleClickEvent(ClickEvent(ClickEvent::PRESSED, 2, 2)); }},
        {"toggle clicked", [&] { toggle.handleClickEvent(ClickEvent(ClickEvent::RELEASED, 2, 2)); }},
        {"image turned in the plane", [&] { image.updateAngles(0, 0, 35); }},
        {"image turned in depth", [&] { image.updateAngles(25, 50, 35); }},
        {"image enlarged", [&] { image.updateScale(1.6f); }},
        {"image turned to its back", [&] { image.updateAngles(0, 150, 0); }},
        {"image turned to its front", [&] { image.updateAngles(0, 10, 0); }},
    };

    WidgetScene scene(240, 160);
    counter.setPosition(10, 10, 150, 20);
    counter.setTypedText(TypedText(WILDCARD_CENTER));
    counter.setWildcard1(seven);
    counter.setColor(0xFFFFFF);
    wrapped.setPosition(10, 40, 100, 70);
    wrapped.setTypedText(TypedText(COUNT_OF));
    wrapped.setWideTextAction(WIDE_TEXT_WORDWRAP);
    wrapped.setColor(0xFFFF00);
    turned.setPosition(170, 10, 30, 100);
    turned.setTypedText(TypedText(TWO_LINES));
    turned.setRotation(TEXT_ROTATE_270);
    turned.setColor(0xFFFFFF);
    button.setBitmaps(Bitmap(FACE_RELEASED), Bitmap(FACE_PRESSED));
    button.setXY(10, 120);
    toggle.setBitmaps(Bitmap(FACE_SMALL), Bitmap(DISC));
    toggle.setXY(70, 120);
    image.setPosition(100, 40, 140, 120);
    image.setBitmap(Bitmap(TEXTURE));
    // Centres the 32 x 32 texture in the 140 x 120 widget, (140 - 32) / 2 = 54 and (120 - 32) / 2
    // = 44, which leaves room on every side for turning and enlarging.
    image.setBitmapPosition(54, 44);
    image.setCameraDistance(150);
    // The vector names the common base type, since a bare list of different pointer types has none
    // to deduce. The image's area overlaps that of the turned text.
    for (Drawable* d : std::vector<Drawable*>{&counter, &wrapped, &turned, &button, &toggle, &image})
    {
        scene.add(*d);
    }
    // The partial redraws need a complete old picture in the buffer to start from.
    scene.draw();

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Discards what setup or the previous case left, so that only this change's rectangles are
        // counted.
        scene.takeInvalidated();
        c.change();
        const std::vector<Rect> invalidated = scene.takeInvalidated();
        // A toggle's click keeps the face its press showed: nothing to redraw.
        EXPECT_EQ(std::string(c.name) != "toggle clicked", !invalidated.empty());
        for (const Rect& r : invalidated)
        {
            scene.draw(r);
        }
        // Copied before the full draw, which writes to the same buffer. That full picture is then
        // the starting point for the next case.
        const std::vector<uint16_t> partial = scene.hal.buffer0;
        scene.draw();
        EXPECT_TRUE(partial == scene.hal.buffer0);
    }
}
} // namespace
} // namespace test
} // namespace hmi
