#ifndef BENCH_SCENES_HPP
#define BENCH_SCENES_HPP

// Screens of real widgets driven through the HAL's frame cycle, headless, for the frame
// benchmarks and for counting instructions under callgrind (scene_frames):
//
//   text             20 lines of 30 glyphs of a 12-pixel 4 bpp font, redrawn whole
//   image_bilinear   a 150 x 150 RGB565 bitmap scaled 1.2 and turned 3 degrees a frame,
//   image_nearest    bilinear and nearest-neighbour, redrawn whole
//   opaque_image     a 240 x 320 RGB565 bitmap over the whole display, redrawn whole
//   video            a 240 x 320 MJPEG film, one frame decoded and drawn per frame
//
// The application is started as the simulator starts it (the boot screen's start-up, memory
// frame buffers, double buffering); then the scene's own bitmaps and texts are registered and
// its screen replaces the boot screen. Each frame is vertical sync, back porch (swap, tick,
// draw) and front porch, as the simulator raises them.
//
// decodeReferenceJpeg decodes the film's frames with libjpeg alone, with the decoder's settings
// (float DCT, BGR output, line by line), so the video frame has its floor beside it.

#include "../tests/video/AviBuilder.hpp"

#include <bitmap/BitmapTestAccess.hpp>
#include <support/HeadlessBootScreen.hpp>
#include <widgets/WidgetTexts.hpp>

