#include <platform/hal/board/MemoryMappedFlashReader.hpp>

#include <cstring>

void hmi::MemoryMappedFlashReader::copyData(const void* src, void* dst, uint32 bytes)
{
    std::memcpy(dst, src, bytes);
}
