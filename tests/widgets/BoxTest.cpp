/*
 * Checks a box inside a parent that records invalidations, drawn to a display that records fills.
 * The fixture places the box at (10, 20) with size 30 x 40; the tests vary alpha, colour or parent
 * position, then compare the solid rectangle, the recorded calls and the pixels.
 */
#include <widgets/WidgetFixture.hpp>

#include <hmi/Color.hpp>
#include <hmi/widgets/Box.hpp>

namespace hmi
{
namespace test
{
namespace
{
class BoxTest : public WidgetTest
{
protected:
    BoxTest()
    {
        box.setPosition(10, 20, 30, 40);
        parent.add(box);
    }
    Box box;
};

TEST_F(BoxTest, OnlyAnOpaqueBoxIsSolidAndOnlyAVisibleOneInvalidates)
{
    struct Case
    {
        uint8_t alpha;
        Rect solid;
        bool invalidates;
    };
    const Case cases[] = {
        {255, Rect(0, 0, 30, 40), true},
        {254, Rect(), true},
        {1, Rect(), true},
        {0, Rect(), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.alpha));
        box.setAlpha(c.alpha);
        // Cleared after setAlpha(), so that only invalidateContent() is counted.
        parent.invalidated.clear();
        EXPECT_EQ(c.solid, box.getSolidRect());
        box.invalidateContent();
        if (c.invalidates)
        {
            ASSERT_EQ(1u, parent.invalidated.size());
            EXPECT_EQ(Rect(10, 20, 30, 40), parent.invalidated[0]);
        }
        else
        {
            EXPECT_TRUE(parent.invalidated.empty());
        }
    }
}

TEST_F(BoxTest, FillsTheAreaTranslatedToTheDisplay)
{
    parent.setXY(5, 7);
    box.setColor(Color::getColorFromRGB(0xFF, 0, 0));
    box.draw(Rect(1, 2, 3, 4));

    ASSERT_EQ(1u, lcd.fills.size());
    // Area, box and parent offsets add up: x is 1 + 10 + 5 = 16, y is 2 + 20 + 7 = 29.
    EXPECT_EQ(Rect(16, 29, 3, 4), lcd.fills[0].rect);
    EXPECT_EQ(255, lcd.fills[0].alpha);
    // The loops run one pixel past the fill on each side to catch a spill.
    for (int y = 28; y <= 33; y++)
    {
        for (int x = 15; x <= 19; x++)
        {
            const bool inside = x >= 16 && x < 19 && y >= 29 && y < 33;
            ASSERT_EQ(inside ? 0xF800 : 0, px(x, y)) << x << ", " << y;
        }
    }
}

TEST_F(BoxTest, TranslucentBoxBlendsAndInvisibleBoxDrawsNothing)
{
    box.setColor(Color::getColorFromRGB(0xFF, 0xFF, 0xFF));
    box.setAlpha(0);
    box.draw(Rect(0, 0, 30, 40));
    EXPECT_EQ(0, px(10, 20));

    box.setAlpha(128); // white over black: 255 * 128 / 255 = 128 in each channel
    box.draw(Rect(0, 0, 30, 40));
    // 128 >> 3 is 16 and 128 >> 2 is 32, which packs to 0x8410.
    EXPECT_EQ(((128 >> 3) << 11) | ((128 >> 2) << 5) | (128 >> 3), px(10, 20));
    // (39, 59) is the last pixel of the box; (40, 60) lies diagonally just outside.
    EXPECT_EQ(px(10, 20), px(39, 59));
    EXPECT_EQ(0, px(40, 60));
}

} // namespace
} // namespace test
} // namespace hmi
