#ifndef TESTS_SUPPORT_DEATHTEXT_HPP
#define TESTS_SUPPORT_DEATHTEXT_HPP

#include <string>

namespace hmi
{
namespace test
{
/// A death-test pattern that matches text exactly as written: assertion texts hold regular
/// expression metacharacters such as parentheses, stars and quotes.
inline std::string literally(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
        {
            out += '\\';
        }
        out += c;
    }
    return out;
}
} // namespace test
} // namespace hmi

#endif
