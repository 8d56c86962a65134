#ifndef HMI_CANVAS_WIDGET_RENDERER_CELL_HPP
#define HMI_CANVAS_WIDGET_RENDERER_CELL_HPP

#include <hmi/hal/Types.hpp>

namespace hmi
{
/// The coverage one outline leaves in one pixel. Sizes: 8 bytes, so the cell buffer holds
/// bufferSize / 8 cells.
///
/// cover: sum of the signed vertical extents, in 1/32 pixel, of the edge pieces in the pixel.
/// area:  sum over those pieces of (entry x fraction + exit x fraction) x vertical extent, i.e.
///        twice the area left of the edge in 1/32^2 pixel units, signed like cover.
/// Both sums wrap at 16 bits.
struct Cell
{
    int16 x;
    int16 y;
    int16 cover;
    int16 area;

    void set(int cellX, int cellY, int c, int a)
    {
        setCoord(cellX, cellY);
        setCover(c, a);
    }
    void setCoord(int cellX, int cellY)
    {
        x = static_cast<int16>(cellX);
        y = static_cast<int16>(cellY);
    }
    void setCover(int c, int a)
    {
        cover = static_cast<int16>(c);
        area = static_cast<int16>(a);
    }
    void addCover(int c, int a)
    {
        cover = static_cast<int16>(cover + c);
        area = static_cast<int16>(area + a);
    }
};
} // namespace hmi

#endif
