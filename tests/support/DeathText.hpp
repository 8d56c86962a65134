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
/// The pattern for a death test that reaches its assertion through input made invalid on
/// purpose (a misaligned buffer, a value outside its enumeration): in a sanitizer build the
/// UndefinedBehaviorSanitizer stops the program at that input first, with its own report.
inline std::string literallyOrUndefinedBehaviour(const std::string& text)
{
#ifdef HMI_SANITIZE
    return "(" + literally(text) + "|runtime error: )";
#else
    return literally(text);
#endif
}
} // namespace test
} // namespace hmi

#endif
