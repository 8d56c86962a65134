// Input scripts: what a good script holds, the message of every kind of malformed line, and
// the recorder's output read back as the same input.

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <support/ScratchPath.hpp>

#include <hmi/events/KeyCodes.hpp>
#include <platform/hal/simulator/sdl2/InputRecorder.hpp>
#include <platform/hal/simulator/sdl2/InputScript.hpp>

namespace
{
using hmi::InputEvent;
using hmi::InputScript;
using hmi::Result;

// One script mixes the liberties the parser allows: CRLF and LF line ends, blanks around a line, a
// tab between words, and names in any case. Writing the events back with format shows that they
// end up in one uniform spelling.
TEST(InputScriptTest, ReadsEveryEventWithCommentsBlanksAndWindowsLineEnds)
{
    const std::string text = "# a session\r\n"
                             "\n"
                             "  hmi-input 1  \r\n"
                             "1 down 0 0\n"
                             "1\tmove 239 319\n"
                             "2 move -32768 32767\n"
                             "7 up 10 20   \n"
                             "7 key 97\n"
                             "8 devkey f5\n"
                             "9 screenshot shots/after restart.BMP\n"
                             "10 key Right\n"
                             "10 key pagedown\n"
                             "11 key 131\n"
                             "12 wheel -1\n"
                             "12 wheel +1\n";
    InputScript script;
    Result result;
    // The assignment inside the condition keeps the Result, so its message can be printed when the
    // check fails. The extra parentheses mark the assignment as intended.
    ASSERT_TRUE((result = script.parse(text, "s.txt"))) << result.message();
    const std::vector<InputEvent>& e = script.getEvents();
    // Of the 15 lines, the comment, the blank line and the header yield no event.
    ASSERT_EQ(12u, e.size());
    EXPECT_EQ("1 down 0 0", InputScript::format(e[0]));
    // The tab of the input comes back as a single space.
    EXPECT_EQ("1 move 239 319", InputScript::format(e[1]));
    EXPECT_EQ(InputEvent::TOUCH_MOVE, e[1].type);
    EXPECT_EQ(319, e[1].y);
    // A finger dragged beside the display.
    EXPECT_EQ(-32768, e[2].x);
    EXPECT_EQ("2 move -32768 32767", InputScript::format(e[2]));
    EXPECT_EQ("7 key 97", InputScript::format(e[4]));
    EXPECT_EQ("8 devkey F5", InputScript::format(e[5]));
    // The key is stored as the number 5 and written back as F5, although the script spelled it in
    // lower case.
    EXPECT_EQ(5, e[5].key);
    EXPECT_EQ(InputEvent::SCREENSHOT, e[6].type);
    // A file name runs to the end of the line and may contain blanks. Its ending is accepted in
    // upper case and kept as written.
    EXPECT_EQ("shots/after restart.BMP", e[6].file);
    // Keys without a character by name, the wheel's steps as their key codes; written back
    // by name whatever way they were given.
    const char* const keys[] = {"10 key Right", "10 key PageDown", "11 key Right", "12 wheel -1",
                                "12 wheel 1"};
    const hmi::uint8 codes[] = {hmi::KEY_RIGHT, hmi::KEY_PAGE_DOWN, hmi::KEY_RIGHT, hmi::KEY_WHEEL_DOWN,
                                hmi::KEY_WHEEL_UP};
    // Events 7 to 11 are the last five lines. Both 'Right' and 131 give KEY_RIGHT, so both are
    // written back by name. A wheel step has the type KEY too and is told apart by its key code.
    for (int i = 0; i < 5; i++)
    {
        EXPECT_EQ(InputEvent::KEY, e[7 + i].type);
        EXPECT_EQ(codes[i], e[7 + i].key);
        EXPECT_EQ(keys[i], InputScript::format(e[7 + i]));
    }
}

// 97 characters: the message quotes the first 60 of 'tap...'.
#define HUGE_WORD                                                                                            \
    "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456"
// These 57 digits follow the word 'tap', which makes 60 characters; the message adds the dots
// after them.
#define HUGE_WORD_CUT "012345678901234567890123456789012345678901234567890123456"

// The text is a plain C string and ends at its first zero byte, so scripts that contain such a
// byte are tested separately with an explicit length.
struct MalformedCase
{
    const char* text;
    // The complete message is compared, so a change of wording in the parser has to be repeated
    // here.
    const char* message;
};

TEST(InputScriptTest, MalformedScriptsNameTheFileTheLineAndWhatWasExpected)
{
    // Limits are tried just outside the range, such as 32768 and -32769 for x, or 0 and 2000000001
    // for the frame. A leading plus is refused for a coordinate, though the wheel takes +1. Of two
    // byte order marks the first is skipped and the second counts as part of the header, which
    // then does not match.
    const MalformedCase cases[] = {
        {"", "m.txt: expected the header 'hmi-input 1', found an empty script"},
        {"# only a comment\n", "m.txt: expected the header 'hmi-input 1', found an empty script"},
        {"hmi-input 2\n", "m.txt:1: expected the header 'hmi-input 1', not 'hmi-input 2'"},
        {"\n10 down 1 1\n", "m.txt:2: expected the header 'hmi-input 1', not '10 down 1 1'"},
        {"hmi-input 1\ndown 1 1\n",
         "m.txt:2: expected a frame number from 1 to 2000000000 at the start of the line, not 'down'"},
        {"hmi-input 1\n0 down 1 1\n",
         "m.txt:2: expected a frame number from 1 to 2000000000 at the start of the line, not '0'"},
        {"hmi-input 1\n-3 down 1 1\n",
         "m.txt:2: expected a frame number from 1 to 2000000000 at the start of the line, not '-3'"},
        {"hmi-input 1\n2000000001 key 1\n",
         "m.txt:2: expected a frame number from 1 to 2000000000 at the start of the line, not '2000000001'"},
        {"hmi-input 1\n5 key 1\n4 key 1\n",
         "m.txt:3: expected a frame number of at least 5 (frames never decrease), not 4"},
        {"hmi-input 1\n5\n",
         "m.txt:2: expected an event (down, move, up, key, wheel, devkey or screenshot) after the frame number, not "
         "the end of the line"},
        {"hmi-input 1\n5 tap 1 1\n",
         "m.txt:2: expected an event (down, move, up, key, wheel, devkey or screenshot) after the frame number, not "
         "'tap'"},
        {"hmi-input 1\n5 down\n",
         "m.txt:2: expected x from -32768 to 32767 after 'down', not the end of the line"},
        {"hmi-input 1\n5 down 32768 0\n",
         "m.txt:2: expected x from -32768 to 32767 after 'down', not '32768'"},
        {"hmi-input 1\n5 down -32769 0\n",
         "m.txt:2: expected x from -32768 to 32767 after 'down', not '-32769'"},
        {"hmi-input 1\n5 down - 0\n", "m.txt:2: expected x from -32768 to 32767 after 'down', not '-'"},
        {"hmi-input 1\n5 move 1\n",
         "m.txt:2: expected y from -32768 to 32767 after 'move', not the end of the line"},
        {"hmi-input 1\n5 up 1 1.5\n", "m.txt:2: expected y from -32768 to 32767 after 'up', not '1.5'"},
        {"hmi-input 1\n5 up 1 +2\n", "m.txt:2: expected y from -32768 to 32767 after 'up', not '+2'"},
        {"hmi-input 1\n5 down 1 1 1\n", "m.txt:2: expected the end of the line, not '1'"},
        // Only whole lines are comments.
        {"hmi-input 1\n7 up 10 20 # lifted\n", "m.txt:2: expected the end of the line, not '# lifted'"},
        {"hmi-input 1\n5 key 0\n", "m.txt:2: expected a key code from 1 to 255 or a key name (Left, Right, "
                                   "Up, Down, PageUp, PageDown, Enter, Tab, Backspace) after 'key', not '0'"},
        {"hmi-input 1\n5 key Home\n",
         "m.txt:2: expected a key code from 1 to 255 or a key name (Left, Right, "
         "Up, Down, PageUp, PageDown, Enter, Tab, Backspace) after 'key', not 'Home'"},
        {"hmi-input 1\n5 wheel 2\n", "m.txt:2: expected 1 or -1 after 'wheel', not '2'"},
        {"hmi-input 1\n5 wheel\n", "m.txt:2: expected 1 or -1 after 'wheel', not the end of the line"},
        {"hmi-input 1\n5 wheel 1 1\n", "m.txt:2: expected the end of the line, not '1'"},
        {"hmi-input 1\n5 devkey F3\n", "m.txt:2: expected a developer key (F5) after 'devkey', not 'F3'"},
        {"hmi-input 1\n5 screenshot\n",
         "m.txt:2: expected a file name ending in .png or .bmp after 'screenshot', not the end of the line"},
        {"hmi-input 1\n5 screenshot shot.jpg\n",
         "m.txt:2: expected a file name ending in .png or .bmp after 'screenshot', not 'shot.jpg'"},
        // Quotes are cut short and spell control characters out; a lone CR ends a line.
        {"hmi-input 1\n5 tap" HUGE_WORD "\n",
         "m.txt:2: expected an event (down, move, up, key, wheel, devkey or screenshot) after the frame number, not "
         "'tap" HUGE_WORD_CUT "...'"},
        {"hmi-input 1\r5 key 1\r6 tap\x1b[2J\r",
         "m.txt:3: expected an event (down, move, up, key, wheel, devkey or screenshot) after the frame number, not "
         "'tap\\x1B[2J'"},
        {"\xEF\xBB\xBF\xEF\xBB\xBFhmi-input 1\n",
         "m.txt:1: expected the header 'hmi-input 1', not '\xEF\xBB\xBFhmi-input 1'"},
    };
    for (const MalformedCase& c : cases)
    {
        InputScript script;
        Result result;
        EXPECT_FALSE((result = script.parse(c.text, "m.txt"))) << c.text;
        EXPECT_EQ(c.message, result.message()) << c.text;
        // A failed parse leaves no events behind, even when earlier lines were good: in the case
        // with frames 5 and 4, the valid event of frame 5 is not kept either.
        EXPECT_TRUE(script.getEvents().empty()) << c.text;
    }
}

TEST(InputScriptTest, AByteOrderMarkAndLoneCarriageReturnsAreAccepted)
{
    InputScript script;
    Result result;
    // A lone CR, a CRLF pair and the end of the text each finish a line. The two CRs in a row make
    // an empty line, which is skipped, and the last event is read without a line end after it.
    ASSERT_TRUE((result = script.parse("\xEF\xBB\xBFhmi-input 1\r5 key 1\r\r6 up 1 2\r\n7 key 2", "b.txt")))
        << result.message();
    ASSERT_EQ(3u, script.getEvents().size());
    EXPECT_EQ("6 up 1 2", InputScript::format(script.getEvents()[1]));
    EXPECT_EQ("7 key 2", InputScript::format(script.getEvents()[2]));
}

TEST(InputScriptTest, AFileThatNeverEndsIsRefusedAtItsFirstZeroByte)
{
    // /dev/zero was once read whole before it was looked at: for ever, with all memory.
    InputScript script;
    Result result;
    // The device has no end, so load has to look at the bytes while it reads; a version that first
    // collected the whole file would not return.
    EXPECT_FALSE((result = script.load("/dev/zero")));
    EXPECT_EQ("/dev/zero: expected a text file, found a zero byte", result.message());
    // A text that only grows is cut at the limit.
    const std::string path = scratchPath("endless.txt");
    // 70000000 bytes are more than the limit of 64 MiB, which is 67108864. The content is made of
    // comment lines, so it is the size and not a zero byte that gets the file refused. Closing the
    // pipe after head has its bytes ends yes as well.
    ASSERT_EQ(0, system(("yes '# comment' | head -c 70000000 > " + path).c_str()));
    EXPECT_FALSE((result = script.load(path)));
    EXPECT_EQ(path + ": an input script holds at most 64 MiB", result.message());
    // Removed at once, as the file takes up about 70 MB.
    remove(path.c_str());
}

TEST(InputScriptTest, BinaryAndMissingFilesAreReportedWithTheirName)
{
    InputScript script;
    Result result;
    // The length is given because a string built from the literal alone would end at the zero
    // byte, and the parser would then see a valid script.
    EXPECT_FALSE((result = script.parse(std::string("hmi-input 1\n1 key 9\0\n", 22), "b.bin")));
    EXPECT_EQ("b.bin: expected a text file, found a zero byte", result.message());

    EXPECT_FALSE((result = script.load("no/such/script.txt")));
    // The reason is the system's own text for a missing file, placed after the path as the caller
    // gave it.
    EXPECT_EQ("no/such/script.txt: cannot read the input script: No such file or directory",
              result.message());
}

// The recorder is handed the state of every sample, and has to turn it into events by comparing it
// with the previous one. The script it writes is then loaded by the parser, so the two formats are
// checked against each other.
TEST(InputScriptTest, RecordingWritesOnlyChangesAndReadsBackAsTheSameInput)
{
    const std::string path = scratchPath("recording.txt");
    hmi::InputRecorder recorder;
    Result result;
    ASSERT_TRUE((result = recorder.open(path))) << result.message();
    recorder.touchSampled(1, false, 0, 0);  // nothing pressed yet: no line
    recorder.touchSampled(3, true, 10, 20); // down
    recorder.touchSampled(4, true, 10, 20); // held still: no line
    recorder.touchSampled(5, true, 12, 20); // move
    // A printable key is written as its number, a key with a name by that name, and a wheel step
    // as a wheel line, so three calls of the same kind give three different spellings.
    recorder.keySampled(5, 97);
    recorder.keySampled(5, hmi::KEY_LEFT);
    recorder.keySampled(5, hmi::KEY_WHEEL_UP);
    recorder.touchSampled(6, false, 12, 20); // up
    recorder.touchSampled(7, false, 12, 20); // still up: no line
    recorder.developerKey(9, 5);
    recorder.developerKey(9, 3);            // not a key scripts know: no line
    recorder.touchSampled(9, true, 12, 20); // down again at the same place
    // Ends the recording and reports whether it could be written. It has to come before load,
    // which reads the file back from the disk.
    ASSERT_TRUE((result = recorder.finish(9))) << result.message();

    InputScript script;
    ASSERT_TRUE((result = script.load(path))) << result.message();
    std::vector<std::string> lines;
    for (const InputEvent& event : script.getEvents())
    {
        lines.push_back(InputScript::format(event));
    }
    // Events of one frame stay in the order of the calls: in frame 9 the developer key comes
    // before the touch. The second 'down' is recorded although its position equals that of the
    // last 'up', because the pressed state changed.
    const std::vector<std::string> expected = {"3 down 10 20", "5 move 12 20", "5 key 97",    "5 key Left",
                                               "5 wheel 1",    "6 up 12 20",   "9 devkey F5", "9 down 12 20"};
    EXPECT_EQ(expected, lines);
    remove(path.c_str());
}

TEST(InputScriptTest, RecordingIntoAFolderThatDoesNotExistSaysWhy)
{
    hmi::InputRecorder recorder;
    Result result;
    // The folders on the path are not created, so opening fails right away and not at the end of
    // the session.
    EXPECT_FALSE((result = recorder.open("no/such/folder/rec.txt")));
    EXPECT_EQ("no/such/folder/rec.txt: cannot write the recording: No such file or directory",
              result.message());
}

TEST(InputScriptTest, RecordingOnAFullDiskSaysWhyAtTheEnd)
{
    hmi::InputRecorder recorder;
    Result result;
    // /dev/full can be opened like a normal file but refuses what is written to it, so the problem
    // cannot be seen yet at this point.
    ASSERT_TRUE((result = recorder.open("/dev/full"))) << result.message();
    // At least one event is needed, so that there is recorded input to be written.
    recorder.keySampled(3, 97);
    // The calls that record samples are not checked here, so a failed write has to be remembered
    // or found by finish, whose result is the one that tells the user the recording is incomplete.
    EXPECT_FALSE((result = recorder.finish(3)));
    EXPECT_EQ("/dev/full: cannot write the recording: No space left on device", result.message());
}

} // namespace
