#pragma once
// Our Bitmap and Qt's QImage: a zero-copy view for painting and showing a bitmap,
// and a deep copy of any QImage into our pixel layout.

#include <QImage>

#include "platform/bitmap.h"

// A QImage that paints into and reads from the bitmap's own buffer. Valid until
// the bitmap is resized or destroyed.
QImage ImageView(Bitmap& Target);
// Read-only: a painter on it would copy.
QImage ImageView(const Bitmap& Source);
// Throws EBitmapError for a picture larger than Bitmap::MaxSide.
Bitmap BitmapFromImage(const QImage& Image);
