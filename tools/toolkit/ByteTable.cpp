/*
 * Formats numbers as zero-padded hexadecimal; byteRows hands that format to tableRows to write
 * bytes sixteen to a row.
 */
#include "ByteTable.hpp"

#include <cstdio>

namespace toolkit
{
std::string hexNumber(uint32_t v, int digits)
{
    char text[16];
    std::snprintf(text, sizeof(text), "0x%0*X", digits, v);
    return text;
}

std::string byteRows(const std::vector<uint8_t>& bytes, LastComma last)
{
    return tableRows(
        bytes, 16, [](uint8_t b) { return hexNumber(b, 2); }, last);
}
} // namespace toolkit
