// The simulator's command line: the input is split at its zero bytes into the arguments after
// the program's path. Every command line either runs or stops with status 0 (help, version)
// or 2; a status 2 always says what is wrong in one short line (words quoted in it are cut
// short) followed by the usage, and a stop leaves the options at their defaults.

#include <platform/hal/simulator/sdl2/SimulatorOptions.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> words(1);
    for (size_t i = 0; i < size; i++)
    {
        if (data[i] == 0)
        {
            words.emplace_back();
        }
        else
        {
            words.back() += static_cast<char>(data[i]);
        }
    }
    std::vector<const char*> argv = {"/opt/bin/norvax_simulator"};
    for (const std::string& w : words)
    {
        argv.push_back(w.c_str());
    }
    hmi::SimulatorOptions options;
    const hmi::CommandLineResult result =
        hmi::parseCommandLine(static_cast<int>(argv.size()), argv.data(), options);
    if (result.run)
    {
        if (result.exitStatus != 0 || !result.out.empty() || !result.err.empty())
        {
            abort();
        }
        return 0;
    }
    if (!options.isDefault())
    {
        abort();
    }
    if (result.exitStatus == 0)
    {
        if (result.out.empty() || !result.err.empty())
        {
            abort();
        }
        return 0;
    }
    if (result.exitStatus != 2 || !result.out.empty())
    {
        abort();
    }
    const std::string prefix = "norvax_simulator: ";
    const size_t end = result.err.find('\n');
    // One line of the problem: its own words and at most two quotes of about 60 characters.
    if (result.err.compare(0, prefix.size(), prefix) != 0 || end == std::string::npos ||
        end <= prefix.size() || end > 400 || result.err.compare(end, 8, "\nusage: ") != 0)
    {
        abort();
    }
    return 0;
}
