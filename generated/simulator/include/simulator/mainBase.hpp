#ifndef SIMULATOR_MAINBASE_HPP
#define SIMULATOR_MAINBASE_HPP

#include <hmi/hal/HAL.hpp>
#include <hmi/lcd/LCD.hpp>

/// The display driver of the simulator: a 16-bit driver built by static initialisation.
hmi::LCD& setupLCD();

/// Simulator-only settings, then SDL and the window. The HAL must be the simulator HAL. A
/// failed SDL initialisation stops the program with an assertion: nothing can be shown.
void setupSimulator(int argc, char** argv, hmi::HAL& hal);

#endif
