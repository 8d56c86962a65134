// The UTF-16 string utilities: lengths and copies, number conversion, formatting with its
// bounds, comparison, and the UTF-8 conversions including malformed input.

#include <gtest/gtest.h>

#include "TextFixture.hpp"

#include <hmi/Unicode.hpp>
#include <cstring>
#include <string>

namespace hmi
{
namespace test
{
namespace
{
// Makes results comparable with plain literals and readable in failure messages. A null pointer
// gives an empty string, and any unit from 128 up becomes '?', so it suits ASCII results only.
std::string narrow(const UnicodeChar* s)
{
    std::string out;
    for (; s && *s; s++)
    {
        out += *s < 128 ? static_cast<char>(*s) : '?';
    }
    return out;
}

TEST(Unicode, LengthAndCopy)
{
    // The casts pick the overload, since a bare 0 would fit both pointer types.
    EXPECT_EQ(0, Unicode::strlen(static_cast<const UnicodeChar*>(0)));
    EXPECT_EQ(0, Unicode::strlen(static_cast<const char*>(0)));
    EXPECT_EQ(3, Unicode::strlen(U16("abc")));
    EXPECT_EQ(3, Unicode::strlen("abc"));

    UnicodeChar dst[8];
    // 0x7777 marks units that have not been written, so a write past the expected end shows up.
    std::fill(dst, dst + 8, 0x7777);
    EXPECT_EQ(3, Unicode::strncpy(dst, U16("abc"), 8));
    EXPECT_EQ("abc", narrow(dst));
    EXPECT_EQ(0x7777, dst[4]) << "nothing after the terminator is written";

    std::fill(dst, dst + 8, 0x7777);
    // The limit is used up by 'a' and 'b', so no terminator is stored and dst must not be read as
    // a terminated string here.
    EXPECT_EQ(2, Unicode::strncpy(dst, "abcdef", 2)) << "at most n characters, terminator included";
    EXPECT_EQ('b', dst[1]);
    EXPECT_EQ(0x7777, dst[2]);

    EXPECT_EQ(0, Unicode::strncpy(dst, static_cast<const UnicodeChar*>(0), 8));
    EXPECT_EQ(0, Unicode::strncpy(static_cast<UnicodeChar*>(0), "abc", 8));
}

TEST(Unicode, IntegerToText)
{
    struct Case
    {
        int32_t value;
        int radix;
        uint16_t size;
        const char* expected;
    };
    // A negative value is written as a sign and its magnitude in any radix, so -255 in radix 16
    // gives "-ff". A size of 4 leaves room for three digits, and the leading ones are kept. The
    // smallest int32_t is spelled as a subtraction because 2147483648 does not fit an int literal.
    const Case cases[] = {
        {-255, 16, 10, "-ff"},  {0, 10, 10, "0"},  {123456, 10, 10, "123456"},
        {35, 36, 10, "z"},      {5, 2, 10, "101"}, {-2147483647 - 1, 10, 20, "-2147483648"},
        {123456, 10, 4, "123"}, // cut to the buffer, still terminated
        {7, 37, 10, ""},        // no such radix: nothing written
        {7, 1, 10, ""},
    };
    for (const Case& c : cases)
    {
        // The buffer starts zeroed, so a refused radix, which writes nothing, reads back as the
        // empty string.
        UnicodeChar buffer[24] = {0};
        Unicode::itoa(c.value, buffer, c.size, c.radix);
        EXPECT_EQ(c.expected, narrow(buffer)) << c.value << " radix " << c.radix;
        EXPECT_LT(Unicode::strlen(buffer), c.size);
    }
    UnicodeChar buffer[16];
    Unicode::utoa(4294967295u, buffer, 16, 16);
    EXPECT_EQ("ffffffff", narrow(buffer));
    // A text placed beforehand shows that a refused radix does not even store a terminator.
    buffer[0] = 'x';
    buffer[1] = 0;
    Unicode::utoa(9, buffer, 16, 37);
    EXPECT_EQ("x", narrow(buffer)) << "radix 37 writes nothing";
}

TEST(Unicode, TextToInteger)
{
    EXPECT_EQ(0, Unicode::atoi(0));
    // Conversion stops at the first unit that is not a digit. That is why "-12" gives 0: it stops
    // before reading any digit.
    EXPECT_EQ(1234, Unicode::atoi(U16("1234abc")));
    EXPECT_EQ(0, Unicode::atoi(U16("-12"))) << "no sign";
    EXPECT_EQ(7, Unicode::atoi(U16("7 8")));
}

TEST(Unicode, FormatConversions)
{
    const U16 name("Ann");
    struct Case
    {
        const char* expected;
        std::string actual;
    };
    // Each call formats into its own buffer and returns a copy, so the table below can hold all
    // results at once.
    auto fmt = [](const char* format, auto... args)
    {
        UnicodeChar out[64];
        Unicode::snprintf(out, 64, format, args...);
        return narrow(out);
    };
    // Precision is applied before width: "%5.3d" turns 7 into "007" and then pads it to five
    // places. A '*' takes its width from the arguments ahead of the value. "%f" counts as unknown
    // here, as floats go through snprintfFloats. In the last row "(null)" is part of the format
    // itself; the null string adds nothing.
    const Case cases[] = {
        {"100%", fmt("100%%")},
        {"x=42 y=-7", fmt("x=%d y=%i", 42, -7)},
        {"ff FF 17", fmt("%x %X %o", 255, 255, 15)},
        {"4294967295", fmt("%u", -1)},
        {"[  42][42  ][00042]", fmt("[%4d][%-4d][%05d]", 42, 42, 42)},
        {"+5 -5  5", fmt("%+d %+d % d", 5, -5, 5)},
        {"0xff 017 0", fmt("%#x %#o %#x", 255, 15, 0)},
        {"[  007]", fmt("[%5.3d]", 7)},
        {"[   42]", fmt("[%*d]", 5, 42)},
        {"[42]", fmt("[%*d]", -3, 42)},  // a negative width counts as 0
        {"[000042]", fmt("[%.9d]", 42)}, // precision capped at 6
        {"[]", fmt("[%.0d]", 0)},
        {"Hi Ann!", fmt("Hi %s!", name.c_str())},
        {"[  Ann][Ann  ][An]", fmt("[%5s][%-5s][%.2s]", name.c_str(), name.c_str(), name.c_str())},
        {"[A]", fmt("[%c]", 'A')},
        {"%q %", fmt("%q %")}, // unknown conversions copied as they stand
        {"%f", fmt("%f", 1)},
        {"(null) ok", fmt("%s(null) ok", static_cast<const UnicodeChar*>(0))},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, c.actual);
    }

