#ifndef HMI_VECTORFONTRENDERERIMPL_HPP
#define HMI_VECTORFONTRENDERERIMPL_HPP

#include <hmi/hal/Types.hpp>

namespace hmi
{
/// Supplies the vector font renderer's working memory. The application generates it with
/// the sizes its vector fonts need; without vector fonts there is none.
class VectorFontRendererImpl
{
public:
    /// The point and command buffers and their sizes (null and 0 when there are none).
    static void getVectorFontBuffers(float*& pointBuffer, int& pointBufferSize, uint8_t*& commandBuffer,
                                     int& commandBufferSize);
};
} // namespace hmi

#endif
