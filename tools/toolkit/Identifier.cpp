/*
 * Decides whether a name can stand in generated C++ source and, if not, says why.
 * identifierProblem tests spelling, then keywords, then reserved forms, and returns the first
 * objection, or an empty string for a usable name.
 */
#include <toolkit/Identifier.hpp>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace toolkit
{
namespace
{
// In sorted order, for the binary search.
const char* const KEYWORDS[] = {
    "alignas",     "alignof",  "and",        "and_eq",    "asm",       "auto",         "bitand",
    "bitor",       "bool",     "break",      "case",      "catch",     "char",         "char16_t",
    "char32_t",    "char8_t",  "class",      "co_await",  "co_return", "co_yield",     "compl",
    "concept",     "const",    "const_cast", "consteval", "constexpr", "constinit",    "continue",
    "decltype",    "default",  "delete",     "do",        "double",    "dynamic_cast", "else",
    "enum",        "explicit", "export",     "extern",    "false",     "float",        "for",
    "friend",      "goto",     "if",         "inline",    "int",       "long",         "mutable",
    "namespace",   "new",      "noexcept",   "not",       "not_eq",    "nullptr",      "operator",
    "or",          "or_eq",    "private",    "protected", "public",    "register",     "reinterpret_cast",
    "requires",    "return",   "short",      "signed",    "sizeof",    "static",       "static_assert",
    "static_cast", "struct",   "switch",     "template",  "this",      "thread_local", "throw",
    "true",        "try",      "typedef",    "typeid",    "typename",  "union",        "unsigned",
    "using",       "virtual",  "void",       "volatile",  "wchar_t",   "while",        "xor",
    "xor_eq",
};

// Compares the characters, not the pointers. The table must be sorted in this same order, where
// '_' comes before the small letters: "and_eq" stands before "asm".
bool before(const char* a, const char* b)
{
    return strcmp(a, b) < 0;
}
} // namespace

// Judges the spelling only, so "class" passes here. An empty name fails before name[0] is looked
// at.
bool isIdentifier(const std::string& name)
{
    return !name.empty() && !(name[0] >= '0' && name[0] <= '9') &&
           name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") ==
               std::string::npos;
}

bool isKeyword(const std::string& name)
{
    return std::binary_search(std::begin(KEYWORDS), std::end(KEYWORDS), name.c_str(), before);
}

std::string identifierProblem(const std::string& name)
{
    if (!isIdentifier(name))
    {
        return "'" + name + "' is not a C++ identifier (letters, digits and _, not starting with a digit)";
    }
    if (isKeyword(name))
    {
        return "'" + name + "' is a C++ keyword";
    }
    // "a__b" and "_Abc" are refused, while "_abc" and "_" pass. The size test comes first because
    // a single "_" has no second character.
    if (name.find("__") != std::string::npos ||
        (name.size() > 1 && name[0] == '_' && name[1] >= 'A' && name[1] <= 'Z'))
    {
        return "'" + name + "' is reserved in C++ (two underscores, or an underscore and a capital letter)";
    }
    return std::string();
}

} // namespace toolkit
