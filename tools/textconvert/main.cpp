// textconvert: turns the application's text description into the generated text tables.
//
//   textconvert -o FOLDER TEXTS.txt
//
// The description is UTF-8, one entry per line; '#' starts a comment line. Entries:
//   font ID ACCESSOR               a font of the font table (ids 0, 1, ... in order)
//   typography NAME FONT ALIGNMENT DIRECTION
//                                  ALIGNMENT is LEFT, CENTER or RIGHT, DIRECTION LTR or RTL
//   language NAME                  a language (ids in order; the name in mixed case, "Gb")
//   text KEY TYPOGRAPHY<TAB>TEXT<TAB>TEXT...
//                                  one text per language, separated by tabs; \n is a line
//                                  feed, \t a tab, \\ a backslash and <> a wildcard marker
// Every text key becomes a typed text with its typography. Without texts the tables hold one
// empty text and no typed texts, and the records table holds the first typography alone (C++
// has no empty arrays).
//
// Written below FOLDER: include/texts/TextKeysAndLanguages.hpp,
// include/texts/TypedTextDatabase.hpp, src/TypedTextDatabase.cpp, src/TextsTables.cpp and
// src/Language<NAME>.cpp per language (the folders are created as needed). Errors go to standard error with
// exit status 1 (2 for a bad command line); nothing is written unless the whole description converted.

#include <cstdio>
#include <sys/stat.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <platform/hostio/OutputFile.hpp>
#include <toolkit/ByteTable.hpp>
#include <toolkit/Identifier.hpp>

namespace
{
const int EXIT_INPUT_ERROR = 1;
const int EXIT_USAGE = 2;

// Alignment and direction stay the words of the description, because databaseSource pastes them
// behind hmi:: and hmi::TEXT_DIRECTION_. parse therefore lets through only the words its entry
// format lists.
struct Typography
{
    std::string name;
    // Index into Description::fonts, which is also the font id written into the records. parse has
    // checked that it names a defined font.
    int font;
    std::string alignment;
    std::string direction;
};

// A text's position in Description::texts is the value of its generated key, its record number and
// its place in every language's index table, so the order must not change after parsing.
struct Text
{
    std::string key;
    // Index into Description::typographies.
    int typography;
    // In the order of Description::languages and of the same length, which parse checks.
    // layoutTexts indexes it by language without a further test.
    std::vector<std::u16string> perLanguage;
};

// In each list the position is the id. After a successful parse the fonts, typographies and
// languages are not empty, and the generators rely on that; texts may be empty.
struct Description
{
    std::vector<std::string> fonts; // accessor per id
    std::vector<Typography> typographies;
    std::vector<std::string> languages;
    std::vector<Text> texts;
};

/// A name the generated sources can use: an identifier that is no C++ keyword or reserved
/// name (toolkit::identifierProblem says which).
bool isIdentifier(const std::string& s)
{
    return toolkit::identifierProblem(s).empty();
}

/// When word i of an entry is a C++ identifier the sources still cannot use (a keyword, a
/// reserved name): what, and why; empty otherwise.
std::string unusableName(const std::vector<std::string>& w, size_t i, const char* what)
{
    // A missing word or one that is no identifier at all also gives the empty string, so that the
    // caller's "expected:" message reports it. Only a well-formed but forbidden name is explained
    // here, as in "the font accessor 'class' is a C++ keyword".
    if (i >= w.size() || !toolkit::isIdentifier(w[i]) || toolkit::identifierProblem(w[i]).empty())
    {
        return std::string();
    }
    return std::string(what) + " " + toolkit::identifierProblem(w[i]);
}

/// UTF-8 with the description's escapes to UTF-16; false on a malformed sequence.
bool decode(const std::string& s, std::u16string& out, std::string& error)
{
    // The loop header does not advance i; each branch adds the number of bytes it used.
    for (size_t i = 0; i < s.size();)
    {
        // Where char is signed, bytes from 0x80 up are negative and would pass the c < 0x80 test
        // below as one-byte characters.
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '\\')
        {
            // A backslash as the last character of a text is an error too, and the length test
            // keeps s[i + 1] inside the string.
            if (i + 1 >= s.size() || std::string("nt\\").find(s[i + 1]) == std::string::npos)
            {
                error = "unknown escape";
                return false;
            }
            out += s[i + 1] == 'n' ? u'\n' : s[i + 1] == 't' ? u'\t' : u'\\';
            i += 2;
            continue;
        }
        // A '<' without a '>' right behind it falls through and is kept as an ordinary character.
        if (c == '<' && i + 1 < s.size() && s[i + 1] == '>')
        {
            out += char16_t(0x0002);
            i += 2;
            continue;
        }
        // The leading bits give the length: 0xxxxxxx is one byte, 110xxxxx two and 1110xxxx three.
        // Anything else gets 0 and is refused: a continuation byte in leading place, or the start
        // of a four-byte sequence, whose character would not fit the single UTF-16 unit written
        // per character.
        const int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 0;
        if (length == 0 || i + length > s.size())
        {
            error = "not UTF-8 of the basic multilingual plane";
            return false;
        }
        // The first byte gives its low bits and each following byte six more. For the euro sign,
        // E2 82 AC, code goes from 0x2 to 0x82 to 0x20AC.
        uint32_t code = length == 1 ? c : length == 2 ? (c & 0x1F) : (c & 0x0F);
        for (int k = 1; k < length; ++k)
        {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            // Following bytes have the form 10xxxxxx, so their top two bits are 2.
            if ((cc >> 6) != 2)
            {
                error = "not UTF-8 of the basic multilingual plane";
                return false;
            }
            code = (code << 6) | (cc & 0x3F);
        }
        // 0 ends a text in the generated table, so one inside a text would cut it short there.
        if (code == 0)
        {
            error = "a text holds a 0 character";
            return false;
        }
        // The cast loses nothing: three bytes carry at most 4 + 6 + 6 = 16 bits.
        out += static_cast<char16_t>(code);
        i += length;
    }
    return true;
}

