#ifndef HMI_HAL_ATOMIC_HPP
#define HMI_HAL_ATOMIC_HPP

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
