#include <gui_generated/common/FrontendApplicationBase.hpp>

#include <gui/bootscreen_screen/BootScreenPresenter.hpp>
#include <gui/bootscreen_screen/BootScreenView.hpp>
#include <gui/common/FrontendHeap.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/transitions/NoTransition.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>

FrontendApplicationBase::FrontendApplicationBase(Model& m, FrontendHeap& heap)
    : hmi::MVPApplication(), transitionCallback(), frontendHeap(heap), model(m)
{
    // The orientation is applied by the HAL at its next tick. The display of this program is
    // the 16-bit driver; the generated code enables its texture mappers and decompressors.
    hmi::HAL::getInstance()->setDisplayOrientation(hmi::ORIENTATION_PORTRAIT);
    hmi::LCD16bpp& lcd = static_cast<hmi::LCD16bpp&>(hmi::HAL::lcd());
    lcd.enableTextureMapperAll();
    lcd.enableDecompressorL8_All();
    lcd.enableDecompressorRGB();
}

void FrontendApplicationBase::gotoBootScreenScreenNoTransition()
{
    transitionCallback = hmi::Callback<FrontendApplicationBase, void, void, void>(
        this, &FrontendApplicationBase::gotoBootScreenScreenNoTransitionImpl);
    pendingScreenTransitionCallback = &transitionCallback;
}

void FrontendApplicationBase::gotoBootScreenScreenNoTransitionImpl()
{
    hmi::makeTransition<BootScreenView, BootScreenPresenter, hmi::NoTransition, Model>(
        &currentScreen, &currentPresenter, frontendHeap, &currentTransition, &model);
}
