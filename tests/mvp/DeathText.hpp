#ifndef TESTS_MVP_DEATHTEXT_HPP
#define TESTS_MVP_DEATHTEXT_HPP

#include <string>

/// A regular expression matching `text` literally, for the message of a death test.
inline std::string literal(const std::string& text)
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

#endif
