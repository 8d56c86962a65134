/*
 * Checks where the simulator's printed text ends up: on standard output, in a print file, in both
 * or in neither, depending on whether a console exists and may be shown. The console state is
 * static, so the cases that depend on it first set it with resetForTesting and then drive
 * hmi_enable_stdio, hmi_printf and the HAL's print file. Standard output is captured by
 * googletest, and a print file is closed before it is read back. The last case looks at the
 * process arguments instead and needs no HAL.
 */
#include <platform/hal/simulator/sdl2/platform/TerminalConsole.hpp>

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <hmi/Utils.hpp>
#include <hmi/hal/NoDMA.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>
#include <platform/hal/simulator/sdl2/HALSDL2.hpp>
#include <sstream>
#include <string>
#include <support/TestHAL.hpp>
#include <unistd.h>

using namespace hmi;
using hmi::platform::TerminalConsole;

namespace
{
std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string tempPath(const char* name)
{
    // The process id keeps test processes that run at the same time in one build folder from
    // writing the same file.
    return std::string(HMI_BINARY_DIR) + "/" + name + "." + std::to_string(getpid());
}

class ConsoleTest : public ::testing::Test
{
protected:
    ConsoleTest() : hal(dma, lcd, touch, 240, 320) {}
    // The destructor also runs when an ASSERT has left the test body early, so a print file is
    // closed then too.
    ~ConsoleTest() override { hal.printToFile(nullptr); }

    // Members are built in declaration order, so these three must stay above hal, whose
    // constructor takes them.
    NoDMA dma;
    LCD16bpp lcd;
    test::ScriptedTouchController touch;
    HALSDL2 hal;
};
} // namespace

TEST_F(ConsoleTest, ConsoleIsCreatedHiddenAndShownByTheFirstMessage)
{
    TerminalConsole::resetForTesting(false, true);
    EXPECT_FALSE(TerminalConsole::exists());

    // Start-up creates the console and hides it at once.
    hmi_enable_stdio();
    ASSERT_TRUE(TerminalConsole::exists());
    TerminalConsole::hide();
    EXPECT_FALSE(TerminalConsole::isShown());

    testing::internal::CaptureStdout();
    hmi_printf("value %d\n", 42);
    EXPECT_EQ("value 42\n", testing::internal::GetCapturedStdout());
    EXPECT_TRUE(TerminalConsole::isShown());
}

TEST_F(ConsoleTest, ConsoleTheSimulatorCreatedIsHiddenWhenItMayNotBeShown)
{
    TerminalConsole::resetForTesting(false, true);
    hmi_enable_stdio();
    ASSERT_TRUE(TerminalConsole::isShown());
    hal.setConsoleVisible(false);
    hmi_enable_stdio();
    EXPECT_FALSE(TerminalConsole::isShown());
}

TEST_F(ConsoleTest, ConsoleTheProcessHadIsLeftAlone)
{
    // Here the process has a console from the start, which setConsoleVisible(false) must not hide.
    TerminalConsole::resetForTesting(true, false);
    hal.setConsoleVisible(false);
    hmi_enable_stdio();
    EXPECT_TRUE(TerminalConsole::isShown());
}

TEST_F(ConsoleTest, MessagesGoToThePrintFileAsWellEachFormattedOnce)
{
    TerminalConsole::resetForTesting(true, false);
    const std::string path = tempPath("printfile");
    ASSERT_TRUE(hal.printToFile(path.c_str()));
    testing::internal::CaptureStdout();
    hmi_printf("%s=%d;", "a", 1);
    hmi_printf("%s=%d;", "b", 2);
    EXPECT_EQ("a=1;b=2;", testing::internal::GetCapturedStdout());

    // Closing with a null name succeeds and flushes what was written.
    EXPECT_TRUE(hal.printToFile(nullptr));
    EXPECT_EQ(nullptr, hal.getPrintFile());
    EXPECT_EQ("a=1;b=2;", readFile(path));
    std::remove(path.c_str());
}

TEST_F(ConsoleTest, WithoutAnyConsoleOnlyThePrintFileGetsTheText)
{
    TerminalConsole::resetForTesting(false, false);
    const std::string path = tempPath("printfile-only");
    ASSERT_TRUE(hal.printToFile(path.c_str()));
    testing::internal::CaptureStdout();
    hmi_printf("hidden %u", 7u);
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    // Closing comes before reading, because text still buffered in the stream would be missing
    // from the file.
    hal.printToFile(nullptr);
    EXPECT_EQ("hidden 7", readFile(path));
    std::remove(path.c_str());
}

TEST_F(ConsoleTest, PrintFileThatCannotBeOpenedIsReported)
{
    EXPECT_FALSE(hal.printToFile("/nonexistent-folder/print.txt"));
    EXPECT_EQ(nullptr, hal.getPrintFile());
}

TEST(CommandLineTest, ArgumentsAreTheProcessesOwn)
{
    int argc = 0;
    char** argv = HALSDL2::getArgv(&argc);
    ASSERT_GE(argc, 1);
    ASSERT_NE(nullptr, argv);
    EXPECT_NE(std::string::npos, std::string(argv[0]).find("test_platform"));
    EXPECT_EQ(nullptr, argv[argc]);
}
