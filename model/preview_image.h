#pragma once
// The small picture of the program window stored in model files whose project
// settings ask for it: at most 400 x 300 pixels in the window's proportions, a
// mix of a bilinear and a plain stretched copy of the window's picture, saved as
// JPEG with quality 90. The picture is taken from the program's own window
// (TVeskCraft::CapturePreview), never from the screen.

#include "platform/bitmap.h"

struct TPreviewSize {
  int Width = 0;
  int Height = 0;
  bool operator==(const TPreviewSize&) const = default;
};

// The preview size of a window picture; (0, 0) for an empty one.
TPreviewSize PreviewSize(int Width, int Height);

// The preview of a window picture at PreviewSize; empty for an empty picture.
Bitmap ResamplePreview(const Bitmap& Capture);
