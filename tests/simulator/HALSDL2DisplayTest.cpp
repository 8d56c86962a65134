// Frame presentation: conversion of every frame-buffer format to the 24-bit image, rotation,
// the dirty area, and what the window shows (complete after partial updates, flashing,
// skins, title, statistics), plus the transfer thread of the partial frame-buffer strategy.

#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>

#include <SDL_image.h>
#include <hmi/transforms/DisplayTransformation.hpp>
#include <platform/hal/simulator/sdl2/SimulatorSession.hpp>
#include <memory>
#include <sys/stat.h>

#include "SimulatorFixture.hpp"
#include <support/ScratchPath.hpp>

namespace hmi
{
namespace test
{
namespace
{
// Checks the simulator's way from a frame buffer to the window. The conversion tests call
// SimulatorPresentation directly, toFrameBuffer24 for the pixel format and then toDisplay24 for
// rotation and cropping. The HAL tests draw into a buffer, flush the changed areas and show it,
// then look at the recorded rectangles or read pixels back from the renderer. The skin and session
// fixtures build on the window fixture. Display geometry and other settings are static, so the
// tests reset the process state around their work. The last groups cover the block transfer thread
// and scripted sessions.
struct Bgr
{
    uint8 b, g, r;
    bool operator==(const Bgr& o) const { return b == o.b && g == o.g && r == o.r; }
};

// GoogleTest prints mismatches with this. The text is in red, green, blue order although the
// fields are stored blue first: Bgr{0x33, 0x22, 0x11} prints as 11.22.33.
std::ostream& operator<<(std::ostream& os, const Bgr& p)
{
    char text[16];
    snprintf(text, sizeof(text), "%02X.%02X.%02X", p.r, p.g, p.b);
    return os << text;
}

// Copies the pixels out, so the result stays valid when the presentation later reuses or frees its
// image. The source must hold 3 * pixels bytes with no padding between rows.
std::vector<Bgr> image(const uint8* p, size_t pixels)
{
    std::vector<Bgr> out;
    for (size_t i = 0; i < pixels; i++)
    {
        out.push_back(Bgr{p[3 * i], p[3 * i + 1], p[3 * i + 2]});
    }
    return out;
}

Bgr grey(uint8 v)
{
    return Bgr{v, v, v};
}

class HALSDL2ConversionTest : public ::testing::Test
{
protected:
    void SetUp() override { resetProcessState(); }
    // The rotation and crop tests change the static display size, so it is set back to 240 x 320
    // here for the tests that follow in the same process.
    void TearDown() override
    {
        resetProcessState();
        HAL::DISPLAY_WIDTH = 240;
        HAL::DISPLAY_HEIGHT = 320;
    }
    void frameBufferSize(uint16 w, uint16 h) { presentation.setFrameBufferSize(w, h); }
    SimulatorPresentation presentation;
};

TEST_F(HALSDL2ConversionTest, EveryFrameBufferFormatBecomesBlueGreenRed)
{
    // The bytes are given in memory order. With 0xE4, binary 11 10 01 00, GRAY2 reads from the low
    // bits and gives 0, 1, 2, 3, widened by 0x55 to 00, 55, AA, FF. ARGB2222 reads the same byte
    // from the top: alpha 3, red 2, green 1, blue 0. Ten BW pixels take two bytes a row, so 0xA0
    // 0x40 lights pixels 0, 2 and 9.
    const struct
    {
        const char* name;
        Bitmap::BitmapFormat format;
        uint16 w, h;
        std::vector<uint8> bytes;
        std::vector<Bgr> expected;
    } cases[] = {
        {"RGB565",
         Bitmap::RGB565,
         3,
         1,
         {0xFF, 0xFF, 0x00, 0xF8, 0x21, 0x08},
         {grey(0xFF), Bgr{0, 0, 0xFF}, Bgr{0x08, 0x04, 0x08}}},
        {"ARGB8888 ignores alpha",
         Bitmap::ARGB8888,
         2,
         1,
         {0x33, 0x22, 0x11, 0x80, 0x01, 0x02, 0x03, 0x00},
         {Bgr{0x33, 0x22, 0x11}, Bgr{0x01, 0x02, 0x03}}},
        {"BW leftmost in the top bit, rows on new bytes",
         Bitmap::BW,
         10,
         2,
         {0xA0, 0x40, 0x00, 0x80},
         {grey(0xFF), grey(0), grey(0xFF), grey(0), grey(0),    grey(0), grey(0),
          grey(0),    grey(0), grey(0xFF), grey(0), grey(0),    grey(0), grey(0),
          grey(0),    grey(0), grey(0),    grey(0), grey(0xFF), grey(0)}},
        {"GRAY2 leftmost in the low bits",
         Bitmap::GRAY2,
         4,
         1,
         {0xE4},
         {grey(0x00), grey(0x55), grey(0xAA), grey(0xFF)}},
        {"GRAY2 padded rows",
         Bitmap::GRAY2,
         5,
         2,
         {0x00, 0x03, 0xFF, 0x02},
         {grey(0), grey(0), grey(0), grey(0), grey(0xFF), grey(0xFF), grey(0xFF), grey(0xFF), grey(0xFF),
          grey(0xAA)}},
        {"GRAY4 leftmost in the low nibble",
         Bitmap::GRAY4,
         3,
         1,
         {0x21, 0x0F},
         {grey(0x11), grey(0x22), grey(0xFF)}},
        {"ARGB2222", Bitmap::ARGB2222, 1, 1, {0xE4}, {Bgr{0x00, 0x55, 0xAA}}},
        {"ABGR2222", Bitmap::ABGR2222, 1, 1, {0xE4}, {Bgr{0xAA, 0x55, 0x00}}},
        {"RGBA2222", Bitmap::RGBA2222, 1, 1, {0xE4}, {Bgr{0x55, 0xAA, 0xFF}}},
        {"BGRA2222", Bitmap::BGRA2222, 1, 1, {0xE4}, {Bgr{0xFF, 0xAA, 0x55}}},
    };
    for (const auto& c : cases)
    {
        frameBufferSize(c.w, c.h);
        // The converter takes 16-bit words, so the byte count is rounded up and one spare word
        // added: a single byte gets two words. Copying with memcpy keeps the byte order of the
        // table.
        std::vector<uint16> buffer((c.bytes.size() + 1) / 2 + 1, 0);
        memcpy(buffer.data(), c.bytes.data(), c.bytes.size());
        const uint8* out = presentation.toFrameBuffer24(buffer.data(), c.format);
        EXPECT_EQ(c.expected, image(out, c.expected.size())) << c.name;
        // These formats are converted into the presentation's own image, and that is the pointer
        // returned. RGB888 is the exception, tested below.
        EXPECT_EQ(presentation.getFrameBuffer24(), out);
    }
}

TEST_F(HALSDL2ConversionTest, EveryRGB565ValueBecomesItsChannelsWidenedByReplication)
{
    // 256 x 256 pixels are exactly the 65536 values of a 16-bit word, so pixel i can hold the
    // value i.
    frameBufferSize(256, 256);
    std::vector<uint16> buffer(256 * 256);
    for (size_t i = 0; i < buffer.size(); i++)
    {
        buffer[i] = static_cast<uint16>(i);
    }
    const std::vector<Bgr> out =
        image(presentation.toFrameBuffer24(buffer.data(), Bitmap::RGB565), buffer.size());
    for (unsigned w = 0; w < 65536; w++)
    {
        // Each channel is moved to the top of its byte, then its highest bits are repeated in the
        // free low ones. Full red 0xF800 gives 0xF8 | 0x07 = 0xFF and full green gives 0xFC | 0x03
        // = 0xFF; plain shifting would never reach full brightness.
        const unsigned r8 = (w >> 8) & 0xF8;
        const unsigned g8 = (w >> 3) & 0xFC;
        const unsigned b8 = (w << 3) & 0xF8;
        const Bgr expected = {static_cast<uint8>(b8 | (b8 >> 5)), static_cast<uint8>(g8 | (g8 >> 6)),
                              static_cast<uint8>(r8 | (r8 >> 5))};
        // ASSERT stops at the first wrong value; a broken channel would otherwise report thousands
        // of failures.
        ASSERT_EQ(expected, out[w]) << "pixel " << w;
    }
}

TEST_F(HALSDL2ConversionTest, RGB888IsBorrowedAndAGrowingFrameBufferGetsALargerImage)
{
    frameBufferSize(2, 1);
    uint16 small[4] = {0xFFFF, 0xFFFF, 0, 0};
    presentation.toFrameBuffer24(small, Bitmap::RGB565);
    EXPECT_TRUE(presentation.isFrameBuffer24Allocated());

    uint16 rgb888[3] = {0x0201, 0x0403, 0x0605};
    // RGB888 already has the wanted layout, so the caller's own buffer is handed back and the
    // presentation gives up its image. The result is valid only as long as that buffer is.
    EXPECT_EQ(reinterpret_cast<uint8*>(rgb888), presentation.toFrameBuffer24(rgb888, Bitmap::RGB888));
    EXPECT_FALSE(presentation.isFrameBuffer24Allocated());

    // A conversion after the frame buffer grew must not write past the old image.
    presentation.toFrameBuffer24(small, Bitmap::RGB565);
    frameBufferSize(64, 64);
    std::vector<uint16> big(64 * 64, 0xF800);
    const uint8* out = presentation.toFrameBuffer24(big.data(), Bitmap::RGB565);
    // The last pixel starts at byte 12285, far beyond the 6 bytes that the 2 x 1 image needed.
    EXPECT_EQ((Bgr{0, 0, 0xFF}), image(out + 3 * (64 * 64 - 1), 1)[0]);
}

TEST_F(HALSDL2ConversionTest, FormatsWithoutAFrameBufferLayoutAreRefused)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    frameBufferSize(2, 2);
    uint16 buffer[8] = {0};
    const Bitmap::BitmapFormat refused[] = {Bitmap::BW_RLE, Bitmap::L8, Bitmap::A4, Bitmap::CUSTOM,
                                            Bitmap::COMPRESSED_RGB565};
    for (Bitmap::BitmapFormat format : refused)
    {
        // The statement runs in a child process, once for each format, so the loop goes on after
        // each abort. Matching the assertion's text keeps a crash of another kind from passing.
        EXPECT_DEATH(presentation.toFrameBuffer24(buffer, format), "0 && \"unsupported screen depth\"")
            << format;
    }
}

TEST_F(HALSDL2ConversionTest, Rotate90ShowsTheFrameBufferAQuarterTurned)
{
    // The frame buffer stays 240 wide and 320 high while the display is 320 x 240. Display pixel
    // (dx, dy) comes from frame-buffer pixel (dy, 319 - dx).
    frameBufferSize(240, 320);
    HAL::DISPLAY_ROTATION = rotate90;
    HAL::DISPLAY_WIDTH = 320;
    HAL::DISPLAY_HEIGHT = 240;
    // Each frame-buffer pixel holds its own coordinates: blue = x, green = y & 0xFF, red = y >> 8.
    std::vector<uint8> fb(240 * 320 * 3);
    for (int y = 0; y < 320; y++)
    {
        for (int x = 0; x < 240; x++)
        {
            uint8* p = &fb[(y * 240 + x) * 3];
            p[0] = static_cast<uint8>(x);
            p[1] = static_cast<uint8>(y);
            p[2] = static_cast<uint8>(y >> 8);
        }
    }
    const uint8* shown = presentation.toDisplay24(fb.data());
    ASSERT_NE(fb.data(), shown);
    // Reads back the coordinates stored in a shown pixel. A row number can exceed one byte, so it
    // is put together from green and red: 319 is 0x3F in green and 1 in red. Rows of the shown
    // image are 320 pixels long.
    auto sourceOf = [&](int dx, int dy)
    {
        const uint8* p = shown + (dy * 320 + dx) * 3;
        return std::make_pair(static_cast<int>(p[0]), p[1] | (p[2] << 8));
    };
    EXPECT_EQ(std::make_pair(0, 319), sourceOf(0, 0));
    EXPECT_EQ(std::make_pair(0, 0), sourceOf(319, 0));
    EXPECT_EQ(std::make_pair(239, 319), sourceOf(0, 239));
    EXPECT_EQ(std::make_pair(17, 319 - 100), sourceOf(100, 17));
}

TEST_F(HALSDL2ConversionTest, Rotate0CropsAWiderFrameBufferAndOtherwiseCopiesNothing)
{
    frameBufferSize(4, 2);
    HAL::DISPLAY_WIDTH = 3;
    HAL::DISPLAY_HEIGHT = 2;
    uint8 fb[4 * 2 * 3];
    for (int i = 0; i < 24; i++)
    {
        fb[i] = static_cast<uint8>(i);
    }
    const uint8* shown = presentation.toDisplay24(fb);
    // Each frame-buffer row has 12 bytes and each display row 9, so bytes 9 to 11 and 21 to 23,
    // the fourth pixel of both rows, are left out.
    const uint8 expected[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    EXPECT_EQ(0, memcmp(expected, shown, sizeof(expected)));

    HAL::DISPLAY_WIDTH = 4;
    // With equal widths there is nothing to crop, so the input pointer itself comes back.
    EXPECT_EQ(fb, presentation.toDisplay24(fb));
}

TEST_F(HALSDL2ConversionTest, PresentingAnAreaConvertsOnlyItAndMatchesAFullConversion)
{
    for (DisplayRotation rotation : {rotate0, rotate90})
    {
        HAL::DISPLAY_ROTATION = rotation;
        HAL::DISPLAY_WIDTH = rotation == rotate90 ? 320 : 240;
        HAL::DISPLAY_HEIGHT = rotation == rotate90 ? 240 : 320;
        SimulatorPresentation shown;
        shown.allocateFrameBuffers(240, 320, 240 * 320);
        uint16* fb = shown.getShownBuffer();
        for (int i = 0; i < 240 * 320; i++)
        {
            // Multiplying by 37 makes neighbouring pixels differ, so a shift by one pixel or one
            // row shows up in the comparison.
            fb[i] = static_cast<uint16>(i * 37);
        }
        const Rect all(0, 0, HAL::DISPLAY_WIDTH, HAL::DISPLAY_HEIGHT);
        // The first presentation covers the whole display and fills the images that the partial
        // one below updates. Without it the pixels outside the changed area would have no defined
        // earlier content.
        shown.toDisplay24(shown.toFrameBuffer24(fb, Bitmap::RGB565, &all), &all);

        // A frame changes the frame-buffer area (30, 100, 40, 10); two pixels beside it in the
        // same rows (one right after it) and one in row 0 change unflushed.
        for (int y = 100; y < 110; y++)
        {
            for (int x = 30; x < 70; x++)
            {
                fb[y * 240 + x] = 0xF800;
            }
        }
        // These stand for drawing that was not flushed yet. x = 70 is the first column after the
        // area's 30 to 69, so it catches a conversion that goes one pixel too far; the one at x =
        // 200 catches whole-row conversion.
        const int unflushed[] = {5, 105 * 240 + 200, 105 * 240 + 70};
        for (int i : unflushed)
        {
            fb[i] = 0x07E0;
        }
        // Both conversion steps take the area in display coordinates, so it is transformed first.
        // At rotate90 rows 100 to 109 become columns 210 to 219, and the area becomes (210, 30, 40
        // high, 10 wide).
        Rect changed(30, 100, 40, 10);
        DisplayTransformation::transformFrameBufferToDisplay(changed);
        const uint8* partial =
            shown.toDisplay24(shown.toFrameBuffer24(fb, Bitmap::RGB565, &changed), &changed);

        // A second presentation without history converts everything, which gives the reference.
        // The unflushed pixels get their old values first, since the partial result must still
        // show those.
        SimulatorPresentation full;
        full.setFrameBufferSize(240, 320);
        for (int i : unflushed)
        {
            fb[i] = static_cast<uint16>(i * 37); // as they were when last presented
        }
        const uint8* expected = full.toDisplay24(full.toFrameBuffer24(fb, Bitmap::RGB565));
        EXPECT_EQ(0, memcmp(expected, partial, 240 * 320 * 3)) << "rotation " << rotation;
    }
}

/// Records what each presentation copies instead of drawing it.
class RecordingHAL : public OpenHALSDL2
{
public:
    RecordingHAL(DMA_Interface& dmaInterface, LCD& display, SDL2TouchController& tc)
        : OpenHALSDL2(dmaInterface, display, tc)
    {
    }
    // Noting the rectangle without drawing lets the test run without sdl_init and without a
    // window.
    virtual void renderLCD_FrameBufferToMemory(const Rect& rect, uint8*) { presented.push_back(rect); }
    std::vector<Rect> presented;
};

TEST_F(HALSDL2ConversionTest, PresentationCopiesTheUnionOfTheFlushedAreasOnce)
{
    NoDMA dma;
    LCD16bpp lcd;
    SDL2TouchController tc;
    RecordingHAL hal(dma, lcd, tc);
    hal.setFrameBufferSize(240, 320);
    uint16* first = hal.presentation.getFirstBuffer();
    uint16* second = hal.presentation.getSecondBuffer();
    EXPECT_EQ(first, hal.getTFTFrameBuffer());
    EXPECT_NE(nullptr, hal.getAnimationStorage());

    hal.flushFrameBuffer(Rect(0, 0, 10, 10));
    hal.flushFrameBuffer(Rect(100, 100, 10, 10));
    EXPECT_TRUE(hal.isClientDirty());
    // The swap closes the set of areas flushed so far. The flush after it belongs to the next
    // frame and must not widen the rectangle that presentFrame copies.
    hal.setTFTFrameBuffer(second);
    EXPECT_EQ(second, hal.getTFTFrameBuffer());
    EXPECT_TRUE(hal.presented.empty()) << "the swap only hands the frame over";
    // Drawing of the next frame has begun before the swapped one is presented.
    hal.flushFrameBuffer(Rect(200, 0, 5, 5));
    hal.presentFrame();
    hal.presentFrame();
    ASSERT_EQ(1u, hal.presented.size()) << "one presentation per swap";
    // The smallest rectangle around both areas: from (0, 0) to 100 + 10 along each axis.
    EXPECT_EQ(Rect(0, 0, 110, 110), hal.presented[0]);

    hal.show(first);
    ASSERT_EQ(2u, hal.presented.size());
    EXPECT_EQ(Rect(200, 0, 5, 5), hal.presented[1]) << "the next frame shows only its own areas";
    hal.show(second);
    EXPECT_EQ(2u, hal.presented.size()) << "a frame that changed nothing is not presented";

    // Without an argument the whole frame buffer counts as changed.
    hal.flushFrameBuffer();
    hal.show(first);
    ASSERT_EQ(3u, hal.presented.size());
    EXPECT_EQ(Rect(0, 0, 240, 320), hal.presented[2]);
}

/// A window opened with the offscreen driver, its pixels read back from the renderer.
class HALSDL2WindowTest : public ::testing::Test
{
protected:
    HALSDL2WindowTest() : hal(dma, lcd, tc) {}

    void SetUp() override
    {
        // The offscreen driver has to be in place before sdl_init opens the window, and the reset
        // comes before the title is set so that it cannot undo it.
        ensureOffscreenSDL();
        resetProcessState();
        // Static storage keeps the argument strings alive after SetUp returns. The folder does not
        // exist, which also means that no skin can be picked up from it.
        static char arg0[] = "/nonexistent/folder/app";
        static char* args[] = {arg0, 0};
        HALSDL2::setWindowTitle("MyApplication");
        ASSERT_TRUE(hal.sdl_init(1, args));
    }

    void TearDown() override { resetProcessState(); }

    /// Fills the client frame buffer with an RGB565 colour and shows it.
    void showFrame(uint16 color, Rect area = Rect(0, 0, 240, 320))
    {
        uint16* fb = hal.getClientFrameBuffer();
        for (int y = area.y; y < area.bottom(); y++)
        {
            for (int x = area.x; x < area.right(); x++)
            {
                fb[y * 240 + x] = color;
            }
        }
        hal.flushFrameBuffer(area);
        hal.show(fb);
    }

    /// The window pixel at (x, y) as 0xRRGGBB.
    uint32 windowPixel(int x, int y)
    {
        // Coordinates are those of the window, so zoom and the skin's offset count. Alpha is
        // masked off, which leaves plain 0xRRGGBB to compare with.
        SDL_Rect r = {x, y, 1, 1};
        uint32 pixel = 0;
        SDL_RenderReadPixels(hal.renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        return pixel & 0xFFFFFF;
    }

    void windowSize(int& w, int& h) { SDL_GetWindowSize(hal.sdlWindow(), &w, &h); }

    // Members are built in the order of their declaration. The HAL is given the three others in
    // the constructor, so it has to stand last, which also makes it the first to be destroyed.
    NoDMA dma;
    LCD16bpp lcd;
    SDL2TouchController tc;
    OpenHALSDL2 hal;
};

TEST_F(HALSDL2WindowTest, InitialisationOpensADisplaySizedWindowOnce)
{
    int w = 0;
    int h = 0;
    windowSize(w, h);
    EXPECT_EQ(240, w);
    EXPECT_EQ(320, h);
    EXPECT_TRUE(HAL::USE_DOUBLE_BUFFERING);
    EXPECT_TRUE(HAL::USE_ANIMATION_STORAGE);
    // The path keeps its final slash, so a file name can be appended directly. The folder need not
    // exist.
    EXPECT_STREQ("/nonexistent/folder/", hal.getProgramPath());

    testing::internal::CaptureStdout();
    // The second call returns false before it needs any arguments, so a count of zero and a null
    // pointer do no harm here.
    EXPECT_FALSE(hal.sdl_init(0, 0));
    EXPECT_EQ("SDL already initialized\n", testing::internal::GetCapturedStdout());
}

TEST_F(HALSDL2WindowTest, ProgramPathFromTheProcessArgumentsIsTheExecutablesFolder)
{
    int argc = 0;
    char** argv = HALSDL2::getArgv(&argc);
    ASSERT_GE(argc, 1);
    // Being initialised belongs to the HAL object: this second one can be started while the
    // fixture's HAL already has its window.
    OpenHALSDL2 other(dma, lcd, tc);
    ASSERT_TRUE(other.sdl_init(argc, argv));
    const std::string arg0 = argv[0];
    // Keeps everything up to and including the last slash. Without a slash rfind returns npos,
    // adding 1 wraps to 0, and the expected folder is empty.
    EXPECT_EQ(arg0.substr(0, arg0.rfind('/') + 1), other.getProgramPath());
}

TEST_F(HALSDL2WindowTest, OnlyTheDirtyAreaIsDrawnAgainWhereTheRendererKeepsItsPixels)
{
    // The back buffer is overwritten with magenta behind the presentation's back: a renderer
    // that loses its pixels at a present must get the whole window again, one that keeps
    // them only the changed corner.
    for (bool keeps : {false, true})
    {
        showFrame(0x001F); // blue everywhere
        hal.presentation.setKeepsBackBuffer(keeps);
        SDL_SetRenderDrawColor(hal.renderer(), 255, 0, 255, 255);
        SDL_RenderClear(hal.renderer());
        showFrame(0xF800, Rect(0, 0, 2, 2)); // only a 2 x 2 corner changes
        EXPECT_EQ(0xFF0000u, windowPixel(1, 1)) << keeps;
        // Magenta outside the corner proves that those pixels were left alone; blue proves that
        // they were drawn again from the earlier frame. Pixel (2, 2) is the first one beyond the 2
        // x 2 corner and (239, 319) the last of the window.
        const uint32 outside = keeps ? 0xFF00FFu : 0x0000FFu;
        EXPECT_EQ(outside, windowPixel(2, 2)) << keeps;
        EXPECT_EQ(outside, windowPixel(239, 319)) << keeps;
    }
}

TEST_F(HALSDL2WindowTest, WindowUsesTheSoftwareRendererThatKeepsItsPixels)
{
    SDL_RendererInfo info;
    ASSERT_EQ(0, SDL_GetRendererInfo(hal.renderer(), &info));
    EXPECT_STREQ("software", info.name);
    // The software renderer keeps its pixels after a present, which is the condition for drawing
    // only the dirty area.
    EXPECT_TRUE(hal.window.keepsBackBuffer());
}

TEST_F(HALSDL2WindowTest, ExposedWindowIsRedrawnFromTheShownFrameBuffer)
{
    showFrame(0x07E0);
    SDL_SetRenderDrawColor(hal.renderer(), 255, 0, 255, 255);
    SDL_RenderClear(hal.renderer());
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    // Nothing has been flushed since the frame was shown, so the redraw cannot depend on a dirty
    // area and has to take the whole shown buffer.
    hal.handleEvent(e);
    EXPECT_EQ(0x00FF00u, windowPixel(120, 160));
}

TEST_F(HALSDL2WindowTest, FlashingLeavesTheFlushedAreaLitUntilTheFrameIsShown)
{
    showFrame(0x0000);
    hal.setFlashInvalidatedAreas(true);
    hal.flushFrameBuffer(Rect(0, 0, 10, 10));
    const uint32 lit = windowPixel(5, 5);
    // The flash lights the black area to about half of 255; the tolerance of 2 leaves room for
    // rounding in the blend.
    EXPECT_NEAR(127, static_cast<int>(lit & 0xFF), 2);
    EXPECT_EQ(lit, windowPixel(9, 9));
    // The flushed area ends at column and row 9, so this is the first pixel outside it.
    EXPECT_EQ(0u, windowPixel(10, 10));
    EXPECT_EQ(0u, windowPixel(200, 300));
    // The frame buffer itself was never changed by the flash, so showing it brings the black back.
    hal.show(hal.getClientFrameBuffer());
    EXPECT_EQ(0u, windowPixel(5, 5));
}

TEST_F(HALSDL2WindowTest, TitleShowsMousePositionColourAndModes)
{
    showFrame(0xFFFF);
    const char* title = SDL_GetWindowTitle(hal.sdlWindow());
    EXPECT_STREQ("MyApplication", title);
    // F1 switches the mouse position and colour on, F2 the flash mode. Each acts on release, and
    // pressing it again further down takes its part out of the title.
    hal.handleEvent(keyRelease(SDLK_F1));
    hal.handleEvent(keyRelease(SDLK_F2));
    hal.handleEvent(mouseMotion(120, 160, 0));
    EXPECT_STREQ("MyApplication @120,160=FF.FF.FF (flash)", SDL_GetWindowTitle(hal.sdlWindow()));
    // Column 400 is outside the 240 wide display, so there is no pixel to read and the colour part
    // is left out while the position stays.
    hal.handleEvent(mouseMotion(400, 160, 0));
    EXPECT_STREQ("MyApplication @400,160 (flash)", SDL_GetWindowTitle(hal.sdlWindow()))
        << "no colour outside the display";
    hal.handleEvent(keyRelease(SDLK_F2));
    hal.handleEvent(keyRelease(SDLK_F9));
    EXPECT_STREQ("MyApplication @400,160 (step)", SDL_GetWindowTitle(hal.sdlWindow()));
    hal.handleEvent(keyRelease(SDLK_F1));
    EXPECT_STREQ("MyApplication (step)", SDL_GetWindowTitle(hal.sdlWindow()));
}

TEST_F(HALSDL2WindowTest, ZoomedWindowShowsUnzoomedCoordinatesAndItsZoomInTheTitle)
{
    showFrame(0xFFFF);
    hal.setZoom(2);
    int w = 0;
    int h = 0;
    windowSize(w, h);
    EXPECT_EQ(480, w);
    EXPECT_EQ(640, h);
    EXPECT_EQ(0xFFFFFFu, windowPixel(479, 639)) << "the re-created window shows the display";
    hal.handleEvent(keyRelease(SDLK_F1));
    // Window coordinates are divided by the zoom and rounded down: 241 / 2 = 120 and 321 / 2 =
    // 160.
    hal.handleEvent(mouseMotion(241, 321, 0));
    EXPECT_STREQ("MyApplication @120,160=FF.FF.FF (zoom 2x)", SDL_GetWindowTitle(hal.sdlWindow()));
    hal.setZoom(1);
    // The mouse has not moved, but at zoom 1 its window position (241, 321) is also the display
    // position. That lies just outside 240 x 320, so the colour disappears.
    EXPECT_STREQ("MyApplication @241,321", SDL_GetWindowTitle(hal.sdlWindow()));
}

TEST_F(HALSDL2WindowTest, AZoomThatWouldMakeTheWindowLargerThanTheScreenIsLowered)
{
    // A 4096 x 4096 skin at zoom 8 once asked for a 32768 x 32768 window (4.3 GB).
    SDL_Rect screen;
    ASSERT_EQ(0, SDL_GetDisplayUsableBounds(0, &screen)) << SDL_GetError();
    // Twice the screen along each axis at most.
    screen.w *= 2;
    screen.h *= 2;
    // Finds the largest zoom that fits in twice the screen, never below 1. For a 1024 x 768 screen
    // the limit is 2048 x 1536: zoom 5 needs 1600 rows and is too large, zoom 4 needs 1280 and
    // fits.
    int fitting = 8;
    while (fitting > 1 && (240 * fitting > screen.w || 320 * fitting > screen.h))
    {
        fitting--;
    }
    ASSERT_LT(fitting, 8) << "the offscreen screen is large enough for zoom 8";
    testing::internal::CaptureStdout();
    hal.setZoom(8);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ("Zoom 8 would make a window of 1920 x 2560 pixels, larger than " + std::to_string(screen.w) +
                  " x " + std::to_string(screen.h) + ": zoom " + std::to_string(fitting) + " instead\n",
              said);
    EXPECT_EQ(fitting, hal.getZoom());
    int w = 0;
    int h = 0;
    windowSize(w, h);
    EXPECT_EQ(240 * fitting, w);
    EXPECT_EQ(320 * fitting, h);
    hal.setZoom(1);
}

TEST(SimulatorWindowPlacementTest, WindowsAreKeptOnTheScreen)
{
    const Rect screen(0, 0, 800, 600);
    // A new window is moved wholly onto the screen: x = 700 with width 240 becomes 800 - 240 =
    // 560, and a window larger than the screen starts at 0. A dragged window only has to keep 32
    // pixels in reach: far left gives 32 - 240 = -208, far right 800 - 32 = 768. Its top is not
    // allowed above the screen, so y = -1000 becomes 0 and not a negative value.
    const struct
    {
        int x, y, w, h;
        int fitX, fitY;       // a new window
        int cornerX, cornerY; // a window dragged there
    } cases[] = {
        {100, 100, 240, 320, 100, 100, 100, 100},   // on screen: left alone
        {-1000, -1000, 240, 320, 0, 0, -208, 0},    // far off the top left
        {700, 500, 240, 320, 560, 280, 700, 500},   // hanging over the bottom right
        {2000, 2000, 240, 320, 560, 280, 768, 568}, // far off the bottom right
        {50, 50, 1000, 1000, 0, 0, 50, 50},         // larger than the screen
        {-990, 100, 1000, 1000, 0, 0, -968, 100},   // larger, dragged to the left
    };
    for (const auto& c : cases)
    {
        int x = c.x;
        int y = c.y;
        SimulatorWindow::fitOnScreen(x, y, c.w, c.h, screen);
        EXPECT_EQ(c.fitX, x) << c.x << "," << c.y;
        EXPECT_EQ(c.fitY, y) << c.x << "," << c.y;
        // Both functions change x and y in place, so the second one needs the starting position
        // again.
        x = c.x;
        y = c.y;
        SimulatorWindow::keepCornerOnScreen(x, y, c.w, c.h, screen);
        EXPECT_EQ(c.cornerX, x) << c.x << "," << c.y;
        EXPECT_EQ(c.cornerY, y) << c.x << "," << c.y;
    }
}

TEST_F(HALSDL2WindowTest, DefaultTitleNamesTheFramework)
{
    HALSDL2::setWindowTitle(0);
    // Only the first 15 characters are compared, which leaves the version number after the v open.
    // A null title selects this default.
    EXPECT_EQ(0, strncmp("HMI simulator v", HALSDL2::getWindowTitle(), 15)) << HALSDL2::getWindowTitle();
}

TEST_F(HALSDL2WindowTest, RecreatedWindowKeepsItsPlaceBelowTheTopMargin)
{
    // A re-created window starts no higher than row 50 and no further left than column 0; a
    // position inside these limits is kept as it was.
    const struct
    {
        int x, y, expectedX, expectedY;
    } cases[] = {{100, 10, 100, 50}, {-20, 200, 0, 200}, {30, 60, 30, 60}};
    for (const auto& c : cases)
    {
        SDL_SetWindowPosition(hal.sdlWindow(), c.x, c.y);
        hal.recreateWindow(false);
        int x = 0;
        int y = 0;
        SDL_GetWindowPosition(hal.sdlWindow(), &x, &y);
        EXPECT_EQ(c.expectedX, x) << c.x << "," << c.y;
        EXPECT_EQ(c.expectedY, y) << c.x << "," << c.y;
    }
}

TEST_F(HALSDL2WindowTest, F4WithoutSkinTogglesTheBorderAndKeepsTheContent)
{
    showFrame(0x001F);
    EXPECT_FALSE(SDL_GetWindowFlags(hal.sdlWindow()) & SDL_WINDOW_BORDERLESS);
    hal.handleEvent(keyRelease(SDLK_F4));
    EXPECT_TRUE(SDL_GetWindowFlags(hal.sdlWindow()) & SDL_WINDOW_BORDERLESS);
    // No frame is shown after the toggle, so the blue must have been drawn again from the buffer
    // already on display.
    EXPECT_EQ(0x0000FFu, windowPixel(120, 160));
    hal.handleEvent(keyRelease(SDLK_F4));
    EXPECT_FALSE(SDL_GetWindowFlags(hal.sdlWindow()) & SDL_WINDOW_BORDERLESS);
}

/// A skin image: red frame of w x h with a hole of alpha holeAlpha for the display at (ox, oy).
SDL_Surface* makeSkin(int w, int h, int ox, int oy, Uint8 holeAlpha, Uint8 edgeAlpha = 255)
{
    // The caller owns the surface and has to free it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; y++)
    {
        for (int x = 0; x < w; x++)
        {
            const bool hole = x >= ox && x < ox + 240 && y >= oy && y < oy + 320;
            // Only the leftmost column outside the hole takes edgeAlpha, so a test can add soft
            // pixels without touching the hole.
            const Uint8 a = hole ? holeAlpha : (x == 0 ? edgeAlpha : 255);
            // The pitch is the row length in bytes and may include padding, so it is divided by 4
            // to step through 32-bit pixels.
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = (Uint32(a) << 24) | 0xFF0000;
        }
    }
    return s;
}

TEST_F(HALSDL2WindowTest, AlphaCheckTellsOpaqueHoledAndSoftSkinsApart)
{
    // The two answers are independent. A fully transparent hole makes the skin not opaque, while
    // an alpha between 0 and 255 makes it semi-transparent: 128 at the edge with a solid hole
    // gives true for both.
    const struct
    {
        Uint8 hole, edge;
        bool opaque, semi;
    } cases[] = {
        {255, 255, true, false}, {0, 255, false, false}, {255, 128, true, true}, {0, 1, false, true}};
    for (const auto& c : cases)
    {
        SDL_Surface* s = makeSkin(250, 330, 5, 5, c.hole, c.edge);
        bool opaque = false;
        bool semi = true;
        hal.alphaChannelCheck(s, opaque, semi);
        EXPECT_EQ(c.opaque, opaque) << int(c.hole) << "/" << int(c.edge);
        EXPECT_EQ(c.semi, semi) << int(c.hole) << "/" << int(c.edge);
        SDL_FreeSurface(s);
    }
    // Images without an alpha channel are opaque, whatever their pixels hold.
    for (Uint32 format : {SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_RGB888})
    {
        SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, format);
        // Both start at the opposite of the expected answer, so a check that returns without
        // writing them fails.
        bool opaque = false;
        bool semi = true;
        hal.alphaChannelCheck(rgb, opaque, semi);
        EXPECT_TRUE(opaque) << SDL_GetPixelFormatName(format);
        EXPECT_FALSE(semi) << SDL_GetPixelFormatName(format);
        SDL_FreeSurface(rgb);
    }
}

// Gives each test its own folder in the build tree, named after the test, and makes the HAL
// believe that the program lives there. loadSkin then finds portrait.png where writeSkin puts it,
// and tests running side by side do not overwrite each other's skin.
class HALSDL2SkinTest : public HALSDL2WindowTest
{
protected:
    void SetUp() override
    {
        // Has to run first: sdl_init sets the program path from its arguments and would replace
        // the one set below.
        HALSDL2WindowTest::SetUp();
        folder = std::string(HMI_BINARY_DIR) + "/tests/simulator_skin_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The result is ignored because the folder may remain from an earlier run; TearDown
        // removes only the image.
        mkdir(folder.c_str(), 0755);
        hal.setProgramPath((folder + "/app").c_str());
    }
    void TearDown() override
    {
        remove((folder + "/portrait.png").c_str());
        HALSDL2WindowTest::TearDown();
    }
    void writeSkin(Uint8 holeAlpha)
    {
        // The hole is centred: 30 + 240 + 30 = 300 across and 40 + 320 + 40 = 400 down.
        SDL_Surface* s = makeSkin(300, 400, 30, 40, holeAlpha);
        ASSERT_EQ(0, IMG_SavePNG(s, (folder + "/portrait.png").c_str()));
        SDL_FreeSurface(s);
    }
    std::string folder;
};

TEST_F(HALSDL2SkinTest, SkinNextToTheExecutableFramesTheDisplay)
{
    writeSkin(0); // the display shows through a transparent hole: the skin lies on top
    showFrame(0xFFFF);
    hal.loadSkin(ORIENTATION_PORTRAIT, 30, 40);
    int w = 0;
    int h = 0;
    windowSize(w, h);
    EXPECT_EQ(300, w);
    EXPECT_EQ(400, h);
    EXPECT_EQ(30, hal.getCurrentSkinX());
    EXPECT_FALSE(hal.currentSkin->isOpaque);
    hal.redrawWholeDisplay();
    EXPECT_EQ(0xFF0000u, windowPixel(10, 10));
    EXPECT_EQ(0xFFFFFFu, windowPixel(35, 45));
    // The last display pixel, 30 + 239 across and 40 + 319 down; the next one diagonally belongs
    // to the skin again.
    EXPECT_EQ(0xFFFFFFu, windowPixel(269, 359));
    EXPECT_EQ(0xFF0000u, windowPixel(270, 360));

    // The mouse is in window coordinates; touch arrives in display coordinates.
    hal.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 35, 45));
    int32 x = 0;
    int32 y = 0;
    EXPECT_TRUE(tc.sampleTouch(x, y));
    EXPECT_EQ(5, x);
    EXPECT_EQ(5, y);

