// Start-up registers the texts, selects language 0 and installs the application's font
// provider, between the bitmaps and the heap; the simulator set-up installs the flash reader.

#include <simulator/HmiInit.hpp>
#include <fonts/ApplicationFontProvider.hpp>
#include <fonts/SimulatorFlashDataReader.hpp>
#include <fonts/GeneratedFonts.hpp>
#include <hmi/FontManager.hpp>
#include <hmi/TypedText.hpp>
#include <hmi/hal/NoDMA.hpp>
#include <platform/hal/simulator/sdl2/HALSDL2.hpp>
#include <simulator/mainBase.hpp>
#include <support/TestHAL.hpp>
#include <texts/TypedTextDatabase.hpp>

#include <gtest/gtest.h>

using namespace hmi;

namespace
{
NoDMA testDma;
test::ScriptedTouchController touchPanel;

/// The simulator HAL without a window: SDL initialisation is stood in for.
class WindowlessHAL : public HALSDL2
{
public:
    explicit WindowlessHAL(HAL* previousHAL)
        : HALSDL2(testDma, setupLCD(), touchPanel, 240, 320), previous(previousHAL)
    {
    }
    ~WindowlessHAL() { instance = previous; }
    virtual bool sdl_init(int, char**) { return true; }

private:
    HAL* previous;
};

TEST(Startup, RegistersTextsLanguageAndFontProvider)
{
    // Every font exists before start-up: the font table is filled by static initialisation.
    for (FontId id = 0; id < 3; ++id)
    {
        ASSERT_NE(nullptr, TypedTextDatabase::getFonts()[id]);
    }
    EXPECT_EQ(&getFont_sans_20_4bpp(), TypedTextDatabase::getFonts()[0]);
    EXPECT_EQ(&getFont_sans_40_4bpp(), TypedTextDatabase::getFonts()[1]);
    EXPECT_EQ(&getFont_sans_10_4bpp(), TypedTextDatabase::getFonts()[2]);

    FontManager::setFontProvider(0);
    TypedText::registerTypedTextDatabase(0, 0, 0);
    TypedText::registerTexts(0);

    hmi_generic_init<test::TestHAL>(testDma, setupLCD(), touchPanel, 240, 320, nullptr, 0, 0);

    EXPECT_EQ(0, Texts::getLanguage());
    EXPECT_NE(nullptr, TypedText::getTexts());
    EXPECT_EQ(u'\0', TypedText::getTexts()->getText(0)[0]);
    EXPECT_EQ(TypedTextDatabase::getFonts(), TypedText::getFonts());
    EXPECT_EQ(0, TypedText::getNumberOfTypedTexts());
    ASSERT_NE(nullptr, FontManager::getFontProvider());
    for (FontId id = 0; id < 3; ++id)
    {
        EXPECT_EQ(TypedTextDatabase::getFonts()[id], FontManager::getFont(id));
    }
    EXPECT_EQ(nullptr, FontManager::getFont(3));
}
} // namespace

TEST(Startup, TheSimulatorSetUpInstallsTheFlashReader)
{
    ApplicationFontProvider::setFlashReader(0);
    WindowlessHAL sim(HAL::getInstance());
    char program[] = "norvax_simulator";
    char* argv[] = {program, nullptr};
    setupSimulator(1, argv, sim);
    FlashDataReader* reader = ApplicationFontProvider::getFlashReader();
    ASSERT_NE(nullptr, dynamic_cast<SimulatorFlashDataReader*>(reader));
    // The unmapped fonts now find their glyph through it.
    EXPECT_NE(nullptr, TypedTextDatabase::getFonts()[0]->getGlyph(0x3F));
    ApplicationFontProvider::setFlashReader(0);
}
