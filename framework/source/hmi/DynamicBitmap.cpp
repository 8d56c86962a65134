// Dynamic bitmaps: bitmaps created at run time in the bitmap cache, or over memory the caller
// owns. A CUSTOM dynamic bitmap's block starts with a 32-bit word holding its size.

#include <hmi/Bitmap.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/lcd/LCD.hpp>
#include <hmi/BitmapStreams.hpp>

#include <cstring>

namespace hmi
{
// Only L8 looks at clutFormat, since its transparency lies in the palette entries. The create
// methods use the answer to decide whether a new bitmap starts out fully solid.
bool Bitmap::hasAlphaChannel(BitmapFormat format, uint8_t clutFormat)
{
    switch (format)
    {
    case ARGB8888:
    case ARGB2222:
    case ABGR2222:
    case RGBA2222:
    case BGRA2222:
    case A4:
        return true;
    case L8:
        return clutFormat == CLUT_FORMAT_L8_ARGB8888;
    default:
        return false;
    }
}

// Returns numberOfDynamicBitmaps when every slot is taken, which createDynamic treats as having no
// free slot.
uint16_t Bitmap::firstFreeDynamicBitmapId()
{
    for (uint16_t slot = 0; slot < numberOfDynamicBitmaps; slot++)
    {
        if (!dynBitmaps[slot].inuse)
        {
            return slot;
        }
    }
    return numberOfDynamicBitmaps;
}

// Claims a slot and fills in its description, but gets no pixel memory. The caller must provide
// the memory next and set inuse back to 0 if that fails, or the slot stays taken. Ids of dynamic
// bitmaps follow those of the fixed ones: with 100 fixed bitmaps, slot 2 gets id 102.
BitmapId Bitmap::createDynamic(uint16_t width, uint16_t height, BitmapFormat format, uint8_t extra,
                               uint8_t customSubformat, bool solid, uint16_t& slot)
{
    slot = firstFreeDynamicBitmapId();
    if (slot >= numberOfDynamicBitmaps)
    {
        return BITMAP_INVALID;
    }
    DynamicBitmapData& d = dynBitmaps[slot];
    d.width = width;
    d.height = height;
    d.format = format;
    d.extra = extra;
    d.customSubformat = customSubformat;
    d.solid = solid ? Rect(0, 0, static_cast<int16>(width), static_cast<int16>(height)) : Rect();
    d.inuse = 1;
    return static_cast<BitmapId>(numberOfBitmaps + slot);
}

BitmapId Bitmap::dynamicBitmapCreate(const uint16_t width, const uint16_t height, BitmapFormat format,
                                     ClutFormat clutFormat)
{
    // The caller gives no palette size here, so the largest one, 256 entries, is reserved.
    if (format == L8)
    {
        return dynamicBitmapCreateL8(width, height, clutFormat, 256);
    }
    if (format == CUSTOM || format == COMPRESSED_RGB565 || format == COMPRESSED_RGB888 ||
        format == COMPRESSED_ARGB8888)
    {
        HMI_ASSERT(false && "Dynamic Bitmap Create not supported for CUSTOM and COMPRESSED bitmap format");
        return BITMAP_INVALID;
    }
    uint16_t slot;
    const BitmapId id = createDynamic(width, height, format, 0, 0, !hasAlphaChannel(format, 0), slot);
    if (id == BITMAP_INVALID)
    {
        return BITMAP_INVALID;
    }
    // The slot was claimed before its memory was requested, so a failed request has to give it
    // back.
    if (!cache(id))
    {
        dynBitmaps[slot].inuse = 0;
        return BITMAP_INVALID;
    }
    return id;
}

BitmapId Bitmap::dynamicBitmapCreateL8(const uint16_t width, const uint16_t height, ClutFormat clutFormat,
                                       uint16_t clutSize)
{
    HMI_ASSERT(clutSize > 0 && clutSize <= 256 && "Palette size must be between 1 and 256");
    if (clutSize == 0 || clutSize > 256)
    {
        return BITMAP_INVALID;
    }
    uint16_t slot;
    // For L8 the two spare bytes describe the palette: extra holds its format and customSubformat
    // its entry count minus one. The subtraction lets 256 entries fit in a byte, as 255.
    const BitmapId id =
        createDynamic(width, height, L8, static_cast<uint8_t>(clutFormat), static_cast<uint8_t>(clutSize - 1),
                      !hasAlphaChannel(L8, static_cast<uint8_t>(clutFormat)), slot);
    if (id == BITMAP_INVALID)
    {
        return BITMAP_INVALID;
    }
    if (!cache(id))
    {
        dynBitmaps[slot].inuse = 0;
        return BITMAP_INVALID;
    }
    // Palette header: 16-bit format (so the compression byte is 0) and 16-bit entry count.
    uint8_t* const palette = cacheTable[id].data + align4(static_cast<uint32_t>(width) * height);
    // The palette follows the index bytes, rounded up to a multiple of 4: a 10 x 3 bitmap has 30
    // index bytes and its palette starts at offset 32. Only this header is written here, not the
    // colour entries. dynamicBitmapCreateCopy reads the same layout back.
    const uint16_t header[2] = {static_cast<uint16_t>(clutFormat), clutSize};
    std::memcpy(palette, header, sizeof(header));
    return id;
}

// The block takes 4 bytes for the size word plus the rounded data, so a size of 10 asks for 4 + 12
// = 16 bytes. Sizes above 0xFFFFFFF0 are refused because the rounding and the added 4 could wrap
// around 32 bits and request a tiny block.
BitmapId Bitmap::dynamicBitmapCreateCustom(const uint16_t width, const uint16_t height,
                                           uint8_t customSubformat, uint32_t size)
{
    uint16_t slot;
    const BitmapId id = createDynamic(width, height, CUSTOM, 0, customSubformat, false, slot);
    if (id == BITMAP_INVALID)
    {
        return BITMAP_INVALID;
    }
    // The size word, then the data rounded up to whole words so compaction can move it.
    if (size > 0xFFFFFFF0u || !cacheInternal(id, 4 + align4(size), true))
    {
        dynBitmaps[slot].inuse = 0;
        return BITMAP_INVALID;
    }
    // The size word keeps the size as requested, not rounded. The data pointer then moves past it,
    // so users of the bitmap see only their own data, and code that needs the start of the block
    // must step back 4 bytes.
    std::memcpy(cacheTable[id].data, &size, 4);
    cacheTable[id].data += 4;
    return id;
}

// Takes no space in the cache: the bitmap points straight at the caller's pixels, which must stay
// valid as long as the bitmap is used. No part counts as solid until dynamicBitmapSetSolidRect or
// dynamicBitmapAddSolidRect says so.
BitmapId Bitmap::dynamicBitmapCreateExternal(const uint16_t width, const uint16_t height, const void* pixels,
                                             BitmapFormat format, uint8_t customSubformat)
{
    if (!nextFreeData || !pixels)
    {
        return BITMAP_INVALID;
    }
    uint16_t slot;
    const BitmapId id = createDynamic(width, height, format, 0, customSubformat, false, slot);
    if (id == BITMAP_INVALID)
    {
        return BITMAP_INVALID;
    }
    cacheTable[id].data = static_cast<uint8_t*>(const_cast<void*>(pixels));
    return id;
}

BitmapId Bitmap::dynamicBitmapCreateCopy(const BitmapId id)
{
    HMI_ASSERT(id != BITMAP_INVALID && "Cannot copy BITMAP_INVALID");
    HMI_ASSERT(id < (numberOfBitmaps + numberOfDynamicBitmaps) && "Illegal BitmapId");
    HMI_ASSERT((!isDynamicBitmap(id) || dynBitmaps[id - numberOfBitmaps].inuse) &&
               "Cannot copy from deleted dynamic bitmap");
    if (id >= numberOfBitmaps + numberOfDynamicBitmaps)
    {
        return BITMAP_INVALID;
    }
    const Bitmap bitmap(id);
    const BitmapFormat format = bitmap.getFormat();
    // For L8 the extra data is the palette, whose second byte tells how the indices are
    // compressed. Compressed indices are refused below, because the copy is made as a plain,
    // uncompressed bitmap.
    const uint8_t* const sourcePalette = format == L8 ? bitmap.getExtraData() : 0;
    const bool compressedIndices = sourcePalette && sourcePalette[1] != COMPRESSION_L8_NONE;
    if (format == CUSTOM || format == COMPRESSED_RGB565 || format == COMPRESSED_RGB888 ||
        format == COMPRESSED_ARGB8888 || compressedIndices)
    {
        HMI_ASSERT(false &&
                   "Dynamic Bitmap Create Copy not supported for CUSTOM and COMPRESSED bitmap format");
        return BITMAP_INVALID;
    }
    const uint16_t width = bitmap.getWidth();
    const uint16_t height = bitmap.getHeight();
    BitmapId copy;
    if (format == L8)
    {
        if (!sourcePalette)
        {
            return BITMAP_INVALID;
        }
        // Format and entry count come from the source's palette header, so the copy reserves a
        // palette of the same size and the block copy of the extra data below fits it.
        copy = dynamicBitmapCreateL8(width, height, static_cast<ClutFormat>(sourcePalette[0]),
                                     streams::readLittleEndian16(sourcePalette + 2));
    }
    else
    {
        HMI_ASSERT(!bitmap.getExtraData() && "Alpha channel not supported for dynamic bitmaps");
        copy = dynamicBitmapCreate(width, height, format);
    }
    if (copy == BITMAP_INVALID)
    {
        return BITMAP_INVALID;
    }
    // Read the source only now: creating the copy may have compacted the cache and moved it.
    uint8_t* const dst = cacheTable[copy].data;
    HAL* const hal = HAL::getInstance();
    // Both sizes are asked of the copy, so the amount written matches the block that was reserved
    // for it.
    const uint32_t dataSize = getSizeOfBitmapData(copy);
    hal->blockCopy(dst, bitmap.getData(), dataSize);
    if (bitmap.getExtraData())
    {
        hal->blockCopy(dst + dataSize, bitmap.getExtraData(), getSizeOfBitmapExtraData(copy));
    }
    return copy;
}

void Bitmap::dynamicBitmapFill(const BitmapId id, const colortype color, const uint8_t alpha)
{
    const Bitmap bitmap(id);
    dynamicBitmapFillRect(id, bitmap.getRect(), color, alpha);
}

// The rectangle is clipped to the bitmap first, so parts outside it are ignored and one lying
// wholly outside draws nothing. The full bitmap width is passed on with the clipped area, as rows
// are that far apart in memory. The format must equal that of the framebuffer, since the display
// driver's own fill does the work.
void Bitmap::dynamicBitmapFillRect(const BitmapId id, const Rect& rect, const colortype color,
                                   const uint8_t alpha)
{
    HMI_ASSERT(isDynamicBitmap(id) && "Can only fill dynamic bitmaps");
    const Bitmap bitmap(id);
    HMI_ASSERT(bitmap.getFormat() == HAL::lcd().framebufferFormat() && "Can only fill native bitmap formats");
    const Rect area = rect & bitmap.getRect();
    uint8_t* const pixels = static_cast<uint8_t*>(dynamicBitmapGetAddress(id));
    if (area.isEmpty() || !pixels)
    {
        return;
    }
    HAL::lcd().fillBuffer(pixels, bitmap.getWidth(), area, color, alpha);
}

// Returns false for an id that is not dynamic or is already deleted, so a second delete changes
// nothing. The freed slot can be given out by the next create, after which an old copy of the id
// refers to the new bitmap.
bool Bitmap::dynamicBitmapDelete(BitmapId id)
{
    if (!isDynamicBitmap(id) || !dynBitmaps[id - numberOfBitmaps].inuse)
    {
        return false;
    }
    dynBitmaps[id - numberOfBitmaps].inuse = 0;
    cacheRemoveBitmap(id);
    return true;
}

bool Bitmap::dynamicBitmapSetSolidRect(BitmapId id, const Rect& solidRect)
{
    if (!isDynamicBitmap(id) || !dynBitmaps[id - numberOfBitmaps].inuse)
    {
        return false;
    }
    dynBitmaps[id - numberOfBitmaps].solid = solidRect;
    return true;
}

// Only one solid rectangle is stored, so a new one is merged only when the result is again an
// exact rectangle. True means the stored rectangle now covers the given one; false means it was
// left as it was.
bool Bitmap::dynamicBitmapAddSolidRect(BitmapId id, const Rect& rect)
{
    if (!isDynamicBitmap(id) || rect.isEmpty() || !dynBitmaps[id - numberOfBitmaps].inuse)
    {
        return false;
    }
    Rect& solid = dynBitmaps[id - numberOfBitmaps].solid;
    if (solid.includes(rect))
    {
        return true;
    }
    if (rect.includes(solid))
    {
        solid = rect;
        return true;
    }
    // Two opaque rectangles sharing a pair of sides cover their union exactly when they touch
    // or overlap; across a gap the union would take in pixels nobody said were opaque.
    if (rect.x == solid.x && rect.width == solid.width)
    {
        // With solid (0, 0, 10, 5), adding (0, 5, 10, 5) spans 0 to 10, which is no more than 5 +
        // 5, and gives (0, 0, 10, 10). Starting at y = 6 it would span 11, so the gap row prevents
        // the merge.
        const int32 top = rect.y < solid.y ? rect.y : solid.y;
        const int32 bottom = rect.bottom() > solid.bottom() ? rect.bottom() : solid.bottom();
        if (bottom - top <= static_cast<int32>(rect.height) + solid.height)
        {
            solid = Rect(solid.x, static_cast<int16>(top), solid.width, static_cast<int16>(bottom - top));
            return true;
        }
    }
    if (rect.y == solid.y && rect.height == solid.height)
    {
        const int32 left = rect.x < solid.x ? rect.x : solid.x;
        const int32 right = rect.right() > solid.right() ? rect.right() : solid.right();
        if (right - left <= static_cast<int32>(rect.width) + solid.width)
        {
            solid = Rect(static_cast<int16>(left), solid.y, static_cast<int16>(right - left), solid.height);
            return true;
        }
    }
    // No exact union exists, so the larger of the two is kept and the smaller is dropped. On equal
    // areas the old one stays.
    if (rect.area() > solid.area())
    {
        solid = rect;
        return true;
    }
    return false;
}

// Checks only the range of the id. A slot in that range may be free, so callers that depend on a
// live bitmap test inuse as well.
bool Bitmap::isDynamicBitmap(BitmapId id)
{
    return id >= numberOfBitmaps && id < numberOfBitmaps + numberOfDynamicBitmaps;
}

bool Bitmap::isCustomDynamicBitmap(BitmapId id)
{
    return isDynamicBitmap(id) && dynBitmaps[id - numberOfBitmaps].format == CUSTOM;
}

// For a bitmap from dynamicBitmapCreateCustom this is the address after the size word. Creating
// another bitmap can compact the cache and move the pixels, so fetch the address again afterwards.
void* Bitmap::dynamicBitmapGetAddress(BitmapId id)
{
    return isDynamicBitmap(id) ? cacheTable[id].data : 0;
}

// A result of 0 can be a real subformat or mean that the id is not a live dynamic bitmap. For
// bitmaps from dynamicBitmapCreateL8 the value is the palette's entry count minus one.
uint8_t Bitmap::dynamicBitmapGetCustomSubformat(BitmapId id)
{
    if (isDynamicBitmap(id) && dynBitmaps[id - numberOfBitmaps].inuse)
    {
        return dynBitmaps[id - numberOfBitmaps].customSubformat;
    }
    return 0;
}

// Counts the slots in use, not the number available.
uint16_t Bitmap::dynamicBitmapGetNumberOfBitmaps()
{
    uint16_t count = 0;
    for (uint16_t i = 0; i < numberOfDynamicBitmaps; i++)
    {
        if (dynBitmaps[i].inuse)
        {
            count++;
        }
    }
    return count;
}

} // namespace hmi
