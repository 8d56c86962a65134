#include <support/UiTestEnvironment.hpp>
#include <gtest/gtest.h>

using namespace hmi;
using namespace hmi::test;

namespace
{
// root (0,0,240,320) > panel (20,30,100,50) > leaf at (90,40,30,30): the leaf sticks out of
// the panel on the right and at the bottom.
class DrawableTest : public ::testing::Test
{
protected:
    DrawableTest() : leaf(1, Rect(90, 40, 30, 30))
    {
        panel.setPosition(20, 30, 100, 50);
        screen.add(panel);
        panel.add(leaf);
        TestApplication::setScreen(&screen);
    }

    std::vector<Rect> cached() const
    {
        std::vector<Rect> out;
        for (uint16 i = 0; i < env.app->cache().size(); i++)
        {
            out.push_back(env.app->cache()[i]);
        }
        return out;
    }

    UiEnvironment<> env;
    TestScreen screen;
    Container panel;
    PaintWidget leaf;
};

TEST_F(DrawableTest, AbsoluteAndVisibleRectangles)
{
    EXPECT_EQ(leaf.getAbsoluteRect(), Rect(110, 70, 30, 30));
    Rect visible(0, 0, 30, 30);
    leaf.getVisibleRect(visible);
    EXPECT_EQ(visible, Rect(110, 70, 10, 10)); // clipped by the panel
    EXPECT_EQ(leaf.getSolidRectAbsolute(), Rect(110, 70, 30, 30));

    leaf.resetDrawChainCache();
    EXPECT_EQ(leaf.getCachedVisibleRect(), Rect(110, 70, 10, 10));
    EXPECT_EQ(leaf.getCachedAbsX(), 110);
    EXPECT_EQ(leaf.getCachedAbsY(), 70);
    // The caches hold until the next reset, even when the tree moves.
    panel.setXY(0, 0);
    EXPECT_EQ(leaf.getCachedAbsX(), 110);
    EXPECT_EQ(leaf.getCachedVisibleRect(), Rect(110, 70, 10, 10));
    leaf.resetDrawChainCache();
    EXPECT_EQ(leaf.getCachedAbsX(), 90);
    EXPECT_EQ(leaf.getCachedVisibleRect(), Rect(90, 40, 10, 10));
}

TEST_F(DrawableTest, InvalidationIsClippedByEveryAncestor)
{
    leaf.invalidate();
    EXPECT_EQ(cached(), (std::vector<Rect>{Rect(110, 70, 10, 10)}));

    env.app->clearCachedAreas();
    Rect part(-5, -5, 10, 10); // partly outside the leaf itself
    leaf.invalidateRect(part);
    EXPECT_EQ(cached(), (std::vector<Rect>{Rect(110, 70, 5, 5)}));

    env.app->clearCachedAreas();
    Rect outside(12, 12, 5, 5); // inside the leaf, outside the panel
    leaf.invalidateRect(outside);
    EXPECT_TRUE(cached().empty());
}

TEST_F(DrawableTest, InvisibilityStopsContentInvalidationButNotAncestors)
{
    leaf.setVisible(false);
    leaf.invalidateContent();
    EXPECT_TRUE(cached().empty());
    leaf.setVisible(true);
    panel.setVisible(false); // an invisible ancestor does not stop the request
    leaf.invalidateContent();
    EXPECT_EQ(cached(), (std::vector<Rect>{Rect(110, 70, 10, 10)}));
}

TEST_F(DrawableTest, OnlyTheCurrentScreensTreeReachesTheApplication)
{
    TestScreen other;
    PaintWidget elsewhere(2, Rect(0, 0, 10, 10));
    other.add(elsewhere);
    elsewhere.invalidate(); // root of a screen that is not current
    Container detached;
    PaintWidget loose(3, Rect(0, 0, 10, 10));
    detached.setPosition(0, 0, 50, 50);
    detached.add(loose);
    loose.invalidate(); // parentless container that is no screen's root
    EXPECT_TRUE(cached().empty());

    TestApplication::setScreen(nullptr);
    leaf.invalidate(); // no screen at all
    EXPECT_TRUE(cached().empty());
}

TEST_F(DrawableTest, MovingInvalidatesOldAndNewPlace)
{
    PaintWidget box(2, Rect(10, 10, 20, 20));
    screen.add(box);
    box.moveRelative(0, 0);
    EXPECT_TRUE(cached().empty());
    box.moveTo(40, 10);
    EXPECT_EQ(box.getRect(), Rect(40, 10, 20, 20));
    EXPECT_EQ(cached(), (std::vector<Rect>{Rect(10, 10, 20, 20), Rect(40, 10, 20, 20)}));

    env.app->clearCachedAreas();
    box.setVisible(false);
    box.moveRelative(5, 5); // moves, but nothing shows
    EXPECT_EQ(box.getRect(), Rect(45, 15, 20, 20));
    EXPECT_TRUE(cached().empty());
}

TEST_F(DrawableTest, ExpandInsetsFromParentOrDisplay)
{
    leaf.expand(5);
    EXPECT_EQ(leaf.getRect(), Rect(5, 5, 90, 40));
    PaintWidget free(2, Rect(1, 2, 3, 4));
    free.expand(10);
    EXPECT_EQ(free.getRect(), Rect(10, 10, 220, 300));
}

} // namespace
