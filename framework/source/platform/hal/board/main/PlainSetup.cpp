#include <platform/hal/board/BoardSetup.hpp>

// A plain image, as it would run on the device: nothing is asked of a host.
void hmi::setupBoard(BoardHAL&, BoardTouchController&) {}
