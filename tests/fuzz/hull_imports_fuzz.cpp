// The hull imports on a fresh model with a small net: the first byte picks the
// format (Carene, chines, hull file, exchange file, VRML, part, 3D text, wave
// elevations, B-spline surface file, table of offsets), the rest is the file, and
// every question gets its default answer. A refused file leaves the model record
// and the undo list as they were; an accepted one gives a consistent net that can
// be stored and opened again, and one undo entry that brings the record back.

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "editing/edit.h"
#include "foundation/file_buffer.h"
#include "fuzz_import_input.h"
#include "fuzz_model_record.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/undo.h"

namespace {

constexpr int FormatCount = 10;

bool Import(TVeskEdit& Edit, int Format, std::string_view Bytes) {
  const std::string Name = "/nonexistent-korvaline-fuzz/hull";
  TVeskFileBuffer Buffer;
  Buffer.SetShowErrors(false);
  Buffer.WriteBytes(Bytes.data(), static_cast<int>(Bytes.size()));
  Buffer.ResetPosition();
  switch (Format) {
    case 0: return Edit.ImportCarene(Bytes, Name);
    case 1: return Edit.ImportChines(Bytes, Name);
    case 2: return Edit.ReadHullFile(Bytes, Name);
    case 3: return Edit.ImportVXE(Buffer, Name);
    case 4: return Edit.ImportVRML(Bytes, Name);
    case 5: return Edit.ImportPart(Buffer, Name);
    case 6: return Edit.ImportSurface(Bytes, Name);
    case 7: return Edit.ImportMichletWaves(Bytes, Name);
    case 8: return Edit.ImportPolyCad(Bytes, Name);
    default: return Edit.ImportOffsets(Bytes, Name);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  const std::unique_ptr<TVeskCraft> Model = FreshImportModel();
  Model->GetSurface().AddControlFace({SetCoordinate(0, 0, 0), SetCoordinate(4, 0, 0), SetCoordinate(4, 1, 1)}, 3);
  Model->SetFileChanged(false);
  TVeskEdit Edit(*Model);
  const std::vector<uint8_t> Before = ModelRecord(*Model);
  const bool Accepted = Import(Edit, Data[0] % FormatCount, InputText(Data + 1, Size - 1));
  if (!Accepted) {
    if (ModelRecord(*Model) != Before || Model->GetUndoCount() != 0 || Model->GetFileChanged()) std::abort();
    return 0;
  }
  if (!Model->GetSurface().CheckConsistency() || Model->GetUndoCount() != 1) std::abort();
  // What was imported can be stored and opened again.
  const std::vector<uint8_t> After = ModelRecord(*Model);
  TVeskFileBuffer Saved;
  Saved.WriteBytes(After.data(), static_cast<int>(After.size()));
  Saved.ResetPosition();
  const std::unique_ptr<TVeskCraft> Reopened = FreshImportModel();
  if (!Reopened->LoadBinary(Saved)) std::abort();
  if (!Undo(*Model) || ModelRecord(*Model) != Before) std::abort();
  return 0;
}