    // F4 takes the skin away and brings it back.
    hal.handleEvent(keyRelease(SDLK_F4));
    windowSize(w, h);
    EXPECT_EQ(240, w);
    // With the skin gone the window is the bare display, so the point that was red frame before
    // now shows the white frame.
    EXPECT_EQ(0xFFFFFFu, windowPixel(10, 10));
    EXPECT_EQ(0, hal.getCurrentSkinX());
    hal.handleEvent(keyRelease(SDLK_F4));
    windowSize(w, h);
    EXPECT_EQ(300, w);
}

TEST_F(HALSDL2SkinTest, OpaqueSkinIsDrawnUnderTheDisplay)
{
    writeSkin(255);
    showFrame(0x001F);
    hal.loadSkin(ORIENTATION_PORTRAIT, 30, 40);
    EXPECT_TRUE(hal.currentSkin->isOpaque);
    hal.redrawWholeDisplay();
    EXPECT_EQ(0xFF0000u, windowPixel(29, 39));
    // A solid skin drawn on top would hide the display, so here the order is reversed and the
    // display covers the skin from its corner at (30, 40).
    EXPECT_EQ(0x0000FFu, windowPixel(30, 40));
}

TEST_F(HALSDL2SkinTest, MissingSkinIsReportedAndLeavesThePlainWindow)
{
    testing::internal::CaptureStdout();
    hal.loadSkin(ORIENTATION_PORTRAIT, 30, 40);
    EXPECT_EQ("Unable to load skin image from " + folder + "/portrait.png\n",
              testing::internal::GetCapturedStdout());
    // A null skin stands for the plain window, whose width is checked next.
    EXPECT_EQ(nullptr, hal.currentSkin);
    int w = 0;
    int h = 0;
    windowSize(w, h);
    EXPECT_EQ(240, w);
}

TEST_F(HALSDL2SkinTest, SkinFromAnyPathIsCentredAroundTheDisplay)
{
    writeSkin(0);
    showFrame(0xFFFF);
    // No position is given, so it follows from the sizes: (300 - 240) / 2 = 30 and (400 - 320) / 2
    // = 40.
    EXPECT_TRUE(hal.loadSkinFile(ORIENTATION_PORTRAIT, (folder + "/portrait.png").c_str()));
    EXPECT_EQ(30, hal.getCurrentSkinX());
    EXPECT_EQ(40, hal.getCurrentSkinY());
    hal.redrawWholeDisplay();
    EXPECT_EQ(0xFF0000u, windowPixel(29, 39));
    EXPECT_EQ(0xFFFFFFu, windowPixel(30, 40));
}

TEST_F(HALSDL2SkinTest, UnusableSkinFilesAreRefusedWithAMessageNamingThem)
{
    const std::string skins = std::string(HMI_SOURCE_DIR) + "/tests/simulator/skins/";
    const struct
    {
        const char* file;
        std::string message; // after the path
    } cases[] = {
        // Decoded, this one would have made a window of 8000 x 8000 pixels.
        {"too_large_8000x8000.png", " is 8000 x 8000 pixels, larger than 4096 x 4096"},
        {"smaller_than_display_100x100.png", " is 100 x 100 pixels, smaller than the 240 x 320 display"},
        {"missing.png", ": No such file or directory"},
        // Other formats are never decoded: their decoders allocated what their headers claimed
        // (3.5 GB and a crash for this TGA) before any size was checked.
        {"huge_30000x30000.tga", ": not a PNG image"},
        {"huge_30000x30000.bmp", ": not a PNG image"},
        {"huge_30000x30000.ppm", ": not a PNG image"},
    };
    for (const auto& c : cases)
    {
        // A good skin is loaded before each bad one. The failed load must then also take that skin
        // away and return the window to 240 pixels, not just leave things as they were.
        writeSkin(0);
        ASSERT_TRUE(hal.loadSkinFile(ORIENTATION_PORTRAIT, (folder + "/portrait.png").c_str()));
        const std::string path = skins + c.file;
        testing::internal::CaptureStdout();
        const hmi::Result loaded = hal.loadSkinFile(ORIENTATION_PORTRAIT, path.c_str());
        EXPECT_FALSE(loaded) << c.file;
        EXPECT_EQ("", testing::internal::GetCapturedStdout()) << "the caller reports it";
        // A message that starts with a colon gives a reason for a failed load; the others describe
        // the size and have a different opening.
        const std::string expected = c.message[0] == ':'
                                         ? "Unable to load skin image from " + path + c.message
                                         : "Skin image " + path + c.message;
        EXPECT_EQ(expected, loaded.message());
        EXPECT_EQ(nullptr, hal.currentSkin) << c.file;
        int w = 0;
        int h = 0;
        windowSize(w, h);
        EXPECT_EQ(240, w) << c.file;
    }
    // A damaged PNG is refused with libpng's own words, which it no longer prints itself.
    const std::string cut = skins + "corrupt_cut_short.png";
    const hmi::Result loaded = hal.loadSkinFile(ORIENTATION_PORTRAIT, cut.c_str());
    const std::string prefix = "Unable to load skin image from " + cut + ": ";
    EXPECT_EQ(0u, loaded.message().find(prefix)) << loaded.message();
    // There must be some text after the prefix, but its wording belongs to libpng and is not fixed
    // here.
    EXPECT_GT(loaded.message().size(), prefix.size()) << loaded.message();
}

TEST_F(HALSDL2SkinTest, TheSkinBesideTheExecutableKeepsItsOneMessage)
{
    // A damaged portrait.png: the message of before, without a reason, and the plain window.
    ASSERT_EQ(0, system(("cp '" + std::string(HMI_SOURCE_DIR) +
                         "/tests/simulator/skins/huge_30000x30000.tga' '" + folder + "/portrait.png'")
                            .c_str()));
    testing::internal::CaptureStdout();
    hal.loadSkin(ORIENTATION_PORTRAIT, 30, 40);
    EXPECT_EQ("Unable to load skin image from " + folder + "/portrait.png\n",
              testing::internal::GetCapturedStdout());
    EXPECT_EQ(nullptr, hal.currentSkin);
}

TEST(HALSDL2SkinDeathTest, LoadingASkinBeforeInitialisationIsAProgrammingError)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    resetProcessState();
    NoDMA dma;
    LCD16bpp lcd;
    SDL2TouchController tc;
    HALSDL2 hal(dma, lcd, tc, 240, 320);
    // The parentheses are escaped because the expected text is a regular expression.
    EXPECT_DEATH(hal.loadSkin(ORIENTATION_PORTRAIT, 0, 0),
                 "sdl_initialized && \"Please call sdl_init\\(\\) before loading a skin\"");
}

