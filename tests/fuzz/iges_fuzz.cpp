// The IGES reader on arbitrary bytes, in either unit system (the first byte): every
// curve it keeps either refuses its degree or evaluates to points the model file
// would take.

#include "editing/formats/iges_reader.h"
#include "fuzz_import_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  InstallSilentMessages();
  TVeskIGESList List;
  List.ModelUnits = Data[0] & 1 ? usImperial : usMetric;
  List.LoadFromBytes(InputText(Data + 1, Size - 1));
  for (int32_t i = 0; i < List.Count(); ++i) {
    auto* Curve = dynamic_cast<TVeskIgesEntity_126*>(List.GetEntity(i));
    if (!Curve) std::abort();
    try {
      Curve->NormalizeKnots();
    } catch (const EImportError&) {
      continue;
    }
    for (int Step = 0; Step <= 16; ++Step) CheckImportedPoint(Curve->GetPoint(Step / 16.0L));
  }
  return 0;
}
