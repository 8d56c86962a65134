#ifndef HMI_PLATFORM_HAL_BOARD_MEMORYMAPPEDFLASHREADER_HPP
#define HMI_PLATFORM_HAL_BOARD_MEMORYMAPPEDFLASHREADER_HPP

#include <hmi/hal/FlashDataReader.hpp>

namespace hmi
{
/// The flash reader of a board whose flash is mapped into the address space: data is read
/// where it lies, so a line read needs no buffer of its own (a board with external flash
/// behind a serial bus copies into one, as the simulator's reader does).
class MemoryMappedFlashReader : public FlashDataReader
{
public:
    virtual bool addressIsAddressable(const void*) { return true; }
    virtual void copyData(const void* src, void* dst, uint32 bytes);
    virtual void startFlashLineRead(const void* src, uint32) { line = static_cast<const uint8*>(src); }
    virtual const uint8* waitFlashReadComplete() { return line; }

private:
    const uint8* line = 0;
};
} // namespace hmi

#endif
