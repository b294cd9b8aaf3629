#pragma once
// The placement of the hull windows, stored after the model in files from version
// 3.11: a count, then one 72-byte record per window, the active window's last.
// A record holds the window state, the window's place as fractions of the main
// window's client area (so that a layout fits a screen of another size) and the
// viewport's own 52-byte settings record.
//
// The section comes from files, so it is read as hostile input: a count is never
// trusted beyond the records that are really there, and a record whose placement
// makes no sense is recognised so that its window can be placed by default.

#include <array>
#include <cstdint>
#include <vector>

class TVeskFileBuffer;

inline constexpr int HullWindowRecordSize = 72;
inline constexpr int HullWindowPlacementSize = 20;
inline constexpr int ViewportSettingsSize = HullWindowRecordSize - HullWindowPlacementSize;
// More windows than anyone opens; a layout beyond it is cut there.
inline constexpr int MaxHullWindowRecords = 16;

using THullWindowRecord = std::array<uint8_t, HullWindowRecordSize>;

enum THullWindowState : int32_t { hwsNormal = 0, hwsMinimized = 1, hwsMaximized = 2 };

// Fractions of the main window's client height (Top, Height) and width (Left, Width).
struct THullWindowPlacement {
  int32_t State = hwsNormal;
  float Top = 0, Left = 0, Height = 0, Width = 0;
};

// The placement in pixels of a client area of Width x Height; each value truncated.
struct THullWindowRect {
  int Left = 0, Top = 0, Width = 0, Height = 0;
};
THullWindowRect PlacementToRect(const THullWindowPlacement& Placement, int ClientWidth, int ClientHeight);
// The smallest window a placement may give; anything smaller is no usable window.
inline constexpr int MinHullWindowWidth = 80;
inline constexpr int MinHullWindowHeight = 60;
// PlacementToRect, false when the result is smaller than the smallest window (a
// window the user could not see or grab is placed by default instead).
bool PlaceHullWindow(const THullWindowPlacement& Placement, int ClientWidth, int ClientHeight,
                     THullWindowRect& Rect);
// The fractions of a window rectangle; a client area without width or height gives 0.
THullWindowPlacement RectToPlacement(const THullWindowRect& Rect, int State, int ClientWidth, int ClientHeight);

// Writes the placement's 20 bytes; the viewport's settings follow.
void WriteHullWindowPlacement(TVeskFileBuffer& Buffer, const THullWindowPlacement& Placement);
// Reads the placement's 20 bytes. False when they make no window: a state other than
// 0..2, a fraction that is not finite or lies far outside the client area, no width
// or no height, or a record cut short.
bool ReadHullWindowPlacement(TVeskFileBuffer& Buffer, THullWindowPlacement& Placement);

// A buffer holding exactly one record, for the window to read it back.
void RecordToBuffer(const THullWindowRecord& Record, TVeskFileBuffer& Buffer);
// The first 72 bytes a window wrote; false when it wrote anything else.
bool BufferToRecord(const TVeskFileBuffer& Buffer, THullWindowRecord& Record);

// The section after the model, from the buffer's position: a count, then the
// records. Only records that are complete in the buffer are taken, at most
// MaxHullWindowRecords; a count of zero or below gives none.
std::vector<THullWindowRecord> ReadHullWindowSection(TVeskFileBuffer& Buffer);
void WriteHullWindowSection(TVeskFileBuffer& Buffer, const std::vector<THullWindowRecord>& Records);
