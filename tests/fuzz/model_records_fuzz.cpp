// The model's record readers (display options, project settings, critical points,
// background pictures) on arbitrary bytes: the first byte picks the reader, the
// second the file version. A reader either takes the record or throws
// ECraftReadError; it never reads out of bounds. The model has its analysis data
// attached, so that the project settings read stored criteria.

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "analysis/craft_analysis.h"
#include "foundation/file_buffer.h"
#include "foundation/jpeg_image.h"
#include "model/background_image.h"
#include "model/craft.h"
#include "model/craft_base.h"
#include "model/critical_point.h"
#include "model/display.h"
#include "model/project_settings.h"
#include "model/read_error.h"
#include "tests/fuzz/fuzz_record_input.h"

namespace {
TVeskCraft& FuzzModel() {
  // No preferences file of the machine is read.
  static std::unique_ptr<TVeskCraft> Model = [] {
    setenv("XDG_CONFIG_HOME", "/nonexistent-korvaline-fuzz", 1);
    auto Craft = std::make_unique<TVeskCraft>();
    AttachAnalysis(*Craft);
    return Craft;
  }();
  return *Model;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 2) return 0;
  TVeskCraft& Model = FuzzModel();
  TVeskFileBuffer Buffer;
  FillRecordBuffer(Buffer, Data, Size);
  try {
    switch (Data[0] % 4) {
      case 0: Model.GetDisplay().LoadBinary(Buffer); break;
      case 1: {
        TJpegImage Preview;
        Model.GetProjectSettings().LoadBinary(Buffer, &Preview);
        break;
      }
      case 2: {
        std::unique_ptr<TVeskCriticalPoint> Point(TVeskCraftBase::Make<TVeskCriticalPoint>(&Model));
        Point->LoadBinary(Buffer);
        break;
      }
      default: {
        TVeskBackgroundImageData Image(&Model);
        Image.LoadBinary(Buffer);
        break;
      }
    }
  } catch (const ECraftReadError&) {
  }
  return 0;
}
