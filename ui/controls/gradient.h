#pragma once
// The program's gradient: a colour fading, channel by channel, from itself at the
// top to 60 % of itself at the bottom. The grid's fixed cells, the progress bar
// and the group box caption share it.

#include "platform/canvas.h"

class QPainter;
class QRect;

// Step Step of Steps: each channel c + round(Step * (round(0.6 c) - c) / Steps),
// halves to even; the colour itself when Steps is 0.
TColor GradientColor(TColor Base, int Step, int Steps);

// One horizontal line per pixel row of Draw, coloured by its place in Gradient
// (the top of Gradient is the colour itself); nothing when Gradient has no
// height.
void PaintGradientRows(QPainter& Painter, const QRect& Gradient, const QRect& Draw, TColor Base);
