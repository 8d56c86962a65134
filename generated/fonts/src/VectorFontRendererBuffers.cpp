// Generated: the vector font renderer's buffers. The application has no vector fonts, so
// there are none.

#include <hmi/VectorFontRendererImpl.hpp>

void hmi::VectorFontRendererImpl::getVectorFontBuffers(float*& pointBuffer, int& pointBufferSize,
                                                       uint8_t*& commandBuffer, int& commandBufferSize)
{
    pointBuffer = 0;
    pointBufferSize = 0;
    commandBuffer = 0;
    commandBufferSize = 0;
}
