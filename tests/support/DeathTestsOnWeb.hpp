#ifndef TESTS_SUPPORT_DEATHTESTSONWEB_HPP
#define TESTS_SUPPORT_DEATHTESTSONWEB_HPP

// Read first by every test of the web build (a forced include). A death test runs its
// statement in a child process, and a program under Node has none: GoogleTest then defines
// no EXPECT_DEATH at all. Here a death test skips the rest of its test, saying why; the
// desktop suite runs it.

#include <gtest/gtest.h>

#if !GTEST_HAS_DEATH_TEST && !defined(EXPECT_DEATH)
// The message streamed after a death test goes with the skip.
#define EXPECT_DEATH(statement, pattern)                                                                     \
    GTEST_AMBIGUOUS_ELSE_BLOCKER_                                                                            \
    if (false)                                                                                               \
    {                                                                                                        \
        statement;                                                                                           \
        (void)(pattern);                                                                                     \
    }                                                                                                        \
    else                                                                                                     \
        GTEST_SKIP() << "a death test needs a process of its own; the desktop suite runs it. "
#endif

#endif
