#ifndef HMI_HAL_FLASHDATAREADER_HPP
#define HMI_HAL_FLASHDATAREADER_HPP

#include <hmi/hal/Types.hpp>

namespace hmi
{
/// Reads asset data that the processor cannot address directly (fonts kept in external flash).
class FlashDataReader
{
public:
    virtual ~FlashDataReader() {}
    virtual bool addressIsAddressable(const void* address) = 0;
    virtual void copyData(const void* src, void* dst, uint32 bytes) = 0;
    virtual void startFlashLineRead(const void* src, uint32 bytes) = 0;
    virtual const uint8* waitFlashReadComplete() = 0;
};
} // namespace hmi

#endif
