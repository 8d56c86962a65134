#ifndef HMI_EVENTS_KEYCODES_HPP
#define HMI_EVENTS_KEYCODES_HPP

#include <hmi/hal/Types.hpp>

namespace hmi
{
/**
 * The codes a screen's handleKeyEvent receives besides typed characters. A typed character
 * is its own byte (printable ASCII, 32 to 126); the editing keys take their ASCII control
 * codes, and the keys that have no character (arrows, pages, the turns of a rotary encoder
 * or of a mouse wheel) take codes from 128 up, which no typed character uses.
 */
enum KeyCode : uint8
{
    KEY_BACKSPACE = 8,
    KEY_TAB = 9,
    KEY_ENTER = 13,
    KEY_UP = 128,
    KEY_DOWN = 129,
    KEY_LEFT = 130,
    KEY_RIGHT = 131,
    KEY_PAGE_UP = 132,
    KEY_PAGE_DOWN = 133,
    KEY_WHEEL_UP = 134,  ///< one step of an encoder or wheel turned away from the user
    KEY_WHEEL_DOWN = 135 ///< one step towards the user
};
} // namespace hmi

#endif // HMI_EVENTS_KEYCODES_HPP
