// Entry of the program: the platform it is linked with builds the framework's objects in their
// fixed order, sets itself up (the desktop simulator opens its window) and hands the main
// thread to the HAL's loop until it ends.

#include <simulator/HmiInit.hpp>

int main(int argc, char** argv)
{
    return hmi::runApplication(argc, argv);
}
