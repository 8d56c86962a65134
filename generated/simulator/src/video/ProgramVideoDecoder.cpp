// The simulator's video decoder for applications that ask the platform for one.

#include <hmi/video/ProgramVideoDecoder.hpp>
#include <video/SoftwareMJPEGDecoder.hpp>

hmi::MJPEGDecoder& hmi::programVideoDecoder(uint8_t* lineBuffer)
{
    static SoftwareMJPEGDecoder decoder(lineBuffer);
    decoder.setLineBuffer(lineBuffer);
    return decoder;
}
