#ifndef HMI_FONTMANAGER_HPP
#define HMI_FONTMANAGER_HPP

#include <hmi/Font.hpp>
#include <hmi/FontProvider.hpp>

namespace hmi
{
/// The registry of fonts: forwards every lookup to the provider set at start-up.
class FontManager
{
public:
    static void setFontProvider(FontProvider* fontProvider) { provider = fontProvider; }
    static FontProvider* getFontProvider() { return provider; }
    /// The provider's font of fontId; null when no provider is set.
    static const Font* getFont(FontId fontId) { return provider ? provider->getFont(fontId) : 0; }

private:
    static FontProvider* provider;
};
} // namespace hmi

#endif
