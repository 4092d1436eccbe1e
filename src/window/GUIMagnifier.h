#pragma once

#include "color/VisionSimulation.h"
#include "os/OS.h"

class QPainter;
class QWidget;

/// Paints the magnifier over the whole of Box: the screen around Cursor enlarged Zoom
/// times as a reader with Vision sees it, framed, with the marker of the averaged square
/// of SampleSize and the crosshair. Zoom 0, or no Sampler, leaves the frame alone.
void PaintMagnifier(QPainter &Canvas, const QWidget &Box, OS::TColorSampler *Sampler, OS::TScreenPoint Cursor,
                    int Zoom, int SampleSize, TVisionType Vision);
