// The text converter's input: any text description is parsed and, when accepted, laid out
// and written as the generated sources (into strings; no files are written).

#define main textconvert_main
#include <textconvert/main.cpp>
#undef main

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    Description d;
    std::string error;
    if (!parse(in, d, error))
    {
        return 0;
    }
    std::vector<uint16_t> all;
    std::vector<std::vector<uint32_t>> indices;
    layoutTexts(d, all, indices);
    keysAndLanguages(d);
    databaseHeader(d);
    databaseSource(d);
    tablesSource(d, all);
    for (size_t l = 0; l < d.languages.size() && l < indices.size(); ++l)
    {
        languageSource(d.languages[l], indices[l]);
    }
    return 0;
}
