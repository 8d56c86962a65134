// The text converter, run as the build made it: the committed text tables must be its
// output for the application's description, a description with several languages must be
// laid out as the text classes read it, and a bad description must give its message.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace
{
const std::string CONVERTER = std::string(HMI_BINARY_DIR) + "/bin/textconvert";

// A file that cannot be opened gives an empty string, not an error. Callers comparing two files
// must therefore check that one is not empty, or two missing files would count as equal.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class TextConvertTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        struct stat info;
        // A fatal failure in SetUp keeps the test body from running, so a missing converter is
        // reported once and clearly.
        ASSERT_EQ(0, stat(CONVERTER.c_str(), &info)) << "the converter was not built: " << CONVERTER;
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/textconvert_test_XXXXXX";
        dir = mkdtemp(pattern);
    }
    void TearDown() override { std::system(("rm -rf " + dir).c_str()); }

    /// Converts description; returns the exit status, standard error in errors.
    int convert(const std::string& description, std::string& errors)
    {
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file before the converter opens it.
        std::ofstream(dir + "/texts.txt", std::ios::binary) << description;
        const std::string command =
            CONVERTER + " -o " + dir + "/out " + dir + "/texts.txt > /dev/null 2> " + dir + "/stderr.txt";
        const int status = std::system(command.c_str());
        errors = readFile(dir + "/stderr.txt");
        // std::system returns a wait status, from which the exit code must be extracted. A shell
        // ended by a signal gives -1, which no expected exit code matches.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Scratch folder of the running test, holding the description, the captured error output and
    // the generated files under out.
    std::string dir;
};

TEST_F(TextConvertTest, CommittedTablesAreTheConvertersOutput)
{
    // The script gets the build folder and the folder to write to, so the committed files are only
    // read.
    const std::string command = "NO_BUILD=1 sh " + std::string(HMI_SOURCE_DIR) +
                                "/assets/texts/regenerate.sh " + HMI_BINARY_DIR + " " + dir + " > /dev/null";
    ASSERT_EQ(0, std::system(command.c_str()));
    for (const char* name : {"include/texts/TextKeysAndLanguages.hpp", "include/texts/TypedTextDatabase.hpp",
                             "src/TypedTextDatabase.cpp", "src/TextsTables.cpp", "src/LanguageGb.cpp"})
    {
        const std::string committed = readFile(std::string(HMI_SOURCE_DIR) + "/generated/texts/" + name);
        ASSERT_FALSE(committed.empty()) << name;
        EXPECT_EQ(committed, readFile(dir + "/" + name)) << name << " differs from the converter's output";
    }
}

