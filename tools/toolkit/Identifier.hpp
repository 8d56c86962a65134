#ifndef TOOLKIT_IDENTIFIER_HPP
#define TOOLKIT_IDENTIFIER_HPP

// Names our converters write into C++ sources (table names, text keys, typographies): a name
// that is not an identifier, or is a keyword or a reserved name, makes code that does not
// compile, so it is refused with what it is.

#include <string>

namespace toolkit
{
/// Letters, digits and underscores, not starting with a digit.
bool isIdentifier(const std::string& name);

/// A keyword (or alternative operator token) of C++ up to C++20.
bool isKeyword(const std::string& name);

/// Why name cannot be written as a C++ name, or empty when it can: "'class' is a C++ keyword",
/// "'9a' is not a C++ identifier (letters, digits and _, not starting with a digit)", "'__x' is
/// reserved in C++ (two underscores, or an underscore and a capital letter)".
std::string identifierProblem(const std::string& name);

} // namespace toolkit

#endif
