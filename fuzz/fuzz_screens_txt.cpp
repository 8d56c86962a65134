// newscreen's reader of screens.txt. An accepted list holds at least one screen, each a
// CamelCase name, no two alike in any case; a refused one says which file and why.

#define main newscreen_main
#include <newscreen/main.cpp>
#undef main

#include "FuzzFile.hpp"

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::InputFile input("fuzz_screens_txt", data, size);
    if (!input.ok())
    {
        return 0;
    }
    const std::string& path = input.path();
    std::vector<std::string> screens;
    std::string error;
    if (!readScreens(path, screens, error))
    {
        if (error.find(path) == std::string::npos)
        {
            abort();
        }
        return 0;
    }
    if (screens.empty())
    {
        abort();
    }
    for (size_t i = 0; i < screens.size(); i++)
    {
        if (!isScreenName(screens[i]))
        {
            abort();
        }
        for (size_t j = 0; j < i; j++)
        {
            if (lower(screens[i]) == lower(screens[j]))
            {
                abort();
            }
        }
    }
    return 0;
}
