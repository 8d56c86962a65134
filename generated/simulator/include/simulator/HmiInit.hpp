#ifndef SIMULATOR_HMIINIT_HPP
#define SIMULATOR_HMIINIT_HPP

// Start-up of the framework with this application, shared by every platform: builds the HAL
// singleton, initialises it, registers the generated bitmap table, builds the application's
// static heap (which requests the start screen) and makes the application the receiver of the
// HAL's events. Between the bitmaps and the heap it registers the text tables and the texts,
// selects language 0 and installs the application's font provider. Nothing is drawn or ticked
// here; the first frame does that.
//
// Only the HAL's type belongs to the platform: the steps after the HAL exists are the
// application's (initializeApplication, compiled into each application's library), so this
// header names no application header and a platform's entry can start any application.

#include <hmi/hal/DMA.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/hal/TouchController.hpp>
#include <hmi/hal/Types.hpp>
#include <hmi/lcd/LCD.hpp>

namespace hmi
{
/// The HAL singleton, built by the first call; later calls return it and ignore their
/// arguments.
template <class HALType>
HAL& getHAL(DMA_Interface& dma, LCD& display, TouchController& tc, int16 width, int16 height)
{
    static HALType hal(dma, display, tc, static_cast<uint16>(width), static_cast<uint16>(height));
    return hal;
}

/// The steps of start-up after the HAL exists, in the order each relies on: initialises the
/// HAL, registers the bitmaps (with the given cache), the texts and the font provider, builds
/// the heap and makes the application the HAL's event listener. Returns hal.
HAL& initializeApplication(HAL& hal, uint16* bitmapCache, uint32 bitmapCacheSize, uint32 numberOfDynamicBitmaps);

/// The screens of the application, as its screens.txt lists them: their number, the name of
/// each in navigation order, a request for one (without transition: the switch runs at the
/// next frame) and the one requested last. tools/newscreen defines them in the application's
/// generated FrontendApplicationBase.cpp, from screens.txt.
uint16 applicationScreenCount();
/// The title of the program's window: the "title" line of screens.txt, "MyApplication" without one.
const char* applicationTitle();
const char* applicationScreenName(uint16 index);
void gotoApplicationScreen(uint16 index);
uint16 applicationRequestedScreen();

/// Start-up of the framework and the application, in the order each step relies on.
template <class HALType>
HAL& hmi_generic_init(DMA_Interface& dma, LCD& display, TouchController& tc, int16 width, int16 height,
                      uint16* bitmapCache, uint32 bitmapCacheSize, uint32 numberOfDynamicBitmaps = 0)
{
    return initializeApplication(getHAL<HALType>(dma, display, tc, width, height), bitmapCache, bitmapCacheSize,
                                 numberOfDynamicBitmaps);
}

/// What a program lends the framework at start-up: the bitmap cache (none by default) and the
/// number of dynamic bitmaps it holds.
struct ProgramMemory
{
    uint16* bitmapCache = 0;
    uint32 bitmapCacheSize = 0;
    uint32 numberOfDynamicBitmaps = 0;
};

/// The whole program on the platform it is linked with: the platform's objects and the
/// framework's start-up in their fixed order, the platform's own set-up (for the simulator:
/// command line, vertical-sync interval, window), then the HAL's task loop. Returns the exit
/// code when the loop ends. Every platform's entry library defines it; a program's main() only
/// passes its memory on, so the same main() runs on every platform.
int runApplication(int argc, char** argv, const ProgramMemory& memory = ProgramMemory());

} // namespace hmi

#endif
