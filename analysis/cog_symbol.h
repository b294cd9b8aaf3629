#pragma once
// The centre-of-gravity mark (a circle with two opposite black quarters) and its
// label, drawn where a point of the model appears in a viewport.

#include <string>

#include "foundation/vector_math.h"
#include "platform/canvas.h"

class TVeskViewport;

// Size is the mark's radius in pixels at zoom 1 less one; the mark and its font
// grow with the square root of the zoom.
void DrawCenterOfGravitySymbol(TVeskViewport& Viewport, const T3DCoordinate& P, const std::string& Text, int Size,
                               TColor FontColor);