/// A thread-safe allocator holding a queue of finished blocks.
class QueueAllocator : public FrameBufferAllocator
{
public:
    // Each block owns its pixels, one 16-bit word each, in rows of rect.width without padding.
    struct Block
    {
        Rect rect;
        std::vector<uint16> pixels;
    };
    // No drawing goes through this allocator; the tests queue finished blocks with add instead.
    virtual uint16 allocateBlock(const uint16, const uint16, const uint16, const uint16, uint8*&)
    {
        return 0;
    }
    virtual void markBlockReadyForTransfer() { marked++; }
    virtual bool hasBlockReadyForTransfer()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return !ready.empty();
    }
    // The queue must not be empty, so hasBlockReadyForTransfer has to be asked first. The returned
    // pointer outlives the lock: adding at the back of a deque does not move existing elements,
    // and the front block stays until freeBlockAfterTransfer removes it.
    virtual const uint8* getBlockForTransfer(Rect& rect)
    {
        std::lock_guard<std::mutex> lock(mutex);
        rect = ready.front().rect;
        return reinterpret_cast<const uint8*>(ready.front().pixels.data());
    }
    // Fetching a block does not take it off the queue, so looking at it is the same operation.
    virtual const uint8* peekBlockForTransfer(Rect& rect) { return getBlockForTransfer(rect); }
    virtual bool hasEmptyBlock() { return true; }
    virtual void freeBlockAfterTransfer()
    {
        std::lock_guard<std::mutex> lock(mutex);
        ready.pop_front();
        freed++;
    }
    void add(Rect rect, uint16 color)
    {
        // The test's thread adds blocks while the transfer thread may be reading the queue.
        std::lock_guard<std::mutex> lock(mutex);
        ready.push_back(Block{rect, std::vector<uint16>(rect.width * rect.height, color)});
    }
    std::mutex mutex;
    std::deque<Block> ready;
    int marked = 0;
    int freed = 0;
};