// Keeps empty parts, since an empty text between two tabs is still the text of a language. An
// empty s gives no parts.
std::vector<std::string> split(const std::string& s, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, separator))
    {
        parts.push_back(part);
    }
    // getline reports no empty part after a final separator, so it is added here. "a\t" thus gives
    // "a" and "", and the last language may have an empty text.
    if (!s.empty() && s.back() == separator)
    {
        parts.push_back("");
    }
    return parts;
}

// Splits at any run of white space, so blanks may align the columns of an entry. No part is ever
// empty.
std::vector<std::string> words(const std::string& s)
{
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string w;
    while (in >> w)
    {
        out.push_back(w);
    }
    return out;
}

// Reads the entries in one pass and checks each against those before it, so fonts must precede the
// typographies that use them, and typographies and languages the texts. It stops at the first
// error and leaves d partly filled, so d is usable only when the result is true.
bool parse(std::istream& in, Description& d, std::string& error)
{
    std::string line;
    // Comment and empty lines count as well, so that the number in a message matches the line in
    // an editor.
    int number = 0;
    std::map<std::string, int> typographyIndex;
    // Only the presence of a key matters; the stored value is not read.
    std::map<std::string, bool> keys;
    // Returns false so that callers can write return fail(...). It captures number by reference
    // and so names the line being read at the time of the call.
    auto fail = [&](const std::string& message)
    {
        error = "line " + std::to_string(number) + ": " + message;
        return false;
    };
    while (std::getline(in, line))
    {
        ++number;
        // With CRLF line ends the carriage return would otherwise become part of the last text,
        // and an empty line would not count as empty.
        if (!line.empty() && line.back() == '\r')
        {
            line.pop_back();
        }
        // '#' counts only in the first column. A line holding nothing but blanks is not skipped
        // and fails below for want of a kind.
        if (line.empty() || line[0] == '#')
        {
            continue;
        }
        // Only the part before the first tab is split into words, so the blanks inside texts are
        // left alone. Without a tab, find gives npos and substr takes the whole line.
        const std::vector<std::string> w = words(line.substr(0, line.find('\t')));
        if (w.empty())
        {
            return fail("an entry starts with its kind");
        }
        if (w[0] == "font")
        {
            // This comes before the check of the entry's form, which would refuse a keyword too,
            // but without saying why.
            if (const std::string problem = unusableName(w, 2, "the font accessor"); !problem.empty())
            {
                return fail(problem);
            }
            // The id must be the number of fonts so far, written in plain decimal. That keeps ids
            // without gaps and equal to the position in d.fonts; after fonts 0 and 1 only "2" is
            // accepted.
            if (w.size() != 3 || w[1] != std::to_string(d.fonts.size()) || !isIdentifier(w[2]))
            {
                return fail("expected: font " + std::to_string(d.fonts.size()) + " ACCESSOR");
            }
            d.fonts.push_back(w[2]);
        }
        else if (w[0] == "typography")
        {
            if (const std::string problem = unusableName(w, 1, "the typography"); !problem.empty())
            {
                return fail(problem);
            }
            if (w.size() != 5 || !isIdentifier(w[1]))
            {
                return fail("expected: typography NAME FONT ALIGNMENT DIRECTION");
            }
            if (typographyIndex.count(w[1]))
            {
                return fail("typography " + w[1] + " is defined twice");
            }
            // The word is compared with the decimal form of each id instead of being converted, so
            // "01" or "1x" matches nothing and leaves font at -1.
            int font = -1;
            for (size_t i = 0; i < d.fonts.size(); ++i)
            {
                font = w[2] == std::to_string(i) ? static_cast<int>(i) : font;
            }
            if (font < 0)
            {
                return fail("typography " + w[1] + " names no defined font");
            }
            if (w[3] != "LEFT" && w[3] != "CENTER" && w[3] != "RIGHT")
            {
                return fail("alignment must be LEFT, CENTER or RIGHT");
            }
            if (w[4] != "LTR" && w[4] != "RTL")
            {
                return fail("direction must be LTR or RTL");
            }
            // Must come before the push_back, while the size is still the index the new typography
            // will get.
            typographyIndex[w[1]] = static_cast<int>(d.typographies.size());
            d.typographies.push_back(Typography{w[1], font, w[3], w[4]});
        }
        else if (w[0] == "language")
        {
            if (const std::string problem = unusableName(w, 1, "the language"); !problem.empty())
            {
                return fail(problem);
            }
            if (w.size() != 2 || !isIdentifier(w[1]))
            {
                return fail("expected: language NAME");
            }
            // Each text was checked against the number of languages known when it was read; a
            // language added later would leave the earlier texts without an entry for it.
            if (!d.texts.empty())
            {
                return fail("languages come before the texts");
            }
            d.languages.push_back(w[1]);
        }
        else if (w[0] == "text")
        {
            // The whole line is split here, so fields[0] is the part before the first tab and the
            // texts start at fields[1].
            const std::vector<std::string> fields = split(line, '\t');
            if (const std::string problem = unusableName(w, 1, "the text key"); !problem.empty())
            {
                return fail(problem);
            }
            if (w.size() != 3 || !isIdentifier(w[1]))
            {
                return fail("expected: text KEY TYPOGRAPHY, then a tab before each text");
            }
            if (keys.count(w[1]))
            {
                return fail("text " + w[1] + " is defined twice");
            }
            auto t = typographyIndex.find(w[2]);
            if (t == typographyIndex.end())
            {
                return fail("text " + w[1] + " names no defined typography");
            }
            // The extra one is fields[0]. With two languages, "text Hello Small", a tab, "Hi", a
            // tab and "Hallo" gives the three fields needed.
            if (fields.size() != d.languages.size() + 1)
            {
                return fail("text " + w[1] + " needs one text per language");
            }
            Text text{w[1], t->second, {}};
            for (size_t i = 1; i < fields.size(); ++i)
            {
                std::u16string decoded;
                std::string problem;
                if (!decode(fields[i], decoded, problem))
                {
                    return fail("text " + w[1] + ": " + problem);
                }
                text.perLanguage.push_back(decoded);
            }
            keys[w[1]] = true;
            d.texts.push_back(text);
        }
        else
        {
            return fail("unknown entry " + w[0]);
        }
    }
    // Each of these lists fills a generated array that cannot be empty, and record 0 needs a
    // typography. Missing texts are allowed because databaseSource and layoutTexts put in a
    // substitute. No line is named, as the whole description is at fault.
    if (d.fonts.empty() || d.typographies.empty() || d.languages.empty())
    {
        error = "at least one font, one typography and one language are needed";
        return false;
    }
    return true;
}

