#ifndef HMI_UNICODE_HPP
#define HMI_UNICODE_HPP

// String utilities for the framework's UTF-16 texts (one UnicodeChar per code unit, texts
// terminated by 0). Every operation takes the destination size and never writes beyond it;
// null pointers are accepted everywhere and treated as empty texts.

#include <cstdarg>
#include <hmi/hal/Types.hpp>

namespace hmi
{
class Unicode
{
public:
    /// Characters before the terminator; 0 for null.
    static uint16_t strlen(const UnicodeChar* str);
    static uint16_t strlen(const char* str);

    /// Copies at most maxchars characters including the terminator; returns the number of
    /// characters copied without it (0 when either pointer is null). Like the C function, the
    /// destination is left unterminated when src is longer than maxchars - 1.
    static uint16_t strncpy(UnicodeChar* dst, const UnicodeChar* src, uint16_t maxchars);
    static uint16_t strncpy(UnicodeChar* dst, const char* src, uint16_t maxchars);

    /// Writes value in radix 2-36 (digits 0-9, then lower-case letters; a leading '-' for
    /// negative values). Any other radix writes nothing. The text is cut to bufferSize - 1
    /// characters and always terminated.
    static void itoa(int32_t value, UnicodeChar* buffer, uint16_t bufferSize, int radix);
    static void utoa(uint32_t value, UnicodeChar* buffer, uint16_t bufferSize, int radix);

    /// Decimal digits from the start of s, no sign; stops at the first non-digit. Null is 0.
    static int atoi(const UnicodeChar* s);

    /// printf-style formatting into dst: %% %c %s (UTF-16 text) %d %i %u %o %x %X with the
    /// flags '-', '+', ' ', '#', '0', a width and a precision (either may be '*'; a negative
    /// count is 0; the precision is capped at 6). Unknown conversions are copied as they
    /// stand. The result is terminated and holds at most dstSize - 1 characters. Returns dst.
    static UnicodeChar* snprintf(UnicodeChar* dst, uint16_t dstSize, const UnicodeChar* format, ...);
    static UnicodeChar* snprintf(UnicodeChar* dst, uint16_t dstSize, const char* format, ...);
    static UnicodeChar* vsnprintf(UnicodeChar* dst, uint16_t dstSize, const UnicodeChar* format,
                                  va_list pArg);
    static UnicodeChar* vsnprintf(UnicodeChar* dst, uint16_t dstSize, const char* format, va_list pArg);

    /// As snprintf, but every argument (including '*' counts) is taken in turn from values:
    /// %f, %F, %e, %E, %g and %G write the value in fixed-point notation (default precision
    /// 6, rounded half away from zero); the integer conversions take the value truncated
    /// toward zero; %s has no text to take and writes nothing.
    static UnicodeChar* snprintfFloats(UnicodeChar* dst, uint16_t dstSize, const UnicodeChar* format,
                                       const float* values);
    static UnicodeChar* snprintfFloats(UnicodeChar* dst, uint16_t dstSize, const char* format,
                                       const float* values);

    /// 0 if maxchars is 0 or both pointers are equal; a null first text is smaller and a null
    /// second text greater; else the difference of the first differing characters among at
    /// most maxchars.
    static int strncmp(const UnicodeChar* str1, const UnicodeChar* str2, uint16_t maxchars);
    /// As strncmp, but white space is skipped in both texts before every character compared;
    /// maxchars counts the characters compared.
    static int strncmp_ignore_whitespace(const UnicodeChar* str1, const UnicodeChar* str2, uint16_t maxchars);
    /// Moves str past space, CR, LF, tab and form feed; returns it.
    static const UnicodeChar*& skip_whitespace(const UnicodeChar*& str);

    /// Decodes UTF-8 (one- to three-byte sequences; invalid lead or continuation bytes are
    /// skipped) until a 0 byte, which is stored too, or maxchars characters. Returns the
    /// number of characters stored.
    static uint16_t fromUTF8(const uint8_t* utf8, UnicodeChar* dst, uint16_t maxchars);
    /// Encodes into one to three bytes per character, never splitting a sequence at the
    /// buffer end; stops after the terminating 0 (stored as a 0 byte). Returns the bytes
    /// written.
    static uint16_t toUTF8(const UnicodeChar* unicode, uint8_t* utf8, uint16_t maxbytes);

    /// The code point at str: a surrogate pair gives one value above 0xFFFF, a lone surrogate
    /// is returned as it stands. 0 for null.
    static uint32_t peekChar(const UnicodeChar* str);
    /// As peekChar, then moves str past the character (not past the terminator).
    static uint32_t nextChar(const UnicodeChar*& str);
};
} // namespace hmi

#endif
