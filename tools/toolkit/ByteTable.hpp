#ifndef TOOLKIT_BYTETABLE_HPP
#define TOOLKIT_BYTETABLE_HPP

// The text of the tables our converters write into C++ sources: numbers in rows, indented by
// four, separated by ", ", every row but the last ended by a comma.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace toolkit
{
/// v in upper-case hexadecimal with at least digits digits: hexNumber(10, 4) is "0x000A".
std::string hexNumber(uint32_t v, int digits);

/// Whether the last number of a table is followed by a comma too.
enum LastComma
{
    NO_LAST_COMMA,
    LAST_COMMA
};

/// values in rows of at most perRow, each written by format (a value to a std::string), every
/// row ended by a line feed; empty for no values.
template <class T, class Format>
std::string tableRows(const std::vector<T>& values, size_t perRow, Format format,
                      LastComma last = NO_LAST_COMMA)
{
    std::string out;
    for (size_t i = 0; i < values.size(); ++i)
    {
        const bool endOfRow = i % perRow == perRow - 1 || i + 1 == values.size();
        out += (i % perRow == 0) ? "    " : " ";
        out += format(values[i]);
        out += (i + 1 < values.size() || last == LAST_COMMA) ? "," : "";
        out += endOfRow ? "\n" : "";
    }
    return out;
}

/// bytes as 0x.. in rows of 16.
std::string byteRows(const std::vector<uint8_t>& bytes, LastComma last = NO_LAST_COMMA);
} // namespace toolkit

#endif
