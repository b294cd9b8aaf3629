#pragma once
// Bilinear resampling of a picture to another size, for pictures that are drawn
// smaller than they are: the page then keeps the small copy, not the original.

#include "platform/bitmap.h"

// Target pixel (i, j) samples the source at ((source width - 1)·i/(W - 1),
// (source height - 1)·j/(H - 1)) in single precision, interpolating each colour
// byte along y and then along x; a target one pixel wide or high samples the first
// source column or row. Throws EBitmapError for a size beyond Bitmap's limit.
Bitmap ResampleBilinear(const Bitmap& Source, int Width, int Height);
