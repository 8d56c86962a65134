// UTF-16 string utilities.
//
// The formatter reads a conversion as: '%', flags ('-' left-justify, '+' always a sign, ' ' a
// space for a missing sign, '#' alternative form, '0' pad with zeros), a width, '.' and a
// precision, then the conversion letter. Output goes through a writer that drops everything
// beyond dstSize - 1 characters, so an over-long result is cut, never overrun. Arguments come
// from an argument source: the variadic list, or an array of floats for snprintfFloats.

#include <hmi/Unicode.hpp>

#include <type_traits>

namespace hmi
{
namespace
{
const int MAX_PRECISION = 6;

/// Appends to a bounded destination, keeping room for the terminator.
class Writer
{
public:
    Writer(UnicodeChar* d, uint16_t size) : dst(d), capacity(size), used(0) {}

    void put(UnicodeChar c)
    {
        // Stops at capacity - 1 so that terminate still has a slot: with capacity 4 the fourth
        // character is dropped, as 3 + 1 < 4 is false. The capacity must be at least 1; format
        // checks that.
        if (used + 1 < capacity)
        {
            dst[used++] = c;
        }
    }
    void repeat(UnicodeChar c, int n)
    {
        for (int i = 0; i < n; i++)
        {
            put(c);
        }
    }
    void terminate() { dst[used] = 0; }

private:
    UnicodeChar* dst;
    uint16_t capacity;
    uint16_t used;
};

/// Where conversions take their values from.
class ArgSource
{
public:
    virtual ~ArgSource() {}
    virtual int32_t nextInt() = 0;
    virtual uint32_t nextUnsigned() = 0;
    virtual const UnicodeChar* nextText() = 0;
    // Returns false and leaves value alone when there is no float to give, so callers preset
    // value.
    virtual bool nextFloat(float& value) = 0;
};

class VaArgs : public ArgSource
{
public:
    // Works on its own copy of the list: the caller's pArg does not advance, and the caller still
    // ends it with va_end.
    explicit VaArgs(va_list pArg) { va_copy(ap, pArg); }
    ~VaArgs() { va_end(ap); }
    virtual int32_t nextInt() { return va_arg(ap, int); }
    virtual uint32_t nextUnsigned() { return va_arg(ap, unsigned int); }
    virtual const UnicodeChar* nextText() { return va_arg(ap, const UnicodeChar*); }
    virtual bool nextFloat(float&) { return false; }

private:
    va_list ap;
};

// Integer, character and '*' requests draw from the same float array as the float conversions, in
// format order. The array carries no length, so the caller must supply as many values as the
// format takes.
class FloatArgs : public ArgSource
{
public:
    explicit FloatArgs(const float* v) : values(v) {}
    virtual int32_t nextInt()
    {
        float f = 0;
        nextFloat(f);
        return static_cast<int32_t>(f);
    }
    virtual uint32_t nextUnsigned()
    {
        float f = 0;
        nextFloat(f);
        // Clamped because converting a float of -1 or below to an unsigned type is undefined.
        return f <= 0 ? 0u : static_cast<uint32_t>(f);
    }
    virtual const UnicodeChar* nextText() { return 0; }
    virtual bool nextFloat(float& value)
    {
        if (!values)
        {
            return false;
        }
        value = *values++;
        return true;
    }

private:
    const float* values;
};

/// Reads either an 8-bit or a UTF-16 format through one interface.
template <typename C> UnicodeChar at(const C* p)
{
    // Goes through the unsigned type first: where char is signed, byte 0xE9 would otherwise widen
    // to 0xFFE9 instead of 0x00E9.
    return static_cast<UnicodeChar>(static_cast<typename std::make_unsigned<C>::type>(*p));
}

bool isDigit(UnicodeChar c)
{
    return c >= '0' && c <= '9';
}

struct Directive
{
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alt = false;
    bool zero = false;
    int width = 0;
    int precision = -1; // -1: none given
};

/// Digits of v in radix into buf (reversed); returns the count.
int digitsReversed(uint64_t v, int radix, bool upper, UnicodeChar* buf)
{
    const char* digits =
        upper ? "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ" : "0123456789abcdefghijklmnopqrstuvwxyz";
    int n = 0;
    // Runs at least once, so 0 still yields one digit. The lowest digit comes first: 123 in radix
    // 10 is stored as 3, 2, 1 and the callers reverse it. The radix must be 2 to 36.
    do
    {
        buf[n++] = static_cast<UnicodeChar>(digits[v % radix]);
        v /= radix;
    } while (v != 0);
    return n;
}

/// Writes sign/prefix, padding, digits as the flags ask. body is the digits in reading order.
void emitNumber(Writer& out, const Directive& s, const UnicodeChar* prefix, int prefixLen,
                const UnicodeChar* body, int bodyLen, int zeroPadDigits)
{
    const int len = prefixLen + zeroPadDigits + bodyLen;
    const int pad = s.width > len ? s.width - len : 0;
    // Only one of the three padding places applies: spaces in front, zeros after the prefix, or
    // spaces at the end. Zeros follow the prefix so that -42 in width 6 becomes -00042, not
    // 000-42. Left-justify overrides zero padding.
    if (!s.left && !s.zero)
    {
        out.repeat(' ', pad);
    }
    for (int i = 0; i < prefixLen; i++)
    {
        out.put(prefix[i]);
    }
    if (!s.left && s.zero)
    {
        out.repeat('0', pad);
    }
    out.repeat('0', zeroPadDigits);
    for (int i = 0; i < bodyLen; i++)
    {
        out.put(body[i]);
    }
    if (s.left)
    {
        out.repeat(' ', pad);
    }
}

void emitInteger(Writer& out, Directive s, UnicodeChar conv, ArgSource& args)
{
    bool negative = false;
    uint64_t magnitude = 0;
    int radix = 10;
    const bool isSigned = conv == 'd' || conv == 'i';
    if (isSigned)
    {
        const int32_t v = args.nextInt();
        negative = v < 0;
        // Negated in 64 bits, because -2147483648 has no positive counterpart in int32_t.
        magnitude = negative ? static_cast<uint64_t>(-static_cast<int64_t>(v)) : static_cast<uint64_t>(v);
    }
    else
    {
        magnitude = args.nextUnsigned();
        radix = conv == 'o' ? 8 : (conv == 'x' || conv == 'X') ? 16 : 10;
    }
    UnicodeChar rev[40];
    // Precision 0 with value 0 prints no digits, as in C; the sign flags and the width still
    // apply.
    int n = (s.precision == 0 && magnitude == 0) ? 0 : digitsReversed(magnitude, radix, conv == 'X', rev);
    UnicodeChar body[40];
    for (int i = 0; i < n; i++)
    {
        body[i] = rev[n - 1 - i];
    }
    UnicodeChar prefix[2];
    int prefixLen = 0;
    if (isSigned)
    {
        if (negative)
        {
            prefix[prefixLen++] = '-';
        }
        else if (s.plus)
        {
            prefix[prefixLen++] = '+';
        }
        else if (s.space)
        {
            prefix[prefixLen++] = ' ';
        }
    }
    else if (s.alt && radix == 16 && magnitude != 0)
    {
        prefix[prefixLen++] = '0';
        prefix[prefixLen++] = conv;
    }
    // For integers the precision is a minimum digit count: 42 with %.5d has n = 2, gets 3 zeros
    // and prints as 00042.
    int zeros = s.precision > n ? s.precision - n : 0;
    // The alternative octal form needs a leading 0, added only where none is there yet: 8 becomes
    // 010, 0 stays 0, and 0 with precision 0, which has no digits, becomes 0.
    if (s.alt && radix == 8 && zeros == 0 && (n == 0 || body[0] != '0'))
    {
        zeros = 1;
    }
    if (s.precision >= 0)
    {
        s.zero = false; // a precision gives the digit count; the width is padded with spaces
    }
    emitNumber(out, s, prefix, prefixLen, body, n, zeros);
}

/// Fixed-point notation with the given number of decimals, rounded half away from zero.
void emitFloat(Writer& out, Directive s, float value)
{
    const int decimals = s.precision < 0 ? MAX_PRECISION : s.precision;
    double v = value;
    const bool negative = v < 0;
    // The digits come from the magnitude and the sign goes into the prefix, so a value that rounds
    // to zero keeps its sign: -0.001 with two decimals prints -0.00.
    if (negative)
    {
        v = -v;
    }
    UnicodeChar body[48];
    int n = 0;
    if (v != v || v > 1.0e18)
    {
        // Not a number, or too large for the digits below: written as a word.
        const char* word = (v != v) ? "nan" : "inf";
        for (int i = 0; word[i]; i++)
        {
            body[n++] = static_cast<UnicodeChar>(word[i]);
        }
    }
    else
    {
        uint64_t scale = 1;
        for (int i = 0; i < decimals; i++)
        {
            scale *= 10;
        }
        // All digits are held in one integer, so a carry from rounding reaches the integer part by
        // itself: 0.999 with two decimals gives 99.9 + 0.5, cut to 100, which prints as 1.00.
        const uint64_t scaled = static_cast<uint64_t>(v * static_cast<double>(scale) + 0.5);
        UnicodeChar rev[40];
        const int intDigits = digitsReversed(scaled / scale, 10, false, rev);
        for (int i = 0; i < intDigits; i++)
        {
            body[n++] = rev[intDigits - 1 - i];
        }
        if (decimals > 0 || s.alt)
        {
            body[n++] = '.';
        }
        uint64_t frac = scaled % scale;
        // Filled from the right so that leading zeros of the fraction survive: 2.05 with two
        // decimals leaves frac at 5, written as 05. n moves on only afterwards, since it marks the
        // first decimal here.
        for (int i = decimals - 1; i >= 0; i--)
        {
            body[n + i] = static_cast<UnicodeChar>('0' + frac % 10);
            frac /= 10;
        }
        n += decimals;
    }
    UnicodeChar prefix[1];
    int prefixLen = 0;
    if (negative)
    {
        prefix[prefixLen++] = '-';
    }
    else if (s.plus)
    {
        prefix[prefixLen++] = '+';
    }
    else if (s.space)
    {
        prefix[prefixLen++] = ' ';
    }
    emitNumber(out, s, prefix, prefixLen, body, n, 0);
}

// Walks the format once, copying plain characters and handing numbers to emitInteger or emitFloat.
// C is the character type of the format; floats tells whether args can supply float values. A null
// dst or zero size is returned untouched; otherwise dst ends up terminated, and a null format
// gives an empty string.
template <typename C>
UnicodeChar* format(UnicodeChar* dst, uint16_t dstSize, const C* fmt, ArgSource& args, bool floats)
{
    if (dst == 0 || dstSize == 0)
    {
        return dst;
    }
    Writer out(dst, dstSize);
    if (fmt == 0)
    {
        out.terminate();
        return dst;
    }
    while (at(fmt) != 0)
    {
        if (at(fmt) != '%')
        {
            out.put(at(fmt++));
            continue;
        }
        const C* start = fmt++;
        Directive s;
        // Flags may come in any order and repeat. A '0' at this point is a flag, so %08d means
        // zero padding and width 8.
        for (;; fmt++)
        {
            const UnicodeChar c = at(fmt);
            if (c == '-')
                s.left = true;
            else if (c == '+')
                s.plus = true;
            else if (c == ' ')
                s.space = true;
            else if (c == '#')
                s.alt = true;
            else if (c == '0')
                s.zero = true;
            else
                break;
        }
        if (at(fmt) == '*')
        {
            fmt++;
            const int w = args.nextInt();
            s.width = w < 0 ? 0 : w;
        }
        else
        {
            while (isDigit(at(fmt)))
            {
                // From 10000 on, further digits are consumed but not added, so the width cannot
                // overflow: 123456 stays at 12345.
                if (s.width < 10000)
                {
                    s.width = s.width * 10 + (at(fmt) - '0');
                }
                fmt++;
            }
        }
        if (at(fmt) == '.')
        {
            fmt++;
            // A '.' without digits means precision 0, which differs from the -1 of no '.' at all.
            s.precision = 0;
            if (at(fmt) == '*')
            {
                fmt++;
                const int p = args.nextInt();
                s.precision = p < 0 ? 0 : p;
            }
            else
            {
                while (isDigit(at(fmt)))
                {
                    if (s.precision < 10000)
                    {
                        s.precision = s.precision * 10 + (at(fmt) - '0');
                    }
                    fmt++;
                }
            }
            if (s.precision > MAX_PRECISION)
            {
                s.precision = MAX_PRECISION;
            }
        }
        const UnicodeChar conv = at(fmt);
        switch (conv)
        {
        case '%':
            out.put('%');
            fmt++;
            break;
        case 'c':
        {
            const UnicodeChar ch = static_cast<UnicodeChar>(args.nextInt());
            const int pad = s.width > 1 ? s.width - 1 : 0;
            if (!s.left)
                out.repeat(' ', pad);
            out.put(ch);
            if (s.left)
                out.repeat(' ', pad);
            fmt++;
            break;
        }
        case 's':
        {
            const UnicodeChar* text = args.nextText();
            // A null text has length 0 and prints as padding alone. The length is taken before the
            // precision cuts it, so the text must be terminated.
            int len = Unicode::strlen(text);
            if (s.precision >= 0 && len > s.precision)
            {
                len = s.precision;
            }
            const int pad = s.width > len ? s.width - len : 0;
            if (!s.left)
                out.repeat(' ', pad);
            for (int i = 0; i < len; i++)
                out.put(text[i]);
            if (s.left)
                out.repeat(' ', pad);
            fmt++;
            break;
        }
        case 'd':
        case 'i':
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            emitInteger(out, s, conv, args);
            fmt++;
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            if (floats)
            {
                float v = 0;
                args.nextFloat(v);
                emitFloat(out, s, v);
                fmt++;
                break;
            }
            // No floating-point values in a variadic list: copied like any unknown conversion.
            [[fallthrough]];
        default:
            // Not a conversion: copy it literally, up to and including the letter.
            if (conv != 0)
            {
                // At the end of the format conv is 0 and fmt must stay on the terminator, or the
                // outer loop would read past it. A lone '%' at the end is then copied as it
                // stands.
                fmt++;
            }
            for (const C* p = start; p != fmt; p++)
            {
                out.put(at(p));
            }
            break;
        }
    }
    out.terminate();
    return dst;
}

// Counts up to the terminator, with 0 for null; a char string is counted in bytes. The limit of
// 0xFFFF keeps n from wrapping to 0.
template <typename C> uint16_t lengthOf(const C* str)
{
    if (str == 0)
    {
        return 0;
    }
    uint16_t n = 0;
    while (str[n] != 0 && n < 0xFFFF)
    {
        n++;
    }
    return n;
}

// Copies up to and including the terminator, which the returned count leaves out. A return value
// of maxchars means no terminator was written, so the caller must add one. A null pointer on
// either side gives 0 and writes nothing.
template <typename C> uint16_t copyN(UnicodeChar* dst, const C* src, uint16_t maxchars)
{
    if (dst == 0 || src == 0)
    {
        return 0;
    }
    for (uint16_t i = 0; i < maxchars; i++)
    {
        dst[i] = at(src + i);
        if (dst[i] == 0)
        {
            return i;
        }
    }
    return maxchars;
}

bool isWhitespace(UnicodeChar c)
{
    return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\f';
}

// Common part of itoa and utoa. Builds the whole number in text, then cuts it to the buffer. A
// null or zero-size buffer or a radix outside 2 to 36 leaves the buffer untouched.
void writeNumber(uint32_t magnitude, bool negative, UnicodeChar* buffer, uint16_t bufferSize, int radix)
{
    if (buffer == 0 || bufferSize == 0 || radix < 2 || radix > 36)
    {
        return;
    }
    // The longest result is 32 binary digits, so text also has room for the sign and the
    // terminator.
    UnicodeChar rev[34];
    const int n = digitsReversed(magnitude, radix, false, rev);
    UnicodeChar text[35];
    int len = 0;
    if (negative)
    {
        text[len++] = '-';
    }
    for (int i = n - 1; i >= 0; i--)
    {
        text[len++] = rev[i];
    }
    text[len] = 0;
    Unicode::strncpy(buffer, text, bufferSize);
    // A cut copy has no terminator, so its last character is replaced: -123 in a buffer of 3 is
    // copied as -12 and ends as -1.
    buffer[bufferSize - 1 < len ? bufferSize - 1 : len] = 0;
}
} // namespace

uint16_t Unicode::strlen(const UnicodeChar* str)
{
    return lengthOf(str);
}

uint16_t Unicode::strlen(const char* str)
{
    return lengthOf(str);
}

uint16_t Unicode::strncpy(UnicodeChar* dst, const UnicodeChar* src, uint16_t maxchars)
{
    return copyN(dst, src, maxchars);
}

uint16_t Unicode::strncpy(UnicodeChar* dst, const char* src, uint16_t maxchars)
{
    return copyN(dst, src, maxchars);
}

void Unicode::itoa(int32_t value, UnicodeChar* buffer, uint16_t bufferSize, int radix)
{
    // The sign is kept apart in each radix, so -255 in radix 16 gives -ff and not a two's
    // complement pattern.
    const bool negative = value < 0;
    const uint32_t magnitude =
        negative ? static_cast<uint32_t>(-static_cast<int64_t>(value)) : static_cast<uint32_t>(value);
    writeNumber(magnitude, negative, buffer, bufferSize, radix);
}

void Unicode::utoa(uint32_t value, UnicodeChar* buffer, uint16_t bufferSize, int radix)
{
    writeNumber(value, false, buffer, bufferSize, radix);
}

// Reads decimal digits up to the first other character, so 12px gives 12. Null, or text that does
// not start with a digit, gives 0.
int Unicode::atoi(const UnicodeChar* s)
{
    if (s == 0)
    {
        return 0;
    }
    int value = 0;
    while (isDigit(*s))
    {
        value = value * 10 + (*s++ - '0');
    }
    return value;
}

UnicodeChar* Unicode::snprintf(UnicodeChar* dst, uint16_t dstSize, const UnicodeChar* fmt, ...)
{
    va_list pArg;
    va_start(pArg, fmt);
    vsnprintf(dst, dstSize, fmt, pArg);
    va_end(pArg);
    return dst;
}

UnicodeChar* Unicode::snprintf(UnicodeChar* dst, uint16_t dstSize, const char* fmt, ...)
{
    va_list pArg;
    va_start(pArg, fmt);
    vsnprintf(dst, dstSize, fmt, pArg);
    va_end(pArg);
    return dst;
}

UnicodeChar* Unicode::vsnprintf(UnicodeChar* dst, uint16_t dstSize, const UnicodeChar* fmt, va_list pArg)
{
    VaArgs args(pArg);
    return format(dst, dstSize, fmt, args, false);
}

UnicodeChar* Unicode::vsnprintf(UnicodeChar* dst, uint16_t dstSize, const char* fmt, va_list pArg)
{
    VaArgs args(pArg);
    return format(dst, dstSize, fmt, args, false);
}

UnicodeChar* Unicode::snprintfFloats(UnicodeChar* dst, uint16_t dstSize, const UnicodeChar* fmt,
                                     const float* values)
{
    FloatArgs args(values);
    return format(dst, dstSize, fmt, args, true);
}

UnicodeChar* Unicode::snprintfFloats(UnicodeChar* dst, uint16_t dstSize, const char* fmt, const float* values)
{
    FloatArgs args(values);
    return format(dst, dstSize, fmt, args, true);
}

// Returns the difference of the first unequal characters, so callers can rely on its sign. Null
// sorts before a non-null string, even an empty one, and two nulls are equal.
int Unicode::strncmp(const UnicodeChar* str1, const UnicodeChar* str2, uint16_t maxchars)
{
    if (maxchars == 0 || str1 == str2)
    {
        return 0;
    }
    if (str1 == 0)
    {
        return -1;
    }
    if (str2 == 0)
    {
        return 1;
    }
    for (uint16_t i = 0; i < maxchars; i++)
    {
        if (str1[i] != str2[i])
        {
            return static_cast<int>(str1[i]) - static_cast<int>(str2[i]);
        }
        if (str1[i] == 0)
        {
            break;
        }
    }
    return 0;
}

// Works like strncmp but skips whitespace in both strings before each comparison, trailing
// whitespace included, so "a b " equals "ab". maxchars counts the characters compared, not the
// whitespace skipped.
int Unicode::strncmp_ignore_whitespace(const UnicodeChar* str1, const UnicodeChar* str2, uint16_t maxchars)
{
    if (maxchars == 0 || str1 == str2)
    {
        return 0;
    }
    if (str1 == 0)
    {
        return -1;
    }
    if (str2 == 0)
    {
        return 1;
    }
    for (uint16_t i = 0; i < maxchars; i++)
    {
        skip_whitespace(str1);
        skip_whitespace(str2);
        if (*str1 != *str2)
        {
            return static_cast<int>(*str1) - static_cast<int>(*str2);
        }
        if (*str1 == 0)
        {
            break;
        }
        str1++;
        str2++;
    }
    return 0;
}

// Moves the caller's own pointer and returns a reference to it. The terminator is not whitespace,
// so the loop ends there at the latest; null stays null.
const UnicodeChar*& Unicode::skip_whitespace(const UnicodeChar*& str)
{
    if (str != 0)
    {
        while (isWhitespace(*str))
        {
            str++;
        }
    }
    return str;
}

// Returns the number of characters written, counting the terminator if it was reached. If maxchars
// is used up first, dst has no terminator.
uint16_t Unicode::fromUTF8(const uint8_t* utf8, UnicodeChar* dst, uint16_t maxchars)
{
    if (utf8 == 0 || dst == 0)
    {
        return 0;
    }
    // A continuation byte is 10xxxxxx; a zero byte is never one, so a sequence cut short by
    // the terminator is dropped before anything past the terminator is read.
    const auto isCont = [](uint8_t b) { return (b & 0xC0) == 0x80; };
    uint16_t count = 0;
    while (count < maxchars)
    {
        const uint8_t b0 = *utf8;
        if (b0 < 0x80)
        {
            dst[count++] = b0;
            utf8++;
            if (b0 == 0)
            {
                break;
            }
        }
        else if ((b0 & 0xE0) == 0xC0)
        {
            if (!isCont(utf8[1]))
            {
                // Drops only the lead byte, so the next one is read afresh: C3 41 still yields the
                // letter A.
                utf8++;
                continue;
            }
            dst[count++] = static_cast<UnicodeChar>(((b0 & 0x1F) << 6) | (utf8[1] & 0x3F));
            utf8 += 2;
        }
        else if ((b0 & 0xF0) == 0xE0)
        {
            if (!isCont(utf8[1]) || !isCont(utf8[2]))
            {
                utf8++;
                continue;
            }
            // Takes 4 + 6 + 6 bits: E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC.
            dst[count++] =
                static_cast<UnicodeChar>(((b0 & 0x0F) << 12) | ((utf8[1] & 0x3F) << 6) | (utf8[2] & 0x3F));
            utf8 += 3;
        }
        else
        {
            // A four-byte sequence yields nothing: its lead and its three continuation bytes each
            // pass through here.
            utf8++; // a stray continuation byte or a lead of a sequence longer than three bytes
        }
    }
    return count;
}

uint16_t Unicode::toUTF8(const UnicodeChar* unicode, uint8_t* utf8, uint16_t maxbytes)
{
    if (unicode == 0 || utf8 == 0)
    {
        return 0;
    }
    uint16_t n = 0;
    for (;; unicode++)
    {
        const UnicodeChar c = *unicode;
        const int len = c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        // Tests room for the whole sequence, so no character is cut in the middle. When this ends
        // the loop, the output has no terminator; otherwise the terminator is written and counted
        // in the result.
        if (n + len > maxbytes)
        {
            break;
        }
        if (len == 1)
        {
            utf8[n++] = static_cast<uint8_t>(c);
        }
        else if (len == 2)
        {
            utf8[n++] = static_cast<uint8_t>(0xC0 | (c >> 6));
            utf8[n++] = static_cast<uint8_t>(0x80 | (c & 0x3F));
        }
        else
        {
            utf8[n++] = static_cast<uint8_t>(0xE0 | (c >> 12));
            utf8[n++] = static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F));
            utf8[n++] = static_cast<uint8_t>(0x80 | (c & 0x3F));
        }
        if (c == 0)
        {
            break;
        }
    }
    return n;
}

uint32_t Unicode::peekChar(const UnicodeChar* str)
{
    if (str == 0)
    {
        return 0;
    }
    const UnicodeChar hi = str[0];
    // str[1] is read only after a high surrogate, so a string at its terminator is not read beyond
    // it. An unpaired surrogate is returned as it is.
    if (hi >= 0xD800 && hi < 0xDC00 && str[1] >= 0xDC00 && str[1] < 0xE000)
    {
        // Each half carries 10 bits: D83D DE00 gives 0x10000 + (0x3D << 10 | 0x200) = 0x1F600.
        return 0x10000u + ((static_cast<uint32_t>(hi - 0xD800) << 10) | (str[1] - 0xDC00u));
    }
    return hi;
}

// Moves str past the character that peekChar reports; only a surrogate pair gives a value above
// 0xFFFF, hence the step of two. At the terminator str stays put, so further calls keep returning
// 0, and a null str stays null.
uint32_t Unicode::nextChar(const UnicodeChar*& str)
{
    const uint32_t c = peekChar(str);
    if (c > 0xFFFF)
    {
        str += 2;
    }
    else if (c != 0)
    {
        str++;
    }
    return c;
}
} // namespace hmi
