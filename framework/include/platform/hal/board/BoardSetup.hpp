#ifndef HMI_PLATFORM_HAL_BOARD_BOARDSETUP_HPP
#define HMI_PLATFORM_HAL_BOARD_BOARDSETUP_HPP

#include <platform/hal/board/BoardHAL.hpp>
#include <platform/hal/board/BoardTouchController.hpp>

namespace hmi
{
/// The board's own set-up after the framework's start-up, before the loop: a checked image
/// (hmi_board_check) reads its command line from the host and installs the session that plays
/// input and writes images; a plain image (hmi_board_plain) does nothing and runs for ever.
/// Exactly one of the two libraries is linked into an image.
void setupBoard(BoardHAL& hal, BoardTouchController& touch);
} // namespace hmi

#endif