// Changes ASCII letters only, which is enough for names that passed isIdentifier. "Gb" becomes
// "GB".
std::string upper(std::string s)
{
    for (char& c : s)
    {
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    }
    return s;
}

// Four digits fit one UTF-16 unit, so the columns of the text table line up.
std::string hex(uint32_t v)
{
    return toolkit::hexNumber(v, 4);
}

// Numbers languages and texts by their position in d. The other generators write their tables in
// the same order, so these constants can serve as indices into them.
std::string keysAndLanguages(const Description& d)
{
    std::string out = "#ifndef TEXTS_TEXTKEYSANDLANGUAGES_HPP\n#define TEXTS_TEXTKEYSANDLANGUAGES_HPP\n\n"
                      "// Generated by textconvert: the languages and text keys of the application.\n\n"
                      "#include <hmi/hal/Types.hpp>\n\ntypedef enum\n{\n";
    for (size_t i = 0; i < d.languages.size(); ++i)
    {
        // Only the first enumerator has a value; the rest count up from it, which makes
        // NUMBER_OF_LANGUAGES at the end equal to their number.
        out += "    " + upper(d.languages[i]) + (i == 0 ? " = 0" : "") + ",\n";
    }
    out += "    NUMBER_OF_LANGUAGES\n} LANGUAGES;\n\n";
    for (size_t i = 0; i < d.texts.size(); ++i)
    {
        out += "static const hmi::TypedTextId " + d.texts[i].key + " = " + std::to_string(i) + ";\n";
    }
    out += "/// Number of typed texts" +
           std::string(d.texts.empty() ? "; without texts the one empty text has no key" : "") +
           ".\nstatic const hmi::uint16 NUMBER_OF_TEXT_KEYS = " + std::to_string(d.texts.size()) +
           ";\n\n#endif\n";
    return out;
}

