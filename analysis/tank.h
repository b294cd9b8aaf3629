#pragma once
// A tank: a named volume inside the hull made of compartments (a negative one is
// a hole in it), with a sounding pipe, a density and a weight group. Tanks come
// from model files; the model draws, picks, deletes and scales them, and keeps the
// load cases that name them consistent.

#include <cstdint>
#include <memory>
#include <string>

#include "analysis/tank_base.h"
#include "analysis/tank_compartment.h"
#include "analysis/weight_group.h"
#include "foundation/faster_list.h"
#include "geometry/curves/spline.h"

class TVeskTank;
class TVeskTankList;

class TVeskSoundingPipe {
public:
  explicit TVeskSoundingPipe(TVeskTank* ATank) : Tank(ATank) { Clear(); }

  // Manual, no step, the option on, no points.
  void Clear();
  // An automatic pipe runs up from the lowest point of the positive compartments
  // (nearest the centre plane, then farthest aft) to the height of the highest
  // point of any compartment; a manual pipe keeps its points.
  void AutoBuild();
  void Scale(const T3DCoordinate& Factors);
  void Move(const T3DCoordinate& Offset);
  // Throws EAnalysisReadError for an impossible point count or placement kind.
  void LoadBinary(TVeskFileBuffer& Buffer);
  void SaveBinary(TVeskFileBuffer& Buffer) const;

  TVeskTank* const Tank;
  bool Manual = true;
  float SoundingStep = 0;
  bool PipeOption = true;
  TVeskSpline Curve;
};

class TVeskTank : public TVeskTankBase, public TVeskWeightGroupMember {
public:
  explicit TVeskTank(TVeskAnalysisHost* AOwner);
  // Leaves its group, the selection and every load-case item that lists it.
  ~TVeskTank() override;

  void Clear() override;
  int32_t GetCount() const { return Compartments.Count(); }
  TVeskTankCompartment* GetCompartment(int32_t Index) const { return Compartments.GetItem(Index); }
  // Appends it once; the tank owns it from then on.
  void AddCompartment(std::unique_ptr<TVeskTankCompartment> Compartment);

  // Selected: the selection colour; else the group's colour; else its own.
  uint32_t GetColor() const override;
  T3DCoordinate GetCentroid() override;
  uint8_t GetPosition() const override;
  T3DCoordinate GetMax() override;
  T3DCoordinate GetMin() override;
  float GetVolume() override;
  float GetPermeability() override;
  bool GetVisible() const override { return Visible; }
  // The project's water density when flooded, else its own (t/m^3).
  float GetDensity() const;
  // The weight of the full tank in the model's weight unit.
  float GetCapacity();
  void Extents(T3DCoordinate& AMin, T3DCoordinate& AMax) override;
  void Scale(const T3DCoordinate& Factors) override;
  // With the hull: what the tank places by numbers (box compartments, the sounding
  // pipe) moves along, what it cuts from the hull follows through the rebuild.
  void Move(const T3DCoordinate& Offset) override;
  // The part of the tank behind Plane (below a waterplane): its volume times
  // Factor, holes subtracted, and the centre of that volume. Compartments in
  // error, or without geometry, count nothing.
  void CalculateSubmerged(const TVeskPlane& Plane, TVeskVolumeData& Data, float Factor);
  // The section lines of the compartments with Plane: those of holes go to
  // Negative, the others to Positive. True when either received one.
  bool IntersectWithPlane(const TVeskPlane& Plane, TVeskPolyLineList& Positive, TVeskPolyLineList& Negative);
  // The nearest compartment's distance in a wireframe view; 1000000 in shaded
  // views and without compartments.
  int32_t DistanceToCursor(int32_t X, int32_t Y, TVeskViewport& Viewport);

  bool GetSelected() const;
  // Also tells the model, whether or not the state changed.
  void SetSelected(bool Value);
  void SetWeightGroup(TVeskWeightGroup* Group);
  void InvalidateLoadCases();
  void RemoveFromLoadCases();
  // Takes the tank out of the load cases, its group, the selection and the tank
  // list, and destroys it.
  void Delete();

  void LoadBinary(TVeskFileBuffer& Buffer) override;
  // Groups at indices from the model's count on are taken from ExtraGroups (the
  // groups an old tank section brings, not yet in the model).
  void ReadRecord(TVeskFileBuffer& Buffer, const TFasterList<TVeskWeightGroup>* ExtraGroups);
  void SaveBinary(TVeskFileBuffer& Buffer) override;

  TVeskTankList* TankList = nullptr;
  uint32_t Color = 0;
  bool Visible = true;
  std::string Abbreviation;
  float Density = 1.0f;
  float DamagePermeability = 0.95f;
  TVeskSoundingPipe SoundingPipe;
  bool SpareFlag = false;
  bool Flooded = false;
  bool SurfaceMomentWhenSlack = false;

protected:
  const char* ClassName() const override { return "TVeskTank"; }

private:
  friend class TVeskTankList;
  void JoinGroupQuietly(TVeskWeightGroup* Group) { MoveToGroup(Group); }
  void DestroyCompartments();
  TFasterList<TVeskTankCompartment> Compartments;  // owned
};

// Smallest tank record: two texts, colour, density, permeability, group, point
// count, visible, compartment count, selected.
inline constexpr int32_t TankMinRecordSize = 4 + 4 + 4 + 4 + 4 + 4 + 4 + 1 + 4 + 1;
