#ifndef BENCH_SCENESCREEN_HPP
#define BENCH_SCENESCREEN_HPP

// The scenes every platform runs, shared by the host's frame benchmarks (Scenes.hpp) and the
// board image that counts instructions on the target (board/BoardFrames.cpp): real widgets on
// one screen, bitmaps drawn by code, and one text in the widget tests' 12-pixel 4 bpp DejaVu
// Sans (tests/widgets/fonts, whose tables are constant: on a board they stay in flash).
// Nothing here allocates or prints; the caller lends the bitmaps' memory.
//
//   text             20 lines of 30 glyphs, redrawn whole
//   image_bilinear   a 150 x 150 RGB565 bitmap scaled 1.2 and turned 3 degrees a frame,
//   image_nearest    bilinear and nearest-neighbour, redrawn whole
//   opaque_image     a 240 x 320 RGB565 bitmap over the whole display, redrawn whole

#include <bitmap/BitmapTestAccess.hpp>

#include <hmi/Bitmap.hpp>
#include <hmi/GeneratedFont.hpp>
#include <hmi/Screen.hpp>
#include <hmi/TextTables.hpp>
#include <hmi/Texts.hpp>
#include <hmi/TypedText.hpp>
#include <hmi/widgets/Box.hpp>
#include <hmi/widgets/Image.hpp>
#include <hmi/widgets/TextArea.hpp>
#include <hmi/widgets/TextureMappedImage.hpp>

#include <cstring>

hmi::GeneratedFont& getFont_widgets_sans_12();

namespace hmi
{
namespace bench
{
const uint16 SCENE_WIDTH = 240;
const uint16 SCENE_HEIGHT = 320;
const uint16 TEXTURE_SIDE = 150;
const uint32 TEXTURE_PIXELS = TEXTURE_SIDE * TEXTURE_SIDE;
const uint32 PICTURE_PIXELS = SCENE_WIDTH * SCENE_HEIGHT;

/// A hash (64-bit FNV-1a) of the pixels of a 240 x 320 frame buffer, which the board image and
/// the host print after a scene's frames so that scripts/board_scenes.sh can compare them.
inline unsigned long long frameHash(const uint16_t* frame)
{
    unsigned long long h = 14695981039346656037ull;
    for (uint32 i = 0; i < PICTURE_PIXELS; i++)
    {
        h = (h ^ frame[i]) * 1099511628211ull;
    }
    return h;
}

/// The scenes' bitmaps, drawn by code: a 150 x 150 texture and a full-screen picture, both
/// opaque RGB565. Registering them replaces the application's table.
class SceneBitmaps
{
public:
    enum
    {
        TEXTURE,
        PICTURE,
        COUNT
    };

    /// Draws the bitmaps into `texture` (TEXTURE_PIXELS) and `picture` (PICTURE_PIXELS) and
    /// registers them with `cache` (`cacheBytes`; none when 0) as the bitmap cache, with room
    /// for one dynamic bitmap.
    SceneBitmaps(uint16_t* texture, uint16_t* picture, uint16_t* cache, uint32 cacheBytes)
    {
        for (int y = 0; y < TEXTURE_SIDE; y++)
        {
            for (int x = 0; x < TEXTURE_SIDE; x++)
            {
                const int r = (x * 255) / (TEXTURE_SIDE - 1);
                const int g = ((x ^ y) & 16) != 0 ? 0xE0 : 0x30;
                const int b = (y * 255) / (TEXTURE_SIDE - 1);
                texture[x + y * TEXTURE_SIDE] =
                    static_cast<uint16_t>(((r << 8) & 0xF800) | ((g << 3) & 0x07E0) | (b >> 3));
            }
        }
        for (uint32 i = 0; i < PICTURE_PIXELS; i++)
        {
            picture[i] = static_cast<uint16_t>(i * 0x9E37u);
        }
        const auto bytes = [](const void* p) { return static_cast<const uint8_t*>(p); };
        // Fields: data, extra data, width, height, solid x, y, width, format bits 3-5, solid
        // height, format bits 0-2.
        table[TEXTURE] = {bytes(texture), 0, TEXTURE_SIDE, TEXTURE_SIDE,  0, 0,
                          TEXTURE_SIDE,   0, TEXTURE_SIDE, Bitmap::RGB565};
        table[PICTURE] = {bytes(picture), 0, SCENE_WIDTH,  SCENE_HEIGHT,  0, 0,
                          SCENE_WIDTH,    0, SCENE_HEIGHT, Bitmap::RGB565};
        BitmapTestAccess::reset();
        Bitmap::registerBitmapDatabase(table, COUNT, cache, cacheBytes, 1);
    }

private:
    Bitmap::BitmapData table[COUNT];
};

/// The scenes' one typed text: a wildcard alone, left aligned, in the 12-pixel font; one
/// language given as a translation. Registering it replaces the application's texts.
class SceneTexts
{
public:
    enum
    {
        WILDCARD_LEFT,
        COUNT
    };

