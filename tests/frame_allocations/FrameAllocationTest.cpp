// The frame path allocates nothing: this executable replaces the global allocation functions
// (operator new and delete in every form, and malloc, calloc and realloc) with counting ones,
// starts the real boot screen headless and counts what a thousand frames after start-up
// allocate. Under a sanitizer, which owns malloc itself, only operator new and delete are
// replaced.

#include <support/HeadlessBootScreen.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC announces these sanitizers by macro, Clang through __has_feature. That test is nested
// because a compiler without __has_feature could not parse the call in the same condition.
#define FRAME_TEST_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define FRAME_TEST_UNDER_SANITIZER 1
#endif
#endif

namespace
{
// Constant-initialised, so it is ready even when other static constructors allocate before main.
// It is atomic because allocations may come from several threads.
std::atomic<long> allocations(0);
} // namespace

#ifdef FRAME_TEST_UNDER_SANITIZER
namespace
{
const bool MALLOC_COUNTED = false;

void* rawAllocate(size_t size)
{
    return std::malloc(size);
}

void rawFree(void* pointer)
{
    std::free(pointer);
}
} // namespace
#else
// These are glibc's own entry points. They reach the real allocator once the public names are
// replaced below, so this branch links only against glibc.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* pointer, size_t size);
extern "C" void __libc_free(void* pointer);

namespace
{
const bool MALLOC_COUNTED = true;

// Bypasses the counting malloc. Otherwise operator new would be counted twice, once in its own
// function and once in malloc.
void* rawAllocate(size_t size)
{
    return __libc_malloc(size);
}

void rawFree(void* pointer)
{
    __libc_free(pointer);
}
} // namespace

// Must not allocate or print on its own, since that could re-enter it without end.
extern "C" void* malloc(size_t size)
{
    allocations++;
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size)
{
    allocations++;
    return __libc_calloc(count, size);
}

// Counts each call, even one that shrinks a block or leaves it in place.
extern "C" void* realloc(void* pointer, size_t size)
{
    allocations++;
    return __libc_realloc(pointer, size);
}

// Frees are not counted, but they must go to the same allocator that the replaced functions take
// their blocks from.
extern "C" void free(void* pointer)
{
    rawFree(pointer);
}
#endif

namespace
{
// Shared by the throwing forms. A request for zero bytes becomes one byte, because operator new
// has to return a non-null pointer even then.
void* counted(size_t size)
{
    allocations++;
    void* p = rawAllocate(size == 0 ? 1 : size);
    if (!p)
    {
        throw std::bad_alloc();
    }
    return p;
}
} // namespace

void* operator new(size_t size)
{
    return counted(size);
}

void* operator new[](size_t size)
{
    return counted(size);
}

// Cannot use counted(), whose exception would end the program in a noexcept function. Failure is
// returned as null instead.
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    allocations++;
    return rawAllocate(size == 0 ? 1 : size);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    allocations++;
    return rawAllocate(size == 0 ? 1 : size);
}

void operator delete(void* pointer) noexcept
{
    rawFree(pointer);
}

void operator delete[](void* pointer) noexcept
{
    rawFree(pointer);
}

// The size is not needed, as the C allocator knows the length of its blocks.
void operator delete(void* pointer, size_t) noexcept
{
    rawFree(pointer);
}

void operator delete[](void* pointer, size_t) noexcept
{
    rawFree(pointer);
}

namespace
{
using hmi::test::HeadlessBootScreen;

// The screen is fetched before the first reading, so whatever its first use allocates stays out of
// the result. A plain function pointer adds no allocation of its own.
long allocationsDuring(void (*frames)(HeadlessBootScreen&))
{
    HeadlessBootScreen& screen = HeadlessBootScreen::instance();
    const long before = allocations.load();
    frames(screen);
    return allocations.load() - before;
}

// Without this check, a zero in the frame test could simply mean that the replacements were never
// linked in. It expects new, new[] and malloc to add one each, or just the first two under a
// sanitizer.
TEST(FrameAllocationTest, TheCountersSeeEveryKindOfAllocation)
{
    const long before = allocations.load();
    // Through volatile pointers, so the compiler cannot drop the pairs.
    int* volatile one = new int(1);
    delete one;
    int* volatile two = new int[2];
    delete[] two;
    void* volatile three = malloc(3);
    free(three);
    EXPECT_EQ(MALLOC_COUNTED ? 3 : 2, allocations.load() - before)
        << "the replaced allocation functions are the ones called";
}

TEST(FrameAllocationTest, AThousandFramesAfterStartUpAllocateNothing)
{
    const struct
    {
        const char* what;
        bool doubleBuffered;
        void (*frames)(HeadlessBootScreen&);
    } rows[] = {
        {"animation frames, double buffering", true,
         [](HeadlessBootScreen& s)
         {
             for (int i = 0; i < 1000; i++)
             {
                 s.frame();
             }
         }},
        {"animation frames, single buffering", false,
         [](HeadlessBootScreen& s)
         {
             for (int i = 0; i < 1000; i++)
             {
                 s.frame();
             }
         }},
        {"full redraws, double buffering", true,
         [](HeadlessBootScreen& s)
         {
             for (int i = 0; i < 100; i++)
             {
                 s.fullRedraw();
             }
         }},
    };
    for (const auto& row : rows)
    {
        // The buffering mode is switched outside the measured span, so only the frames themselves
        // are counted.
        HeadlessBootScreen::instance().useDoubleBuffering(row.doubleBuffered);
        EXPECT_EQ(0, allocationsDuring(row.frames)) << row.what;
    }
    EXPECT_LT(0, HeadlessBootScreen::instance().pixelsDrawn()) << "the frames did draw";
}
} // namespace
