// The committed font tables are exactly what assets/fonts/regenerate.sh makes of their
// sources: the script itself is run, into a scratch folder, as a user would run it.

#include <gtest/gtest.h>

#include <tools/ToolRunner.hpp>

#include <cstdlib>

using namespace tooltest;

TEST(FontTables, CommittedTablesAreTheConvertersOutput)
{
    ScratchFolder scratch;
    const std::string command = "NO_BUILD=1 sh " +
                                quote(std::string(HMI_SOURCE_DIR) + "/assets/fonts/regenerate.sh") + " " +
                                quote(HMI_BINARY_DIR) + " " + quote(scratch.path) + " > /dev/null";
    ASSERT_EQ(0, std::system(command.c_str()));
    for (const char* name : {"Font_sans_10_4bpp.cpp", "Font_sans_20_4bpp.cpp", "Font_sans_40_4bpp.cpp"})
    {
        const std::string committed = readFile(std::string(HMI_SOURCE_DIR) + "/generated/fonts/src/" + name);
        ASSERT_FALSE(committed.empty()) << name;
        EXPECT_EQ(committed, readFile(scratch / name)) << name << " differs from the converter's output";
    }
}
