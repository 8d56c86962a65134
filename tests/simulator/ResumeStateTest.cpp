// The resume file of --resume: what it holds reads back as written, and a file that is not
// there, has another header or lines that cannot be read resumes nothing of what it lacks.

#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include <platform/hal/simulator/sdl2/ResumeState.hpp>

namespace
{
using hmi::ResumeState;

std::string path(const char* name)
{
    return ::testing::TempDir() + name;
}

void write(const std::string& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
}

TEST(ResumeStateTest, WhatIsWrittenReadsBack)
{
    ResumeState state;
    state.screen = "Video";
    state.zoom = 3;
    state.placed = true;
    state.windowX = -20;
    state.windowY = 70;
    const hmi::Result saved = state.save(path("resume.txt"));
    ASSERT_TRUE(saved.ok()) << saved.message();
    ResumeState read;
    ASSERT_TRUE(read.load(path("resume.txt")));
    EXPECT_EQ("Video", read.screen);
    EXPECT_EQ(3, read.zoom);
    EXPECT_TRUE(read.placed);
    EXPECT_EQ(-20, read.windowX);
    EXPECT_EQ(70, read.windowY);
    remove(path("resume.txt").c_str());
}

TEST(ResumeStateTest, MissingForeignAndBrokenFilesResumeNothingTheyLack)
{
    ResumeState state;
    EXPECT_FALSE(state.load(path("no_such_resume.txt")));
    write(path("foreign.txt"), "hmi-input 1\nscreen Video\n");
    EXPECT_FALSE(state.load(path("foreign.txt")));
    EXPECT_TRUE(state.screen.empty());

    // Each line stands alone: a zoom out of range, a window without its y and an unknown
    // line are passed over, the screen is still taken.
    write(path("broken.txt"), "hmi-resume 1\nzoom 99\nwindow 10\ncolour red\nscreen Texts\n");
    ASSERT_TRUE(state.load(path("broken.txt")));
    EXPECT_EQ("Texts", state.screen);
    EXPECT_EQ(0, state.zoom);
    EXPECT_FALSE(state.placed);

    const hmi::Result failed = state.save("/proc/no/resume.txt");
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(0u, failed.message().find("/proc/no/resume.txt: cannot write the resume file: "))
        << failed.message();
    remove(path("foreign.txt").c_str());
    remove(path("broken.txt").c_str());
}
} // namespace