    // The UTF-16 format reads the same.
    UnicodeChar out[32];
    Unicode::snprintf(out, 32, U16("%d-%s").c_str(), 3, name.c_str());
    EXPECT_EQ("3-Ann", narrow(out));
}

TEST(Unicode, FormatNeverOverrunsTheDestination)
{
    UnicodeChar out[8];
    std::fill(out, out + 8, 0x7777);
    // The buffer has 8 units but the call is told 6. The number is cut after five digits, the
    // terminator goes to out[5], and out[6] is the first unit that must stay untouched.
    EXPECT_EQ(out, Unicode::snprintf(out, 6, "%d and more", 123456));
    EXPECT_EQ("12345", narrow(out)) << "size - 1 characters and the terminator";
    EXPECT_EQ(0x7777, out[6]);

    std::fill(out, out + 8, 0x7777);
    // With a size of 1 only the terminator fits.
    Unicode::snprintf(out, 1, "abc");
    EXPECT_EQ(0, out[0]);
    EXPECT_EQ(0x7777, out[1]);

    Unicode::snprintf(out, 0, "abc"); // nothing to write into
    EXPECT_EQ(0, out[0]);
    EXPECT_EQ(static_cast<UnicodeChar*>(0), Unicode::snprintf(0, 8, "abc"));

    // The width is too large for 32 bits, yet the result is just the 7 characters that fit in 8
    // units with the terminator.
    Unicode::snprintf(out, 8, "%99999999999d", 1); // an absurd width is cut by the destination
    EXPECT_EQ(7, Unicode::strlen(out));
}

TEST(Unicode, FormatFloats)
{
    // Each conversion takes the next float from the array, integer ones included: "%d" cuts 7.9 to
    // 7. A plain "%f" prints six decimals.
    const float values[] = {3.14159f, -0.5f, 2.0f, 7.9f, 12.0f};
    UnicodeChar out[64];
    Unicode::snprintfFloats(out, 64, "%.2f|%.1f|%f|%d|%5.0f", values);
    EXPECT_EQ("3.14|-0.5|2.000000|7|   12", narrow(out));
    // The '*' uses up the first float as width 6. 1.25 is exact in binary, so it is a true tie,
    // and rounding to even would have given 1.2.
    const float more[] = {6.0f, 1.25f};
    Unicode::snprintfFloats(out, 64, U16("[%*.1f]").c_str(), more);
    EXPECT_EQ("[   1.3]", narrow(out)) << "the width from the array, rounded half away from zero";
}

TEST(Unicode, Compare)
{
    const U16 abc("abc");
    const U16 abd("abd");
    EXPECT_EQ(0, Unicode::strncmp(abc, abd, 0));
    EXPECT_EQ(0, Unicode::strncmp(abc, abc, 5));
    // The texts differ only in their third character, so a limit of 2 sees them as equal and a
    // limit of 3 does not.
    EXPECT_EQ(0, Unicode::strncmp(abc, abd, 2));
    EXPECT_LT(Unicode::strncmp(abc, abd, 3), 0);
    EXPECT_GT(Unicode::strncmp(abd, abc, 3), 0);
    // A null text sorts before any real one, on either side of the call.
    EXPECT_LT(Unicode::strncmp(0, abc, 3), 0);
    EXPECT_GT(Unicode::strncmp(abc, 0, 3), 0);
    EXPECT_LT(Unicode::strncmp(U16("ab"), abc, 5), 0) << "the shorter text is smaller";

    // Spaces, tabs and newlines are skipped wherever they occur, so " a b\tc\n" compares as "abc".
    EXPECT_EQ(0, Unicode::strncmp_ignore_whitespace(U16(" a b\tc\n"), U16("abc"), 10));
    EXPECT_NE(0, Unicode::strncmp_ignore_whitespace(U16("a b d"), U16("abc"), 10));

    const U16 spaced(" \r\n\t\fx");
    const UnicodeChar* p = spaced;
    // The pointer is passed by reference: the call moves p itself and returns the new position,
    // which the next line confirms.
    EXPECT_EQ('x', *Unicode::skip_whitespace(p));
    EXPECT_EQ('x', *p);
}

TEST(Unicode, FromUTF8)
{
    struct Case
    {
        std::vector<uint8_t> bytes; // without the terminator
        std::vector<UnicodeChar> expected;
    };
    // Malformed bytes are dropped without a replacement character, and decoding resumes at the
    // next usable byte: after a lone 0xC3 the 'a' is still kept. For a valid pair, 0xC3 0xA9 gives
    // (0x03 << 6) | 0x29 = 0xE9.
    const Case cases[] = {
        {{'a', 'b'}, {'a', 'b'}},
        {{0xC3, 0xA9}, {0x00E9}},
        {{0xE2, 0x82, 0xAC}, {0x20AC}},
        {{0x80, 'a'}, {'a'}},                   // stray continuation byte
        {{0xC3, 'a'}, {'a'}},                   // lead without its continuation
        {{0xE2, 0x82}, {}},                     // sequence cut short by the end
        {{0xF0, 0x9F, 0x98, 0x80, 'z'}, {'z'}}, // four-byte sequences are not decoded
        {{0xFF, 'q'}, {'q'}},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = c.bytes;
        // The converter takes no source length, so the terminator is what ends the input.
        bytes.push_back(0);
        UnicodeChar out[16];
        std::fill(out, out + 16, 0x7777);
        const uint16_t n = Unicode::fromUTF8(bytes.data(), out, 16);
        ASSERT_EQ(c.expected.size() + 1, n) << "the terminator is stored and counted";
        for (size_t i = 0; i < c.expected.size(); i++)
        {
            EXPECT_EQ(c.expected[i], out[i]);
        }
        EXPECT_EQ(0, out[c.expected.size()]);
    }
    const uint8_t long_text[] = {'a', 'b', 'c', 'd', 0};
    UnicodeChar out[4] = {0, 0, 0, 0x7777};
    // The text needs five units with its terminator. With room for three the count stops at 3, and
    // the fourth unit keeps its marker.
    EXPECT_EQ(3, Unicode::fromUTF8(long_text, out, 3));
    EXPECT_EQ(0x7777, out[3]);
}

TEST(Unicode, ToUTF8)
{
    uint8_t out[8];
    std::fill(out, out + 8, 0xAA);
    const U16 text({'a', 0x00E9, 0x20AC});
    // One, two and three bytes for the characters plus the terminator make 7.
    EXPECT_EQ(7, Unicode::toUTF8(text, out, 8));
    const uint8_t expected[] = {'a', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0};
    EXPECT_EQ(0, std::memcmp(expected, out, 7));

    std::fill(out, out + 8, 0xAA);
    // 'a' and the two bytes of 0x00E9 use 3 of the 5 bytes, and the next character needs 3 more.
    // Output stops there without a terminator, as out[3] shows, so the caller has to rely on the
    // returned length.
    EXPECT_EQ(3, Unicode::toUTF8(text, out, 5)) << "the euro sign does not fit and is not split";
    EXPECT_EQ(0xAA, out[3]);

    // Round trip.
    UnicodeChar back[8];
    Unicode::toUTF8(text, out, 8);
    EXPECT_EQ(4, Unicode::fromUTF8(out, back, 8));
    EXPECT_EQ(0, Unicode::strncmp(text, back, 8));
}

TEST(Unicode, CodePoints)
{
    // 0xD83D and 0xDE00 form a surrogate pair: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The
    // 0xDC00 after it has no partner.
    const U16 text({'a', 0xD83D, 0xDE00, 0xDC00, 0});
    const UnicodeChar* p = text;
    EXPECT_EQ('a', Unicode::nextChar(p));
    // Peeking leaves p in place, so the following nextChar returns the same code point and only
    // then steps over both units.
    EXPECT_EQ(0x1F600u, Unicode::peekChar(p));
    EXPECT_EQ(0x1F600u, Unicode::nextChar(p));
    EXPECT_EQ(0xDC00u, Unicode::nextChar(p)) << "a lone surrogate stands for itself";
    EXPECT_EQ(0u, Unicode::nextChar(p));
    EXPECT_EQ(0u, Unicode::nextChar(p)) << "never past the terminator";
    EXPECT_EQ(0u, Unicode::peekChar(0));
}
} // namespace
} // namespace test
} // namespace hmi
