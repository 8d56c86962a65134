// The application's bitmap database as the image converter generated it from assets/images:
// registered as start-up registers it, it holds the logo and nothing else.

#include <gtest/gtest.h>

#include <bitmap/BitmapTestAccess.hpp>
#include <hmi/Bitmap.hpp>
#include <images/BitmapDatabase.hpp>
#include <images/SVGDatabase.hpp>

// Checks the generated bitmap table from two sides, through the getters of Bitmap and against the
// raw bytes of the pixel array. SetUp clears the bitmap state and registers the table before each
// test, so that a Bitmap made from the logo's id finds its entry. One test fixes the sizes and the
// solid rectangle, and the other walks the alpha bytes to show that the rectangle agrees with the
// pixels.
extern const unsigned char image_NORVAX[];

namespace hmi
{
namespace
{
class GeneratedDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BitmapTestAccess::reset();
        Bitmap::registerBitmapDatabase(BitmapDatabase::getInstance(), BitmapDatabase::getInstanceSize(), 0, 0,
                                       0);
    }
};

TEST_F(GeneratedDatabaseTest, LogoIsTheOnlyEntryAndReadsStraightFromTheTable)
{
    EXPECT_EQ(1, BitmapDatabase::getInstanceSize());
    EXPECT_EQ(nullptr, SVGDatabase::getInstance());
    EXPECT_EQ(0, SVGDatabase::getInstanceSize());

    const Bitmap logo(BITMAP_NORVAX_ID);
    EXPECT_EQ(0, BITMAP_NORVAX_ID);
    // Compares addresses, not contents: the data must be the generated array itself and not a
    // copy.
    EXPECT_EQ(image_NORVAX, logo.getData());
    EXPECT_EQ(nullptr, logo.getExtraData());
    EXPECT_EQ(Bitmap::ARGB8888, logo.getFormat());
    EXPECT_EQ(150, logo.getWidth());
    EXPECT_EQ(29, logo.getHeight());
    EXPECT_EQ(Rect(0, 0, 150, 29), logo.getRect());
    EXPECT_EQ(Rect(121, 1, 5, 27), logo.getSolidRect());
    EXPECT_TRUE(logo.hasTransparentPixels());
    // 150 * 29 pixels of 4 bytes each are 17400 bytes.
    EXPECT_EQ(17400u, Bitmap::getSizeOfBitmap(BITMAP_NORVAX_ID));
    EXPECT_EQ(17400u, Bitmap::getSizeOfBitmapData(BITMAP_NORVAX_ID));
    EXPECT_EQ(0u, Bitmap::getSizeOfBitmapExtraData(BITMAP_NORVAX_ID));
}

TEST_F(GeneratedDatabaseTest, LogoSolidRectangleIsOpaqueAndTheRestMixed)
{
    const Bitmap logo(BITMAP_NORVAX_ID);
    const Rect solid = logo.getSolidRect();
    int opaque = 0, transparent = 0, partial = 0;
    for (int y = 0; y < 29; y++)
    {
        for (int x = 0; x < 150; x++)
        {
            // Alpha is the last of a pixel's four bytes; pixel (121, 1) has it at (150 + 121) * 4
            // + 3 = 1087.
            const uint8_t alpha = image_NORVAX[(y * 150 + x) * 4 + 3];
            if (solid.intersect(x, y))
            {
                ASSERT_EQ(255, alpha) << "pixel (" << x << ", " << y << ") of the solid rectangle";
            }
            opaque += alpha == 255;
            transparent += alpha == 0;
            partial += alpha != 0 && alpha != 255;
        }
    }
    // The solid rectangle holds 5 * 27 = 135 pixels, so some opaque pixels must lie outside it.
    EXPECT_GT(opaque, solid.area());
    EXPECT_GT(transparent, 0);
    EXPECT_GT(partial, 0);
}

} // namespace
} // namespace hmi
