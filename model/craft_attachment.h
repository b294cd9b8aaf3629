#pragma once
// Data that a model owns but that lives in a higher layer (the analysis data:
// weight groups, tanks, load cases, resistance and damage settings). The program
// hands such an attachment to the model at start-up; the model owns it from then
// on and forwards to it what happens to the design as a whole.

#include "foundation/unit_conversion.h"
#include "foundation/vector_math.h"

class TVeskCraftBase;

class TVeskCraftAttachment {
public:
  virtual ~TVeskCraftAttachment() = default;
  // Part of the model's Clear; nothing may be marked changed.
  virtual void Clear() = 0;
  // The hull changed.
  virtual void InvalidateTanks() = 0;
  // Every load case unsolved, its tank fillings reset.
  virtual void InvalidateLoadCases() = 0;
  // The project's unit system changed from Old to New (before the model is scaled).
  virtual void ConvertUnits(TVeskUnitSystem Old, TVeskUnitSystem New) = 0;
  // The whole model was scaled or moved.
  virtual void Scale(const T3DCoordinate& Factors) = 0;
  virtual void Move(const T3DCoordinate& Offset) = 0;
  // A wind silhouette changed (Removed false) or is about to be deleted: the load
  // cases that use it become unsolved, and lose it when it goes.
  virtual void WindSilhouetteChanged(const TVeskCraftBase* /*Silhouette*/, bool /*Removed*/) {}
};
