// The exchange-file reader on arbitrary bytes, taken as the file's contents after
// decompression. A refused file must leave the model as it was (its record, changed
// flag, version, precision and critical points); an accepted one must give a
// consistent net, and what is written from it must read again to the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "analysis/craft_analysis.h"
#include "foundation/file_buffer.h"
#include "foundation/message_dialog.h"
#include "fuzz_model_record.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/exchange_file.h"

namespace {

class TSilentMessages final : public TMessageDialogService {
public:
  int Show(const TMessageRequest&) override { return mrOk; }
};

std::unique_ptr<TVeskCraft> NewModel() {
  auto Craft = std::make_unique<TVeskCraft>();
  AttachAnalysis(*Craft);
  return Craft;
}

// A model that holds a little of its own, so that a refused file has something to spoil.
TVeskCraft& FuzzModel(int Which) {
  static TSilentMessages Messages;
  static std::unique_ptr<TVeskCraft> Models[2] = {[] {
                                                    SetMessageDialogService(&Messages);
                                                    setenv("XDG_CONFIG_HOME", "/nonexistent-korvaline-fuzz", 1);
                                                    return NewModel();
                                                  }(),
                                                  NewModel()};
  return *Models[Which];
}

void Prepare(TVeskCraft& Model) {
  Model.Clear();
  Model.GetSurface().AddControlFace({SetCoordinate(0, 0, 0), SetCoordinate(1, 0, 0), SetCoordinate(1, 1, 0)}, 3);
  Model.SetFileVersion(fv260);
  Model.SetFileChanged(true);
}

std::vector<uint8_t> Written(TVeskCraft& Model) {
  TVeskFileBuffer Buffer;
  WriteExchangeFile(Model, Buffer);
  return std::vector<uint8_t>(Buffer.Data(), Buffer.Data() + Buffer.Count());
}

bool Read(TVeskCraft& Model, const uint8_t* Data, size_t Size) {
  TVeskFileBuffer Buffer;
  Buffer.SetShowErrors(false);
  Buffer.WriteBytes(Data, static_cast<int>(Size));
  return ReadExchangeFile(Model, Buffer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TVeskCraft& Model = FuzzModel(0);
  Prepare(Model);
  const std::vector<uint8_t> Before = ModelRecord(Model);
  const int Points = Model.GetCriticalPointCount();
  const TVeskPrecisionType Precision = Model.GetPrecision();
  if (!Read(Model, Data, Size)) {
    if (ModelRecord(Model) != Before || !Model.GetFileChanged() || Model.GetFileVersion() != fv260 ||
        Model.GetCriticalPointCount() != Points || Model.GetPrecision() != Precision)
      std::abort();
    return 0;
  }
  if (!Model.GetSurface().CheckConsistency() || !Model.GetFileChanged() || Model.GetFileVersion() != fv260) std::abort();
  const std::vector<uint8_t> Once = Written(Model);
  TVeskCraft& Again = FuzzModel(1);
  Again.Clear();
  if (!Read(Again, Once.data(), Once.size()) || Written(Again) != Once) std::abort();
  return 0;
}
