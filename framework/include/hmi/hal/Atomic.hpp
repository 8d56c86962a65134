#ifndef HMI_HAL_ATOMIC_HPP
#define HMI_HAL_ATOMIC_HPP

#if defined(__arm__) && !defined(__ARM_FEATURE_LDREX)
// Cores without exclusive access (ARMv6-M: Cortex-M0, M0+) have no lock-free exchange, and
// the compiler would call library functions that a bare-metal C library does not have. There
// is one core: an aligned word is read and written whole, and the exchange masks interrupts
// around its load and store (a critical section of two instructions).
namespace hmi
{
class atomic_long
{
public:
    constexpr atomic_long(long initial = 0) : value(initial) {}

    long load() const
    {
        const long v = value;
        __asm__ volatile("dmb" ::: "memory");
        return v;
    }

    long exchange(long desired)
    {
        unsigned long primask;
        __asm__ volatile("mrs %0, primask\n\tcpsid i" : "=r"(primask)::"memory");
        const long old = value;
        value = desired;
        __asm__ volatile("dmb\n\tmsr primask, %0" ::"r"(primask) : "memory");
        return old;
    }

private:
    volatile long value;
};

inline void atomic_set(atomic_long& target, long value)
{
    target.exchange(value);
}
} // namespace hmi
#else
#include <atomic>

namespace hmi
{
/// The index type of the lock-free queue and its one publishing operation: an atomic
/// exchange, so the value written after the slot is seen complete by the other side.
typedef std::atomic<long> atomic_long;

inline void atomic_set(atomic_long& target, long value)
{
    target.exchange(value, std::memory_order_acq_rel);
}
} // namespace hmi
#endif

#endif
