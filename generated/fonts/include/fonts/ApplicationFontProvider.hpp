#ifndef FONTS_APPLICATIONFONTPROVIDER_HPP
#define FONTS_APPLICATIONFONTPROVIDER_HPP

#include <hmi/FontProvider.hpp>
#include <hmi/hal/FlashDataReader.hpp>
#include <hmi/hal/HAL.hpp>

/// The application's fonts by id: the entries of the generated font table.
class ApplicationFontProvider : public hmi::FontProvider
{
public:
    /// Entry fontId of TypedTextDatabase::getFonts() for the generated ids, else null.
    virtual const hmi::Font* getFont(hmi::FontId fontId);

    /// The reader through which fonts kept in external flash are read (null until set). The
    /// framework's fonts find it in the HAL's flash-reader slot, which this also sets.
    static void setFlashReader(hmi::FlashDataReader* reader)
    {
        fontFlashReader = reader;
        hmi::HAL::setFlashDataReader(reader);
    }
    static hmi::FlashDataReader* getFlashReader() { return fontFlashReader; }

private:
    static inline hmi::FlashDataReader* fontFlashReader = 0;
};

#endif
