#ifndef HMI_HAL_TYPES_HPP
#define HMI_HAL_TYPES_HPP

// Small value types every part of the framework passes around: fixed-width integers, the
// rectangle with its edge rules, the fixed-capacity vector, the 32-bit colour value and the
// 16-bit identifiers. None of them allocates.

#include <cstdint>
#include <hmi/hal/Assert.hpp>

namespace hmi
{
typedef std::uint8_t uint8;
typedef std::uint16_t uint16;
typedef std::uint32_t uint32;
typedef std::uint64_t uint64;
typedef std::int8_t int8;
typedef std::int16_t int16;
typedef std::int32_t int32;
typedef std::int64_t int64;

typedef uint16 BitmapId;
typedef uint16 TypedTextId;
typedef uint16 FontId;
typedef uint16 LanguageId;
typedef uint16 UnicodeChar;

static const BitmapId BITMAP_INVALID = 0xFFFF;
static const BitmapId BITMAP_ANIMATION_STORAGE = 0xFFFE;
static const TypedTextId TYPED_TEXT_INVALID = 0xFFFF;

static const float PI = 3.14159265358979323846f;

enum DisplayOrientation
{
    ORIENTATION_LANDSCAPE = 0,
    ORIENTATION_PORTRAIT = 1
};

enum DisplayRotation
{
    rotate0 = 0,
    rotate90 = 1
};

enum TextRotation
{
    TEXT_ROTATE_0 = 0,
    TEXT_ROTATE_90 = 1,
    TEXT_ROTATE_180 = 2,
    TEXT_ROTATE_270 = 3
};

/// A 32-bit colour laid out as 0xAARRGGBB. Converts freely to and from uint32.
struct colortype
{
    colortype() : color(0) {}
    colortype(uint32 c) : color(c) {}
    operator uint32() const { return color; }
    uint32 color;
};

/// An axis-aligned rectangle in pixels. The left and top edges are inside, the right and
/// bottom edges (x + width, y + height) outside; width or height of zero or less makes it
/// empty. Edges are computed in 16 bits and wrap like the fields themselves.
class Rect
{
public:
    Rect() : x(0), y(0), width(0), height(0) {}
    Rect(int16 x_, int16 y_, int16 width_, int16 height_) : x(x_), y(y_), width(width_), height(height_) {}

    int16 right() const { return static_cast<int16>(x + width); }
    int16 bottom() const { return static_cast<int16>(y + height); }

    // The tests below run in every drawing step: inlined even where the build optimises for size.
    __attribute__((always_inline)) bool isEmpty() const { return width <= 0 || height <= 0; }

    int32 area() const { return isEmpty() ? 0 : static_cast<int32>(width) * height; }

    bool intersect(int16 px, int16 py) const { return px >= x && px < right() && py >= y && py < bottom(); }

    __attribute__((always_inline)) bool intersect(const Rect& other) const
    {
        return x < other.right() && other.x < right() && y < other.bottom() && other.y < bottom();
    }

    bool includes(const Rect& other) const
    {
        if (other.isEmpty())
        {
            return true;
        }
        return other.x >= x && other.y >= y && other.right() <= right() && other.bottom() <= bottom();
    }

    Rect& operator&=(const Rect& other)
    {
        if (!intersect(other))
        {
            x = y = width = height = 0;
            return *this;
        }
        const int16 newX = x > other.x ? x : other.x;
        const int16 newY = y > other.y ? y : other.y;
        const int16 newRight = right() < other.right() ? right() : other.right();
        const int16 newBottom = bottom() < other.bottom() ? bottom() : other.bottom();
        x = newX;
        y = newY;
        width = static_cast<int16>(newRight - newX);
        height = static_cast<int16>(newBottom - newY);
        return *this;
    }

    Rect operator&(const Rect& other) const
    {
        Rect r(*this);
        r &= other;
        return r;
    }

    void expandToFit(const Rect& other)
    {
        if (other.isEmpty())
        {
            return;
        }
        if (isEmpty())
        {
            *this = other;
            return;
        }
        const int16 newX = x < other.x ? x : other.x;
        const int16 newY = y < other.y ? y : other.y;
        const int16 newRight = right() > other.right() ? right() : other.right();
        const int16 newBottom = bottom() > other.bottom() ? bottom() : other.bottom();
        x = newX;
        y = newY;
        width = static_cast<int16>(newRight - newX);
        height = static_cast<int16>(newBottom - newY);
    }

    /// Clips to 0..w x 0..h. The comparisons are made in 32 bits, so a rectangle reaching
    /// past the 16-bit range is still clipped correctly.
    void restrictTo(int16 w, int16 h)
    {
        if (x < 0)
        {
            width = static_cast<int16>(width + x);
            x = 0;
        }
        if (static_cast<int32>(width) > static_cast<int32>(w) - x)
        {
            width = static_cast<int16>(w - x);
        }
        if (y < 0)
        {
            height = static_cast<int16>(height + y);
            y = 0;
        }
        if (static_cast<int32>(height) > static_cast<int32>(h) - y)
        {
            height = static_cast<int16>(h - y);
        }
    }

    bool isEqual(const Rect& other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
    bool operator==(const Rect& other) const { return isEqual(other); }
    bool operator!=(const Rect& other) const { return !isEqual(other); }

    int16 x;
    int16 y;
    int16 width;
    int16 height;
};

/// A fixed-capacity array. Removal moves the last element into the hole, so order is not kept.
template <class T, uint16 capacity> class Vector
{
public:
    Vector() : _elem(), _size(0) {}

    T& operator[](uint16 index) { return _elem[index]; }
    const T& operator[](uint16 index) const { return _elem[index]; }

    void add(T value)
    {
        HMI_ASSERT(_size < capacity && "Vector capacity exceeded");
        if (_size < capacity)
        {
            _elem[_size++] = value;
        }
    }

    void quickRemoveAt(uint16 index)
    {
        HMI_ASSERT(index < _size);
        _size--;
        if (index < _size)
        {
            _elem[index] = _elem[_size];
        }
    }

    void clear() { _size = 0; }
    uint16 size() const { return _size; }
    bool isEmpty() const { return _size == 0; }
    uint16 maxCapacity() const { return capacity; }

private:
    T _elem[capacity];
    uint16 _size;
};

} // namespace hmi

#endif
