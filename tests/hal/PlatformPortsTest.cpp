// The ports through which the core reaches what a platform provides: the operating-system
// services behind OSWrappers and the sink of hmi_printf. The core works with its own defaults;
// an installed set takes every call until it is removed again.

#include <cstdio>
#include <gtest/gtest.h>
#include <hmi/Utils.hpp>
#include <hmi/hal/NoDMA.hpp>
#include <hmi/hal/OSWrappers.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>
#include <string>
#include <support/TestHAL.hpp>

using namespace hmi;

namespace
{
class RecordingServices : public OSServices
{
public:
    void initialize() override { calls += "initialize;"; }
    void takeFrameBufferSemaphore() override { calls += "take;"; }
    void giveFrameBufferSemaphore() override { calls += "give;"; }
    std::string calls;
};

class RecordingSink : public PrintSink
{
public:
    void enableStdio() override { enabled++; }
    void print(const char* format, va_list args) override
    {
        char line[64];
        std::vsnprintf(line, sizeof(line), format, args);
        text += line;
    }
    std::string text;
    int enabled = 0;
};
} // namespace

TEST(PlatformPortsTest, TheHALsLockGoesThroughTheInstalledServicesUntilTheyAreRemoved)
{
    NoDMA dma;
    LCD16bpp lcd;
    test::ScriptedTouchController touch;
    test::TestHAL hal(dma, lcd, touch);
    hal.useBuffers(true);

    RecordingServices services;
    OSWrappers::setServices(&services);
    hal.initialize();
    hal.lockFrameBuffer();
    hal.unlockFrameBuffer();
    OSWrappers::setServices(nullptr);
    EXPECT_EQ("initialize;take;give;", services.calls);

    // Back on the core's own lock, which is balanced and touches nothing installed before.
    hal.lockFrameBuffer();
    hal.unlockFrameBuffer();
    EXPECT_EQ("initialize;take;give;", services.calls);
}

TEST(PlatformPortsTest, MessagesGoToTheInstalledSinkAndOtherwiseToStandardOutput)
{
    RecordingSink sink;
    PrintSink::install(&sink);
    testing::internal::CaptureStdout();
    hmi_printf("%s=%d;", "a", 1);
    hmi_enable_stdio();
    hmi_printf("%s=%d;", "b", 2);
    PrintSink::install(nullptr);
    hmi_printf("%s=%d;", "c", 3);
    EXPECT_EQ("c=3;", testing::internal::GetCapturedStdout());
    EXPECT_EQ("a=1;b=2;", sink.text);
    EXPECT_EQ(1, sink.enabled);
}
