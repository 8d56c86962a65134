#include <hmi/FontManager.hpp>

namespace hmi
{
FontProvider* FontManager::provider = 0;
} // namespace hmi
