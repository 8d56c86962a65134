// A page decodes no JPEG the way the desktop does (libjpeg is not built for the browser), so
// an application's video stays empty there and the page says so.

#include <hmi/video/ProgramVideoDecoder.hpp>

namespace
{
hmi::NoMJPEGDecoder noFilm;
} // namespace

hmi::MJPEGDecoder& hmi::programVideoDecoder(uint8_t*)
{
    return noFilm;
}
