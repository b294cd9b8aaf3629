#pragma once
// Data that a model owns but that lives in a higher layer (the analysis data:
// weight groups, tanks, load cases, resistance and damage settings). The program
// hands such an attachment to the model at start-up; the model owns it from then
// on and forwards to it what happens to the design as a whole.

#include <cstdint>
#include <memory>

#include "foundation/unit_conversion.h"
#include "foundation/vector_math.h"
#include "model/project_criteria.h"

class TVeskFileBuffer;
class TVeskViewport;

// The sections of the model file that attachments store, in file order.
enum class TCraftFileSection : uint8_t { WeightGroups, TankList, LoadCases, Resistance };

class TVeskCraftBase;
class TVeskSubdivisionLayer;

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
  // A layer of the hull is about to be deleted: nothing may refer to it afterwards.
  virtual void RemoveLayer(const TVeskSubdivisionLayer* /*Layer*/) {}
  // Part of the model's drawing in a wire-frame view showing hydrostatic data: the
  // labels of the attachment's own hydrostatics.
  virtual void DrawHydrostatics(TVeskViewport& /*Viewport*/) {}

  // --- the model file -------------------------------------------------------------
  // True when this attachment reads and writes Section of the model file.
  virtual bool StoresSection(TCraftFileSection /*Section*/) const { return false; }
  // A model record of version 2.99 or later begins: the attachment drops what the
  // model's Clear made (the default weight groups).
  virtual void BeginFileRead() {}
  // Each throws for a section that cannot be read (the attachment's data are then
  // as before the section) and reads or writes at the buffer's version.
  virtual void ReadSection(TCraftFileSection /*Section*/, TVeskFileBuffer& /*Buffer*/) {}
  virtual void WriteSection(TCraftFileSection /*Section*/, TVeskFileBuffer& /*Buffer*/) {}
  // The last section has been read.
  virtual void EndFileRead() {}

  // --- the project's stability criteria (inside the project settings' record) -------
  // Reads the criteria record that starts at the buffer's position (with its type
  // name) and returns it; nullptr, with nothing read, when this attachment does not
  // know criteria. A damaged record throws ECraftReadError and is dropped whole.
  virtual std::unique_ptr<TVeskProjectCriteria> ReadProjectCriteria(TVeskFileBuffer& /*Buffer*/) { return nullptr; }
};
