#ifndef HMI_FONTDATAREADER_HPP
#define HMI_FONTDATAREADER_HPP

#include <hmi/hal/Types.hpp>

namespace hmi
{
/// Sequential access to a font file (a BinaryFontData blob) for FontCache. Reads past the
/// end of the file must leave the rest of the output zero; the cache never asks for bytes
/// beyond the file size its header states.
class FontDataReader
{
public:
    virtual ~FontDataReader() {}
    virtual void open() = 0;
    virtual void close() = 0;
    virtual void setPosition(uint32_t position) = 0;
    virtual void readData(void* out, uint32_t numberOfBytes) = 0;
};
} // namespace hmi

#endif
