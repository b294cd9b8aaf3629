// The readers of the analysis sections (weight groups, tanks, load cases,
// resistance settings) on arbitrary bytes: the first byte picks the reader, the
// second the file version. A reader either takes the section or throws the read
// error; it never reads out of bounds or leaves a stale reference behind.

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "analysis/craft_analysis.h"
#include "foundation/file_buffer.h"
#include "model/craft.h"
#include "model/read_error.h"
#include "tests/fuzz/fuzz_record_input.h"

namespace {
struct TFuzzModel {
  TFuzzModel() {
    // No preferences file of the machine is read.
    setenv("XDG_CONFIG_HOME", "/nonexistent-korvaline-fuzz", 1);
    Craft = std::make_unique<TVeskCraft>();
    Analysis = &AttachAnalysis(*Craft);
  }
  std::unique_ptr<TVeskCraft> Craft;
  TVeskCraftAnalysis* Analysis = nullptr;
};

TFuzzModel& FuzzModel() {
  static TFuzzModel Model;
  return Model;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 2) return 0;
  TVeskCraftAnalysis& A = *FuzzModel().Analysis;
  TVeskFileBuffer Buffer;
  FillRecordBuffer(Buffer, Data, Size);
  try {
    switch (Data[0] % 4) {
      case 0: LoadWeightGroupSection(A, Buffer); break;
      case 1: A.TankList.LoadBinary(Buffer); break;
      case 2: A.LoadCases.LoadBinary(Buffer); break;
      default: A.ResistanceComponent.LoadBinary(Buffer); break;
    }
    // Whatever was read must write back without touching anything stale.
    TVeskFileBuffer Out;
    Out.SetVersion(CurrentVersion);
    SaveWeightGroupSection(A, Out);
    A.TankList.SaveBinary(Out);
    A.LoadCases.SaveBinary(Out);
    A.ResistanceComponent.SaveBinary(Out);
  } catch (const ECraftReadError&) {
  }
  if (A.TankList.GetCount() > 64 || A.LoadCases.GetCount() > 64) A.Clear();
  return 0;
}
