#ifndef HMI_SCREEN_HPP
#define HMI_SCREEN_HPP

#include <hmi/containers/Container.hpp>
#include <hmi/hal/Types.hpp>

namespace hmi
{
class ClickEvent;
class DragEvent;
class GestureEvent;
class Transition;

// One screen of the application: a root container spanning the display, the drawable that
// holds the current press (`focus`), and the drawing entry points. A screen is not a
// drawable itself. With occlusion culling on (the default) an area is drawn through a draw
// chain of the visible leaves so that pixels under a solid drawable are painted only once.
class Screen
{
public:
    Screen();
    virtual ~Screen();

    // Draws `invalidatedArea` (absolute display coordinates).
    virtual void draw(Rect& invalidatedArea);
    virtual void setupScreen();
    virtual void afterTransition();
    virtual void tearDownScreen();
    // Input arrives in absolute display coordinates and goes to the drawable under the finger.
    virtual void handleClickEvent(const ClickEvent& event);
    virtual void handleDragEvent(const DragEvent& event);
    virtual void handleGestureEvent(const GestureEvent& event);
    virtual void handleTickEvent();
    virtual void handleKeyEvent(uint8 key);

    // Draws the whole display.
    void draw();
    // Builds the draw chain for `area` (absolute) and draws it with drawOccluded.
    void startOcclusionDraw(const Rect& area);
    // Draws `area` (absolute) from chain element `d` downwards, skipping what a solid
    // drawable covers. Not reentrant: the chain lives in the drawables themselves.
    void drawOccluded(const Rect& area, Drawable* d);

    Container& getRootContainer() { return container; }
    void add(Drawable& d) { container.add(d); }
    void bindTransition(Transition& trans);
    void useOcclusionCulling(bool enabled) { occlusionCullingEnabled = enabled; }

protected:
    Container container;
    Drawable* focus;
    int16 fingerAdjustmentX;
    int16 fingerAdjustmentY;
    bool occlusionCullingEnabled;
};

} // namespace hmi

#endif
