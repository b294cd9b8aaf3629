#pragma once
// What the analysis data (weight groups, load cases, tanks, resistance settings)
// needs of the model that owns it. The model answers through this interface, so
// these classes stay free of the model's own header and can be tested against a
// small stand-in.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/faster_list.h"
#include "foundation/file_buffer.h"
#include "foundation/unit_conversion.h"
#include "foundation/vector_math.h"
#include "model/read_error.h"

class TVeskWeightGroup;
class TVeskTank;
class TVeskTankList;
class TVeskLoadCaseList;
class TVeskWindSilhouette;
class TVeskSubdivisionLayer;
class TVeskSpline;
class TVeskPreferences;
class TVeskCraft;

// Raised by the readers of the analysis sections for a record that cannot be
// trusted (an unknown kind, an index that names nothing, a count larger than the
// bytes that are left, a value that is not a number). A section reader leaves
// its section, and the model's weight groups, as they were before the read. It is
// a kind of the model's read error, so the model reader fails the whole file on
// it like on its own records.
class EAnalysisReadError : public ECraftReadError {
public:
  using ECraftReadError::ECraftReadError;
};

class TVeskAnalysisHost {
public:
  virtual ~TVeskAnalysisHost() = default;

  virtual void SetFileChanged(bool Value) = 0;
  virtual void Redraw() = 0;
  // An item's selection was set (changed or not): the main window refreshes.
  virtual void ItemSelected(void* Item) = 0;
  virtual void InvalidateHydrostatics() = 0;

  // Project settings.
  virtual TVeskUnitSystem GetUnits() const = 0;
  virtual float GetWaterDensity() const = 0;  // relative, t/m^3
  virtual float GetProjectDraft() const = 0;
  virtual float GetProjectLength() const = 0;
  virtual float GetProjectBeam() const = 0;
  virtual float GetAppendageCoefficient() const = 0;
  // Preferences.
  virtual uint32_t GetSelectColor() const = 0;
  virtual const TVeskPreferences& GetPreferences() const = 0;
  // The main window's status text while a long step runs; an empty text clears it.
  virtual void SetProgressText(const std::string& Text) = 0;

  // The model's weight groups; the model owns the groups in this list.
  virtual TFasterList<TVeskWeightGroup>& GetWeightGroups() = 0;
  virtual TVeskTankList* GetTankList() = 0;
  virtual TVeskLoadCaseList* GetLoadCases() = 0;
  // Selected tanks, kept in ascending serial order.
  virtual TFasterList<TVeskTank>& GetSelectedTanks() = 0;

  // Wind silhouettes: GetWindSilhouette throws std::out_of_range with
  // "Invalid WindSilhouette index!" for an index outside the list.
  virtual TVeskWindSilhouette* GetWindSilhouette(int32_t Index) = 0;
  virtual int32_t IndexOfWindSilhouette(const TVeskWindSilhouette* Silhouette) const = 0;

  // The box of the hull surface (rebuilt first when needed).
  virtual void HullExtents(T3DCoordinate& Min, T3DCoordinate& Max) = 0;
  // Hull layers: GetLayer throws "Invalid layer index!" outside the list.
  virtual int32_t GetLayerCount() const = 0;
  virtual TVeskSubdivisionLayer* GetLayer(int32_t Index) const = 0;
  // The hull is refined when it is stale, so that the layers' control faces hold
  // their refined faces.
  virtual void BuildHull() = 0;
  // The sections of the refined faces of Layers by Plane (also of the mirror image
  // of symmetric layers with BothSides), appended to Curves; true when there is one.
  virtual bool IntersectHull(const TVeskPlane& Plane, bool BothSides, const TFasterList<TVeskSubdivisionLayer>& Layers,
                             std::vector<std::unique_ptr<TVeskSpline>>& Curves) = 0;
  // The model itself, for the calculations that run on its whole hull (the hull
  // data of the resistance estimates); nullptr for a stand-in without a hull.
  virtual TVeskCraft* GetCraft() = 0;
};

// A count read from Buffer that promises at most as many records of at least
// MinRecordSize bytes as the bytes left can hold; throws EAnalysisReadError
// naming What otherwise. A short read gives 0.
int32_t ReadRecordCount(TVeskFileBuffer& Buffer, int32_t MinRecordSize, const std::string& What);
