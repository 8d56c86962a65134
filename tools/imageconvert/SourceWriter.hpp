#ifndef IMAGECONVERT_SOURCEWRITER_HPP
#define IMAGECONVERT_SOURCEWRITER_HPP

#include "BitmapEncoder.hpp"

#include <string>
#include <vector>

namespace imageconvert
{
/// One converted image: its name (an identifier), its source file name and its encoding.
struct NamedBitmap
{
    std::string name;
    std::string sourceFile; ///< file name only, no folders: the output must not depend on paths
    EncodedBitmap bitmap;
};

/// Writes the generated C++ sources of the bitmap database into a folder laid out as
///   include/images/BitmapDatabase.hpp   ids BITMAP_<NAME>_ID and the database accessors
///   include/images/SVGDatabase.hpp      the (empty) vector image database
///   src/BitmapDatabase.cpp              the table, one entry per image in id order
///   src/SVGDatabase.cpp
///   src/image_<NAME>.cpp                pixel data image_<NAME> and extra data image_<NAME>_extra
/// The text depends only on the bitmaps, so converting the same images again reproduces
/// the files byte for byte.
class SourceWriter
{
public:
    /// False with `error` set when a folder or file cannot be written.
    static bool write(const std::string& folder, const std::vector<NamedBitmap>& bitmaps, std::string& error);
};

} // namespace imageconvert

#endif
