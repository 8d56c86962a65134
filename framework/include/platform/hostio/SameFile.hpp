#ifndef PLATFORM_HOSTIO_SAMEFILE_HPP
#define PLATFORM_HOSTIO_SAMEFILE_HPP

// Whether two paths name one file, however they are spelt: a program that would read what it
// overwrites, or write two outputs into one file, refuses instead.

#include <string>

namespace hmi
{
namespace hostio
{
/// Same device and inode for files that exist; for a file still to be created, the same name
/// in the same folder (that folder compared by device and inode when it exists).
bool sameFile(const std::string& a, const std::string& b);

} // namespace hostio
} // namespace hmi

#endif
