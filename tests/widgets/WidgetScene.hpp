#ifndef TESTS_WIDGETS_WIDGETSCENE_HPP
#define TESTS_WIDGETS_WIDGETSCENE_HPP

// A display of any size behind the 16-bit driver (every texture mapper enabled) and a screen
// whose root holds one full-size container, the stage, over a dark background box. Widgets
// on the stage are drawn by the screen's occlusion-culling pass, so a solid rectangle that
// claims too much shows as a hole in the picture; what they invalidate is recorded in
// display coordinates instead of reaching an application.

#include <gtest/gtest.h>

#include <hmi/Screen.hpp>
#include <hmi/widgets/Box.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>
#include <support/DisplayRig.hpp>
#include <support/GoldenImage.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace hmi
{
namespace test
{
class RecordingStage : public Container
{
public:
    virtual void invalidateRect(Rect& area) const override { invalidated.push_back(area); }
    mutable std::vector<Rect> invalidated;
};

class WidgetScene : public DisplayRig<LCD16bpp>
{
public:
    static constexpr uint32_t BACKGROUND = 0x203040;

    WidgetScene(uint16 width, uint16 height) : DisplayRig(width, height), W(width), H(height)
    {
        lcd.enableTextureMapperAll();
        screen.reset(new Screen());
        background.setPosition(0, 0, W, H);
        background.setColor(BACKGROUND);
        stage.setPosition(0, 0, W, H);
        stage.add(background);
        screen->add(stage);
    }

    void add(Drawable& d) { stage.add(d); }

    /// Draws the whole display, or one area of it, the way the draw loop does.
    void draw() { screen->draw(); }
    void draw(Rect area) { screen->draw(area); }

    /// The whole display against tests/<folder>/golden/<name>.png.
    ::testing::AssertionResult matchesGolden(const std::string& name,
                                             const std::string& folder = "widgets") const
    {
        return test::matchesGolden(std::string(HMI_SOURCE_DIR) + "/tests/" + folder + "/golden/" + name +
                                       ".png",
                                   toRGB(hal.buffer0.data(), W, W, H), W, H);
    }

    /// Bounding box of the pixels that differ from the background; empty when none does.
    Rect inkBounds() const
    {
        const uint16_t backgroundPixel = LCD16bpp::getNativeColor(BACKGROUND);
        Rect ink;
        for (int y = 0; y < H; y++)
        {
            for (int x = 0; x < W; x++)
            {
                if (px(x, y) != backgroundPixel)
                {
                    ink.expandToFit(Rect(static_cast<int16_t>(x), static_cast<int16_t>(y), 1, 1));
                }
            }
        }
        return ink;
    }

    /// What was invalidated since the last call, in display coordinates.
    std::vector<Rect> takeInvalidated()
    {
        std::vector<Rect> r;
        r.swap(stage.invalidated);
        return r;
    }

    const uint16 W;
    const uint16 H;
    std::unique_ptr<Screen> screen;
    Box background;
    RecordingStage stage;
};
} // namespace test

inline std::ostream& operator<<(std::ostream& os, const Rect& r)
{
    return os << "Rect(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
} // namespace hmi

#endif
