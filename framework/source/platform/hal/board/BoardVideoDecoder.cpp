// The board decodes no JPEG: an application's video stays empty.

#include <hmi/video/ProgramVideoDecoder.hpp>

hmi::MJPEGDecoder& hmi::programVideoDecoder(uint8_t*)
{
    static NoMJPEGDecoder decoder;
    return decoder;
}
