#ifndef HMI_APPLICATION_HPP
#define HMI_APPLICATION_HPP

#include <hmi/UIEventListener.hpp>
#include <hmi/hal/Types.hpp>

namespace hmi
{
class DebugPrinter;
class Drawable;
class Screen;
class Transition;

// The singleton the HAL drives once per frame. It forwards input to the current screen, runs
// the transition and the timer widgets, collects the areas invalidated during a frame into at
// most eight disjoint rectangles, and draws exactly those at the end of the frame with the
// HAL's frame refresh strategy.
class Application : public UIEventListener
{
public:
    static const uint16 MAX_TIMER_WIDGETS = 32;
    static const uint16 MAX_CACHED_AREAS = 8;

    // The drawables that receive a tick every frame, each with a registration count. A
    // removed entry is only marked dead (count 0, pointer null) and squeezed out by compact(),
    // so removing or adding during tickActive() never disturbs the running iteration.
    class TimerWidgets
    {
    public:
        TimerWidgets();
        void add(Drawable* d);
        void remove(const Drawable* d);
        void clear();
        void tickActive();
        void compact();
        uint8 getCounter(const Drawable* d) const;
        uint16 getNumberOfActiveTimerWidgets() const;
        uint16 size() const { return widgets.size(); }

    private:
        Vector<Drawable*, MAX_TIMER_WIDGETS> widgets;
        uint8 counters[MAX_TIMER_WIDGETS];
        uint16 iterIndex;
        uint16 iterEnd;
    };

    static Application* getInstance() { return instance; }
    static Screen* getCurrentScreen() { return currentScreen; }

    virtual void handleClickEvent(const ClickEvent& event) override;
    virtual void handleDragEvent(const DragEvent& event) override;
    virtual void handleGestureEvent(const GestureEvent& event) override;
    virtual void handleKeyEvent(uint8 key) override;
    virtual void handleTickEvent() override;
    virtual void handlePendingScreenTransition() override;
    virtual ~Application();

    virtual void changeToStartScreen();
    virtual void switchScreen(Screen* newScreen);
    virtual void appSwitchScreen(uint8 screenId);
    // Redraw requests become an invalidation at the start of the next drawCachedAreas().
    virtual void requestRedraw();
    virtual void requestRedraw(Rect& rect);
    virtual void clearCachedAreas();
    virtual void drawCachedAreas();
    virtual void invalidate();
    // Adds `rect` (absolute) to the disjoint cache of areas to draw this frame.
    virtual void invalidateArea(Rect rect);
    // Draws at once (not deferred): the screen, the debug overlay, then a flush.
    virtual void draw();
    virtual void draw(Rect& rect);

    void copyInvalidatedAreasFromTFTToClientBuffer();
    void clearAllTimerWidgets();
    void registerTimerWidget(Drawable* d) { timerWidgets.add(d); }
    void unregisterTimerWidget(const Drawable* d) { timerWidgets.remove(d); }
    uint8 getTimerWidgetCountForDrawable(const Drawable* d) const { return timerWidgets.getCounter(d); }
    uint16 getNumberOfActiveTimerWidgets() const { return timerWidgets.getNumberOfActiveTimerWidgets(); }

    const Vector<Rect, MAX_CACHED_AREAS>& getCachedAreas() const { return cachedDirtyAreas; }
    const Vector<Rect, MAX_CACHED_AREAS>& getLastRects() const { return lastRects; }

    static void setDebugPrinter(DebugPrinter* printer) { debugPrinter = printer; }
    static DebugPrinter* getDebugPrinter() { return debugPrinter; }
    // An area of the debug overlay (frame-buffer coordinates) to redraw at the next draw.
    static void invalidateDebugRegion(const Rect& region) { debugRegionInvalidRect.expandToFit(region); }

protected:
    Application();

    TimerWidgets timerWidgets;
    Vector<Rect, MAX_CACHED_AREAS> cachedDirtyAreas;
    Vector<Rect, MAX_CACHED_AREAS> lastRects;
    Rect redraw;
    bool transitionHandled;

    static Application* instance;
    static Screen* currentScreen;
    static Transition* currentTransition;
    static DebugPrinter* debugPrinter;
    static Rect debugRegionInvalidRect;

private:
    void drawSingleBufferChasingLine();
    void drawPartialBufferAheadOfLine();
    void drawPartialFrameBufferBlocks();
    void drawPartialFrameBufferBlocksRotated();
};

} // namespace hmi

#endif
