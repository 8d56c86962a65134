// Every converter's output on a full disk: the tool ends with status 1 and the system's reason,
// claims nothing written, and leaves no file it did not finish. The outputs are pointed at
// /dev/full, directly or through a link where a tool chooses the file's name; for the tools
// that write several files, a run that fails at one of them leaves the others as they were.

#include "ToolRunner.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using tooltest::fileExists;
using tooltest::readFile;
using tooltest::runTool;
using tooltest::ScratchFolder;

const std::string TTF = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string FULL = "No space left on device";

void link(const std::string& target, const std::string& name)
{
    ASSERT_EQ(0, std::system(("ln -s " + tooltest::quote(target) + " " + tooltest::quote(name)).c_str()));
}

TEST(FullDiskTest, EveryConverterOutputOnAFullDiskFailsWithTheReason)
{
    ScratchFolder scratch;
    ASSERT_TRUE(tooltest::writeRgbaPng(scratch / "SAMPLE.png", 2, 2, std::vector<uint8_t>(16, 200)));
    tooltest::writeFile(scratch / "texts.txt",
                        "font 0 getFont_a\ntypography DEFAULT 0 LEFT LTR\nlanguage Gb\n");
    ASSERT_EQ(
        0, std::system(
               ("mkdir -p " + scratch / "images/src " + scratch / "texts/src " + scratch / "art").c_str()));
    link("/dev/full", scratch / "images/src/image_SAMPLE.cpp");
    link("/dev/full", scratch / "texts/src/TextsTables.cpp");
    link("/dev/full", scratch / "art/CARD.png");
    link("/dev/full", scratch / "font.cpp");
    link("/dev/full", scratch / "font.bin");

    const struct
    {
        const char* tool;
        std::vector<std::string> args;
        std::string mentions;
    } cases[] = {
        {"fontconvert",
         {"--ttf", TTF, "--size", "10", "--name", "f", "--range", "41-42", "--out", scratch / "font.cpp"},
         "font.cpp"},
        {"fontconvert",
         {"--ttf", TTF, "--size", "10", "--name", "f", "--range", "41-42", "--out", scratch / "font.bin"},
         "font.bin"},
        {"textconvert", {"-o", scratch / "texts", scratch / "texts.txt"}, "TextsTables.cpp"},
        {"imageconvert", {"-o", scratch / "images", scratch / "SAMPLE.png"}, "image_SAMPLE.cpp"},
        {"videomaker", {"/dev/full"}, "/dev/full"},
        {"videomaker", {scratch / "v.avi", "/dev/full", "film"}, "/dev/full"},
        {"norvaxlogo", {"/dev/full"}, "/dev/full"},
        {"showcaseart", {scratch / "art"}, "CARD.png"},
    };
    for (const auto& c : cases)
    {
        const tooltest::RunResult r = runTool(scratch, c.tool, c.args);
        const std::string what = std::string(c.tool) + " " + c.args.back();
        EXPECT_EQ(1, r.exitCode) << what << ": " << r.err;
        EXPECT_NE(std::string::npos, r.err.find(c.mentions)) << what << ": " << r.err;
        EXPECT_NE(std::string::npos, r.err.find(FULL)) << what << ": " << r.err;
    }
    // No table of the text converter replaced its folder's files half-way.
    EXPECT_FALSE(fileExists(scratch / "texts/include/texts/TextKeysAndLanguages.hpp"));
    EXPECT_FALSE(fileExists(scratch / "texts/src/TypedTextDatabase.cpp"));
}

} // namespace

namespace
{
/// Every file below folder with its content (links as the text "-> target").
std::string snapshot(const std::string& folder)
{
    const std::string list = folder + "/../snapshot.txt";
    std::system(("cd " + tooltest::quote(folder) + " && find . | sort | while read f; do echo \"== $f\"; " +
                 "if [ -L \"$f\" ]; then readlink \"$f\"; elif [ -f \"$f\" ]; then cat \"$f\"; fi; done > " +
                 tooltest::quote(list))
                    .c_str());
    return readFile(list);
}

TEST(FullDiskTest, NewScreenThatCannotWriteOneFileLeavesTheApplicationAsItWas)
{
    ScratchFolder scratch;
    const std::string app = scratch / "app";
    ASSERT_EQ(0, std::system(("mkdir -p " + app).c_str()));
    tooltest::writeFile(app + "/screens.txt", "# screens\nscreen Main\n");
    ASSERT_EQ(0, runTool(scratch, "newscreen", {app}).exitCode);
    const std::string before = snapshot(app);

    // A file size limit of 2 KiB stands in for a disk that fills up during the run: the small
    // files (screens.txt, the hand-written view and presenter, most generated files) are
    // written, the generated application base (about 2.6 KiB) is not.
    const std::string out = scratch / "out.txt";
    const std::string err = scratch / "err.txt";
    const int status =
        std::system(("trap '' XFSZ; ulimit -f 4; " + tooltest::quote(HMI_BINARY_DIR "/bin/newscreen") + " " +
                     tooltest::quote(app) + " Hello >" + out + " 2>" + err)
                        .c_str());
    EXPECT_EQ(1, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    EXPECT_NE(std::string::npos, readFile(err).find("FrontendApplicationBase.cpp: File too large"))
        << readFile(err);
    EXPECT_EQ("", readFile(out)) << "nothing is reported written";
    EXPECT_EQ(before, snapshot(app)) << "the refused run changed the application";
}
} // namespace
