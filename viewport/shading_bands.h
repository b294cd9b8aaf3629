#pragma once
// How a shaded frame is split between threads: bands of BandRows pixel rows dealt
// out in turn to Lanes lanes, so the hull in the middle of a view is shared by
// every lane. A lane owns its rows of the frame, of the depth buffer and of the
// transparency buffer; no other lane writes them.

#include <algorithm>

struct TVeskShadingBands {
  static constexpr int BandShift = 4;
  static constexpr int BandRows = 1 << BandShift;

  int Lanes = 1;
  int Lane = 0;
  bool All = true;  // one thread draws everything (no split)

  static TVeskShadingBands Split(int Lanes, int Lane) { return TVeskShadingBands{Lanes, Lane, Lanes <= 1}; }
  static int LaneOf(int Y, int Lanes) { return Lanes <= 1 ? 0 : (Y >> BandShift) % Lanes; }

  // Visit(Lane) once for each lane that owns one of the rows [Top, Bottom] (rows at or above 0).
  template <class TVisit>
  static void ForEachLane(int Top, int Bottom, int Lanes, TVisit&& Visit) {
    const int First = Top >> BandShift, Last = Bottom >> BandShift;
    if (Last - First + 1 >= Lanes) {
      for (int Lane = 0; Lane < Lanes; ++Lane) Visit(Lane);
      return;
    }
    for (int Band = First; Band <= Last; ++Band) Visit(Band % Lanes);
  }

  // Visit(Top, Bottom) for each band of this lane among the rows [0, Rows): its rows [Top, Bottom).
  template <class TVisit>
  void ForEachBand(int Rows, TVisit&& Visit) const {
    const int Step = All ? BandRows : Lanes * BandRows;
    for (int Top = All ? 0 : Lane * BandRows; Top < Rows; Top += Step) Visit(Top, std::min(Top + BandRows, Rows));
  }

  bool Owns(int Y) const { return All || LaneOf(Y, Lanes) == Lane; }
  // Whether any of the rows [Top, Bottom) is this lane's (rows at or above 0).
  bool OwnsAny(int Top, int Bottom) const {
    if (All) return Top < Bottom;
    if (Top >= Bottom) return false;
    const int First = Top >> BandShift, Last = (Bottom - 1) >> BandShift;
    if (Last - First + 1 >= Lanes) return true;
    for (int Band = First; Band <= Last; ++Band)
      if (Band % Lanes == Lane) return true;
    return false;
  }
};
