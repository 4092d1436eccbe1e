// The colour wheel commands, and the mixer as the window offers it.
#include "window/GUIMain.h"

#include "color/GUIWheels.h"
#include "window/GUIMixerController.h"
#include "window/GUIPickLoop.h"

void TfmZozezIruved::acRGBWheelExecute()
{
    // With no count checked the wheel draws its default and the check stays as it is, so
    // the settings keep what they read.
    OpenColorWheel(this, FPickLoop->CurrentColor(), GetNumberOfColors(), TWheelType::RGB);
}

void TfmZozezIruved::acRYBWheelExecute()
{
    OpenColorWheel(this, FPickLoop->CurrentColor(), GetNumberOfColors(), TWheelType::RYB);
}

int TfmZozezIruved::MixingMode() const
{
    return FMixer->MixingMode();
}

void TfmZozezIruved::SetMixingMode(int Index)
{
    FMixer->SetMixingMode(Index);
}
