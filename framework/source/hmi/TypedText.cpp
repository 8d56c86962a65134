/*
 * Defines TypedText's shared static tables and count, initially null and zero.
 */
#include <hmi/TypedText.hpp>

namespace hmi
{
const TypedText::TypedTextData* TypedText::typedTexts = 0;
const Texts* TypedText::texts = 0;
const Font* const* TypedText::fonts = 0;
uint16_t TypedText::numberOfTypedTexts = 0;
} // namespace hmi
