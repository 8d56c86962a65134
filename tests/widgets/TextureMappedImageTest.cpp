// Texture-mapped images: a picture at three angles; untransformed, the image draws exactly
// as an Image would; the bounding rectangle against the pixels really drawn; what a turn
// invalidates.

#include "WidgetBitmaps.hpp"
#include "WidgetScene.hpp"

#include <hmi/widgets/Image.hpp>
#include <hmi/widgets/TextureMappedImage.hpp>

#include <cmath>
#include <vector>

namespace hmi
{
namespace test
{
namespace
{
class TextureMappedImageTest : public ::testing::Test
{
protected:
    TextureMappedImageTest() { registerWidgetBitmaps(); }
};

Rect absolute(const TextureMappedImage& image, Rect r)
{
    r.x = static_cast<int16_t>(r.x + image.getX());
    r.y = static_cast<int16_t>(r.y + image.getY());
    return r;
}

TEST_F(TextureMappedImageTest, TurnedAboutEachAxisInPerspective)
{
    WidgetScene scene(216, 80);
    TextureMappedImage flat, perspective, tumbling;
    TextureMappedImage* images[] = {&flat, &perspective, &tumbling};
    for (int i = 0; i < 3; i++)
    {
        images[i]->setPosition(static_cast<int16_t>(4 + 72 * i), 4, 64, 72);
        images[i]->setBitmap(Bitmap(TEXTURE));
        images[i]->setBitmapPosition(16, 20);
        scene.add(*images[i]);
    }
    // In the image plane, sampled at the nearest texel.
    flat.setAngles(0, 0, 30);
    // Swung about the vertical axis towards a near camera, blended between texels.
    perspective.setRenderingAlgorithm(TextureMappedImage::BILINEAR_INTERPOLATION);
    perspective.setCameraDistance(120);
    perspective.setAngles(0, 50, 0);
    // About all three axes at once, enlarged, about the bitmap's top-left corner.
    tumbling.setOrigo(16, 20, 0);
    tumbling.setScale(1.25f);
    tumbling.setRenderingAlgorithm(TextureMappedImage::BILINEAR_INTERPOLATION);
    tumbling.setAngles(-35, 20, 15);
    scene.draw();
    EXPECT_TRUE(scene.matchesGolden("texture_mapped_images"));
}

TEST_F(TextureMappedImageTest, UntransformedItDrawsTheBitmapLikeAnImage)
{
    for (TextureMappedImage::RenderingAlgorithm algorithm :
         {TextureMappedImage::NEAREST_NEIGHBOR, TextureMappedImage::BILINEAR_INTERPOLATION})
    {
        SCOPED_TRACE(algorithm);
        WidgetScene mapped(60, 50);
        TextureMappedImage image;
        image.setPosition(5, 3, 50, 44);
        image.setBitmap(Bitmap(TEXTURE));
        image.setBitmapPosition(7, 6);
        image.setRenderingAlgorithm(algorithm);
        mapped.add(image);
        mapped.draw();

        WidgetScene plain(60, 50);
        Image reference{Bitmap(TEXTURE)};
        reference.setXY(12, 9);
        plain.add(reference);
        plain.draw();

        EXPECT_TRUE(mapped.hal.buffer0 == plain.hal.buffer0);
        EXPECT_EQ(Rect(7, 6, 32, 32), image.getBoundingRect());
    }
}

TEST_F(TextureMappedImageTest, BoundingRectangleHoldsEveryDrawnPixelAndNoMore)
{
    struct Case
    {
        float x, y, z, scale, distance;
    };
    const Case cases[] = {
        {0, 0, 45, 1, 1000},   {0, 0, 90, 1.5f, 1000},    {0, 60, 0, 1, 100},      {45, 0, 0, 1, 100},
        {-30, 25, 10, 1, 200}, {20, -40, 170, 0.7f, 300}, {0, 0, 200, 2.5f, 1000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z << " scale " << c.scale);
        WidgetScene scene(120, 110);
        TextureMappedImage image;
        image.setPosition(10, 5, 100, 100);
        image.setBitmap(Bitmap(TEXTURE));
        image.setBitmapPosition(34, 34);
        image.setCameraDistance(c.distance);
        image.setScale(c.scale);
        image.setAngles(c.x, c.y, c.z);
        scene.add(image);
        scene.draw();
        const Rect ink = scene.inkBounds();
        const Rect bounds = absolute(image, image.getBoundingRect());
        EXPECT_TRUE(bounds.includes(ink)) << "bounds " << bounds << " ink " << ink;
        // Rows are sampled at whole pixels, so a sharp corner between two rows leaves up to
        // two pixels of the rectangle around the corners' positions without ink.
        EXPECT_TRUE(Rect(ink.x - 2, ink.y - 2, ink.width + 4, ink.height + 4).includes(bounds))
            << "bounds " << bounds << " ink " << ink;
    }
}

TEST_F(TextureMappedImageTest, ATurnInvalidatesWhereTheImageWasAndWhereItIs)
{
    WidgetScene scene(120, 110);
    TextureMappedImage image;
    image.setPosition(10, 5, 100, 100);
    image.setBitmap(Bitmap(TEXTURE));
    image.setBitmapPosition(34, 34);
    scene.add(image);
    scene.draw();
    const std::vector<uint16_t> before = scene.hal.buffer0;
    const Rect was = absolute(image, image.getBoundingRect());

    image.updateAngles(0, 0, 45);

    const Rect is = absolute(image, image.getBoundingRect());
    EXPECT_EQ((std::vector<Rect>{was, is}), scene.takeInvalidated());
    EXPECT_NE(was, is);
    // Everything the turn changes lies in those two rectangles.
    scene.draw();
    for (int y = 0; y < scene.H; y++)
    {
        for (int x = 0; x < scene.W; x++)
        {
            if (scene.px(x, y) != before[x + y * scene.W])
            {
                ASSERT_TRUE(was.intersect(x, y) || is.intersect(x, y)) << x << ", " << y;
            }
        }
    }
}

TEST_F(TextureMappedImageTest, NothingDrawnOrInvalidatedWhenHiddenOrSeenFromBehind)
{
    WidgetScene scene(80, 80);
    TextureMappedImage clear, none, behind, inside;
    for (TextureMappedImage* i : {&clear, &none, &behind, &inside})
    {
        i->setPosition(0, 0, 80, 80);
        scene.add(*i);
    }
    clear.setBitmap(Bitmap(TEXTURE));
    clear.setAlpha(0);
    behind.setBitmap(Bitmap(TEXTURE));
    behind.setAngles(0, 180, 0);
    // Past the camera: a corner nearer than ten pixels.
    inside.setBitmap(Bitmap(TEXTURE));
    inside.setCameraDistance(20);
    inside.setAngles(80, 0, 0);
    for (TextureMappedImage* i : {&clear, &none, &behind, &inside})
    {
        i->invalidateContent();
    }
    EXPECT_TRUE(scene.takeInvalidated().empty());
    EXPECT_EQ(Rect(), none.getBoundingRect());
    // Turning from the front to the back redraws where the front was, nothing more.
    TextureMappedImage turning;
    turning.setPosition(0, 0, 80, 80);
    turning.setBitmap(Bitmap(TEXTURE));
    scene.add(turning);
    const Rect front = turning.getBoundingRect();
    turning.updateAngles(0, 120, 0);
    EXPECT_EQ(std::vector<Rect>{front}, scene.takeInvalidated());
    turning.setAngles(0, 0, 0);
    turning.setScale(NAN);
    EXPECT_EQ(Rect(), turning.getBoundingRect());
    scene.draw();
    EXPECT_TRUE(scene.inkBounds().isEmpty());
}
} // namespace
} // namespace test
} // namespace hmi
