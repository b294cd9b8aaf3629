#pragma once
// The program's own mouse cursors, drawn in code: "ROTATEVIEWPORT",
// "PANVIEWPORT", "SETORIGIN", "SETSCALE" and "TRANSPARENTCOLOR", also reached by
// their screen cursor numbers 1 to 5. Number 0 (and any unknown name or number)
// is the normal crosshair.

#include <QCursor>
#include <string>

QCursor ScreenCursor(int Number);
QCursor NamedCursor(const std::string& Name);
// The screen cursor number of a cursor name, 0 when unknown.
int CursorNumber(const std::string& Name);
