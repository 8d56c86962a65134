// Names the converters write into C++ sources: a keyword or another name code cannot use
// once gave status 0 and a source that did not compile, and videomaker wrote its table over
// the film when both outputs were one file. Each is refused before anything is written.

#include "ToolRunner.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using tooltest::fileExists;
using tooltest::runTool;
using tooltest::ScratchFolder;

TEST(GeneratedNamesTest, NamesThatWouldNotCompileAndOutputsOverEachOtherAreRefused)
{
    ScratchFolder scratch;
    const std::string usage = "usage: videomaker OUTPUT.avi [OUTPUT.cpp NAME]\n";
    const struct
    {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{scratch / "v.avi", scratch / "v.cpp", "class"},
         "videomaker: NAME 'class' is a C++ keyword\n" + usage},
        {{scratch / "v.avi", scratch / "v.cpp", "xor_eq"},
         "videomaker: NAME 'xor_eq' is a C++ keyword\n" + usage},
        {{scratch / "v.avi", scratch / "v.cpp", "__film"},
         "videomaker: NAME '__film' is reserved in C++ (two underscores, or an underscore and a capital letter)\n" +
             usage},
        {{scratch / "v.avi", scratch / "v.cpp", "9film"},
         "videomaker: NAME '9film' is not a C++ identifier (letters, digits and _, not starting with a digit)\n" +
             usage},
        {{scratch / "v.avi", scratch.path + "/./v.avi", "film"},
         "videomaker: OUTPUT.avi and OUTPUT.cpp name the same file (" + scratch.path + "/./v.avi)\n" + usage},
    };
    for (const auto& c : cases)
    {
        const tooltest::RunResult r = runTool(scratch, "videomaker", c.args);
        EXPECT_EQ(2, r.exitCode) << c.args.back();
        EXPECT_EQ(c.err, r.err);
        EXPECT_FALSE(fileExists(scratch / "v.avi")) << "nothing is written";
    }
    // The same file by another name: a link to the film.
    ASSERT_EQ(0, runTool(scratch, "videomaker", {scratch / "v.avi"}).exitCode);
    ASSERT_EQ(0, std::system(("ln -s v.avi " + tooltest::quote(scratch / "link.cpp")).c_str()));
    const tooltest::RunResult linked =
        runTool(scratch, "videomaker", {scratch / "v.avi", scratch / "link.cpp", "film"});
    EXPECT_EQ(2, linked.exitCode);
    EXPECT_NE(std::string::npos, linked.err.find("name the same file")) << linked.err;

    // The text converter names the entry and the keyword.
    const struct
    {
        std::string description;
        std::string err;
    } texts[] = {
        {"font 0 getFont_a\ntypography DEFAULT 0 LEFT LTR\nlanguage Gb\ntext int DEFAULT\tx\n",
         "line 4: the text key 'int' is a C++ keyword"},
        {"font 0 getFont_a\ntypography DEFAULT 0 LEFT LTR\nlanguage delete\n",
         "line 3: the language 'delete' is a C++ keyword"},
        {"font 0 getFont_a\ntypography _Default 0 LEFT LTR\n",
         "line 2: the typography '_Default' is reserved in C++"},
        {"font 0 new\n", "line 1: the font accessor 'new' is a C++ keyword"},
    };
    for (const auto& t : texts)
    {
        tooltest::writeFile(scratch / "texts.txt", t.description);
        const tooltest::RunResult r =
            runTool(scratch, "textconvert", {"-o", scratch / "texts", scratch / "texts.txt"});
        EXPECT_EQ(1, r.exitCode) << t.description;
        EXPECT_NE(std::string::npos, r.err.find(t.err)) << r.err;
        EXPECT_FALSE(fileExists(scratch / "texts/src/TextsTables.cpp"));
    }
}

} // namespace
