/*
 * Checks that a screen paints the right pixels and hands input to the right widget in that
 * widget's own coordinates. Random scenes are drawn with occlusion culling, compared pixel by
 * pixel with a simple model of what must be painted, then drawn again without culling to compare
 * frame buffers. A fixed two-widget scene pins the exact rectangles and their order. The input
 * tests send events through the application and compare the text log kept by the receiving widget.
 */
#include <support/UiTestEnvironment.hpp>
#include <gtest/gtest.h>
#include <hmi/events/ClickEvent.hpp>
#include <hmi/events/DragEvent.hpp>
#include <hmi/events/GestureEvent.hpp>
#include <random>

using namespace hmi;
using namespace hmi::test;

namespace
{
// ---------------------------------------------------------------------------------------
// Occlusion culling against a per-pixel model.

struct Scene
{
    // The tree refers to containers and leaves that the vectors own. Members are destroyed in
    // reverse order, so the leaves go first and the screen last. Holding them by pointer keeps
    // their addresses fixed while the vectors grow.
    TestScreen screen;
    std::vector<std::unique_ptr<Container>> containers;
    std::vector<std::unique_ptr<PaintWidget>> leaves; // in painter's order
};

// Both bounds are inclusive.
int uniform(std::mt19937& rng, int lo, int hi)
{
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

// The origin may lie up to a quarter of the size left of or above the frame, and the far edges may
// pass the other side, so clipping is exercised. Width and height are at least 1, which
// randomSolid() relies on.
Rect randomRect(std::mt19937& rng, int w, int h)
{
    const int x = uniform(rng, -w / 4, w - 1);
    const int y = uniform(rng, -h / 4, h - 1);
    return Rect(x, y, uniform(rng, 1, w / 2 + 4), uniform(rng, 1, h / 2 + 4));
}

// Picks an opaque part in the leaf's own coordinates: none, the whole leaf, or, in half of the
// draws, a random piece. The piece is at least one pixel and cannot leave the leaf, because its
// size is limited to what remains right of x and below y.
Rect randomSolid(std::mt19937& rng, const Rect& area)
{
    switch (uniform(rng, 0, 3))
    {
    case 0:
        return Rect(); // nothing opaque
    case 1:
        return Rect(0, 0, area.width, area.height);
    default:
    {
        const int x = uniform(rng, 0, area.width - 1);
        const int y = uniform(rng, 0, area.height - 1);
        return Rect(x, y, uniform(rng, 1, area.width - x), uniform(rng, 1, area.height - y));
    }
    }
}

// Leaves and containers at random, containers one level deep and clipping their children.
void buildScene(Scene& s, std::mt19937& rng, int w, int h)
{
    uint16 nextId = 1;
    const int count = uniform(rng, 1, 8);
    for (int i = 0; i < count; i++)
    {
        // About one item in four is a container. Each leaf is appended to s.leaves as it joins the
        // tree, so the vector matches drawing order, which the model depends on.
        if (uniform(rng, 0, 3) == 0)
        {
            s.containers.emplace_back(new Container());
            Container& c = *s.containers.back();
            const Rect r = randomRect(rng, w, h);
            c.setPosition(r.x, r.y, r.width, r.height);
            c.setVisible(uniform(rng, 0, 5) != 0);
            s.screen.add(c);
            for (int k = uniform(rng, 1, 3); k > 0; k--)
            {
                // Relative to the container, and drawn from a range 4 larger than it, so that
                // leaves often stick out and get clipped.
                const Rect lr = randomRect(rng, r.width + 4, r.height + 4);
                s.leaves.emplace_back(new PaintWidget(nextId++, lr, randomSolid(rng, lr)));
                s.leaves.back()->setVisible(uniform(rng, 0, 7) != 0);
                c.add(*s.leaves.back());
            }
        }
        else
        {
            const Rect lr = randomRect(rng, w, h);
            s.leaves.emplace_back(new PaintWidget(nextId++, lr, randomSolid(rng, lr)));
            s.leaves.back()->setVisible(uniform(rng, 0, 7) != 0);
            s.screen.add(*s.leaves.back());
        }
    }
}

// A drawable shows only if it and each of its ancestors are visible, hence the climb to the root.
bool shows(const Drawable& d)
{
    for (const Drawable* p = &d; p; p = p->getParent())
    {
        if (!p->isVisible())
        {
            return false;
        }
    }
    return true;
}

TEST(ScreenOcclusion, PaintsEachPixelByTopmostSolidAndEverythingAboveIt)
{
    const int W = 64, H = 48;
    UiEnvironment<> env(W, H);
    // The fixed seed repeats the same scenes on each run, so the round number in a failure message
    // is enough to find the scene again.
    std::mt19937 rng(20261220);
    for (int round = 0; round < 300; round++)
    {
        Scene s;
        buildScene(s, rng, W, H);
        TestApplication::setScreen(&s.screen);
        Rect area = randomRect(rng, W + 8, H + 8);
        // Shifting by 4 spreads the oversized range around the frame, so the drawn area can
        // overlap each edge or miss the frame altogether.
        area.x -= 4;
        area.y -= 4;

        std::vector<uint16>& fb = env.hal.buffer0;
        for (size_t i = 0; i < fb.size(); i++)
        {
            // A background that differs from pixel to pixel exposes a stray or missing write that
            // a flat colour could hide. The largest value, 3071 * 7 = 21497, still fits in 16
            // bits.
            fb[i] = static_cast<uint16>(i * 7);
        }
        // Drawing gets a copy, so that the model and the second pass work from the requested area
        // whatever happens to the argument.
        Rect occludedArea = area;
        s.screen.draw(occludedArea);
        const std::vector<uint16> occluded = fb;

        // Model: at each pixel, the showing leaves that cover it, bottom first; the topmost
        // solid one and everything above it are painted, each exactly once.
        Rect clipped = area & Rect(0, 0, W, H);
        for (int y = 0; y < H; y++)
        {
            for (int x = 0; x < W; x++)
            {
                std::vector<const PaintWidget*> covering;
                // Stays 0 when no covering leaf is solid here, so the whole stack is then expected
                // to be painted.
                size_t firstPainted = 0;
                for (const auto& leaf : s.leaves)
                {
                    // Goes in as the leaf's own rectangle and comes back in display coordinates,
                    // clipped by the ancestors.
                    Rect visible(0, 0, leaf->getWidth(), leaf->getHeight());
                    leaf->getVisibleRect(visible);
                    if (!shows(*leaf) || !visible.intersect(x, y) || !clipped.intersect(x, y))
                    {
                        continue;
                    }
                    Rect solid = leaf->getSolidRectAbsolute() & visible;
                    if (solid.intersect(x, y))
                    {
                        // Taken before the push_back below, so the size equals the index this leaf
                        // is about to get. Later solid leaves overwrite it, which leaves the
                        // topmost one.
                        firstPainted = covering.size();
                    }
                    covering.push_back(leaf.get());
                }
                for (const auto& leaf : s.leaves)
                {
                    // With covering leaves A, B, C and only B solid, firstPainted is 1: A expects
                    // 0 paints, B and C one each. Leaves that do not cover the pixel expect 0.
                    int expected = 0;
                    for (size_t k = firstPainted; k < covering.size(); k++)
                    {
                        expected += covering[k] == leaf.get() ? 1 : 0;
                    }
                    ASSERT_EQ(leaf->paintedAt(x, y), expected)
                        << "round " << round << " leaf " << leaf->id << " at " << x << "," << y;
                }
            }
        }

        // Plain painter's-order drawing leaves the same frame buffer.
        for (size_t i = 0; i < fb.size(); i++)
        {
            // The same background as before the first pass, so pixels that neither pass touches
            // compare equal.
            fb[i] = static_cast<uint16>(i * 7);
        }
        s.screen.useOcclusionCulling(false);
        Rect plainArea = area;
        s.screen.draw(plainArea);
        for (size_t i = 0; i < fb.size(); i++)
        {
            ASSERT_EQ(occluded[i], fb[i])
                << "round " << round << " first difference at " << i % W << "," << i / W;
        }
        // The scene is destroyed at the end of the round, so the application must stop using its
        // screen first.
        TestApplication::setScreen(nullptr);
    }
}

class ScreenDrawTest : public ::testing::Test
{
protected:
    // The logo's solid part is given in its own coordinates; on the display it is (45, 148, 150,
    // 25), leaving two see-through rows above it and two below.
    ScreenDrawTest() : box(1, Rect(0, 0, 240, 320)), logo(2, Rect(45, 146, 150, 29), Rect(0, 2, 150, 25))
    {
        // The paint log is shared through the class rather than held by one widget, so entries
        // from earlier tests would otherwise show up in the expected sequences.
        PaintWidget::sequence().clear();
        screen.add(box);
        screen.add(logo);
        TestApplication::setScreen(&screen);
    }
    ~ScreenDrawTest() { PaintWidget::sequence().clear(); }

    UiEnvironment<> env;
    TestScreen screen;
    PaintWidget box;
    PaintWidget logo;
};

TEST_F(ScreenDrawTest, OpaqueBoxDrawsOnlyAroundTheSolidPartAbove)
{
    screen.draw();
    // The box is split around the solid part into four pieces that do not overlap: 45 + 150 = 195
    // starts the right one, 148 + 25 = 173 starts the bottom one, and 320 - 173 = 147 is its
    // height. The logo follows in full, because its see-through rows need the box beneath them.
    const std::vector<std::pair<uint16, Rect>> expected = {
        {1, Rect(0, 0, 240, 148)},   // top, full width
        {1, Rect(0, 148, 45, 25)},   // left, solid height
        {1, Rect(195, 148, 45, 25)}, // right
        {1, Rect(0, 173, 240, 147)}, // bottom, full width
        {2, Rect(45, 146, 150, 29)},
    };
    EXPECT_EQ(PaintWidget::sequence(), expected);
}

TEST_F(ScreenDrawTest, TranslucentDrawableLetsEverythingBeneathDraw)
{
    // Without a solid part the box is no longer split. The area ends at x = 60 and y = 160, so the
    // logo's share from (45, 146) is 15 by 14.
    logo.solid = Rect();
    Rect area(40, 140, 20, 20);
    screen.draw(area);
    const std::vector<std::pair<uint16, Rect>> expected = {{1, Rect(40, 140, 20, 20)},
                                                           {2, Rect(45, 146, 15, 14)}};
    EXPECT_EQ(PaintWidget::sequence(), expected);
}

TEST_F(ScreenDrawTest, AreaCoveredBySolidDrawsOnlyTheTop)
{
    // Lies wholly within the solid part, so the box must not be drawn at all.
    Rect area(50, 150, 10, 10);
    screen.draw(area);
    const std::vector<std::pair<uint16, Rect>> expected = {{2, Rect(50, 150, 10, 10)}};
    EXPECT_EQ(PaintWidget::sequence(), expected);
}

TEST_F(ScreenDrawTest, AreaWithoutVisibleLeafDrawsNothing)
{
    box.setVisible(false);
    Rect area(0, 0, 40, 40);
    screen.draw(area);
    // Starts at x = 240, the first column past the display.
    Rect outside(240, 0, 10, 10);
    screen.draw(outside);
    EXPECT_TRUE(PaintWidget::sequence().empty());
}

// Here the logo keeps its solid part, yet the box is painted across the whole area, which shows
// that culling is really off.
TEST_F(ScreenDrawTest, PlainDrawingPaintsEveryLayerInOrder)
{
    screen.useOcclusionCulling(false);
    Rect area(40, 140, 20, 20);
    screen.draw(area);
    const std::vector<std::pair<uint16, Rect>> expected = {{1, Rect(40, 140, 20, 20)},
                                                           {2, Rect(45, 146, 15, 14)}};
    EXPECT_EQ(PaintWidget::sequence(), expected);
}

// ---------------------------------------------------------------------------------------
// Input delivery.

class EventWidget : public Widget
{
public:
    // Logs each event as text, with types as plain numbers and coordinates as received, so that
    // one vector comparison checks content, order and the absence of extra events.
    EventWidget(int16 x, int16 y, int16 w, int16 h)
    {
        setPosition(x, y, w, h);
        setTouchable(true);
    }
    virtual void draw(const Rect&) const {}
    virtual Rect getSolidRect() const { return Rect(); }
    virtual void handleClickEvent(const ClickEvent& e)
    {
        log.push_back("click " + std::to_string(e.getType()) + " " + std::to_string(e.getX()) + "," +
                      std::to_string(e.getY()) + " f" + std::to_string(e.getForce()));
    }
    virtual void handleDragEvent(const DragEvent& e)
    {
        log.push_back("drag " + std::to_string(e.getOldX()) + "," + std::to_string(e.getOldY()) + ">" +
                      std::to_string(e.getNewX()) + "," + std::to_string(e.getNewY()));
    }
    virtual void handleGestureEvent(const GestureEvent& e)
    {
        log.push_back("gesture " + std::to_string(e.getType()) + " v" + std::to_string(e.getVelocity()) +
                      " " + std::to_string(e.getX()) + "," + std::to_string(e.getY()));
    }
    std::vector<std::string> log;
};

class ScreenEventTest : public ::testing::Test
{
protected:
    ScreenEventTest() : button(100, 100, 40, 20)
    {
        screen.add(button);
        TestApplication::setScreen(&screen);
    }

    // Sends force 7, while the expected logs read f0: delivered clicks carry force 0.
    void press(int16 x, int16 y) { env.app->handleClickEvent(ClickEvent(ClickEvent::PRESSED, x, y, 7)); }
    void release(int16 x, int16 y) { env.app->handleClickEvent(ClickEvent(ClickEvent::RELEASED, x, y, 7)); }
    void drag(int16 ox, int16 oy, int16 nx, int16 ny)
    {
        env.app->handleDragEvent(DragEvent(DragEvent::DRAGGED, ox, oy, nx, ny));
    }

    UiEnvironment<> env;
    TestScreen screen;
    EventWidget button;
};

// The button sits at (100, 100), so a press at (110, 105) arrives as 10,5. The final drag must add
// nothing to the log.
TEST_F(ScreenEventTest, PressDragReleaseReachFocusInItsCoordinates)
{
    press(110, 105);
    drag(110, 105, 120, 110);
    env.app->handleGestureEvent(GestureEvent(GestureEvent::SWIPE_HORIZONTAL, 12, 120, 110));
    release(120, 110);
    drag(120, 110, 125, 110); // focus was cleared by the release
    const std::vector<std::string> expected = {"click 0 10,5 f0", "drag 10,5>20,10", "gesture 0 v12 20,10",
                                               "click 1 20,10 f0"};
    EXPECT_EQ(button.log, expected);
}

// The first press holds the focus until release. The release at (10, 10) therefore still goes to
// the button, as 10 - 100 = -90 on both axes, although it lies over the other widget.
TEST_F(ScreenEventTest, SecondPressWhileFocusedIsIgnored)
{
    EventWidget other(0, 0, 50, 50);
    screen.add(other);
    press(110, 105);
    press(10, 10);
    release(10, 10);
    EXPECT_EQ(button.log, (std::vector<std::string>{"click 0 10,5 f0", "click 1 -90,-90 f0"}));
    EXPECT_TRUE(other.log.empty());
}

// Focus is chosen at the press alone; moving onto the button later does not give it any events.
TEST_F(ScreenEventTest, PressOutsideEverythingDropsTheGesture)
{
    press(10, 10);
    drag(10, 10, 110, 105);
    env.app->handleGestureEvent(GestureEvent(GestureEvent::SWIPE_VERTICAL, 5, 110, 105));
    release(110, 105);
    EXPECT_TRUE(button.log.empty());
}

TEST_F(ScreenEventTest, DraggingOutCancelsTheClickButKeepsDragging)
{
    press(110, 105);
    drag(110, 105, 150, 105); // leaves the button (right edge at 140)
    drag(150, 105, 160, 105); // already outside: no second cancel
    release(160, 105);
    // The cancel (type 2) comes before the drag that left the button and carries 0,0 instead of a
    // position. Dragging goes on afterwards, and the release is still delivered.
    const std::vector<std::string> expected = {"click 0 10,5 f0", "click 2 0,0 f0", "drag 10,5>50,5",
                                               "drag 50,5>60,5", "click 1 60,5 f0"};
    EXPECT_EQ(button.log, expected);
}

TEST_F(ScreenEventTest, FingerAdjustmentShiftsEveryEventOntoTheFocus)
{
    env.hal.setFingerSize(10);
    // The rings for size 10 are 3, 6 and 10 pixels out. Only 128 - 10 = 118 falls within the
    // button's rows 100 to 119, so the adjustment is (0, -10). It is kept for the whole gesture:
    // the release at (121, 127) becomes (121, 117), logged as 21,17.
    press(120, 128); // 8 below the button: only the third ring, straight up, reaches it
    drag(120, 128, 121, 127);
    env.app->handleGestureEvent(GestureEvent(GestureEvent::SWIPE_VERTICAL, -4, 121, 127));
    release(121, 127);
    const std::vector<std::string> expected = {"click 0 20,18 f0", "drag 20,18>21,17", "gesture 1 v-4 21,17",
                                               "click 1 21,17 f0"};
    EXPECT_EQ(button.log, expected);
}

// The hit test works relative to the root container; delivery must use the same frame, so a
// moved root (as a sliding transition leaves it) still hands the focus its own coordinates.
TEST_F(ScreenEventTest, MovedRootContainerDeliversRelativeToTheFocus)
{
    screen.getRootContainer().setXY(10, 20);
    press(111, 121); // the button is at (110, 120) on the display now
    drag(111, 121, 112, 122);
    release(112, 122);
    const std::vector<std::string> expected = {"click 0 1,1 f0", "drag 1,1>2,2", "click 1 2,2 f0"};
    EXPECT_EQ(button.log, expected);
}

// Input that arrives with no screen set is dropped, not queued: once a screen is set, only the
// later key 'b' reaches it. The click, drag and gesture merely have to return without crashing.
TEST(ScreenEvents, WithoutScreenInputIsDropped)
{
    UiEnvironment<> env;
    env.app->handleClickEvent(ClickEvent(ClickEvent::PRESSED, 1, 1, 0));
    env.app->handleDragEvent(DragEvent(DragEvent::DRAGGED, 1, 1, 2, 2));
    env.app->handleGestureEvent(GestureEvent(GestureEvent::SWIPE_VERTICAL, 5, 1, 1));
    env.app->handleKeyEvent('a');
    TestScreen screen;
    TestApplication::setScreen(&screen);
    env.app->handleKeyEvent('b');
    EXPECT_EQ(screen.keys, (std::vector<uint8>{'b'}));
}

} // namespace