TEST(HALSDL2PartialTest, TransferThreadCopiesFinishedBlocksIntoTheShownBuffer)
{
    ensureOffscreenSDL();
    resetProcessState();
    NoDMA dma;
    LCD16bpp lcd;
    SDL2TouchController tc;
    OpenHALSDL2 hal(dma, lcd, tc);
    QueueAllocator allocator;
    // The strategy and the allocator have to be set before sdl_init, which refuses to start the
    // partial strategy without an allocator.
    hal.setStrategy(HAL::REFRESH_STRATEGY_PARTIAL_FRAMEBUFFER);
    hal.setFrameBufferAllocator(&allocator);
    static char arg0[] = "app";
    static char* args[] = {arg0, 0};
    ASSERT_TRUE(hal.sdl_init(1, args));

    uint16* shown = hal.getTFTFrameBuffer();
    allocator.add(Rect(2, 3, 4, 2), 0xF800);
    allocator.add(Rect(236, 318, 8, 8), 0x07E0); // reaches past the frame buffer
    // With this strategy a flush marks the drawn block as ready in the allocator and does not
    // extend the dirty area.
    hal.flushFrameBuffer(Rect(2, 3, 4, 2));
    EXPECT_EQ(1, allocator.marked);
    EXPECT_TRUE(hal.presentation.getDirty().isEmpty()) << "blocks are not collected as dirty";
    FrameBufferAllocatorSignalBlockDrawn();
    FrameBufferAllocatorSignalBlockDrawn(); // a second signal must not count twice
    // By the time this returns both blocks must have been copied, which is why the counts and
    // pixels below can be checked without further waiting.
    hal.setTFTFrameBuffer(hal.getClientFrameBuffer());

    EXPECT_EQ(shown, hal.getTFTFrameBuffer()) << "the shown buffer stays";
    EXPECT_EQ(2, allocator.freed);
    EXPECT_EQ(0xF800, shown[3 * 240 + 2]);
    // The first block covers columns 2 to 5 of rows 3 and 4, so this is its last pixel. Column 6
    // and row 5, checked next, must stay untouched.
    EXPECT_EQ(0xF800, shown[4 * 240 + 5]);
    EXPECT_EQ(0, shown[4 * 240 + 6]);
    EXPECT_EQ(0, shown[5 * 240 + 2]);
    // Of the 8 x 8 block only columns 236 to 239 and rows 318 and 319 exist; the rest has to be
    // cut off and not written past the buffer.
    EXPECT_EQ(0x07E0, shown[319 * 240 + 239]);
    // A plain TEST has no TearDown, so the state is reset by hand for the tests after it.
    resetProcessState();
}

