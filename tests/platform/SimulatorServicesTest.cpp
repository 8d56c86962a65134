// The simulator HAL installs its own operating-system services and diagnostic print while it
// exists; its frame-buffer lock reports misuse instead of blocking.

#include <gtest/gtest.h>
#include <hmi/hal/NoDMA.hpp>
#include <hmi/hal/OSWrappers.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>
#include <platform/hal/simulator/sdl2/HALSDL2.hpp>
#include <platform/hal/simulator/sdl2/SDL2OSServices.hpp>
#include <support/DeathText.hpp>
#include <support/TestHAL.hpp>

using namespace hmi;

namespace
{
// Ties the HAL's lifetime to a scope; hal stays last so that the parts it is given are built
// before it and destroyed after it.
struct Simulator
{
    Simulator() : hal(dma, lcd, touch, 240, 320) {}
    NoDMA dma;
    LCD16bpp lcd;
    test::ScriptedTouchController touch;
    HALSDL2 hal;
};
} // namespace

TEST(SimulatorServicesTest, TheSimulatorsServicesServeOnlyWhileItsHALExists)
{
    {
        Simulator simulator;
        EXPECT_EQ(&SDL2OSServices::instance(), &OSWrappers::getServices());
    }
    // The block above has destroyed the HAL, so its services must have been taken out again.
    EXPECT_NE(&SDL2OSServices::instance(), &OSWrappers::getServices());
}

TEST(SimulatorServicesDeathTest, TheFrameBufferLockReportsMisuse)
{
    // This style runs the test binary again for the child process instead of only forking, which
    // matters once threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The first take succeeds and only prepares the state; the second finds the lock held and must
    // end the process.
    EXPECT_DEATH(
        {
            Simulator simulator;
            OSWrappers::initialize();
            OSWrappers::takeFrameBufferSemaphore();
            OSWrappers::takeFrameBufferSemaphore();
        },
        test::literally("Assertion failed: !framebufferLocked && \"Framebuffers already locked\""));
    EXPECT_DEATH(
        {
            Simulator simulator;
            OSWrappers::initialize();
            OSWrappers::giveFrameBufferSemaphore();
        },
        test::literally("Assertion failed: framebufferLocked && \"Framebuffers not previously locked\""));
}
