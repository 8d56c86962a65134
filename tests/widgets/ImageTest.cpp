/*
 * Checks how an image takes its size from a bitmap, reports its solid part, clips what it draws
 * and blends over black. The first tests place the logo in a recording parent and look at the
 * recorded calls and the pixels. The boot screen tests put the same logo over a full-screen box
 * and check that the box skips the part the logo is sure to cover, which depends on the logo's
 * solid rectangle.
 */
#include <widgets/WidgetFixture.hpp>

#include <hmi/Screen.hpp>
#include <hmi/widgets/Box.hpp>
#include <hmi/widgets/Image.hpp>

namespace hmi
{
namespace test
{
namespace
{
// The logo's place on the boot screen and its solid rectangle there.
const int16_t LOGO_X = 45;
const int16_t LOGO_Y = 146;
// The solid part starts at (121, 1) inside the logo, which gives (166, 147) on the screen, 5 wide
// and 27 high.
const Rect LOGO_SOLID_ON_SCREEN(LOGO_X + 121, LOGO_Y + 1, 5, 27);

class ImageTest : public WidgetTest
{
protected:
    ImageTest()
    {
        image.setXY(LOGO_X, LOGO_Y);
        // Setting the bitmap after the position works because setBitmap() changes only the size.
        image.setBitmap(Bitmap(TEST_LOGO_ID));
        parent.add(image);
    }
    Image image{Bitmap(BITMAP_INVALID)};
};

TEST_F(ImageTest, TakesTheBitmapSizeWithoutMoving)
{
    const Image empty{Bitmap(BITMAP_INVALID)};
    EXPECT_EQ(Rect(0, 0, 0, 0), empty.getRect());

    EXPECT_EQ(Rect(LOGO_X, LOGO_Y, 150, 29), image.getRect());
    parent.invalidated.clear();
    // An invalid bitmap shrinks the image to 0 x 0 at the same place. setBitmap() does not
    // invalidate, so a caller who wants the old area redrawn has to ask for it before the change.
    image.setBitmap(Bitmap(BITMAP_INVALID));
    EXPECT_EQ(Rect(LOGO_X, LOGO_Y, 0, 0), image.getRect());
    EXPECT_TRUE(parent.invalidated.empty());
}

TEST_F(ImageTest, SolidOnlyAtFullOpacityAndSilentWhenInvisible)
{
    struct Case
    {
        uint8_t alpha;
        Rect solid;
        bool invalidates;
    };
    const Case cases[] = {
        {255, Rect(121, 1, 5, 27), true},
        {254, Rect(), true},
        {0, Rect(), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.alpha));
        image.setAlpha(c.alpha);
        // Cleared after setAlpha(), so that only the call to invalidateContent() is counted.
        parent.invalidated.clear();
        EXPECT_EQ(c.solid, image.getSolidRect());
        image.invalidateContent();
        EXPECT_EQ(c.invalidates ? 1u : 0u, parent.invalidated.size());
    }
}

TEST_F(ImageTest, DrawsOnlyThePartOfTheAreaInsideTheBitmap)
{
    struct Case
    {
        Rect area;
        bool draws;
        Rect part;
    };
    // The area is cut to the 150 x 29 bitmap. Rect(-10, 20, 50, 30) spans x -10 to 39 and y 20 to
    // 49, which leaves x 0 to 39 and y 20 to 28, so 40 x 9. The last two areas start at x 150 and
    // y 29, the first column and row outside, and must cause no draw call at all.
    const Case cases[] = {
        {Rect(0, 0, 150, 29), true, Rect(0, 0, 150, 29)},
        {Rect(-10, 20, 50, 30), true, Rect(0, 20, 40, 9)},
        {Rect(100, -5, 500, 500), true, Rect(100, 0, 50, 29)},
        {Rect(150, 0, 10, 10), false, Rect()},
        {Rect(0, 29, 150, 1), false, Rect()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.area));
        lcd.bitmapDraws.clear();
        image.draw(c.area);
        if (!c.draws)
        {
            EXPECT_TRUE(lcd.bitmapDraws.empty());
            continue;
        }
        ASSERT_EQ(1u, lcd.bitmapDraws.size());
        EXPECT_EQ(TEST_LOGO_ID, lcd.bitmapDraws[0].id);
        // x and y are the place of the whole logo even when only a part is drawn; the part is
        // given relative to the bitmap.
        EXPECT_EQ(LOGO_X, lcd.bitmapDraws[0].x);
        EXPECT_EQ(LOGO_Y, lcd.bitmapDraws[0].y);
        EXPECT_EQ(c.part, lcd.bitmapDraws[0].part);
        EXPECT_EQ(255, lcd.bitmapDraws[0].alpha);
    }
}

// Expected RGB565 value of a logo pixel over black: opaque pixels are converted by
// truncation, partly transparent ones scaled by their alpha first.
uint16_t logoOverBlack(int x, int y)
{
    // Pixels are four bytes in the order blue, green, red, alpha, in rows of 150 with no padding.
    const uint8_t* p = &testLogoPixels()[(y * 150 + x) * 4];
    const int a = p[3];
    // Integer division rounds down: red 200 at alpha 128 gives 25600 / 255 = 100, and 100 >> 3
    // then stores 12. At alpha 255 the channel is unchanged.
    const int r = p[2] * a / 255;
    const int g = p[1] * a / 255;
    const int b = p[0] * a / 255;
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

TEST_F(ImageTest, LogoOverBlackGivesTheBlendedPixelsAndNothingElse)
{
    image.draw(Rect(0, 0, 150, 29));
    for (int y = 0; y < H; y++)
    {
        for (int x = 0; x < W; x++)
        {
            const bool inLogo = x >= LOGO_X && x < LOGO_X + 150 && y >= LOGO_Y && y < LOGO_Y + 29;
            // Outside the logo the display has to stay at 0, so the loop over the full display
            // also catches stray pixels.
            const uint16_t expected = inLogo ? logoOverBlack(x - LOGO_X, y - LOGO_Y) : 0;
            ASSERT_EQ(expected, px(x, y)) << "first differing pixel at (" << x << ", " << y << ")";
        }
    }
    // The accent bar and a white stroke, by value.
    EXPECT_EQ(0xD0A3, px(LOGO_SOLID_ON_SCREEN.x + 2, LOGO_SOLID_ON_SCREEN.y + 10));
    EXPECT_EQ(0xFFFF, px(LOGO_X + 3, LOGO_Y + 10));
}

class BootScreenLayoutTest : public WidgetTest
{
protected:
    BootScreenLayoutTest()
    {
        background.setPosition(0, 0, W, H);
        background.setColor(0);
        // The box is added before the logo and so lies beneath it; the occlusion tests depend on
        // this order.
        screen.add(background);
        logo.setXY(LOGO_X, LOGO_Y);
        logo.setBitmap(Bitmap(TEST_LOGO_ID));
        screen.add(logo);
    }
    Screen screen;
    Box background;
    Image logo{Bitmap(BITMAP_INVALID)};
};

TEST_F(BootScreenLayoutTest, BoxUnderTheLogoIsPaintedOnlyAroundItsSolidRectangle)
{
    screen.startOcclusionDraw(Rect(0, 0, W, H));

    const Rect& s = LOGO_SOLID_ON_SCREEN;
    // The solid rectangle ends at x 171 and y 174. The four bands cover the rest of the display
    // without overlapping: full-width strips above and below, and 27 rows left and right of it.
    // They are compared by index, so the order of the fills counts too.
    const RecordingLCD::Fill expected[] = {
        {Rect(0, 0, W, s.y), 0, 255},                            // above
        {Rect(0, s.y, s.x, s.height), 0, 255},                   // left
        {Rect(s.right(), s.y, W - s.right(), s.height), 0, 255}, // right
        {Rect(0, s.bottom(), W, H - s.bottom()), 0, 255},        // below
    };
    ASSERT_EQ(4u, lcd.fills.size());
    for (int i = 0; i < 4; i++)
    {
        EXPECT_EQ(expected[i], lcd.fills[i]) << "band " << i;
    }
    ASSERT_EQ(1u, lcd.bitmapDraws.size());
    // The logo is still drawn whole, since its pixels outside the solid rectangle blend with the
    // box below.
    EXPECT_EQ(Rect(0, 0, 150, 29), lcd.bitmapDraws[0].part);
}

TEST_F(BootScreenLayoutTest, TranslucentLogoLetsTheBoxPaintEverything)
{
    // At alpha 254 the logo has no solid rectangle, so the box is painted in one fill.
    logo.setAlpha(254);
    screen.startOcclusionDraw(Rect(0, 0, W, H));

    ASSERT_EQ(1u, lcd.fills.size());
    EXPECT_EQ(Rect(0, 0, W, H), lcd.fills[0].rect);
    ASSERT_EQ(1u, lcd.bitmapDraws.size());
    EXPECT_EQ(254, lcd.bitmapDraws[0].alpha);
}

} // namespace
} // namespace test
} // namespace hmi