TEST(HALSDL2PartialDeathTest, PartialStrategyNeedsAnAllocator)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    ensureOffscreenSDL();
    resetProcessState();
    NoDMA dma;
    LCD16bpp lcd;
    SDL2TouchController tc;
    OpenHALSDL2 hal(dma, lcd, tc);
    hal.setStrategy(HAL::REFRESH_STRATEGY_PARTIAL_FRAMEBUFFER);
    static char arg0[] = "app";
    static char* args[] = {arg0, 0};
    // The allocator is left out on purpose. The start happens in the child process, so the parent
    // is left without a window or thread to clean up.
    EXPECT_DEATH(hal.sdl_init(1, args),
                 "getFrameBufferAllocator\\(\\) && \"Framebuffer allocator must be provided "
                 "when using REFRESH_STRATEGY_PARTIAL_FRAMEBUFFER\"");
}

TEST(HALSDL2PartialDeathTest, TransferThreadRefusesFrameBuffersOtherThan16Or24Bits)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    ensureOffscreenSDL();
    resetProcessState();
    NoDMA dma;
    FormatLCD lcd;
    SDL2TouchController tc;
    OpenHALSDL2 hal(dma, lcd, tc);
    QueueAllocator allocator;
    hal.setStrategy(HAL::REFRESH_STRATEGY_PARTIAL_FRAMEBUFFER);
    hal.setFrameBufferAllocator(&allocator);
    static char arg0[] = "app";
    static char* args[] = {arg0, 0};
    // The whole sequence runs inside the child process, because the assertion fires on the
    // transfer thread that sdl_init starts there. The final wait keeps the child from finishing
    // before that thread has looked at the block. If sdl_init fails, nothing aborts and the test
    // fails.
    auto transferOneBlock = [&]
    {
        lcd.format = Bitmap::ARGB8888;
        if (hal.sdl_init(1, args))
        {
            allocator.add(Rect(0, 0, 4, 4), 0xFFFF);
            FrameBufferAllocatorSignalBlockDrawn();
            FrameBufferAllocatorWaitOnTransfer();
        }
    };
    EXPECT_DEATH(transferOneBlock(),
                 "!\"HALSDL2::REFRESH_STRATEGY_PARTIAL_FRAMEBUFFER only supports 16bit or "
                 "24bit framebuffer\", file");
}

