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
} // namespace hmi
