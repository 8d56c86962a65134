#ifndef SIMULATOR_HMIINIT_HPP
#define SIMULATOR_HMIINIT_HPP

// Start-up of the framework with this application, shared by every platform: builds the HAL
// singleton, initialises it, registers the generated bitmap table, builds the application's
// static heap (which requests the start screen) and makes the application the receiver of the
// HAL's events. Between the bitmaps and the heap it registers the text tables and the texts,
// selects language 0 and installs the application's font provider. Nothing is drawn or ticked here; the first
// frame does that.

#include <fonts/ApplicationFontProvider.hpp>
#include <images/BitmapDatabase.hpp>
#include <texts/ApplicationTextTables.hpp>
#include <gui/common/FrontendHeap.hpp>
#include <hmi/Application.hpp>
#include <hmi/Bitmap.hpp>
#include <hmi/FontManager.hpp>
#include <hmi/Texts.hpp>
#include <hmi/TypedText.hpp>
#include <hmi/hal/DMA.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/hal/TouchController.hpp>
#include <hmi/hal/Types.hpp>
#include <hmi/lcd/LCD.hpp>

namespace hmi
{
namespace
{
/// The texts and the font provider start-up registers; each unit that starts the framework
/// has its own pair.
Texts texts;
ApplicationFontProvider fontProvider;
} // namespace

/// The HAL singleton, built by the first call; later calls return it and ignore their
/// arguments.
template <class HALType>
HAL& getHAL(DMA_Interface& dma, LCD& display, TouchController& tc, int16 width, int16 height)
{
    static HALType hal(dma, display, tc, static_cast<uint16>(width), static_cast<uint16>(height));
    return hal;
}

/// Start-up of the framework and the application, in the order each step relies on.
template <class HALType>
HAL& hmi_generic_init(DMA_Interface& dma, LCD& display, TouchController& tc, int16 width, int16 height,
                      uint16* bitmapCache, uint32 bitmapCacheSize, uint32 numberOfDynamicBitmaps = 0)
{
    HAL& hal = getHAL<HALType>(dma, display, tc, width, height);
    hal.initialize();

    Bitmap::registerBitmapDatabase(BitmapDatabase::getInstance(), BitmapDatabase::getInstanceSize(),
                                   bitmapCache, bitmapCacheSize, numberOfDynamicBitmaps);

    Texts::setTables(&applicationTextTables());
    TypedText::registerTexts(&texts);
    Texts::setLanguage(0);
    FontManager::setFontProvider(&fontProvider);

    FrontendHeap::getInstance();

    hal.registerEventListener(*Application::getInstance());
    return hal;
}

} // namespace hmi

#endif