/// Every sleep lasts 100 ms, six vertical-sync intervals.
class SlowClock : public FakeClock
{
public:
    // The requested time is ignored. After a single sleep the clock is already past the time of
    // frame 3, so events tied to the clock would fire too early.
    virtual void delay(uint32) { now += 100; }
};

/// The command line's session in a window: F6 shows the frame statistics in the title, and
/// script events fire at their frame however the wall clock runs.
class SimulatorSessionTest : public HALSDL2WindowTest
{
protected:
    /// Runs the window loop for the given number of frames with a script that touches and
    /// types at frame 3, on a clock whose every sleep lasts six vertical-sync intervals.
    void runScriptInWindow(uint32 frames)
    {
        const std::string script = scratchPath("window_script.txt");
        FILE* file = fopen(script.c_str(), "w");
        ASSERT_TRUE(file);
        fputs("hmi-input 1\n3 down 10 20\n3 key 97\n", file);
        fclose(file);
        SlowClock clock;
        hal.setClock(&clock);
        SimulatorOptions options;
        options.inputFile = script;
        options.frames = frames;
        ASSERT_TRUE(session.install(hal, options));
        hal.taskEntry();
        // The clock is a local object and the HAL outlives it, so it is unhooked before this
        // function returns.
        hal.setClock(0);
        remove(script.c_str());
        EXPECT_EQ(static_cast<int>(frames), hal.ticks);
    }

