// What a C++ program needs of its run-time on a bare-metal board, in the smallest form that is
// right for one core without an operating system and without a heap:
// - one-time initialisation of function-local statics (the ARM EABI guard: bit 0 of its first
//   byte marks the object built; with one thread nobody waits);
// - static destructors are not registered: the program never returns from main;
// - a call of a pure virtual function is the programming error the assertion reports;
// - the deleting destructors of classes with virtual destructors name operator delete, but
//   nothing is ever allocated, so nothing is ever deleted; a call would be an error.
// No heap: malloc is not linked (the image has no _sbrk), so any use fails to link.

#include <hmi/hal/Assert.hpp>

#include <cstddef>

extern "C"
{
    void* __dso_handle = 0;

    int __cxa_guard_acquire(int* guard)
    {
        return (*reinterpret_cast<unsigned char*>(guard) & 1) == 0;
    }

    void __cxa_guard_release(int* guard)
    {
        *reinterpret_cast<unsigned char*>(guard) = 1;
    }

    void __cxa_guard_abort(int*) {}

    int __cxa_atexit(void (*)(void*), void*, void*)
    {
        return 0;
    }

    void __cxa_pure_virtual()
    {
        HMI_ASSERT(false && "Pure virtual function called");
    }
}

void operator delete(void*) noexcept
{
    HMI_ASSERT(false && "Nothing is allocated on the board, so nothing is deleted");
}

void operator delete(void*, std::size_t) noexcept
{
    HMI_ASSERT(false && "Nothing is allocated on the board, so nothing is deleted");
}
