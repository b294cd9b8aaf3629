#pragma once
// A small scene for the viewport demo and the picture tests: a box with a wedge
// at its forward end (so every view shows which way is forward), a filled deck
// and edges coloured by direction.

#include <string>

#include "platform/bitmap.h"
#include "viewport/viewport.h"

// Gives the viewport the scene's extents and drawing.
void AttachBoxScene(TVeskViewport& Viewport);
// The scene fitted in one view type, rendered off screen.
Bitmap RenderBoxView(TVeskViewType ViewType, int Width, int Height);
// File name stem of a view type: "bodyplan", "profile", "plan", "perspective".
std::string ViewTypeName(TVeskViewType ViewType);
