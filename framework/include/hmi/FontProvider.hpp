#ifndef HMI_FONTPROVIDER_HPP
#define HMI_FONTPROVIDER_HPP

#include <hmi/Font.hpp>

namespace hmi
{
/// Maps font ids to fonts; the application supplies one (ApplicationFontProvider).
class FontProvider
{
public:
    virtual ~FontProvider() {}
    /// The font of fontId, or null when there is none.
    virtual const Font* getFont(FontId fontId) = 0;
};
} // namespace hmi

#endif
