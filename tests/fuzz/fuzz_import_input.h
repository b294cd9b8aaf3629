#pragma once
// What the fuzz targets of the foreign-format readers share: messages answered
// silently, a fresh model, the input as text, and the test that every point a
// reader hands on is one the model file would take.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "analysis/craft_analysis.h"
#include "editing/formats/reader_input.h"
#include "foundation/message_dialog.h"
#include "foundation/vector_math.h"
#include "model/craft.h"

class TSilentImportMessages final : public TMessageDialogService {
public:
  int Show(const TMessageRequest& Request) override { return EscapeResult(Request.Buttons); }
};

inline void InstallSilentMessages() {
  static TSilentImportMessages Messages;
  SetMessageDialogService(&Messages);
}

// A model as a fresh run has it, with messages answered silently and no
// configuration folder of its own.
inline std::unique_ptr<TVeskCraft> FreshImportModel() {
  InstallSilentMessages();
  setenv("XDG_CONFIG_HOME", "/nonexistent-korvaline-fuzz", 1);
  auto Model = std::make_unique<TVeskCraft>();
  AttachAnalysis(*Model);
  return Model;
}

inline std::string_view InputText(const uint8_t* Data, size_t Size) {
  return std::string_view(reinterpret_cast<const char*>(Data), Size);
}

inline void CheckImportedPoint(const T3DCoordinate& P) {
  for (float Value : {P.X, P.Y, P.Z})
    if (!(std::fabs(Value) <= MaxImportedCoordinate)) std::abort();
}
