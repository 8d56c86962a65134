// The drawables ticked once per frame, each with a registration count.

#include <hmi/Application.hpp>
#include <hmi/Drawable.hpp>
#include <hmi/hal/Assert.hpp>

namespace hmi
{
Application::TimerWidgets::TimerWidgets() : widgets(), iterIndex(0), iterEnd(0)
{
    clear();
}

void Application::TimerWidgets::add(Drawable* d)
{
    if (!d)
    {
        return; // dead entries hold null; a null widget must not revive one
    }
    bool anyDead = false;
    for (uint16 i = 0; i < widgets.size(); i++)
    {
        if (widgets[i] == d)
        {
            HMI_ASSERT(counters[i] < 255 && "TimerWidget registered too many times");
            if (counters[i] < 255)
            {
                counters[i]++;
            }
            return;
        }
        if (counters[i] == 0)
        {
            anyDead = true;
        }
    }
    if (anyDead && widgets.size() == MAX_TIMER_WIDGETS)
    {
        compact();
    }
    HMI_ASSERT(widgets.size() < MAX_TIMER_WIDGETS);
    if (widgets.size() < MAX_TIMER_WIDGETS)
    {
        counters[widgets.size()] = 1;
        widgets.add(d);
    }
}

void Application::TimerWidgets::remove(const Drawable* d)
{
    for (uint16 i = 0; i < widgets.size(); i++)
    {
        if (widgets[i] == d && counters[i] != 0)
        {
            counters[i]--;
            if (counters[i] == 0)
            {
                widgets[i] = 0;
            }
            return;
        }
    }
}

void Application::TimerWidgets::clear()
{
    widgets.clear();
    for (uint16 i = 0; i < MAX_TIMER_WIDGETS; i++)
    {
        counters[i] = 0;
    }
    // A tick iteration in progress ends here, so nothing added afterwards in the same frame
    // gets a tick.
    iterIndex = 0;
    iterEnd = 0;
}

void Application::TimerWidgets::tickActive()
{
    iterIndex = 0;
    iterEnd = widgets.size();
    while (iterIndex < iterEnd)
    {
        if (counters[iterIndex] != 0)
        {
            widgets[iterIndex]->handleTickEvent();
        }
        iterIndex++;
    }
}

// Keeps the order of the live entries. The iteration position follows its widget: it drops
// by the dead entries at or before it (the increment after the current tick then lands on
// the next live widget) and the end drops by the dead entries before it.
void Application::TimerWidgets::compact()
{
    uint16 live = 0;
    uint16 deadUpToIndex = 0;
    uint16 deadBeforeEnd = 0;
    const uint16 n = widgets.size();
    for (uint16 i = 0; i < n; i++)
    {
        if (counters[i] != 0)
        {
            widgets[live] = widgets[i];
            counters[live] = counters[i];
            live++;
            continue;
        }
        if (i <= iterIndex)
        {
            deadUpToIndex++;
        }
        if (i < iterEnd)
        {
            deadBeforeEnd++;
        }
    }
    for (uint16 i = live; i < n; i++)
    {
        counters[i] = 0;
        widgets.quickRemoveAt(widgets.size() - 1);
    }
    iterIndex -= deadUpToIndex;
    iterEnd -= deadBeforeEnd;
}

uint8 Application::TimerWidgets::getCounter(const Drawable* d) const
{
    for (uint16 i = 0; i < widgets.size(); i++)
    {
        if (widgets[i] == d)
        {
            return counters[i];
        }
    }
    return 0;
}

uint16 Application::TimerWidgets::getNumberOfActiveTimerWidgets() const
{
    uint16 active = 0;
    for (uint16 i = 0; i < widgets.size(); i++)
    {
        if (counters[i] != 0)
        {
            active++;
        }
    }
    return active;
}

} // namespace hmi
