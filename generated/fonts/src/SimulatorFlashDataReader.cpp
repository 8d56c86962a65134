/*
 * Serves reads by copying at once: a line read is complete when startFlashLineRead returns, and
 * waitFlashReadComplete just hands out the buffer, which the next line read overwrites.
 */
#include <fonts/SimulatorFlashDataReader.hpp>

#include <cstring>

bool SimulatorFlashDataReader::addressIsAddressable(const void* /*address*/)
{
    return true;
}

void SimulatorFlashDataReader::copyData(const void* src, void* dst, hmi::uint32 bytes)
{
    std::memcpy(dst, src, bytes);
}

void SimulatorFlashDataReader::startFlashLineRead(const void* src, hmi::uint32 bytes)
{
    HMI_ASSERT(bytes < 1000);
    std::memcpy(buffer, src, bytes);
}

const hmi::uint8* SimulatorFlashDataReader::waitFlashReadComplete()
{
    return buffer;
}
