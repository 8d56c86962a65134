// The widget catalogue of the README: one picture per widget, drawn here by the display driver
// into memory as the draw loop draws it, and committed under docs/widgets/. The pictures must
// be what the widgets draw now (HMI_UPDATE_GOLDEN=1 writes them again), and the README's table
// must name every widget of framework/include/hmi/widgets with its picture.

#include "WidgetBitmaps.hpp"
#include "WidgetScene.hpp"
#include "WidgetTexts.hpp"

#include <hmi/Color.hpp>
#include <hmi/canvas_widget_renderer/CanvasWidgetRenderer.hpp>
#include <hmi/events/ClickEvent.hpp>
#include <hmi/widgets/Box.hpp>
#include <hmi/widgets/Button.hpp>
#include <hmi/widgets/ButtonWithLabel.hpp>
#include <hmi/widgets/Image.hpp>
#include <hmi/widgets/TextArea.hpp>
#include <hmi/widgets/TextureMappedImage.hpp>
#include <hmi/widgets/ToggleButton.hpp>
#include <hmi/widgets/VideoWidget.hpp>
#include <hmi/widgets/canvas/Circle.hpp>
#include <hmi/widgets/canvas/PainterRGB565.hpp>

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace hmi
{
namespace test
{
namespace
{
// Size of every picture in pixels. The scene, the RGB conversion and the PNG all use it, and the
// entries choose their positions to fit inside it, so a change here calls for new positions and
// for writing all pictures again.
const uint16 W = 160;
const uint16 H = 48;

std::string picturePath(const std::string& widget)
{
    return std::string(HMI_SOURCE_DIR) + "/docs/widgets/" + widget + ".png";
}

// Each entry builds its widgets, draws them and leaves them: the scene draws nothing after.

/// The scene against the widget's picture; with HMI_UPDATE_GOLDEN=1 the picture is written.
::testing::AssertionResult isItsPicture(const WidgetScene& scene, const std::string& widget)
{
    const std::vector<uint8_t> rgb = toRGB(scene.hal.buffer0.data(), W, W, H);
    const char* update = getenv("HMI_UPDATE_GOLDEN");
    // Just the exact value "1" writes; unset or anything else compares. When writing, the result
    // tells only whether the file could be written, so a new picture has to be looked at before it
    // is committed.
    if (update && strcmp(update, "1") == 0)
    {
        return writePNG(picturePath(widget), rgb, W, H)
                   ? ::testing::AssertionSuccess()
                   : ::testing::AssertionFailure() << "cannot write " << picturePath(widget);
    }
    return matchesGolden(picturePath(widget), rgb, W, H);
}

// No release follows, so the button is still held down when the scene is drawn.
void press(AbstractButton& button)
{
    button.handleClickEvent(ClickEvent(ClickEvent::PRESSED, 1, 1));
}

/// A film of one frame: a colour gradient with a bright band, painted in place of decoding.
class GradientDecoder : public MJPEGDecoder
{
public:
    // Interval in ms, number of frames, width and height. At (32, 4) a 96 x 40 frame sits in the
    // middle of the picture: 32 + 96 + 32 = 160 and 4 + 40 + 4 = 48.
    GradientDecoder() : info{40, 1, 96, 40} {}
    // The data is ignored and hasVideo() is true regardless, so the entry can pass four zero bytes
    // as its film.
    virtual void setVideoData(const uint8_t*, uint32) {}
    virtual void setVideoData(VideoDataReader&) {}
    virtual bool hasVideo() { return true; }
    virtual bool decodeNextFrame(uint8_t* buffer, uint16 width, uint16 height, uint32 stride)
    {
        for (uint16 y = 0; y < height; y++)
        {
            // The stride counts bytes, so it is added to the byte pointer before the cast to
            // 16-bit pixels.
            uint16_t* line = reinterpret_cast<uint16_t*>(buffer + y * stride);
            for (uint16 x = 0; x < width; x++)
            {
                const bool band = y >= 16 && y < 24;
                // Red grows with x, green with y, and blue stays at 12. In a 96 x 40 frame, x = 48
                // and y = 8 give red 1488 / 96 = 15 and green 504 / 40 = 12, packed as 0x798C.
                // Since x < width and y < height, neither value can overflow its field.
                line[x] =
                    band ? 0xFFFF
                         : static_cast<uint16_t>(((x * 31 / width) << 11) | ((y * 63 / height) << 5) | 12);
            }
        }
        // False because no frame follows this one.
        return false;
    }
    virtual bool gotoNextFrame() { return false; }
    virtual bool decodeFrame(const Rect&, uint8_t*, uint32) { return false; }
    virtual bool decodeThumbnail(uint32, uint8_t*, uint16, uint16) { return false; }
    virtual void gotoFrame(uint32) {}
    virtual uint32 getCurrentFrameNumber() const { return 1; }
    virtual uint32 getNumberOfFrames() { return 1; }
    virtual void getVideoInfo(VideoInformation* data) { *data = info; }
    virtual AVIErrors getLastError() { return AVI_NO_ERROR; }

private:
    VideoInformation info;
};

struct Entry
{
    // Must equal the base name of the widget's header: the README test looks for a picture under
    // that name, and this entry is what writes it.
    const char* widget; // the class, and docs/widgets/<widget>.png
    // Has to call scene.draw() before it returns, because the widgets it added are its own locals.
    std::function<void(WidgetScene&)> draw;
};

const std::vector<Entry>& catalogue()
{
    static const std::vector<Entry> entries = {
        {"Box",
         [](WidgetScene& scene)
         {
             // The boxes overlap in columns 60 to 89 and rows 16 to 39, so the picture shows the
             // translucent one both over the other box and over the bare background.
             Box solid, translucent;
             solid.setPosition(10, 8, 80, 32);
             solid.setColor(Color::getColorFromRGB(40, 160, 220));
             translucent.setPosition(60, 16, 80, 24);
             translucent.setColor(Color::getColorFromRGB(255, 200, 0));
             translucent.setAlpha(128);
             scene.add(solid);
             scene.add(translucent);
             scene.draw();
         }},
        {"Image",
         [](WidgetScene& scene)
         {
             // The disc covers only the texture's lower right part, columns 40 to 51 and rows 20
             // to 39, so its soft edge is seen against a bitmap and against the background.
             Image texture, disc;
             texture.setBitmap(Bitmap(TEXTURE));
             texture.setXY(20, 8);
             disc.setBitmap(Bitmap(DISC));
             disc.setXY(40, 20);
             scene.add(texture);
             scene.add(disc);
             scene.draw();
         }},
        {"Button",
         [](WidgetScene& scene)
         {
             Button released, pressed;
             for (Button* b : {&released, &pressed})
             {
                 b->setBitmaps(Bitmap(FACE_RELEASED), Bitmap(FACE_PRESSED));
                 scene.add(*b);
             }
             released.setXY(20, 14);
             pressed.setXY(92, 14);
             press(pressed);
             scene.draw();
         }},
        {"ToggleButton",
         [](WidgetScene& scene)
         {
             ToggleButton off, on;
             for (ToggleButton* b : {&off, &on})
             {
                 b->setBitmaps(Bitmap(FACE_RELEASED), Bitmap(FACE_PRESSED));
                 scene.add(*b);
             }
             off.setXY(20, 14);
             on.setXY(92, 14);
             // Sets the state directly, with no click event as in the Button entry.
             on.forceState(true);
             scene.draw();
         }},
        {"ButtonWithLabel",
         [](WidgetScene& scene)
         {
             ButtonWithLabel released, pressed;
             for (ButtonWithLabel* b : {&released, &pressed})
             {
                 b->setColors(Color::getColorFromRGB(60, 90, 160), Color::getColorFromRGB(30, 45, 80));
                 b->setWidthHeight(64, 28);
                 b->setLabelText(TypedText(LABEL_CENTER));
                 b->setLabelColor(Color::getColorFromRGB(255, 255, 255), Color::getColorFromRGB(255, 220, 0));
                 scene.add(*b);
             }
             released.setXY(8, 10);
             pressed.setXY(88, 10);
             press(pressed);
             scene.draw();
         }},
        {"TextArea",
         [](WidgetScene& scene)
         {
             TextArea text;
             text.setTypedText(TypedText(PANGRAM_LEFT));
             text.setColor(Color::getColorFromRGB(255, 255, 255));
             text.setPosition(6, 4, 148, 40);
             text.setWideTextAction(WIDE_TEXT_WORDWRAP);
             scene.add(text);
             scene.draw();
         }},
        {"TextureMappedImage",
         [](WidgetScene& scene)
         {
             TextureMappedImage turned;
             turned.setBitmap(Bitmap(TEXTURE));
             turned.setPosition(48, 0, 64, 48);
             // Leaves 16 pixels left and right and 8 above and below the 32 x 32 bitmap within the
             // widget, room for the corners that the turn moves outwards.
             turned.setBitmapPosition(16, 8);
             turned.setRenderingAlgorithm(TextureMappedImage::BILINEAR_INTERPOLATION);
             turned.setCameraDistance(120);
             turned.setAngles(0, 50, 20); // degrees about x, y and z
             scene.add(turned);
             scene.draw();
         }},
        {"VideoWidget",
         [](WidgetScene& scene)
         {
             // Must come before setVideoData(), which fails without a cache. One RGB565 frame
             // takes 96 x 40 x 2 = 7680 bytes, which fits. The same bitmap table is registered
             // again, so later entries still find their bitmaps.
             registerWidgetBitmaps(16384, 1); // the frame bitmap lives in the bitmap cache
             // Declared before the video and therefore destroyed after it.
             GradientDecoder decoder;
             const uint8_t film[4] = {0};
             VideoWidget video;
             video.setDecoder(decoder);
             video.setXY(32, 4);
             // Shows the first frame at once and gives the widget the frame's size, so neither
             // play() nor ticks are needed.
             video.setVideoData(film, sizeof(film));
             scene.add(video);
             scene.draw();
         }},
        {"Circle",
         [](WidgetScene& scene)
         {
             static uint8_t cells[8192];
             // The canvas widgets need this buffer while the scene draws, so it is set before
             // draw() and given up only afterwards. Another canvas entry has to set up its own.
             CanvasWidgetRenderer::setupBuffer(cells, sizeof(cells));
             PainterRGB565 white(Color::getColorFromRGB(255, 255, 255));
             PainterRGB565 orange(Color::getColorFromRGB(255, 140, 0));
             Circle ring, arc;
             ring.setPosition(20, 0, 48, 48);
             ring.setCenter(24, 24);
             ring.setRadius(18);
             ring.setLineWidth(0);
             ring.setArc(0, 360);
             ring.setPainter(orange);
             arc.setPosition(92, 0, 48, 48);
             arc.setCenter(24, 24);
             arc.setRadius(18);
             // Radius and line width add up to 24, the distance from the centre to the edge of the
             // 48 x 48 widget, so the line is not cut off.
             arc.setLineWidth(6);
             arc.setArc(30, 300);
             arc.setCapPrecision(180);
             arc.setPainter(white);
             scene.add(ring);
             scene.add(arc);
             scene.draw();
             CanvasWidgetRenderer::resetBuffer();
         }},
    };
    return entries;
}

class WidgetCatalogueTest : public ::testing::Test
{
protected:
    // Runs before each test, so a test starts with a table without cache whatever the VideoWidget
    // entry registered before.
    WidgetCatalogueTest() { registerWidgetBitmaps(); }
    // Not used by name: it is held so that it lives while the entries draw their typed texts.
    WidgetTexts texts;
};

TEST_F(WidgetCatalogueTest, EveryPictureIsWhatItsWidgetDrawsNow)
{
    for (const Entry& entry : catalogue())
    {
        // A fresh scene for each entry keeps one widget's pixels out of the next picture. The
        // check below does not stop the loop, so one run compares or writes them all.
        WidgetScene scene(W, H);
        entry.draw(scene);
        EXPECT_TRUE(isItsPicture(scene, entry.widget)) << entry.widget;
    }
}

/// The widget classes: every header of the widgets folder and its canvas folder but the bases
/// that draw nothing themselves.
std::vector<std::string> widgetHeaders()
{
    // The bases are collected too; the README test leaves them out by its own list.
    std::vector<std::string> names;
    const std::string folder = std::string(HMI_SOURCE_DIR) + "/framework/include/hmi/widgets";
    for (const std::string& dir : {folder, folder + "/canvas"})
    {
        DIR* d = opendir(dir.c_str());
        // A folder that cannot be opened adds no names. The order readdir() gives does not matter,
        // as each name is checked by itself.
        for (dirent* e = d ? readdir(d) : 0; e; e = readdir(d))
        {
            const std::string file = e->d_name;
            // The length test comes first so that size() - 4 cannot wrap around for "." and "..".
            // "Box.hpp" has 7 characters, is compared from position 3 and yields "Box".
            if (file.size() > 4 && file.compare(file.size() - 4, 4, ".hpp") == 0)
            {
                names.push_back(file.substr(0, file.size() - 4));
            }
        }
        if (d)
        {
            closedir(d);
        }
    }
    return names;
}

// The README's catalogue names each widget with its picture; the bases, the canvas's
// painters and helpers are no widgets a screen shows.
TEST_F(WidgetCatalogueTest, TheReadmeListsEveryWidgetWithItsPicture)
{
    std::ifstream in(std::string(HMI_SOURCE_DIR) + "/README.md");
    std::stringstream readme;
    readme << in.rdbuf();
    const std::string text = readme.str();
    // A new header that is no widget has to be added here, or the test asks for its row and
    // picture.
    const std::vector<std::string> notWidgets = {
        "AbstractButton", "Widget", "AbstractPainter", "AbstractPainterColor", "AbstractPainterRGB565",
        "CWRUtil",        "Canvas", "CanvasWidget",    "PainterRGB565"};
    for (const std::string& name : widgetHeaders())
    {
        if (std::find(notWidgets.begin(), notWidgets.end(), name) != notWidgets.end())
        {
            continue;
        }
        // The bar and backticks make this match a whole table cell: the row of TextureMappedImage
        // does not count for Image, nor does a mention in running text. The spacing must match
        // exactly.
        EXPECT_NE(std::string::npos, text.find("| `" + name + "` |")) << name << " has no row in the README";
        EXPECT_NE(std::string::npos, text.find("docs/widgets/" + name + ".png")) << name << " has no picture";
        // Only checks that the file opens; the test above compares its content.
        EXPECT_TRUE(std::ifstream(picturePath(name)).good()) << picturePath(name);
    }
}
} // namespace
} // namespace test
} // namespace hmi