// The declarations here must match the definitions that databaseSource writes, and NUMBER_OF_FONTS
// also sizes the font table there.
std::string databaseHeader(const Description& d)
{
    return "#ifndef TEXTS_TYPEDTEXTDATABASE_HPP\n#define TEXTS_TYPEDTEXTDATABASE_HPP\n\n"
           "// Generated by textconvert: the typed-text records per language and the table of the\n"
           "// application's fonts.\n\n"
           "#include <hmi/Font.hpp>\n#include <hmi/TypedText.hpp>\n\nnamespace TypedTextDatabase\n{\n"
           "/// Number of entries of the font table (font ids 0 .. NUMBER_OF_FONTS - 1).\n"
           "static const hmi::uint16 NUMBER_OF_FONTS = " +
           std::to_string(d.fonts.size()) +
           ";\n\n"
           "/// The typed-text records of language id (the same table for every language).\n"
           "const hmi::TypedText::TypedTextData* getInstance(hmi::LanguageId id);\n"
           "/// Number of typed texts.\nhmi::uint16 getInstanceSize();\n"
           "/// The font table, indexed by font id.\nconst hmi::Font** getFonts();\n"
           "/// Replaces the font of fontId and returns the one it replaced; null (and no change) for an\n"
           "/// id outside the table.\nconst hmi::Font* setFont(hmi::FontId fontId, const hmi::Font* font);\n"
           "/// Restores the generated font of fontId; other ids are ignored.\nvoid resetFont(hmi::FontId "
           "fontId);\n"
           "} // namespace TypedTextDatabase\n\n#endif\n";
}

