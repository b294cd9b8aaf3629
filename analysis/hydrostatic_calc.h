#pragma once
// TVeskHydrostaticCalc: the hydrostatics of the hull for one floating condition
// (draft at half the length between perpendiculars, trim as draft forward minus
// draft aft, heel in degrees with port going down). Only the layers used for
// hydrostatics count, symmetric ones with their mirror image; flooded tanks are
// taken out of the buoyancy, the waterplane and the sections.
//
// Every calculation registers itself with its model, which marks it stale when
// the hull changes. Results are valid only while Calculated is set and Errors is 0;
// the reports print the record as it is.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/vector_math.h"
#include "model/hydrostatic_calc_link.h"
#include "model/intersection.h"

class TVeskCraft;
class TVeskSubmergedSweep;
class TVeskTank;
class TVeskTankList;

// Error bits. Nothing of the hull lies in the water:
inline constexpr uint8_t heNotSubmerged = 1;
// The wetted surface does not close with its waterplane: a hole below the water,
// or a hull modelled on one side in a layer that is not symmetric.
inline constexpr uint8_t heLeak = 2;
// Faces turned against their neighbours, or a hull turned inside out.
inline constexpr uint8_t heInconsistentNormals = 4;

// Bits of the calculation set.
inline constexpr uint8_t hcStandard = 1;  // midship section and waterplane
inline constexpr uint8_t hcMidship = 4;
inline constexpr uint8_t hcWaterplane = 8;
inline constexpr uint8_t hcSectionalAreas = 16;
inline constexpr uint8_t hcLateralPlane = 32;

struct TVeskSectionalArea {
  float Location = 0;
  float Area = 0;
};

// Lengths, areas, volumes and weights in the model's units; the boxes of the
// waterline and of the submerged points are in the floating frame.
struct TVeskHydrostaticsData {
  T3DCoordinate ModelMin{}, ModelMax{};
  T3DCoordinate WaterlineMin{}, WaterlineMax{};
  T3DCoordinate SubmergedMin{}, SubmergedMax{};
  TVeskPlane WaterlinePlane{};
  float Volume = 0;
  float Displacement = 0;
  T3DCoordinate CenterOfBuoyancy{};
  float LCBPercentage = 0;
  float LengthWaterline = 0;
  float BeamWaterline = 0;
  float BlockCoefficient = 0;
  float WettedSurface = 0;
  float MidshipArea = 0;
  T3DCoordinate MidshipCenter{};
  float MidshipCoefficient = 0;
  float WaterplaneArea = 0;
  T3DCoordinate CenterOfFloatation{};
  float EntranceAngle = 0;
  float WaterplaneCoefficient = 0;
  float TransverseInertia = 0;
  float LongitudinalInertia = 0;
  float TonsPerImmersion = 0;
  float BMt = 0;
  float KMt = 0;
  float KMl = 0;
  float MomentToChangeTrim = 0;
  float LateralArea = 0;
  T3DCoordinate LateralCenter{};
  float PrismaticCoefficient = 0;
  float VertPrismaticCoefficient = 0;
  std::vector<TVeskSectionalArea> SectionalAreas;
};

// The results of one draft of a range.
struct TVeskDraftHydrostatics {
  float Draft = 0;
  uint8_t Errors = 0;
  TVeskHydrostaticsData Data;
};

class TVeskHydrostaticCalc : public TVeskHydrostaticCalcBase, public TVeskShipToEarth {
public:
  explicit TVeskHydrostaticCalc(TVeskCraft* AShip);
  ~TVeskHydrostaticCalc() override;
  TVeskHydrostaticCalc(const TVeskHydrostaticCalc&) = delete;
  TVeskHydrostaticCalc& operator=(const TVeskHydrostaticCalc&) = delete;

  // Not calculated, level at draft 0, the standard set.
  void Clear();

  float GetDraft() const override { return FDraft; }
  void SetDraft(float Value) override;
  float GetTrim() const override { return FTrim; }
  void SetTrim(float Value) override;
  float GetHeelingAngle() const { return FHeelingAngle; }
  void SetHeelingAngle(float Value);
  bool GetCalculated() const { return FCalculated; }
  // False also clears the errors, the results and the midship section.
  void SetCalculated(bool Value) override;
  uint8_t GetErrors() const { return FErrors; }
  void SetErrors(uint8_t Value) { FErrors = Value; }

