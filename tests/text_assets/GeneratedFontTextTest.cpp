// Text drawn with the application's own 10-pixel font, whose glyph records are read through
// the flash reader: the question mark's first row blends exactly, and a character the font
// lacks is skipped with the warning.

#include <gtest/gtest.h>

#include <text/TextFixture.hpp>

#include <fonts/ApplicationFontProvider.hpp>
#include <fonts/GeneratedFonts.hpp>
#include <fonts/SimulatorFlashDataReader.hpp>
#include <hmi/UnmappedDataFont.hpp>

namespace hmi
{
namespace test
{
namespace
{
TEST(GeneratedFontText, DrawsTheQuestionMarkThroughTheFlashReader)
{
    SimulatorFlashDataReader reader;
    FlashDataReader* const previous = ApplicationFontProvider::getFlashReader();
    ApplicationFontProvider::setFlashReader(&reader);

    TextDisplay display(20, 12);
    const Font& font = getFont_sans_10_4bpp();
    testing::internal::CaptureStdout();
    display.lcd.drawString(Rect(0, 0, 20, 12), Rect(0, 0, 20, 12), visualsFor(font), U16("A?"));
    const std::string out = testing::internal::GetCapturedStdout();
    ApplicationFontProvider::setFlashReader(previous);

    EXPECT_NE(std::string::npos, out.find("WARNING: Skipping character 'A' (unicode 0x0041=65)\n")) << out;
    // Baseline 10, top 8: the glyph starts in row 2 at the pen, which 'A' did not move.
    const int firstRow[] = {2, 13, 14, 12, 3};
    for (int x = 0; x < 5; x++)
    {
        const int a = firstRow[x] * 17; // white on black: every channel becomes the coverage
        EXPECT_EQ(static_cast<uint16_t>(((a >> 3) << 11) | ((a >> 2) << 5) | (a >> 3)), display.px(x, 2))
            << x;
    }
    EXPECT_EQ(Rect(0, 2, 5, 8), display.inkBounds());
}
} // namespace
} // namespace test
} // namespace hmi
