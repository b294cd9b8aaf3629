#pragma once
// The texts of the main window's caption and status bar, composed from the model's
// figures in the program's language.

#include <cstdint>
#include <string>

// "KORVAline: " + file name + " (modified)" or " (not modified)".
std::string MainCaption(const std::string& FileName, bool Changed);
// "Undo memory : 1023 Kb." below one megabyte, "Undo memory : 1.5 Mb." from there on.
std::string UndoMemoryText(int64_t Bytes);
// The cursor increment as the status bar and its input box show it: trimmed to at
// most five decimals, with a "0" added to a short text ("0.10").
std::string IncrementValueText(double Increment);
// "Incr. distance: 0.10".
std::string IncrementText(double Increment);
// "4 faces, 4 edges, 4 points, 0 curves".
std::string GeometryInfoText(int Faces, int Edges, int Points, int Curves);