  // Every result of the present condition for the parts CalculationSet asks for.
  // Problems of the hull end up in Errors; only an unknown unit system throws.
  void Calculate();
  // Calculate at each of Drafts, at the present trim and heel, as one draft at a
  // time would, with the submerged body of every draft from one sweep over the
  // refined faces (the hydrostatics table, the draft for a displacement). The
  // calculation is left at the last draft.
  std::vector<TVeskDraftHydrostatics> CalculateDrafts(const std::vector<float>& Drafts);

  // Through (0, 0, T - t/2), (L, 0, T + t/2) and the heeled point beside the
  // second, with its normal pointing up.
  TVeskPlane GetWaterlinePlane() const;
  // Degrees; bow down gives a negative angle.
  float GetTrimAngle() const;
  void ShipToEarth(const T3DCoordinate& P, T3DCoordinate& Q) const override;
  void ShipToEarthMany(const T3DCoordinate* P, T3DCoordinate* Q, size_t Count) const override;
  T3DCoordinate ShipToEarth(const T3DCoordinate& P) const;
  T3DCoordinate EarthToShip(const T3DCoordinate& P) const;
  // The moment that trims the ship by one centimetre (one inch in imperial units).
  float GetMomentToChangeTrim(float KB) const;

  TVeskCraft* const Ship;
  TVeskHydrostaticsData Data;
  uint8_t CalculationSet = hcStandard;
  // Reused by every calculation for the section at the midship location.
  std::unique_ptr<TVeskIntersection> MidshipSection;

private:
  void UpdateRotations();
  void CalculateBody(float& SubmergedLength, float& SubmergedBeam);
  void DeductFloodedTanks(const std::vector<TVeskTank*>& Tanks);
  void CalculateMidship(const std::vector<TVeskTankSections*>& Tanks, float SubmergedBeam);
  void CalculateWaterplane(const std::vector<TVeskTankSections*>& Tanks, float SubmergedLength,
                           float SubmergedBeam);
  void CalculateEntranceAngle(TVeskIntersection& Waterline);
  void CalculateCoefficients(float SubmergedLength, float SubmergedBeam);
  void CalculateSectionalAreas(const std::vector<TVeskTankSections*>& Tanks);
  void CalculateLateralPlane();

  // Set while CalculateDrafts runs: the body of every draft, and the midship
  // section's curves once cut.
  std::unique_ptr<TVeskSubmergedSweep> FSweep;
  std::unique_ptr<TVeskIntersection> FSweepMidship;
  float FHeelingAngle = 0;
  float FTrim = 0;
  float FDraft = 0;
  bool FCalculated = false;
  uint8_t FErrors = 0;
  // Of -heel, -trim angle, +heel, +trim angle.
  float FCosHeelToEarth = 1, FSinHeelToEarth = 0, FCosTrimToEarth = 1, FSinTrimToEarth = 0;
  float FCosHeelToShip = 1, FSinHeelToShip = 0, FCosTrimToShip = 1, FSinTrimToShip = 0;
};

// The model's tanks, or nullptr while the model carries no analysis data.
TVeskTankList* FindTankList(TVeskCraft& Craft);

// The model's flooded tanks, collected once, for the calculations that take them
// out of the buoyancy and out of hull sections (CalculateNetArea).
class TVeskFloodedTanks {
public:
  explicit TVeskFloodedTanks(TVeskCraft& Craft);
  ~TVeskFloodedTanks();
  TVeskFloodedTanks(const TVeskFloodedTanks&) = delete;
  TVeskFloodedTanks& operator=(const TVeskFloodedTanks&) = delete;

  const std::vector<TVeskTank*>& Tanks() const { return FTanks; }
  const std::vector<TVeskTankSections*>& Sections() const { return FSections; }

private:
  class TTankSections;
  std::vector<TVeskTank*> FTanks;
  std::vector<std::unique_ptr<TTankSections>> FOwned;
  std::vector<TVeskTankSections*> FSections;
};

// The model's own calculation, for the hydrostatic data drawn in its views; made
// on first use and owned by the model from then on.
TVeskHydrostaticCalc& ModelHydrostaticCalc(TVeskCraft& Craft);

// Kinematic viscosity of water in 1e-6 m^2/s from its relative density.
float KinematicViscosity(float Density);

// "-1.50 (SB)": a transverse value with the side it lies on ("CL" within 1e-4).
std::string FormatSideValue(int Decimals, float Value);
