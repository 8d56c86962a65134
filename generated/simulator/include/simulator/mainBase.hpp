#ifndef SIMULATOR_MAINBASE_HPP
#define SIMULATOR_MAINBASE_HPP

#include <hmi/hal/HAL.hpp>
#include <hmi/lcd/LCD.hpp>

/// The display driver of the simulator: a 16-bit driver built by static initialisation.
hmi::LCD& setupLCD();

/// setupSimulator's answer when the program goes on to run.
const int SIMULATOR_RUNS = -1;

/// Simulator-only settings, then SDL and the window. The HAL must be the simulator HAL.
/// Returns SIMULATOR_RUNS, or the status the program ends with before it runs, having said
/// why: 0 after --help and --version, 1 without a display, 2 for a bad command line or a file
/// it cannot use. A failed SDL initialisation otherwise stops the program with an assertion:
/// nothing can be shown.
int setupSimulator(int argc, char** argv, hmi::HAL& hal);

#endif
