// The whole marker import on a fresh model with a box hull: the first byte picks
// the kind of file (text, DXF, IGES, marker file), the rest is the file. A refused
// file leaves the model record as it was; an accepted one makes one undo entry and
// a model that is written and read back whole.

#include <cstdlib>
#include <memory>
#include <vector>

#include "editing/edit.h"
#include "editing/formats/marker_sources.h"
#include "foundation/file_buffer.h"
#include "fuzz_import_input.h"
#include "fuzz_model_record.h"
#include "geometry/subdivision/point.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"

namespace {

constexpr TVeskMarkerSource Sources[] = {TVeskMarkerSource::Text, TVeskMarkerSource::DXF, TVeskMarkerSource::IGES,
                                         TVeskMarkerSource::Marker};

void AddBox(TVeskSubdivisionSurface& Surface) {
  TVeskSubdivisionControlPoint* Corners[8];
  for (int i = 0; i < 8; ++i)
    Corners[i] = Surface.AddControlPoint({i & 1 ? 3.0f : -1.0f, i & 2 ? 3.0f : -1.0f, i & 4 ? 3.0f : -1.0f});
  const int Faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {1, 3, 7, 5}, {3, 2, 6, 7}, {2, 0, 4, 6}};
  for (const auto& Face : Faces) {
    TFasterList<TVeskSubdivisionControlPoint> Quad;
    for (int Corner : Face) Quad.Add(Corners[Corner]);
    Surface.AddControlFaceFromPoints(Quad, false);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  const std::unique_ptr<TVeskCraft> Model = FreshImportModel();
  AddBox(Model->GetSurface());
  Model->SetFileChanged(false);
  TVeskEdit Edit(*Model);
  const std::vector<uint8_t> Before = ModelRecord(*Model);
  Edit.ImportMarkers(Sources[Data[0] % 4], InputText(Data + 1, Size - 1));
  if (Model->GetMarkerCount() == 0) {
    if (ModelRecord(*Model) != Before || Model->GetUndoCount() != 0) std::abort();
    return 0;
  }
  if (Model->GetUndoCount() != 1) std::abort();
  TVeskFileBuffer Saved;
  Model->SaveBinary(Saved);
  Saved.ResetPosition();
  TVeskCraft Reopened;
  AttachAnalysis(Reopened);
  if (!Reopened.LoadBinary(Saved)) std::abort();
  return 0;
}