std::string databaseSource(const Description& d)
{
    std::string out = "// Generated by textconvert: typed-text records and the font table.\n\n"
                      "#include <fonts/GeneratedFonts.hpp>\n#include <texts/TypedTextDatabase.hpp>\n\n"
                      "// Filled during static initialisation, each call creating its font, in id order.\n"
                      "const hmi::Font* hmi_fonts[TypedTextDatabase::NUMBER_OF_FONTS] = {\n";
    // The generated code takes the address of each accessor's result, so an accessor has to return
    // a reference to a font.
    out += toolkit::tableRows(d.fonts, 1, [](const std::string& f) { return "&(" + f + "())"; });
    out += "};\n\nextern const hmi::TypedText::TypedTextData typedText_database_DEFAULT[] = {\n";
    std::vector<int> records;
    // One record per text, in text order, even where texts share a typography, because the text id
    // is the index into this table.
    for (const Text& t : d.texts)
    {
        records.push_back(t.typography);
    }
    // Stands in for the missing texts so that the array has an element. getInstanceSize() in the
    // generated source still returns 0 then.
    if (records.empty())
    {
        records.push_back(0);
    }
    out += toolkit::tableRows(records, 1,
                              [&d](int t)
                              {
                                  const Typography& ty = d.typographies[t];
                                  // Font 0 with CENTER and LTR becomes "{0, hmi::CENTER,
                                  // hmi::TEXT_DIRECTION_LTR}".
                                  return "{" + std::to_string(ty.font) + ", hmi::" + ty.alignment +
                                         ", hmi::TEXT_DIRECTION_" + ty.direction + "}";
                              });
    out += "};\n\nextern const hmi::TypedText::TypedTextData* const typedTextDatabaseArray[] = {\n";
    // One pointer per language, all to the same records, since the typography belongs to the text
    // and not to the language.
    out += toolkit::tableRows(d.languages, 4,
                              [](const std::string&) { return std::string("typedText_database_DEFAULT"); });
    out +=
        "};\n\nnamespace TypedTextDatabase\n{\n"
        "const hmi::TypedText::TypedTextData* getInstance(hmi::LanguageId /*id*/)\n{\n"
        "    return typedText_database_DEFAULT;\n}\n\n"
        "hmi::uint16 getInstanceSize()\n{\n    return " +
        std::to_string(d.texts.size()) +
        ";\n}\n\n"
        "const hmi::Font** getFonts()\n{\n    return hmi_fonts;\n}\n\n"
        "const hmi::Font* setFont(hmi::FontId fontId, const hmi::Font* font)\n{\n"
        "    if (fontId >= NUMBER_OF_FONTS)\n    {\n        return 0;\n    }\n"
        "    const hmi::Font* old = hmi_fonts[fontId];\n    hmi_fonts[fontId] = font;\n    return old;\n}\n\n"
        "void resetFont(hmi::FontId fontId)\n{\n    switch (fontId)\n    {\n";
    // resetFont calls the accessor again, so the generated source needs no second table of the
    // original fonts.
    for (size_t i = 0; i < d.fonts.size(); ++i)
    {
        out += "    case " + std::to_string(i) + ":\n        hmi_fonts[" + std::to_string(i) + "] = &(" +
               d.fonts[i] + "());\n        break;\n";
    }
    out += "    default:\n        break;\n    }\n}\n} // namespace TypedTextDatabase\n";
    return out;
}

/// All texts of all languages, and per language the index of each text.
void layoutTexts(const Description& d, std::vector<uint16_t>& all,
                 std::vector<std::vector<uint32_t>>& indices)
{
    indices.assign(d.languages.size(), std::vector<uint32_t>());
    for (size_t l = 0; l < d.languages.size(); ++l)
    {
        for (const Text& t : d.texts)
        {
            // The start is noted before the text is appended. With the texts "Hi" and "No" in one
            // language, all becomes H i 0 N o 0 and the indices are 0 and 3; the next language
            // starts at 6.
            indices[l].push_back(static_cast<uint32_t>(all.size()));
            all.insert(all.end(), t.perLanguage[l].begin(), t.perLanguage[l].end());
            all.push_back(0);
        }
    }
    if (d.texts.empty())
    {
        all.push_back(0); // the one empty text every language points at
        for (std::vector<uint32_t>& i : indices)
        {
            i.push_back(0);
        }
    }
}

// Writes the characters of all languages as one array, and a table of pointers to the index arrays
// that languageSource puts into files of their own.
std::string tablesSource(const Description& d, const std::vector<uint16_t>& all)
{
    // A const object at namespace scope is local to its source file in C++; the extern in front of
    // the definition makes it visible to the others.
    std::string out = "// Generated by textconvert: the texts of every language, each terminated by 0.\n\n"
                      "#include <texts/TextKeysAndLanguages.hpp>\n\n"
                      "extern const hmi::UnicodeChar texts_all_languages[] = {\n";
    out += toolkit::tableRows(all, 12, [](uint16_t c) { return hex(c); });
    out += "};\n\n";
    // The arrays are defined in the language files, so they are declared here before
    // builtInIndices takes their addresses. The names must be built as in languageSource.
    for (const std::string& l : d.languages)
    {
        out += "extern const hmi::uint32 indices" + l + "[];\n";
    }
    out += "\n/// Per language, where its texts start in texts_all_languages.\n"
           "extern const hmi::uint32* const builtInIndices[NUMBER_OF_LANGUAGES] = {\n";
    out += toolkit::tableRows(d.languages, 4, [](const std::string& l) { return "indices" + l; });
    out += "};\n";
    return out;
}