    // As a member of the derived fixture it is destroyed before the HAL in the base class. The
    // opposite order has its own test below.
    SimulatorSession session;
};

// The program's session is static and outlives the HAL it was installed on; at exit its
// destructor unhooked itself from the HAL long gone (a use after return under AddressSanitizer).
TEST(SimulatorSessionLifetime, SessionOutlivingItsHALNoLongerTouchesItAtTheEnd)
{
    ensureOffscreenSDL();
    NoDMA dma;
    LCD16bpp lcd;
    SDL2TouchController tc;
    SimulatorSession session;
    {
        std::unique_ptr<HALSDL2> hal(new HALSDL2(dma, lcd, tc, 240, 320));
        ASSERT_TRUE(session.install(*hal, SimulatorOptions()));
    }
    // The session ends here; with the HAL's memory poisoned a touch of it would be reported.
}

TEST_F(SimulatorSessionTest, F6ShowsTheFrameStatisticsInTheTitleUntilPressedAgain)
{
    ASSERT_TRUE(session.install(hal, SimulatorOptions()));
    hal.frameStep();
    EXPECT_STREQ("MyApplication", SDL_GetWindowTitle(hal.sdlWindow()));
    hal.handleEvent(keyRelease(SDLK_F6));
    const std::string shown = SDL_GetWindowTitle(hal.sdlWindow());
    // The statistics are appended to the title as they are; their text brings its own separator.
    EXPECT_EQ("MyApplication" + session.titleText(), shown);
    EXPECT_EQ(0u, shown.find("MyApplication | ")) << shown;
    EXPECT_NE(std::string::npos, shown.find(" fps ")) << shown;
    EXPECT_NE(std::string::npos, shown.find(" rects")) << shown;
    hal.handleEvent(keyRelease(SDLK_F6));
    EXPECT_STREQ("MyApplication", SDL_GetWindowTitle(hal.sdlWindow()));
}