    SceneTexts()
    {
        // Header, the text (the wildcard marker and its end), the index of its first
        // character, then its typed-text record.
        const UnicodeChar text[2] = {2, 0};
        const uint32_t index = 0;
        TypedText::TypedTextData record = {};
        record.fontIdx = 0;
        record.alignment = LEFT;
        record.direction = TEXT_DIRECTION_LTR;
        const TranslationHeader header = {TEXT_AT, INDEX_AT, RECORD_AT};
        uint8_t* b = reinterpret_cast<uint8_t*>(blob);
        std::memcpy(b, &header, sizeof(header));
        std::memcpy(b + TEXT_AT, text, sizeof(text));
        std::memcpy(b + INDEX_AT, &index, sizeof(index));
        std::memcpy(b + RECORD_AT, &record, sizeof(record));

        fonts[0] = &getFont_widgets_sans_12();
        translations[0] = 0;
        const TextTables t = {1, 0, 0, 0, fonts, COUNT, translations};
        tables = t;
        Texts::setTables(&tables);
        Texts::setTranslation(0, blob);
        Texts::setLanguage(0);
        TypedText::registerTexts(&texts);
    }

private:
    static const uint32_t TEXT_AT = sizeof(TranslationHeader);
    static const uint32_t INDEX_AT = TEXT_AT + 2 * sizeof(UnicodeChar);
    static const uint32_t RECORD_AT = INDEX_AT + sizeof(uint32_t);
    static const uint32_t BYTES = RECORD_AT + sizeof(TypedText::TypedTextData);

    uint32_t blob[(BYTES + 3) / 4]; // 4-byte aligned translation
    const Font* fonts[1];
    const TranslationHeader* translations[1];
    TextTables tables;
    Texts texts;
};

/// The screen of the scenes: a black background, and over it the widgets of the one scene
/// start() chose. Its tick turns the image of the image scenes.
class SceneScreen : public Screen
{
public:
    /// The scenes of this screen, ended by a null pointer.
    static const char* const* names()
    {
        static const char* const list[] = {"text", "image_bilinear", "image_nearest", "opaque_image", 0};
        return list;
    }

    SceneScreen()
    {
        background.setPosition(0, 0, SCENE_WIDTH, SCENE_HEIGHT);
        background.setColor(0);
        add(background);
    }

    /// Adds the widgets of the named scene (once the scene's bitmaps and texts are
    /// registered); false for a name that is none of names().
    bool start(const char* name)
    {
        if (std::strcmp(name, "text") == 0)
        {
            startText();
        }
        else if (std::strcmp(name, "image_bilinear") == 0 || std::strcmp(name, "image_nearest") == 0)
        {
            startImage(std::strcmp(name, "image_bilinear") == 0);
        }
        else if (std::strcmp(name, "opaque_image") == 0)
        {
            picture.setBitmap(Bitmap(SceneBitmaps::PICTURE));
            picture.setXY(0, 0);
            add(picture);
        }
        else
        {
            return false;
        }
        wholeRedraws = true;
        return true;
    }

    /// True for the scenes of names(), whose every frame redraws the whole display; a scene of
    /// the caller's own widgets draws what they invalidate.
    bool redrawsWhole() const { return wholeRedraws; }

    virtual void handleTickEvent() override
    {
        if (turningImage)
        {
            angle += 3.0f; // degrees
            turning.updateAngles(0, 0, angle);
        }
    }

    Box background;

private:
    void startText()
    {
        static const char* const words = "Pack my box with five dozen liquor jugs; 0123456789 AVA WAVE! ";
        const size_t wordsLength = std::strlen(words);
        for (int i = 0; i < LINES; i++)
        {
            for (int c = 0; c < GLYPHS_PER_LINE; c++)
            {
                lineTexts[i][c] = static_cast<UnicodeChar>(words[(i * 7 + c) % wordsLength]);
            }
            lineTexts[i][GLYPHS_PER_LINE] = 0;
            lines[i].setPosition(2, static_cast<int16>(2 + i * 15), SCENE_WIDTH - 4, 15);
            lines[i].setTypedText(TypedText(SceneTexts::WILDCARD_LEFT));
            lines[i].setWildcard1(lineTexts[i]);
            lines[i].setColor(0xFFFFFF);
            add(lines[i]);
        }
    }

    void startImage(bool bilinear)
    {
        turning.setPosition(0, 0, SCENE_WIDTH, SCENE_HEIGHT);
        turning.setBitmap(Bitmap(SceneBitmaps::TEXTURE));
        turning.setBitmapPosition(45, 85);
        turning.setScale(1.2f);
        turning.setCameraDistance(1000);
        turning.setRenderingAlgorithm(bilinear ? TextureMappedImage::BILINEAR_INTERPOLATION
                                               : TextureMappedImage::NEAREST_NEIGHBOR);
        turning.setAngles(0, 0, 0);
        add(turning);
        turningImage = true;
    }

    static const int LINES = 20;
    static const int GLYPHS_PER_LINE = 30;

    UnicodeChar lineTexts[LINES][GLYPHS_PER_LINE + 1];
    TextArea lines[LINES];
    TextureMappedImage turning;
    bool turningImage = false;
    bool wholeRedraws = false;
    float angle = 0;
    Image picture;
};
} // namespace bench
} // namespace hmi

#endif
