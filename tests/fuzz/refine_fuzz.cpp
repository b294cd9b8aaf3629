// Refines whatever net a surface section gives, then edits it the ways a designer
// does (moving points, changing creases, cutting with planes, inserting plane
// points) and refines again: nothing may crash and the net stays consistent.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "foundation/file_buffer.h"
#include "foundation/message_dialog.h"
#include "geometry/curves/spline.h"
#include "geometry/subdivision/surface.h"

namespace {

class TSilentMessages final : public TMessageDialogService {
public:
  int Show(const TMessageRequest& Request) override { return EscapeResult(Request.Buttons); }
};

// Draws small numbers from the end of the input.
struct TDice {
  const uint8_t* Data;
  size_t Size;
  int Next(int Range) {
    if (Size == 0 || Range <= 0) return 0;
    --Size;
    return Data[Size] % Range;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static TSilentMessages messages;
  SetMessageDialogService(&messages);
  if (Size < 8) return 0;
  TDice dice{Data, 8};
  TVeskFileBuffer buffer;
  buffer.SetShowErrors(false);
  buffer.SetVersion(CurrentVersion);
  buffer.WriteBytes(Data + 8, static_cast<int>(Size - 8));
  buffer.ResetPosition();
  TVeskSubdivisionSurface surface;
  try {
    surface.LoadBinary(buffer);
  } catch (const ESubdivisionReadError&) {
    return 0;
  }
  if (surface.FGetNumberOfControlPoints() > 2000) return 0;  // keep each run short
  surface.ControlNetMode = dice.Next(4) == 0;
  surface.UseLimitPoints = dice.Next(2) == 0;
  surface.FSetDesiredSubdivisionLevel(1 + dice.Next(2));
  surface.Rebuild();
  for (int step = 0; step < 3 && surface.FGetNumberOfControlPoints() > 0; ++step) {
    TVeskSubdivisionControlPoint* p = surface.FGetControlPoint(dice.Next(surface.FGetNumberOfControlPoints()));
    const T3DCoordinate c = p->FGetCoordinate();
    p->FSetCoordinate(SetCoordinate(c.X, c.Y + 0.5f, c.Z - 0.25f));
    if (surface.FGetNumberOfControlEdges() > 0) {
      TVeskSubdivisionControlEdge* e = surface.FGetControlEdge(dice.Next(surface.FGetNumberOfControlEdges()));
      e->FSetCrease(!e->Crease);
    }
    surface.Rebuild();
  }
  const TVeskPlane plane{dice.Next(2) ? 1.0f : 0.6f, dice.Next(2) ? 0.0f : 0.8f, 0, -static_cast<float>(dice.Next(5))};
  std::vector<std::unique_ptr<TVeskSpline>> curves;
  surface.IntersectLayers(plane, false, true, curves);
  surface.InsertPlanePoints(plane, true);
  surface.Rebuild();
  if (!surface.CheckConsistency()) std::abort();
  return 0;
}
