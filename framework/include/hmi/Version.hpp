#ifndef HMI_VERSION_HPP
#define HMI_VERSION_HPP

namespace hmi
{
/// Version of the framework: shown in the simulator's default window title and by --version.
const int HMI_VERSION_MAJOR = 1;
const int HMI_VERSION_MINOR = 0;
const int HMI_VERSION_PATCH = 0;
} // namespace hmi

#endif // HMI_VERSION_HPP
