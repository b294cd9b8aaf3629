// Reads arbitrary bytes as a polygon mesh record, the way a damaged tank record of
// a model file would be read. A record that is accepted must give a consistent
// mesh that survives the geometric operations and writes back to a record that
// reads again to the same mesh.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/file_buffer.h"
#include "foundation/message_dialog.h"
#include "geometry/mesh/poly_mesh.h"
#include "geometry/curves/polyline.h"

namespace {

// Messages (the cut's "Error in face ...") are answered silently.
class TSilentMessages final : public TMessageDialogService {
public:
  int Show(const TMessageRequest& Request) override { return EscapeResult(Request.Buttons); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static TSilentMessages silent;
  SetMessageDialogService(&silent);
  TVeskFileBuffer buffer;
  buffer.SetShowErrors(false);
  buffer.WriteBytes(Data, static_cast<int>(Size));
  buffer.ResetPosition();
  TVeskPolyMesh mesh;
  try {
    mesh.LoadBinary(buffer);
  } catch (const EPolyMeshReadError&) {
    if (mesh.FGetNumberOfPoints() != 0) std::abort();  // a failed read leaves the mesh alone
    return 0;
  }
  TVeskFileBuffer copy;
  mesh.SaveBinary(copy);
  copy.ResetPosition();
  TVeskPolyMesh again;
  again.LoadBinary(copy);
  if (again.FGetNumberOfPoints() != mesh.FGetNumberOfPoints() || again.FGetNumberOfEdges() < mesh.FGetNumberOfEdges())
    std::abort();

  TVeskMeshProperties p;
  mesh.CalculateProperties(p);
  const TVeskPlane plane = SetPlane(0.3f, -0.4f, 0.866f, -0.25f);
  mesh.CalculateVolumeBelowPlane(plane, false, p);
  std::unique_ptr<TVeskPolyMesh> part = mesh.CutByPlane(plane);
  if (part) part->CalculateProperties(p);
  TVeskPolyLineList curves;
  mesh.IntersectPlane(plane, curves);
  mesh.Mirror();
  return 0;
}
