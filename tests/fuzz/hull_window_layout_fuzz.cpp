// The hull-window layout after the model on arbitrary bytes: the first two bytes
// choose the client area the windows are placed in, the rest is the section. Only
// complete records are taken, at most sixteen; a placement that is taken gives a
// window of at least the smallest size, and every record's view reads to a sound
// view or the default one.

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "foundation/file_buffer.h"
#include "model/hull_window_layout.h"
#include "viewport/viewport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 2) return 0;
  const int ClientWidth = 1 + Data[0] * 16;
  const int ClientHeight = 1 + Data[1] * 16;
  TVeskFileBuffer Section;
  Section.SetShowErrors(false);
  Section.WriteBytes(Data + 2, static_cast<int>(Size - 2));
  Section.ResetPosition();
  const std::vector<THullWindowRecord> Records = ReadHullWindowSection(Section);
  if (Records.size() > MaxHullWindowRecords || (!Records.empty() && Records.size() * HullWindowRecordSize + 4 > Size - 2))
    std::abort();
  for (const THullWindowRecord& Record : Records) {
    TVeskFileBuffer Buffer;
    RecordToBuffer(Record, Buffer);
    THullWindowPlacement Placement;
    THullWindowRect Rect;
    if (ReadHullWindowPlacement(Buffer, Placement) && PlaceHullWindow(Placement, ClientWidth, ClientHeight, Rect) &&
        (Rect.Width < MinHullWindowWidth || Rect.Height < MinHullWindowHeight))
      std::abort();
    // The view's bytes follow the placement, whether or not that was sound.
    TVeskViewport View;
    View.SetFrameSize(ClientWidth, ClientHeight);
    RecordToBuffer(Record, Buffer);
    uint8_t Placed[HullWindowPlacementSize];
    Buffer.ReadBytes(Placed, HullWindowPlacementSize);
    View.LoadSettings(Buffer);
    if (!std::isfinite(View.GetZoom()) || View.GetViewType() < fvBodyplan || View.GetViewType() > fvPerspective)
      std::abort();
  }
  return 0;
}