// Entry i is where text i of this language starts in texts_all_languages, so the array is indexed
// by text key.
std::string languageSource(const std::string& language, const std::vector<uint32_t>& indices)
{
    std::string out = "// Generated by textconvert: the texts of language " + upper(language) +
                      ", as indices into texts_all_languages.\n\n#include <hmi/hal/Types.hpp>\n\n"
                      "extern const hmi::uint32 indices" +
                      language + "[] = {\n";
    out += toolkit::tableRows(indices, 12, [](uint32_t i) { return std::to_string(i); });
    return out + "};\n";
}
} // namespace

// Works in strict order: parse everything, build every file's content in memory, then write. An
// error in the description therefore ends the run before the output folder is touched.
int main(int argc, char** argv)
{
    if (argc != 4 || std::string(argv[1]) != "-o")
    {
        std::fprintf(stderr, "usage: textconvert -o FOLDER TEXTS.txt\n");
        return EXIT_USAGE;
    }
    const std::string folder = argv[2];
    std::ifstream in(argv[3]);
    if (!in)
    {
        std::fprintf(stderr, "textconvert: cannot read %s\n", argv[3]);
        return EXIT_INPUT_ERROR;
    }
    Description d;
    std::string error;
    if (!parse(in, d, error))
    {
        std::fprintf(stderr, "textconvert: %s: %s\n", argv[3], error.c_str());
        return EXIT_INPUT_ERROR;
    }
    std::vector<uint16_t> all;
    std::vector<std::vector<uint32_t>> indices;
    // Laid out once for all files, because the offsets in the language files must fit the
    // character array in TextsTables.cpp.
    layoutTexts(d, all, indices);

    std::vector<std::pair<std::string, std::string>> files = {
        {"include/texts/TextKeysAndLanguages.hpp", keysAndLanguages(d)},
        {"include/texts/TypedTextDatabase.hpp", databaseHeader(d)},
        {"src/TypedTextDatabase.cpp", databaseSource(d)},
        {"src/TextsTables.cpp", tablesSource(d, all)},
    };
    for (size_t l = 0; l < d.languages.size(); ++l)
    {
        files.push_back(
            {"src/Language" + d.languages[l] + ".cpp", languageSource(d.languages[l], indices[l])});
    }
    // The folders may exist already; a failure shows when a file cannot be written.
    for (const char* sub : {"", "/include", "/include/texts", "/src"})
    {
        // mkdir creates only the last part of a path, so the list names parents before children,
        // and the folder that is to hold FOLDER must exist already.
        mkdir((folder + sub).c_str(), 0755);
    }
    // Every table is finished beside its name before any replaces the old one, so a run that
    // cannot write one of them leaves the previous tables whole.
    std::vector<hmi::hostio::OutputFile> outputs(files.size());
    for (size_t i = 0; i < files.size(); i++)
    {
        hmi::hostio::OutputFile& out = outputs[i];
        // The chain stops at the first step that fails. No output has been committed while this
        // loop runs, so returning from it replaces no table.
        if (!out.open(folder + "/" + files[i].first, hmi::hostio::OutputFile::STAGED) ||
            !out.write(files[i].second) || !out.close())
        {
            std::fprintf(stderr, "textconvert: cannot write %s: %s\n", out.path().c_str(),
                         out.reason().c_str());
            return EXIT_INPUT_ERROR;
        }
    }
    for (hmi::hostio::OutputFile& out : outputs)
    {
        if (!out.commit())
        {
            std::fprintf(stderr, "textconvert: cannot write %s: %s\n", out.path().c_str(),
                         out.reason().c_str());
            return EXIT_INPUT_ERROR;
        }
    }
    std::printf("%zu languages, %zu texts, %zu fonts\n", d.languages.size(), d.texts.size(), d.fonts.size());
    return 0;
}
