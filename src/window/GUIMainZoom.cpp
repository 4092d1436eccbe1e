// The magnifier's view and its zoom steps.
#include "window/GUIMain.h"

#include "window/GUIMagnifier.h"
#include "window/GUIPaintBox.h"
#include "window/GUIPickLoop.h"
#include "window/GUISurfacePicking.h"
#include "window/GUIZoomVision.h"

#include <QAction>

void TfmZozezIruved::pbZoomPaint(QPainter &Canvas)
{
    // Where only the pick surface shows the screen, the magnifier has an image only while
    // the surface is open: anything else would be an old image passing for a live one.
    const bool Live = FCapabilities.ReadScreen || (FSurfacePicking && FSurfacePicking->Open());
    FMagnifier->Paint(Canvas, Live ? ZoomFactor() : 0, FZoomVision->Vision());
}

void TfmZozezIruved::acZoomUpExecute()
{
    if (acZoom3x->isChecked())
        acZoom9x->setChecked(true);
    else if (acZoom9x->isChecked())
        acZoom15x->setChecked(true);
    pbZoom->repaint();
}

void TfmZozezIruved::acZoomDownExecute()
{
    if (acZoom15x->isChecked())
        acZoom9x->setChecked(true);
    else if (acZoom9x->isChecked())
        acZoom3x->setChecked(true);
    pbZoom->repaint();
}
