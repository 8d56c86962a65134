// hmi_printf on the board: each message is formatted into a line on the stack and written to
// the host's standard output through semihosting. The formatting is our own, so a board image
// links none of the C library's stdio.

#include <platform/hal/board/BoardPrint.hpp>
#include <platform/hal/board/Semihosting.hpp>

#include <hmi/Utils.hpp>

namespace hmi
{
namespace
{
// Collects characters in a fixed buffer and drops what doesn't fit. One place is kept for the
// terminator, so a buffer of 160 holds at most 159 characters.
class Output
{
public:
    Output(char* text, uint32 capacity) : buffer(text), size(capacity), length(0) {}

    void put(char c)
    {
        if (length + 1 < size)
        {
            buffer[length++] = c;
        }
    }

    void pad(uint32 count, char c)
    {
        while (count-- > 0)
        {
            put(c);
        }
    }

    // Terminates the text and returns the length stored, which for cut text is less than the full
    // length. With size 0 nothing is written.
    uint32 finish()
    {
        if (size > 0)
        {
            buffer[length] = 0;
        }
        return length;
    }

private:
    char* buffer;
    uint32 size;
    uint32 length;
};

/// The digits of value in base, most significant first, into digits; returns their count.
uint32 toDigits(unsigned long value, unsigned base, bool upper, char* digits)
{
    const char* symbols = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    // Enough for a 32-bit unsigned long, whose largest value, 4294967295, has ten decimal digits.
    char reversed[12];
    uint32 count = 0;
    // The body runs at least once, so zero gives the digit 0 and not an empty text.
    do
    {
        reversed[count++] = symbols[value % base];
        value /= base;
    } while (value != 0);
    for (uint32 i = 0; i < count; i++)
    {
        digits[i] = reversed[count - 1 - i];
    }
    return count;
}

// Spaces go before the sign and zeros after it: -42 in width 6 becomes "   -42" or "-00042". Left
// alignment overrides zero fill and pads with spaces at the end. Text longer than the width is not
// cut here.
void putField(Output& out, const char* text, uint32 length, uint32 width, bool left, char fill, bool negative)
{
    const uint32 used = length + (negative ? 1 : 0);
    const uint32 padding = width > used ? width - used : 0;
    if (!left && fill == ' ')
    {
        out.pad(padding, ' ');
    }
    if (negative)
    {
        out.put('-');
    }
    if (!left && fill == '0')
    {
        out.pad(padding, '0');
    }
    for (uint32 i = 0; i < length; i++)
    {
        out.put(text[i]);
    }
    if (left)
    {
        out.pad(padding, ' ');
    }
}

// Formats on the caller's stack, so a message longer than 159 characters is cut.
class SemihostingPrintSink : public PrintSink
{
public:
    void print(const char* format, va_list args) override
    {
        char line[160];
        formatText(line, sizeof(line), format, args);
        semihosting::print(line);
    }
};

SemihostingPrintSink semihostingSink;
} // namespace

// Handles the conversions d, i, u, x, X, p, c, s and %, with the flags - and 0, a width and
// skipped length modifiers. Each pass of the loop ends with p on the last character used, which
// the loop then steps over. For example, %-5d takes left from the flag, 5 from the width, and
// prints 42 as "42" and three spaces.
uint32 formatText(char* buffer, uint32 size, const char* format, va_list args)
{
    Output out(buffer, size);
    for (const char* p = format; *p; p++)
    {
        if (*p != '%')
        {
            out.put(*p);
            continue;
        }
        p++;
        bool left = false;
        char fill = ' ';
        for (; *p == '-' || *p == '0'; p++)
        {
            if (*p == '-')
            {
                left = true;
            }
            else
            {
                fill = '0';
            }
        }
        uint32 width = 0;
        for (; *p >= '0' && *p <= '9'; p++)
        {
            width = width * 10 + static_cast<uint32>(*p - '0');
        }
        // Length modifiers don't change what is read: the integer cases take a long in any case,
        // which relies on int and long having the same size.
        while (*p == 'l' || *p == 'h' || *p == 'z')
        {
            p++;
        }
        char digits[12];
        switch (*p)
        {
        case 'd':
        case 'i':
        {
            const long value = va_arg(args, long);
            // Negating in unsigned arithmetic also works for the most negative value, whose
            // magnitude doesn't fit a long: -2147483648 gives 2147483648.
            const unsigned long magnitude =
                value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
            putField(out, digits, toDigits(magnitude, 10, false, digits), width, left, fill, value < 0);
            break;
        }
        case 'u':
        case 'x':
        case 'X':
        {
            const unsigned long value = va_arg(args, unsigned long);
            const unsigned base = *p == 'u' ? 10 : 16;
            putField(out, digits, toDigits(value, base, *p == 'X', digits), width, left, fill, false);
            break;
        }
        case 'p':
        {
            // The prefix stands outside the field, so the width counts digits only: %08p of
            // address 0x2000 prints 0x00002000.
            out.put('0');
            out.put('x');
            const unsigned long value = reinterpret_cast<unsigned long>(va_arg(args, void*));
            putField(out, digits, toDigits(value, 16, false, digits), width, left, fill, false);
            break;
        }
        case 'c':
        {
            const char c = static_cast<char>(va_arg(args, int));
            // Characters and strings are padded with spaces even when the 0 flag is given.
            putField(out, &c, 1, width, left, ' ', false);
            break;
        }
        case 's':
        {
            const char* text = va_arg(args, const char*);
            if (!text)
            {
                // A null string prints as a visible marker, since the length loop below would
                // otherwise read through it.
                text = "(null)";
            }
            uint32 length = 0;
            while (text[length])
            {
                length++;
            }
            putField(out, text, length, width, left, ' ', false);
            break;
        }
        case '%':
            out.put('%');
            break;
        // The format ended inside a conversion. Returning here keeps the loop from stepping past
        // the terminator.
        case 0:
            return out.finish();
        default:
            // An unknown conversion is shown as it stands.
            out.put('%');
            out.put(*p);
            break;
        }
    }
    return out.finish();
}

// The installed sink has static storage, so the pointer handed over stays valid for the whole run.
void installBoardPrint()
{
    PrintSink::install(&semihostingSink);
}
} // namespace hmi