TEST_F(SimulatorSessionTest, ScriptEventsInAWindowWaitForTheirFrameWhateverTheClockSays)
{
    // The run ends one frame before the script's events at frame 3, so neither the key nor the
    // touch may have arrived although the clock is far ahead.
    runScriptInWindow(2);
    uint8 key = 0;
    EXPECT_FALSE(hal.getInput().takeKey(key));
    EXPECT_EQ(0, hal.getInput().getQueuedTouches());
}

TEST_F(SimulatorSessionTest, ScriptEventsInAWindowFireAtTheirFrame)
{
    // One frame more than in the test above, and both events are there: they fire within frame 3,
    // not after it.
    runScriptInWindow(3);
    uint8 key = 0;
    EXPECT_TRUE(hal.getInput().takeKey(key));
    EXPECT_EQ(97, key);
    EXPECT_EQ(1, hal.getInput().getQueuedTouches());
    EXPECT_EQ(10, hal.getInput().getTouchX());
    EXPECT_EQ(20, hal.getInput().getTouchY());
}

TEST_F(SimulatorSessionTest, AnImageThatCannotBeWrittenStopsTheRunThereWithStatusTwo)
{
    // A regular file where the image's folder should be: the image cannot be written.
    const std::string blocker = scratchPath("session_blocker.txt");
    FILE* file = fopen(blocker.c_str(), "w");
    ASSERT_TRUE(file);
    fclose(file);
    const std::string script = scratchPath("session_failing_script.txt");
    file = fopen(script.c_str(), "w");
    ASSERT_TRUE(file);
    fprintf(file, "hmi-input 1\n3 screenshot %s/shot.png\n", blocker.c_str());
    fclose(file);
    SimulatorOptions options;
    options.inputFile = script;
    // Ten is only the upper limit, so a run that ends after three ticks was stopped by the failed
    // image.
    options.frames = 10;
    ASSERT_TRUE(session.install(hal, options));
    SlowClock clock;
    hal.setClock(&clock);
    testing::internal::CaptureStderr();
    hal.taskEntry(); // returns: nothing ends the process
    const std::string err = testing::internal::GetCapturedStderr();
    // Comes before the checks, since the clock is local and the fixture's HAL lives on until after
    // the test.
    hal.setClock(0);
    EXPECT_EQ(3, hal.ticks) << "no frame runs after the one that failed";
    EXPECT_EQ(2, session.getExitStatus());
    // Only the path and the fixed part are compared; the reason that follows comes from the
    // system.
    EXPECT_EQ(0u, err.find(blocker + "/shot.png: cannot write the image: ")) << err;
    remove(script.c_str());
    remove(blocker.c_str());
}

} // namespace
} // namespace test
} // namespace hmi
