/*
 * Tells whether two paths lead to one file, even through links or different spellings. Existing
 * files are compared by device and inode, files yet to be created by name and folder.
 */
#include <platform/hostio/SameFile.hpp>

#include <sys/stat.h>

namespace hmi
{
namespace hostio
{
namespace
{
/// The folder part of a path ("." for a bare name) and the name in it.
void split(const std::string& path, std::string& folder, std::string& name)
{
    const size_t slash = path.rfind('/');
    // "/a.txt" gives "/" and "a.txt", since cutting at slash 0 would leave an empty folder.
    folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

bool sameFile(const std::string& a, const std::string& b)
{
    struct stat sa;
    struct stat sb;
    const bool aExists = stat(a.c_str(), &sa) == 0;
    const bool bExists = stat(b.c_str(), &sb) == 0;
    if (aExists || bExists)
    {
        return aExists && bExists && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    }
    std::string folderA, nameA, folderB, nameB;
    split(a, folderA, nameA);
    split(b, folderB, nameB);
    if (nameA != nameB)
    {
        return false;
    }
    if (stat(folderA.c_str(), &sa) != 0 || stat(folderB.c_str(), &sb) != 0)
    {
        // A folder that cannot be examined has no inode to compare, so only its spelling counts.
        return folderA == folderB;
    }
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace hostio
} // namespace hmi