TEST_F(TextConvertTest, TextsOfEveryLanguageFollowEachOther)
{
    std::string errors;
    // Tabs separate the texts of the languages. A doubled backslash in this literal reaches the
    // converter as one, so it sees the escape \t inside "a\tb", which becomes 0x0009, and a double
    // backslash, which becomes a single 0x005C. The "<>" marks a wildcard and is stored as 0x0002.
    ASSERT_EQ(0, convert("# two languages\n"
                         "font 0 getFont_a\nfont 1 getFont_b\n"
                         "typography DEFAULT 0 LEFT LTR\ntypography TITLE 1 CENTER RTL\n"
                         "language Gb\nlanguage De\n"
                         "text HELLO TITLE\tHi<>\tHallo\n"
                         "text BYE DEFAULT\ta\\tb\t\\\\\n",
                         errors))
        << errors;
    // Gb: "Hi" + wildcard at 0, "a<tab>b" at 4; De: "Hallo" at 8, "\" at 14.
    const std::string tables = readFile(dir + "/out/src/TextsTables.cpp");
    // The pattern runs across the border between the languages: the last value, 0x0048, is the 'H'
    // of "Hallo", directly after the terminator of the last Gb text.
    EXPECT_NE(std::string::npos,
              tables.find("0x0048, 0x0069, 0x0002, 0x0000, 0x0061, 0x0009, 0x0062, 0x0000, 0x0048"))
        << tables;
    // The missing comma after the last 0x0000 shows that the array ends here.
    EXPECT_NE(std::string::npos, tables.find("0x006F, 0x0000, 0x005C, 0x0000\n")) << tables;
    EXPECT_NE(std::string::npos, tables.find("indicesGb, indicesDe")) << tables;
    EXPECT_NE(std::string::npos, readFile(dir + "/out/src/LanguageGb.cpp").find("{\n    0, 4\n};"));
    // Offsets count from the start of the shared array, not of the language: Gb fills 4 + 4 units,
    // so De starts at 8, and "Hallo" with its terminator takes 6, giving 14.
    EXPECT_NE(std::string::npos, readFile(dir + "/out/src/LanguageDe.cpp").find("{\n    8, 14\n};"));

    const std::string database = readFile(dir + "/out/src/TypedTextDatabase.cpp");
    // Records follow the order of the texts, not of the typographies: HELLO uses TITLE and so
    // comes first with font 1.
    EXPECT_NE(std::string::npos, database.find("{1, hmi::CENTER, hmi::TEXT_DIRECTION_RTL},\n"
                                               "    {0, hmi::LEFT, hmi::TEXT_DIRECTION_LTR}\n"))
        << database;
    EXPECT_NE(std::string::npos, database.find("return 2;"));
    // Font, alignment and direction come from the typography, so both languages point to the same
    // record array.
    EXPECT_NE(std::string::npos, database.find("typedText_database_DEFAULT, typedText_database_DEFAULT"));
    const std::string keys = readFile(dir + "/out/include/texts/TextKeysAndLanguages.hpp");
    // Only the first enumerator has a value. The others count up from it, which makes
    // NUMBER_OF_LANGUAGES equal to 2.
    EXPECT_NE(std::string::npos, keys.find("    GB = 0,\n    DE,\n    NUMBER_OF_LANGUAGES"));
    EXPECT_NE(std::string::npos, keys.find("static const hmi::TypedTextId BYE = 1;"));
    EXPECT_NE(std::string::npos, keys.find("NUMBER_OF_TEXT_KEYS = 2;"));
    EXPECT_NE(std::string::npos,
              readFile(dir + "/out/include/texts/TypedTextDatabase.hpp").find("NUMBER_OF_FONTS = 2;"));
}

TEST_F(TextConvertTest, BadDescriptionsAreReported)
{
    const std::string head = "font 0 getFont_a\ntypography DEFAULT 0 LEFT LTR\nlanguage Gb\n";
    struct Case
    {
        std::string description;
        const char* message;
    };
    // Each description breaks one rule. Font numbers start at 0, so a first font numbered 1 is
    // refused. With one language, "x" and "y" are one text too many.
    const Case cases[] = {
        {"", "at least one font, one typography and one language are needed"},
        {"font 1 getFont_a\n", "line 1: expected: font 0 ACCESSOR"},
        {"font 0 get-font\n", "line 1: expected: font 0 ACCESSOR"},
        {"font 0 getFont_a\ntypography T 3 LEFT LTR\n", "line 2: typography T names no defined font"},
        {"font 0 getFont_a\ntypography T 0 MIDDLE LTR\n", "alignment must be LEFT, CENTER or RIGHT"},
        {"font 0 getFont_a\ntypography T 0 LEFT UP\n", "direction must be LTR or RTL"},
        {head + "typography DEFAULT 0 LEFT LTR\n", "typography DEFAULT is defined twice"},
        {head + "text A NONE\tx\n", "text A names no defined typography"},
        {head + "text A DEFAULT\tx\ty\n", "text A needs one text per language"},
        {head + "text A DEFAULT\tx\ntext A DEFAULT\ty\n", "text A is defined twice"},
        {head + "text A DEFAULT\tx\\q\n", "text A: unknown escape"},
        {head + "text A DEFAULT\t\xff\n", "text A: not UTF-8 of the basic multilingual plane"},
        {head + "text A DEFAULT\tx\nlanguage De\n", "languages come before the texts"},
        {head + "paragraph A\n", "line 4: unknown entry paragraph"},
    };
    for (const Case& c : cases)
    {
        std::string errors;
        EXPECT_EQ(1, convert(c.description, errors)) << c.description;
        // Searching instead of comparing lets a case leave out the line number or other
        // surrounding output.
        EXPECT_NE(std::string::npos, errors.find(c.message)) << c.description << "\n" << errors;
    }
    std::string errors;
    // Without arguments the converter exits with 2, which keeps wrong usage apart from the 1 given
    // for a bad description.
    const int status = std::system((CONVERTER + " 2> /dev/null").c_str());
    EXPECT_EQ(2, WEXITSTATUS(status));
}
} // namespace
