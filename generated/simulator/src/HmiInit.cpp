// The application's part of start-up, compiled into each application's library with that
// application's generated headers.

#include <simulator/HmiInit.hpp>

#include <fonts/ApplicationFontProvider.hpp>
#include <gui/common/FrontendHeap.hpp>
#include <hmi/Application.hpp>
#include <hmi/Bitmap.hpp>
#include <hmi/FontManager.hpp>
#include <hmi/Texts.hpp>
#include <hmi/TypedText.hpp>
#include <images/BitmapDatabase.hpp>
#include <texts/ApplicationTextTables.hpp>

namespace hmi
{
namespace
{
/// The texts and the font provider start-up registers.
Texts texts;
ApplicationFontProvider fontProvider;
} // namespace

HAL& initializeApplication(HAL& hal, uint16* bitmapCache, uint32 bitmapCacheSize, uint32 numberOfDynamicBitmaps)
{
    hal.initialize();

    Bitmap::registerBitmapDatabase(BitmapDatabase::getInstance(), BitmapDatabase::getInstanceSize(), bitmapCache,
                                   bitmapCacheSize, numberOfDynamicBitmaps);

    Texts::setTables(&applicationTextTables());
    TypedText::registerTexts(&texts);
    Texts::setLanguage(0);
    FontManager::setFontProvider(&fontProvider);

    FrontendHeap::getInstance();

    hal.registerEventListener(*Application::getInstance());
    return hal;
}

namespace
{
FrontendApplication& application()
{
    return *static_cast<FrontendApplication*>(Application::getInstance());
}
} // namespace

uint16 applicationScreenCount()
{
    return FrontendApplication::NUMBER_OF_SCREENS;
}

const char* applicationScreenName(uint16 index)
{
    return index < FrontendApplication::NUMBER_OF_SCREENS ? FrontendApplication::SCREEN_NAMES[index] : "";
}

void gotoApplicationScreen(uint16 index)
{
    application().gotoScreen(index);
}

uint16 applicationRequestedScreen()
{
    return application().getRequestedScreen();
}
} // namespace hmi
