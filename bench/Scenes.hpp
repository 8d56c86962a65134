#ifndef BENCH_SCENES_HPP
#define BENCH_SCENES_HPP

// Screens of real widgets driven through the HAL's frame cycle, headless, for the frame
// benchmarks and for counting instructions under callgrind (scene_frames): the scenes of
// SceneScreen.hpp, which the board image runs too, and the host's own
//
//   video            a 240 x 320 MJPEG film, one frame decoded and drawn per frame
//
// (the boards have no JPEG decoder). The application is started as the simulator starts it
// (the boot screen's start-up, memory frame buffers, double buffering); then the scene's own
// bitmaps and texts are registered and its screen replaces the boot screen. Each frame is
// vertical sync, back porch (swap, tick, draw) and front porch, as the simulator raises them.
//
// decodeReferenceJpeg decodes the film's frames with libjpeg alone, with the decoder's settings
// (float DCT, BGR output, line by line), so the video frame has its floor beside it.

#include "SceneScreen.hpp"

#include "../tests/video/AviBuilder.hpp"

#include <support/HeadlessBootScreen.hpp>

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
const size_t FRAME_BYTES = SCENE_WIDTH * SCENE_HEIGHT * 2;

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
        texture.assign(TEXTURE_PIXELS, 0);
        picture.assign(PICTURE_PIXELS, 0);
        cache.assign(CACHE_BYTES / 2, 0);
        bitmaps.reset(new SceneBitmaps(texture.data(), picture.data(), cache.data(), CACHE_BYTES));
        texts.reset(new SceneTexts());
        screen.reset(new SceneScreen());
        if (name == "video")
        {
            if (!startVideo())
            {
                return false;
            }
        }
        else if (!screen->start(name.c_str()))
        {
            return false;
        }
        Application::getInstance()->switchScreen(screen.get());
        if (video)
        {
            // Switching forgets the timer widgets, so the film starts playing only now.
            video->widget.play();
        }
        // Both buffers hold the scene, so every following frame is an ordinary one.
        boot->fullRedraw();
        boot->fullRedraw();
        frame();
        return true;
    }

    /// One frame of the scene.
    void frame()
    {
        if (screen->redrawsWhole())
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
    bool startVideo()
    {
        video.reset(new Video());
        video->lineBuffer.assign(SCENE_WIDTH * 3, 0);
        video->decoder.reset(new SoftwareMJPEGDecoder(video->lineBuffer.data()));
        video->widget.setDecoder(*video->decoder);
        if (!video->widget.setVideoData(sceneMovie().data(), static_cast<uint32>(sceneMovie().size())))
        {
            std::fprintf(stderr, "the scene's film did not load\n");
            return false;
        }
        video->widget.setXY(0, 0);
        video->widget.setRepeat(true);
        video->widget.setTickInterval(1000.0f); // a tick outlasts a frame: a new frame at every tick
        screen->add(video->widget);
        return true;
    }

    /// Room in the bitmap cache for the film's frame.
    static const uint32 CACHE_BYTES = 200 * 1024;
    /// The film, made once the scene's bitmaps are registered.
    struct Video
    {
        std::vector<uint8_t> lineBuffer;
        std::unique_ptr<SoftwareMJPEGDecoder> decoder;
        VideoWidget widget;
    };

    test::HeadlessBootScreen* boot = nullptr;
    // The bitmaps, and the cache, each a block of its own.
    std::vector<uint16_t> texture;
    std::vector<uint16_t> picture;
    std::vector<uint16_t> cache;
    std::unique_ptr<SceneBitmaps> bitmaps;
    std::unique_ptr<SceneTexts> texts;
    std::unique_ptr<SceneScreen> screen;
    std::unique_ptr<Video> video;
};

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
