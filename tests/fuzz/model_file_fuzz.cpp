// The model-file and part-file readers on arbitrary bytes: the first byte picks
// the reader, the rest is the file. A refused or damaged file must leave the model
// as it was; an accepted one must be written again without trouble.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "analysis/craft_analysis.h"
#include "foundation/file_buffer.h"
#include "foundation/message_dialog.h"
#include "fuzz_model_record.h"
#include "model/craft.h"
#include "model/part_file.h"

namespace {

class TSilentMessages final : public TMessageDialogService {
public:
  int Show(const TMessageRequest&) override { return mrOk; }
};

TVeskCraft& FuzzModel() {
  static TSilentMessages Messages;
  static std::unique_ptr<TVeskCraft> Model = [] {
    SetMessageDialogService(&Messages);
    setenv("XDG_CONFIG_HOME", "/nonexistent-korvaline-fuzz", 1);
    auto Craft = std::make_unique<TVeskCraft>();
    AttachAnalysis(*Craft);
    return Craft;
  }();
  return *Model;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  TVeskCraft& Model = FuzzModel();
  TVeskFileBuffer Buffer;
  Buffer.WriteBytes(Data + 1, static_cast<int>(Size - 1));
  if (Data[0] & 1) {
    TVeskPartFile Part;
    ReadPartFile(Buffer, Part);
    return 0;
  }
  Model.Clear();
  const std::vector<uint8_t> Before = ModelRecord(Model);
  if (Model.LoadBinary(Buffer)) {
    TVeskFileBuffer Again;
    try {
      Model.SaveBinary(Again);
    } catch (const std::exception&) {
      // A design the version cannot hold (a face of more than 255 points).
    }
  } else if (ModelRecord(Model) != Before) {
    std::abort();
  }
  return 0;
}
