#include <gui/bootscreen_screen/BootScreenView.hpp>

BootScreenView::BootScreenView() : BootScreenViewBase() {}

void BootScreenView::setupScreen()
{
    BootScreenViewBase::setupScreen();
}

void BootScreenView::tearDownScreen()
{
    BootScreenViewBase::tearDownScreen();
}

void BootScreenView::funTickHandle()
{
    // The circle invalidates just the strips the arc leaves and enters, and keeps both angles
    // within one turn, so the 16-bit values read back stay bounded however long this runs.
    const hmi::int16 start = static_cast<hmi::int16>(circle1.getArcStart());
    const hmi::int16 end = static_cast<hmi::int16>(circle1.getArcEnd());
    circle1.updateArc(start + ARC_STEP, end + ARC_STEP);
}
