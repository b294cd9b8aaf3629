#pragma once
// The small platform parts the program's own controls paint themselves, drawn
// the same on every machine: a push button face, a flat check box and the
// drop-down button of a combo box.

class QPainter;
class QPalette;
class QRect;
class QString;

// Button-face fill, a raised edge (etched when disabled) and the caption centred
// in the window text colour (grey when disabled).
void PaintCaptionButton(QPainter& Painter, const QRect& Rect, const QString& Caption, bool Enabled,
                        const QPalette& Colors);
// A flat square in the window colour with a one-pixel frame and a tick when
// checked.
void PaintFlatCheckBox(QPainter& Painter, const QRect& Rect, bool Checked, const QPalette& Colors);
// A flat button with a downward arrow.
void PaintDropDownButton(QPainter& Painter, const QRect& Rect, const QPalette& Colors);
