#ifndef TESTS_SUPPORT_SCRATCHPATH_HPP
#define TESTS_SUPPORT_SCRATCHPATH_HPP

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

/// A file name in the temporary folder that belongs to this test process alone. ctest runs
/// each test as a process of its own and many at once, so a fixed name there is shared by
/// every test that writes it: one removes the file another is still reading.
inline std::string scratchPath(const std::string& name)
{
    return testing::TempDir() + "hmi_" + std::to_string(getpid()) + "_" + name;
}

#endif