#include <hmi/Bitmap.hpp>
#include <hmi/Screen.hpp>
#include <hmi/widgets/Box.hpp>
#include <hmi/widgets/Image.hpp>
#include <hmi/widgets/TextArea.hpp>
#include <hmi/widgets/TextureMappedImage.hpp>
#include <hmi/widgets/VideoWidget.hpp>
#include <video/SoftwareMJPEGDecoder.hpp>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace hmi
{
namespace bench
{
const uint16 SCENE_WIDTH = 240;
const uint16 SCENE_HEIGHT = 320;
const size_t FRAME_BYTES = SCENE_WIDTH * SCENE_HEIGHT * 2;

/// The scenes' bitmaps, drawn by code: a 150 x 150 texture and a full-screen picture, both
/// opaque RGB565, and room in the cache for the film's frame.
class SceneBitmaps
{
public:
    enum
    {
        TEXTURE,
        PICTURE,
        COUNT
    };

    SceneBitmaps() : texture(150 * 150), picture(SCENE_WIDTH * SCENE_HEIGHT), cache(200 * 1024 / 2)
    {
        for (int y = 0; y < 150; y++)
        {
            for (int x = 0; x < 150; x++)
            {
                const int r = (x * 255) / 149;
                const int g = ((x ^ y) & 16) != 0 ? 0xE0 : 0x30;
                const int b = (y * 255) / 149;
                texture[x + y * 150] =
                    static_cast<uint16_t>(((r << 8) & 0xF800) | ((g << 3) & 0x07E0) | (b >> 3));
            }
        }
        for (int i = 0; i < SCENE_WIDTH * SCENE_HEIGHT; i++)
        {
            picture[i] = static_cast<uint16_t>(i * 0x9E37u);
        }
        const auto bytes = [](const void* p) { return static_cast<const uint8_t*>(p); };
        // Fields: data, extra data, width, height, solid x, y, width, format bits 3-5, solid
        // height, format bits 0-2.
        table[TEXTURE] = {bytes(texture.data()), 0, 150, 150, 0, 0, 150, 0, 150, Bitmap::RGB565};
        table[PICTURE] = {bytes(picture.data()), 0, SCENE_WIDTH,  SCENE_HEIGHT,  0, 0,
                          SCENE_WIDTH,           0, SCENE_HEIGHT, Bitmap::RGB565};
        // In place of the application's table.
        BitmapTestAccess::reset();
        Bitmap::registerBitmapDatabase(table, COUNT, cache.data(), static_cast<uint32_t>(cache.size() * 2),
                                       1);
    }

private:
    std::vector<uint16_t> texture;
    std::vector<uint16_t> picture;
    std::vector<uint16_t> cache;
    Bitmap::BitmapData table[COUNT];
};

/// The frames of the video scene's film, JPEG: pictures that differ, with detail in every block.
inline const std::vector<std::vector<uint8_t>>& sceneJpegs()
{
    static const std::vector<std::vector<uint8_t>> frames = []
    {
        std::vector<std::vector<uint8_t>> f;
        for (uint32_t i = 0; i < 4; i++)
        {
            f.push_back(videotest::encodeJpeg(videotest::pattern(SCENE_WIDTH, SCENE_HEIGHT, i), 85));
        }
        return f;
    }();
    return frames;
}

/// The film of the video scene.
inline const std::vector<uint8_t>& sceneMovie()
{
    static const std::vector<uint8_t> bytes = []
    {
        videotest::AviBuilder b;
        b.width = SCENE_WIDTH;
        b.height = SCENE_HEIGHT;
        for (const std::vector<uint8_t>& jpeg : sceneJpegs())
        {
            b.frame(jpeg);
        }
        return b.build();
    }();
    return bytes;
}

/// A screen over a black background whose tick runs the scene's animation.
class SceneScreen : public Screen
{
public:
    SceneScreen()
    {
        background.setPosition(0, 0, SCENE_WIDTH, SCENE_HEIGHT);
        background.setColor(0);
        add(background);
    }
    virtual void handleTickEvent() override
    {
        if (tick)
        {
            tick();
        }
    }

    void (*tick)() = nullptr;
    Box background;
};

/// Runs one scene: the frames, and what one frame is (a full redraw or an animation frame).
class Scene
{
public:
    static const char* const* names()
    {
        static const char* const list[] = {"text",         "image_bilinear", "image_nearest",
                                           "opaque_image", "video",          0};
        return list;
    }

    /// Sets the named scene up; false for a name that is none.
    bool start(const std::string& name)
    {
        boot = &test::HeadlessBootScreen::instance();
        bitmaps.reset(new SceneBitmaps());
        texts.reset(new test::WidgetTexts());
        screen.reset(new SceneScreen());
        w.reset(new Widgets());
        fullRedraws = false;
        if (name == "text")
        {
            startText();
        }
        else if (name == "image_bilinear" || name == "image_nearest")
        {
            startImage(name == "image_bilinear");
        }
        else if (name == "opaque_image")
        {
            w->picture.setBitmap(Bitmap(SceneBitmaps::PICTURE));
            w->picture.setXY(0, 0);
            screen->add(w->picture);
            fullRedraws = true;
        }
        else if (name == "video")
        {
            if (!startVideo())
            {
                return false;
            }
        }
        else
        {
            return false;
        }
        Application::getInstance()->switchScreen(screen.get());
        // Switching forgets the timer widgets, so the film starts playing only now.
        w->video.play();
        // Both buffers hold the scene, so every following frame is an ordinary one.
        boot->fullRedraw();
        boot->fullRedraw();
        frame();
        return true;
    }

    /// One frame of the scene.
    void frame()
    {
        if (fullRedraws)
        {
            boot->fullRedraw();
        }
        else
        {
            boot->frame();
        }
    }

    int32 pixelsDrawn() const { return boot->pixelsDrawn(); }

private:
    void startText()
    {
        static const char* const words = "Pack my box with five dozen liquor jugs; 0123456789 AVA WAVE! ";
        const size_t wordsLength = std::strlen(words);
        for (int i = 0; i < LINES; i++)
        {
            for (int c = 0; c < GLYPHS_PER_LINE; c++)
            {
                w->lineTexts[i][c] = static_cast<UnicodeChar>(words[(i * 7 + c) % wordsLength]);
            }
            w->lineTexts[i][GLYPHS_PER_LINE] = 0;
            w->lines[i].setPosition(2, static_cast<int16>(2 + i * 15), SCENE_WIDTH - 4, 15);
            w->lines[i].setTypedText(TypedText(test::WILDCARD_LEFT));
            w->lines[i].setWildcard1(w->lineTexts[i]);
            w->lines[i].setColor(0xFFFFFF);
            screen->add(w->lines[i]);
        }
        fullRedraws = true;
    }

    void startImage(bool bilinear)
    {
        w->turning.setPosition(0, 0, SCENE_WIDTH, SCENE_HEIGHT);
        w->turning.setBitmap(Bitmap(SceneBitmaps::TEXTURE));
        w->turning.setBitmapPosition(45, 85);
        w->turning.setScale(1.2f);
        w->turning.setCameraDistance(1000);
        w->turning.setRenderingAlgorithm(bilinear ? TextureMappedImage::BILINEAR_INTERPOLATION
                                                  : TextureMappedImage::NEAREST_NEIGHBOR);
        w->turning.setAngles(0, 0, 0);
        screen->add(w->turning);
        fullRedraws = true;
        current = this;
        screen->tick = []
        {
            current->w->angle += 3.0f; // degrees
            current->w->turning.updateAngles(0, 0, current->w->angle);
        };
    }

    bool startVideo()
    {
        w->lineBuffer.assign(SCENE_WIDTH * 3, 0);
        w->decoder.reset(new SoftwareMJPEGDecoder(w->lineBuffer.data()));
        w->video.setDecoder(*w->decoder);
        if (!w->video.setVideoData(sceneMovie().data(), static_cast<uint32>(sceneMovie().size())))
        {
            std::fprintf(stderr, "the scene's film did not load\n");
            return false;
        }
        w->video.setXY(0, 0);
        w->video.setRepeat(true);
        w->video.setTickInterval(1000.0f); // a tick outlasts a frame: a new frame at every tick
        screen->add(w->video);
        return true;
    }

    static const int LINES = 20;
    static const int GLYPHS_PER_LINE = 30;

    static Scene* current;
    test::HeadlessBootScreen* boot = nullptr;
    std::unique_ptr<SceneBitmaps> bitmaps;
    std::unique_ptr<test::WidgetTexts> texts;
    std::unique_ptr<SceneScreen> screen;
    bool fullRedraws = false;
    /// The widgets, made once the scene's bitmaps and texts are registered.
    struct Widgets
    {
        UnicodeChar lineTexts[LINES][GLYPHS_PER_LINE + 1];
        TextArea lines[LINES];
        TextureMappedImage turning;
        float angle = 0;
        Image picture;
        std::vector<uint8_t> lineBuffer;
        std::unique_ptr<SoftwareMJPEGDecoder> decoder;
        VideoWidget video;
    };
    std::unique_ptr<Widgets> w;
};

inline Scene* Scene::current = nullptr;

/// Decodes frame `index` (modulo their number) of the scene's film with libjpeg alone, with
/// the decoder's settings, into a line buffer; returns a byte of every line so that no line
/// is left out.
inline unsigned decodeReferenceJpeg(size_t index)
{
    const std::vector<uint8_t>& jpeg = sceneJpegs()[index % sceneJpegs().size()];
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.dct_method = JDCT_FLOAT;
    cinfo.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);
    static uint8_t line[SCENE_WIDTH * 3];
    JSAMPROW row = line;
    unsigned sum = 0;
    while (cinfo.output_scanline < cinfo.output_height)
    {
        jpeg_read_scanlines(&cinfo, &row, 1);
        sum += line[0];
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return sum;
}
} // namespace bench
} // namespace hmi

#endif
