#ifndef FONTS_SIMULATORFLASHDATAREADER_HPP
#define FONTS_SIMULATORFLASHDATAREADER_HPP

#include <hmi/hal/FlashDataReader.hpp>

/// The simulator's stand-in for external flash: everything is addressable memory, so reads
/// are plain copies. A line read goes through a 1000-byte buffer, as on the device.
class SimulatorFlashDataReader : public hmi::FlashDataReader
{
public:
    virtual bool addressIsAddressable(const void* address);
    virtual void copyData(const void* src, void* dst, hmi::uint32 bytes);
    /// Copies bytes (less than 1000) into the line buffer.
    virtual void startFlashLineRead(const void* src, hmi::uint32 bytes);
    virtual const hmi::uint8* waitFlashReadComplete();

    static const hmi::uint32 BUFFER_SIZE = 1000;

private:
    hmi::uint8 buffer[BUFFER_SIZE];
};

#endif
