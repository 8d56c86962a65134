// Buttons: the faces drawn in each state (golden picture), what a press, release and cancel
// invalidate and when the action runs, the solid rectangle of each kind of face, and clicks
// arriving through the screen's hit testing.

#include "WidgetBitmaps.hpp"
#include "WidgetScene.hpp"

#include <hmi/events/ClickEvent.hpp>
#include <hmi/events/DragEvent.hpp>
#include "WidgetTexts.hpp"

#include <hmi/widgets/Button.hpp>
#include <hmi/widgets/ButtonWithLabel.hpp>
#include <hmi/widgets/ToggleButton.hpp>

#include <string>

namespace hmi
{
namespace test
{
namespace
{
// Records how often a button's action ran and for which button. The callback is bound to this
// object's address, so a copy of the counter would still count into the original.
struct ClickCounter
{
    ClickCounter() : callback(this, &ClickCounter::clicked) {}
    void clicked(const AbstractButton& b)
    {
        clicks++;
        last = &b;
    }
    Callback<ClickCounter, const AbstractButton&> callback;
    int clicks = 0;
    // Null until the first click, so a test can tell an action that did not run from one that ran
    // with the wrong button.
    const AbstractButton* last = 0;
};

// Hands the event straight to the button, past the screen's hit testing, so the position 1, 1 need
// not match where the button lies. With no release after it, the button is left pressed.
void press(AbstractButton& b)
{
    b.handleClickEvent(ClickEvent(ClickEvent::PRESSED, 1, 1));
}

/// Plays a sequence of clicks: P press, R release, C cancel.
void play(AbstractButton& b, const std::string& events)
{
    for (char e : events)
    {
        // Any letter other than P or R is played as a cancel.
        const ClickEvent::ClickEventType type = e == 'P'   ? ClickEvent::PRESSED
                                                : e == 'R' ? ClickEvent::RELEASED
                                                           : ClickEvent::CANCEL;
        b.handleClickEvent(ClickEvent(type, 1, 1));
    }
}

class ButtonTest : public ::testing::Test
{
protected:
    // The fixture is built anew for each test, so the bitmaps are registered before a test body
    // makes its first Bitmap from an id.
    ButtonTest() { registerWidgetBitmaps(); }
};

TEST_F(ButtonTest, FacesOfEveryKindInEveryState)
{
    WidgetScene scene(160, 56);
    Button released, pressed, translucent, colourUp, colourDown, small;
    ToggleButton toggledOn;
    for (Button* b : {&released, &pressed, &translucent})
    {
        b->setBitmaps(Bitmap(FACE_RELEASED), Bitmap(FACE_PRESSED));
    }
    toggledOn.setBitmaps(Bitmap(FACE_RELEASED), Bitmap(FACE_PRESSED));
    released.setXY(4, 4);
    pressed.setXY(56, 4);
    toggledOn.setXY(108, 4);
    translucent.setXY(76, 30);
    translucent.setAlpha(128);
    for (Button* b : {&colourUp, &colourDown})
    {
        b->setColors(0xC03030, 0x601818);
        b->setWidthHeight(30, 20);
    }
    colourUp.setXY(4, 30);
    colourDown.setXY(40, 30);
    small.setBitmaps(Bitmap(FACE_SMALL), Bitmap(FACE_SMALL));
    small.setXY(130, 34);
    // No release follows these two presses, so both buttons are still pressed when the scene is
    // drawn. The toggle gets its state by forceState() instead, without any click.
    press(pressed);
    press(colourDown);
    toggledOn.forceState(true);
    // The casts give the braced list one element type; Button and ToggleButton pointers mixed in
    // it would not compile.
    for (Drawable* d :
         {(Drawable*)&released, (Drawable*)&pressed, (Drawable*)&toggledOn, (Drawable*)&translucent,
          (Drawable*)&colourUp, (Drawable*)&colourDown, (Drawable*)&small})
    {
        scene.add(*d);
    }
    scene.draw();
    EXPECT_TRUE(scene.matchesGolden("button_faces"));
}

TEST_F(ButtonTest, OnlyAChangeOfFaceInvalidatesAndOnlyAClickRunsTheAction)
{
    struct Case
    {
        const char* events;
        bool toggle;
        int invalidations; // each one the whole button
        int clicks;
        bool pressedFaceAfter;
    };
    // A plain button shows the pressed face only while held: "PR" changes it twice. A toggle's
    // release keeps the face that the press brought up: "PR" invalidates once and ends on the
    // pressed face, and the next P already shows the released one, so "PRP" gives 2 invalidations
    // but 1 click. In "PCR" the cancel restores the face and the later release runs nothing; in
    // "PP" the second press changes no face.
    const Case cases[] = {
        {"P", false, 1, 0, true},     {"PR", false, 2, 1, false},  {"PCR", false, 2, 0, false},
        {"R", false, 0, 0, false},    {"C", false, 0, 0, false},   {"PP", false, 1, 0, true},
        {"PRPR", false, 4, 2, false}, {"P", true, 1, 0, true},     {"PR", true, 1, 1, true},
        {"PRP", true, 2, 1, false},   {"PRPR", true, 2, 2, false}, {"PCR", true, 2, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.events) + (c.toggle ? " toggle" : " button"));
        WidgetScene scene(100, 60);
        Button plain;
        ToggleButton toggle;
        // Both kinds are made afresh for every case, so no state carries over, and the checks
        // below reach either through its base class.
        Button& b = c.toggle ? toggle : plain;
        b.setBitmaps(Bitmap(FACE_RELEASED), Bitmap(FACE_PRESSED));
        b.setXY(30, 20);
        ClickCounter counter;
        b.setAction(counter.callback);
        scene.add(b);

        play(b, c.events);

        // The list holds one whole-button rectangle per change of face. For 0 it is empty, so
        // setting up the button and adding it must not record anything either.
        EXPECT_EQ(std::vector<Rect>(c.invalidations, Rect(30, 20, 48, 20)), scene.takeInvalidated());
        EXPECT_EQ(c.clicks, counter.clicks);
        EXPECT_EQ(c.pressedFaceAfter, b.showsPressedFace());
        EXPECT_EQ(c.clicks > 0 ? &b : nullptr, counter.last);
    }
}

TEST_F(ButtonTest, AnInvisibleButtonChangesStateWithoutInvalidating)
{
    WidgetScene scene(100, 60);
    Button b;
    b.setBitmaps(Bitmap(FACE_RELEASED), Bitmap(FACE_PRESSED));
    scene.add(b);
    // The press happens at alpha 0 and the release while the button is hidden, so each way of
    // being unseen covers one change of state. The setters between them must not record a
    // rectangle either.
    b.setAlpha(0);
    press(b);
    b.setAlpha(255);
    b.setVisible(false);
    play(b, "R");
    EXPECT_TRUE(scene.takeInvalidated().empty());
    EXPECT_FALSE(b.getPressedState());
}

TEST_F(ButtonTest, SolidRectangleIsTheShownFaceAtFullOpacityOnly)
{
    Button bitmaps, colours, none;
    bitmaps.setBitmaps(Bitmap(FACE_SMALL), Bitmap(DISC));
    colours.setColors(0xFF0000, 0x00FF00);
    colours.setWidthHeight(30, 10);
    none.setWidthHeight(30, 10);

    // The rectangle is in the button's own coordinates and comes from the bitmap now shown, so
    // pressing swaps it for that of the other bitmap.
    EXPECT_EQ(Rect(2, 0, 16, 12), bitmaps.getSolidRect());
    press(bitmaps);
    EXPECT_EQ(Rect(), bitmaps.getSolidRect()) << "the pressed face has no solid part";
    EXPECT_EQ(Rect(0, 0, 30, 10), colours.getSolidRect());
    EXPECT_EQ(Rect(), none.getSolidRect());
    // One step below full opacity is enough to lose the solid rectangle, as whatever lies behind
    // then shows through.
    colours.setAlpha(254);
    EXPECT_EQ(Rect(), colours.getSolidRect());
}

TEST_F(ButtonTest, ClicksReachTheButtonUnderTheFingerThroughTheScreen)
{
    WidgetScene scene(100, 60);
    Button b;
    b.setBitmaps(Bitmap(FACE_RELEASED), Bitmap(FACE_PRESSED));
    b.setXY(30, 20);
    ClickCounter counter;
    b.setAction(counter.callback);
    scene.add(b);

    // The 48 x 20 face at (30, 20) covers x 30 to 77 and y 20 to 39, so (40, 25) is on the button
    // and (90, 50) and (10, 5) are off it.
    scene.screen->handleClickEvent(ClickEvent(ClickEvent::PRESSED, 40, 25));
    EXPECT_TRUE(b.getPressedState());
    scene.screen->handleClickEvent(ClickEvent(ClickEvent::RELEASED, 40, 25));
    EXPECT_EQ(1, counter.clicks);

    // Sliding off the button cancels the press: the release is no click.
    scene.screen->handleClickEvent(ClickEvent(ClickEvent::PRESSED, 40, 25));
    scene.screen->handleDragEvent(DragEvent(DragEvent::DRAGGED, 40, 25, 90, 50));
    EXPECT_FALSE(b.getPressedState());
    scene.screen->handleClickEvent(ClickEvent(ClickEvent::RELEASED, 90, 50));
    EXPECT_EQ(1, counter.clicks);

    // A press beside the button does not reach it.
    scene.screen->handleClickEvent(ClickEvent(ClickEvent::PRESSED, 10, 5));
    EXPECT_FALSE(b.getPressedState());
}
// The label is drawn over the face, inside the widget only, and a redraw of any part of the
// button gives the same pixels as drawing it whole: the label clips to the invalidated area.
TEST_F(ButtonTest, ALabelledButtonDrawsItsLabelInsideItAndInAnyPart)
{
    WidgetTexts texts;
    // Every call builds its own scene and button, so no pixels of one drawing can leak into the
    // next. The pixels are copied out because the scene ends with the call.
    const auto drawn = [](bool inStrips, bool pressed, uint8_t alpha)
    {
        WidgetScene scene(80, 40);
        ButtonWithLabel b;
        b.setColors(0x3050A0, 0x182850);
        b.setWidthHeight(60, 24);
        b.setXY(10, 8);
        b.setLabelText(TypedText(LABEL_CENTER));
        b.setLabelColor(0xFFFFFF, 0xFFDC00);
        b.setAlpha(alpha);
        if (pressed)
        {
            press(b);
        }
        scene.add(b);
        if (inStrips)
        {
            // Tiles of 7 x 3 do not divide 80 x 40 evenly: the last column starts at x 77 and the
            // last row at y 39, so both reach past the display. Tile edges also cut through the
            // button and its label.
            for (int16_t y = 0; y < 40; y += 3)
            {
                for (int16_t x = 0; x < 80; x += 7)
                {
                    scene.draw(Rect(x, y, 7, 3));
                }
            }
        }
        else
        {
            scene.draw();
        }
        std::vector<uint16_t> pixels(scene.hal.buffer0.begin(), scene.hal.buffer0.end());
        return std::make_pair(pixels, scene.inkBounds());
    };
    for (bool pressed : {false, true})
    {
        const auto whole = drawn(false, pressed, 255);
        EXPECT_EQ(whole.first, drawn(true, pressed, 255).first) << "pressed " << pressed;
        // The coloured face fills the whole widget, so ink bounds equal to its rectangle mean that
        // nothing was drawn outside it.
        EXPECT_EQ(Rect(10, 8, 60, 24), whole.second);
        // The label's own pixels: white or yellow only where the text is, in the middle.
        int labelPixels = 0;
        for (int y = 0; y < 40; y++)
        {
            for (int x = 0; x < 80; x++)
            {
                const uint16_t p = whole.first[y * 80 + x];
                // Only pixels of exactly the label colour for this state count; a pixel blended
                // with the face is passed over.
                if (p == LCD16bpp::getNativeColor(pressed ? 0xFFDC00 : 0xFFFFFF))
                {
                    labelPixels++;
                    EXPECT_TRUE(x > 20 && x < 60 && y > 10 && y < 30) << x << "," << y;
                }
            }
        }
        // Without this the position check above would also pass when no label was drawn at all.
        EXPECT_LT(0, labelPixels);
    }
    EXPECT_TRUE(drawn(false, false, 0).second.isEmpty()) << "invisible at alpha 0";
}

} // namespace
} // namespace test
} // namespace hmi
