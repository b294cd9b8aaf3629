#include "analysis/hydrostatic_calc.h"

#include <algorithm>
#include <cmath>

#include "analysis/craft_analysis.h"
#include "analysis/hydrostatic_sweep.h"
#include "analysis/hydrostatic_volume.h"
#include "analysis/tank_list.h"
#include "foundation/geometry_utils.h"
#include "foundation/faster_list.h"
#include "foundation/unit_conversion.h"
#include "foundation/user_strings.h"
#include "geometry/curves/spline.h"
#include "geometry/mesh/poly_mesh.h"
#include "geometry/subdivision/face.h"
#include "geometry/subdivision/layer.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/craft_attachment.h"
#include "model/project_settings.h"

namespace {

constexpr long double Pi = 3.141592653589793238462643383279502884L;
long double Radians(long double Degrees) { return Degrees * Pi / 180; }
long double Degrees(long double Radians) { return Radians * 180 / Pi; }

// a / b, or 0 for a zero divisor.
float Ratio(long double A, long double B) { return B != 0 ? static_cast<float>(A / B) : 0.0f; }

// The model's own calculation lives in an attachment, so it goes with the model.
class TVeskCraftHydrostatics final : public TVeskCraftAttachment {
public:
  explicit TVeskCraftHydrostatics(TVeskCraft& Craft) : Calc(&Craft) {}
  void Clear() override { Calc.Clear(); }
  void InvalidateTanks() override {}
  void InvalidateLoadCases() override {}
  void ConvertUnits(TVeskUnitSystem, TVeskUnitSystem) override {}
  void Scale(const T3DCoordinate&) override {}
  void Move(const T3DCoordinate&) override {}
  TVeskHydrostaticCalc Calc;
};

// Wholly under water the body is the hull closed at its rim: an open deck, or
// any other opening, is capped, so that the body does not depend on where the
// waterplane lies above it. False when an opening cannot be capped.
bool ClosedHullVolume(const TVeskSubdivisionSurface& Surface, TVeskMeshProperties& Properties) {
  TFasterList<TVeskSubdivisionControlFace> Faces;
  for (const TVeskSubdivisionLayer* Layer : Surface.Layers())
    if (Layer->FGetUseForHydrostatics())
      for (TVeskSubdivisionControlFace* Face : Layer->Faces()) Faces.Add(Face);
  TVeskPolyMesh Hull;
  Hull.CopySubdivisionMesh(true, Faces);
  if (Hull.CloseOpenings() > 0 || !Hull.FGetIsClosed()) return false;
  Hull.CalculateProperties(Properties);
  return true;
}

template <class T>
T* FindAttachment(TVeskCraft& Craft) {
  for (int i = 0; i < Craft.GetAttachmentCount(); ++i)
    if (T* Found = dynamic_cast<T*>(Craft.GetAttachment(i))) return Found;
  return nullptr;
}

}  // namespace

TVeskTankList* FindTankList(TVeskCraft& Craft) {
  TVeskCraftAnalysis* Analysis = FindAttachment<TVeskCraftAnalysis>(Craft);
  return Analysis ? &Analysis->TankList : nullptr;
}

// A tank seen as the sections an intersection takes out of the hull section.
class TVeskFloodedTanks::TTankSections final : public TVeskTankSections {
public:
  explicit TTankSections(TVeskTank* ATank) : Tank(ATank) {}
  void IntersectWithPlane(const TVeskPlane& Plane, std::vector<std::unique_ptr<TVeskPolyLine>>& Positive,
                          std::vector<std::unique_ptr<TVeskPolyLine>>& Negative) override {
    Tank->IntersectWithPlane(Plane, Positive, Negative);
  }

private:
  TVeskTank* Tank;
};

TVeskFloodedTanks::TVeskFloodedTanks(TVeskCraft& Craft) {
  TVeskTankList* List = FindTankList(Craft);
  if (!List) return;
  TFasterList<TVeskTank> Flooded;
  List->CollectFloodedTanks(Flooded);
  for (TVeskTank* Tank : Flooded) {
    FTanks.push_back(Tank);
    FOwned.push_back(std::make_unique<TTankSections>(Tank));
    FSections.push_back(FOwned.back().get());
  }
}

TVeskFloodedTanks::~TVeskFloodedTanks() = default;

TVeskHydrostaticCalc& ModelHydrostaticCalc(TVeskCraft& Craft) {
  if (TVeskCraftHydrostatics* Own = FindAttachment<TVeskCraftHydrostatics>(Craft)) return Own->Calc;
  auto Own = std::make_unique<TVeskCraftHydrostatics>(Craft);
  TVeskHydrostaticCalc& Calc = Own->Calc;
  Craft.AddAttachment(std::move(Own));
  return Calc;
}

// ---- the object --------------------------------------------------------------------------

TVeskHydrostaticCalc::TVeskHydrostaticCalc(TVeskCraft* AShip)
    : Ship(AShip), MidshipSection(std::make_unique<TVeskIntersection>(AShip)) {
  Ship->RegisterHydrostaticCalc(this);
  Clear();
}

TVeskHydrostaticCalc::~TVeskHydrostaticCalc() {
  Clear();
  Ship->UnregisterHydrostaticCalc(this);
}

void TVeskHydrostaticCalc::Clear() {
  SetCalculated(false);
  SetHeelingAngle(0);
  SetTrim(0);
  FDraft = 0;
  Data = TVeskHydrostaticsData{};
  MidshipSection->Clear();
  CalculationSet = hcStandard;
}

void TVeskHydrostaticCalc::SetDraft(float Value) {
  if (Value == FDraft) return;
  FDraft = Value;
  SetCalculated(false);
}

void TVeskHydrostaticCalc::SetTrim(float Value) {
  if (Value != FTrim) {
    FTrim = Value;
    SetCalculated(false);
  }
  UpdateRotations();
}

void TVeskHydrostaticCalc::SetHeelingAngle(float Value) {
  if (Value != FHeelingAngle) {
    FHeelingAngle = Value;
    SetCalculated(false);
  }
  UpdateRotations();
}

void TVeskHydrostaticCalc::SetCalculated(bool Value) {
  FCalculated = Value;
  if (Value) return;
  FErrors = 0;
  Data = TVeskHydrostaticsData{};
  MidshipSection->Clear();
  MidshipSection->IntersectionType = 0;
  MidshipSection->UseHydrostaticLayers = false;
  MidshipSection->BothSides = false;
}

void TVeskHydrostaticCalc::UpdateRotations() {
  const long double Heel = Radians(FHeelingAngle), TrimAngle = Radians(GetTrimAngle());
  FCosHeelToEarth = static_cast<float>(std::cos(-Heel));
  FSinHeelToEarth = static_cast<float>(std::sin(-Heel));
  FCosTrimToEarth = static_cast<float>(std::cos(-TrimAngle));
  FSinTrimToEarth = static_cast<float>(std::sin(-TrimAngle));
  FCosHeelToShip = static_cast<float>(std::cos(Heel));
  FSinHeelToShip = static_cast<float>(std::sin(Heel));
  FCosTrimToShip = static_cast<float>(std::cos(TrimAngle));
  FSinTrimToShip = static_cast<float>(std::sin(TrimAngle));
}

// ---- frames ------------------------------------------------------------------------------

float TVeskHydrostaticCalc::GetTrimAngle() const {
  long double Heel = FHeelingAngle;
  // Near 90 degrees of heel the cosine would lose the trim altogether, so the heel
  // is taken 0.01 degree nearer to upright there.
  if (std::fabs(std::fabs(Heel) - 90) < 0.01L) Heel -= std::copysign(0.01L, Heel);
  const float Length = Ship->GetProjectSettings().GetLength();
  if (Length == 0) return 0;
  return static_cast<float>(Degrees(std::atan(-std::cos(Radians(Heel)) * FTrim / Length)));
}

namespace {
T3DCoordinate RotateX(const T3DCoordinate& P, long double Cos, long double Sin) {
  return SetCoordinate(P.X, static_cast<float>(P.Y * Cos - P.Z * Sin), static_cast<float>(P.Y * Sin + P.Z * Cos));
}
T3DCoordinate RotateY(const T3DCoordinate& P, long double Cos, long double Sin) {
  return SetCoordinate(static_cast<float>(P.X * Cos + P.Z * Sin), P.Y, static_cast<float>(-P.X * Sin + P.Z * Cos));
}
}  // namespace

void TVeskHydrostaticCalc::ShipToEarth(const T3DCoordinate& P, T3DCoordinate& Q) const {
  Q = RotateY(RotateX(P, FCosHeelToEarth, FSinHeelToEarth), FCosTrimToEarth, FSinTrimToEarth);
}

// The same rotations inlined, without a call per point. Upright and level they
// multiply by one and zero, which single precision does exactly, signs of zero
// included, so the wide type buys nothing there.
void TVeskHydrostaticCalc::ShipToEarthMany(const T3DCoordinate* P, T3DCoordinate* Q, size_t Count) const {
  const bool Level = FCosHeelToEarth == 1 && FSinHeelToEarth == 0 && FCosTrimToEarth == 1 && FSinTrimToEarth == 0;
  if (Level) {
    const float Zero = FSinHeelToEarth, TrimZero = FSinTrimToEarth;
    for (size_t i = 0; i < Count; ++i) {
      const float Y = P[i].Y - P[i].Z * Zero, Z = P[i].Y * Zero + P[i].Z;
      Q[i] = SetCoordinate(P[i].X + Z * TrimZero, Y, -P[i].X * TrimZero + Z);
    }
    return;
  }
  for (size_t i = 0; i < Count; ++i)
    Q[i] = RotateY(RotateX(P[i], FCosHeelToEarth, FSinHeelToEarth), FCosTrimToEarth, FSinTrimToEarth);
}

T3DCoordinate TVeskHydrostaticCalc::ShipToEarth(const T3DCoordinate& P) const {
  T3DCoordinate Q;
  ShipToEarth(P, Q);
  return Q;
}

T3DCoordinate TVeskHydrostaticCalc::EarthToShip(const T3DCoordinate& P) const {
  return RotateX(RotateY(P, FCosTrimToShip, FSinTrimToShip), FCosHeelToShip, FSinHeelToShip);
}

TVeskPlane TVeskHydrostaticCalc::GetWaterlinePlane() const {
  const float L = Ship->GetProjectSettings().GetLength();
  const long double Heel = Radians(FHeelingAngle);
  const float Aft = FDraft - FTrim / 2, Forward = FDraft + FTrim / 2;
  return PlaneFromPoints(SetCoordinate(0, 0, Aft), SetCoordinate(L, 0, Forward),
                         SetCoordinate(L, static_cast<float>(std::cos(Heel)),
                                       static_cast<float>(Forward + std::sin(Heel))));
}

float TVeskHydrostaticCalc::GetMomentToChangeTrim(float KB) const {
  const TVeskProjectSettings& Settings = Ship->GetProjectSettings();
  float Unit = 0;
  if (Settings.GetUnits() == usMetric)
    Unit = 0.01f;
  else if (Settings.GetUnits() == usImperial)
    Unit = 1.0f / 12.0f;
  const float Length = Settings.GetLength();
  const long double Angle = Length != 0 ? std::atan(static_cast<long double>(Unit) / Length) : 0;
  return static_cast<float>(std::sin(Angle) * (static_cast<long double>(Data.KMl) - KB) * Data.Displacement);
}

// ---- the calculation -----------------------------------------------------------------------

void TVeskHydrostaticCalc::Calculate() {
  SetCalculated(false);
  TVeskSubdivisionSurface& Surface = Ship->GetSurface();
  if (!Surface.FGetBuild()) Surface.Rebuild();
  const TVeskProjectSettings& Settings = Ship->GetProjectSettings();

  float SubmergedLength = 0, SubmergedBeam = 0;
  CalculateBody(SubmergedLength, SubmergedBeam);

  const TVeskFloodedTanks FloodedTanks(*Ship);
  const std::vector<TVeskTank*>& Flooded = FloodedTanks.Tanks();
  const std::vector<TVeskTankSections*>& Sections = FloodedTanks.Sections();

  if (Data.Volume != 0) {
    Data.Volume = static_cast<float>(Data.Volume + static_cast<long double>(Data.WettedSurface) * Settings.GetShellThickness());
    DeductFloodedTanks(Flooded);
    if (Data.LengthWaterline != 0)
      Data.LCBPercentage = static_cast<float>((static_cast<long double>(Data.CenterOfBuoyancy.X) -
                                               Settings.GetSplitSectionLocation()) /
                                              Data.LengthWaterline * 100);
    Data.Volume *= Settings.GetAppendageCoefficient();
    Data.Displacement = WeightFromVolume(Settings.GetUnits(), Data.Volume, Settings.GetWaterDensity());
  }
  const bool Sound = Data.Volume > 0 && FErrors == 0;
  if (Sound && (CalculationSet & (hcStandard | hcMidship))) CalculateMidship(Sections, SubmergedBeam);
  if (Sound && (CalculationSet & (hcStandard | hcWaterplane)))
    CalculateWaterplane(Sections, SubmergedLength, SubmergedBeam);
  if (FDraft != 0) CalculateCoefficients(SubmergedLength, SubmergedBeam);
  if ((CalculationSet & hcSectionalAreas) && Ship->GetStationCount() > 0) CalculateSectionalAreas(Sections);
  if (CalculationSet & hcLateralPlane) CalculateLateralPlane();
  FCalculated = true;
}

std::vector<TVeskDraftHydrostatics> TVeskHydrostaticCalc::CalculateDrafts(const std::vector<float>& Drafts) {
  std::vector<TVeskDraftHydrostatics> Results;
  if (Drafts.empty()) return Results;
  TVeskSubdivisionSurface& Surface = Ship->GetSurface();
  if (!Surface.FGetBuild()) Surface.Rebuild();
  SetDraft(Drafts.front());
  struct TSweepReset {
    TVeskHydrostaticCalc& Calc;
    ~TSweepReset() {
      Calc.FSweep.reset();
      Calc.FSweepMidship.reset();
    }
  } Reset{*this};
  FSweep = std::make_unique<TVeskSubmergedSweep>(Surface, GetWaterlinePlane(), *this);
  Results.reserve(Drafts.size());
  for (float Draft : Drafts) {
    SetDraft(Draft);
    Calculate();
    Results.push_back(TVeskDraftHydrostatics{FDraft, FErrors, Data});
  }
  return Results;
}

void TVeskHydrostaticCalc::CalculateBody(float& SubmergedLength, float& SubmergedBeam) {
  const TVeskPlane Plane = GetWaterlinePlane();
  Data.WaterlinePlane = Plane;
  const T3DCoordinate R = ProjectOnPlane(ZERO, Plane);
  const bool Swept = FSweep && FSweep->Serves(Plane);
  TVeskSubmergedIntegrator Integrator(Plane, R, *this);
  bool BoxFound = false;
  for (const TVeskSubdivisionLayer* Layer : Ship->GetSurface().Layers()) {
    if (!Layer->FGetUseForHydrostatics() || Layer->FGetNumberOfFaces() == 0) continue;
    if (!BoxFound) {
      Data.ModelMin = Layer->Min;
      Data.ModelMax = Layer->Max;
      BoxFound = true;
    } else {
      UpdateMinMax(Layer->Min, Data.ModelMin, Data.ModelMax);
      UpdateMinMax(Layer->Max, Data.ModelMin, Data.ModelMax);
    }
    if (!Swept) Integrator.AddLayer(*Layer);
  }
  if (Swept) Integrator.Result() = FSweep->Body(Plane, R);
  const TVeskSubmergedBody& Body = Integrator.Result();
  if (!Body.WaterlineFound && !Body.InWater) FErrors |= heNotSubmerged;
  if (Body.OppositeNeighbours || (Body.InWater && Body.Volume < 0)) FErrors |= heInconsistentNormals;
  if (Body.WaterlineFound) {
    Data.WaterlineMin = Body.WaterlineMin;
    Data.WaterlineMax = Body.WaterlineMax;
    Data.LengthWaterline = Body.WaterlineMax.X - Body.WaterlineMin.X;
    Data.BeamWaterline = Body.WaterlineMax.Y - Body.WaterlineMin.Y;
  }
  if (Body.SubmergedFound) {
    Data.SubmergedMin = Body.SubmergedMin;
    Data.SubmergedMax = Body.SubmergedMax;
    SubmergedLength = Body.SubmergedMax.X - Body.SubmergedMin.X;
    SubmergedBeam = Body.SubmergedMax.Y - Body.SubmergedMin.Y;
  }
  Data.WettedSurface = static_cast<float>(Body.WettedSurface);
  TVeskMeshProperties Closed;
  if (Body.WhollySubmerged() && ClosedHullVolume(Ship->GetSurface(), Closed)) {
    Data.Volume = Closed.Volume;
    Data.CenterOfBuoyancy = Closed.VolumeCenter;
    return;
  }
  // A hull under water that cannot be closed, or one cut by the waterplane that
  // does not close with its waterplane cap, has a hole where it counts.
  if (Body.WhollySubmerged() || Body.Leaks()) FErrors |= heLeak;
  Data.Volume = static_cast<float>(Body.Volume);
  if (Body.Volume != 0)
    Data.CenterOfBuoyancy = SetCoordinate(static_cast<float>(Body.Moment[0] / Body.Volume + R.X),
                                          static_cast<float>(Body.Moment[1] / Body.Volume + R.Y),
                                          static_cast<float>(Body.Moment[2] / Body.Volume + R.Z));
}

void TVeskHydrostaticCalc::DeductFloodedTanks(const std::vector<TVeskTank*>& Tanks) {
  if (Tanks.empty()) return;
  long double Volume = Data.Volume;
  long double Moment[3] = {static_cast<long double>(Data.CenterOfBuoyancy.X) * Volume,
                           static_cast<long double>(Data.CenterOfBuoyancy.Y) * Volume,
                           static_cast<long double>(Data.CenterOfBuoyancy.Z) * Volume};
  for (TVeskTank* Tank : Tanks) {
    TVeskVolumeData Submerged;
    Tank->CalculateSubmerged(Data.WaterlinePlane, Submerged, Tank->GetPermeability());
    Volume -= Submerged.Volume;
    Moment[0] -= static_cast<long double>(Submerged.Volume) * Submerged.Centroid.X;
    Moment[1] -= static_cast<long double>(Submerged.Volume) * Submerged.Centroid.Y;
    Moment[2] -= static_cast<long double>(Submerged.Volume) * Submerged.Centroid.Z;
  }
  Data.Volume = static_cast<float>(Volume);
  Data.CenterOfBuoyancy = Volume != 0 ? SetCoordinate(static_cast<float>(Moment[0] / Volume),
                                                      static_cast<float>(Moment[1] / Volume),
                                                      static_cast<float>(Moment[2] / Volume))
                                      : ZERO;
}

namespace {

void SetUpMidship(TVeskIntersection& Section, float Location) {
  Section.Clear();
  Section.IntersectionType = fiStation;
  Section.UseHydrostaticLayers = true;
  // Cut on both sides rather than mirrored, so a hull modelled on both sides in a
  // layer that is not symmetric is not counted twice.
  Section.BothSides = true;
  Section.Plane = SetPlane(1, 0, 0, -Location);
}

}  // namespace

void TVeskHydrostaticCalc::CalculateMidship(const std::vector<TVeskTankSections*>& Tanks, float SubmergedBeam) {
  const TVeskProjectSettings& Settings = Ship->GetProjectSettings();
  const float Location = Settings.GetSplitSectionLocation();
  SetUpMidship(*MidshipSection, Location);
  // Over a range of drafts the section stays where it is; only its clip by the
  // waterplane changes.
  if (FSweep) {
    if (!FSweepMidship) {
      FSweepMidship = std::make_unique<TVeskIntersection>(Ship);
      SetUpMidship(*FSweepMidship, Location);
      FSweepMidship->Rebuild();
    }
    MidshipSection->CopyCurves(*FSweepMidship);
  }
  float Moments[2] = {0, 0};
  MidshipSection->CalculateNetArea(Data.WaterlinePlane, Data.MidshipArea, nullptr, &Tanks, Moments,
                                   Data.MidshipCenter);
  const float Beam = Settings.GetCoefficientBasis() == 1 ? SubmergedBeam : Settings.GetBeam();
  Data.MidshipCoefficient = Ratio(Data.MidshipArea, static_cast<long double>(Beam) * FDraft);
}

void TVeskHydrostaticCalc::CalculateWaterplane(const std::vector<TVeskTankSections*>& Tanks, float SubmergedLength,
                                               float SubmergedBeam) {
  const TVeskProjectSettings& Settings = Ship->GetProjectSettings();
  TVeskIntersection Waterline(Ship);
  Waterline.IntersectionType = fiWaterline;
  Waterline.Plane = Data.WaterlinePlane;
  Waterline.UseHydrostaticLayers = true;
  Waterline.BothSides = true;
  std::vector<std::unique_ptr<TVeskSpline>> Curves;
  if (FSweep && FSweep->Serves(Data.WaterlinePlane)) {
    FSweep->Waterline(Data.WaterlinePlane, Curves);
    Waterline.RebuildFrom(Curves);
  } else {
    Waterline.Rebuild();
  }
  Data.EntranceAngle = 0;
  float Moments[2] = {0, 0};
  T3DCoordinate Centroid;
  Waterline.CalculateNetArea(Data.WaterlinePlane, Data.WaterplaneArea, this, &Tanks, Moments, Centroid);
  Data.TransverseInertia = Moments[0];
  Data.LongitudinalInertia = Moments[1];
  Data.CenterOfFloatation = EarthToShip(Centroid);
  if (Settings.GetUnits() == usMetric)
    Data.TonsPerImmersion = WeightFromVolume(usMetric, Data.WaterplaneArea * 0.01f, Settings.GetWaterDensity());
  else if (Settings.GetUnits() == usImperial)
    Data.TonsPerImmersion = WeightFromVolume(usImperial, Data.WaterplaneArea / 12, Settings.GetWaterDensity());
  if (Settings.GetCoefficientBasis() == 1)
    Data.WaterplaneCoefficient =
        Ratio(Data.WaterplaneArea, static_cast<long double>(SubmergedLength) * SubmergedBeam);
  else
    Data.WaterplaneCoefficient =
        Ratio(Data.WaterplaneArea, static_cast<long double>(Settings.GetLength()) * Settings.GetBeam());
  CalculateEntranceAngle(Waterline);

  const float Appendage = Settings.GetAppendageCoefficient();
  const long double V = Appendage != 0 ? static_cast<long double>(Data.Volume) / Appendage : Data.Volume;
  if (V == 0) return;
  Data.BMt = static_cast<float>(Data.TransverseInertia / V);
  Data.KMt = Data.CenterOfBuoyancy.Z + Data.BMt;
  Data.KMl = static_cast<float>(Data.LongitudinalInertia / V + Data.CenterOfBuoyancy.Z);
  Data.MomentToChangeTrim = GetMomentToChangeTrim(Data.CenterOfBuoyancy.Z);
}

void TVeskHydrostaticCalc::CalculateEntranceAngle(TVeskIntersection& Waterline) {
  const TVeskPlane CentrePlane = SetPlane(0, 1, 0, 0);
  for (TVeskSpline* Curve : Waterline.Items) {
    TVeskIntersectionData Crossings;
    if (!Curve->IntersectPlane(CentrePlane, Crossings) || Crossings.NumberOfIntersections <= 0) continue;
    const int Count = std::min<int>(Crossings.NumberOfIntersections,
                                    static_cast<int>(std::min(Crossings.Points.size(), Crossings.Parameters.size())));
    if (Count <= 0) continue;
    int Foremost = 0;
    for (int i = 1; i < Count; ++i)
      if (Crossings.Points[i].X > Crossings.Points[Foremost].X) Foremost = i;
    const long double U = Crossings.Parameters[Foremost];
    const T3DCoordinate P1 = Curve->Value(U), P2 = Curve->Value(U + 0.0025L);
    const float Angle =
        P1.X == P2.X ? 90.0f
                     : static_cast<float>(Degrees(std::atan((static_cast<long double>(P2.Y) - P1.Y) /
                                                            (static_cast<long double>(P1.X) - P2.X))));
    if (Angle > Data.EntranceAngle) Data.EntranceAngle = Angle;
  }
}

void TVeskHydrostaticCalc::CalculateCoefficients(float SubmergedLength, float SubmergedBeam) {
  const TVeskProjectSettings& Settings = Ship->GetProjectSettings();
  const long double V = Data.Volume, T = FDraft;
  Data.VertPrismaticCoefficient = Ratio(V, Data.WaterplaneArea * T);
  if (Settings.GetCoefficientBasis() == 1) {
    Data.BlockCoefficient = Ratio(V, static_cast<long double>(SubmergedBeam) * SubmergedLength * T);
    Data.PrismaticCoefficient = Ratio(V, static_cast<long double>(Data.MidshipArea) * SubmergedLength);
  } else {
    Data.BlockCoefficient = Ratio(V, static_cast<long double>(Settings.GetLength()) * Settings.GetBeam() * T);
    Data.PrismaticCoefficient = Ratio(V, static_cast<long double>(Data.MidshipArea) * Settings.GetLength());
  }
}

void TVeskHydrostaticCalc::CalculateSectionalAreas(const std::vector<TVeskTankSections*>& Tanks) {
  std::vector<TVeskSectionalArea> Areas;
  for (int i = 0; i < Ship->GetStationCount(); ++i) {
    const TVeskIntersection* Station = Ship->GetStation(i);
    TVeskIntersection Section(Ship);
    Section.IntersectionType = Station->IntersectionType;
    Section.Plane = Station->GetPlane();
    Section.UseHydrostaticLayers = true;
    Section.BothSides = true;  // as the midship section
    TVeskSectionalArea Entry;
    Entry.Location = -Section.Plane.d;
    float Moments[2] = {0, 0};
    T3DCoordinate Centroid;
    Section.CalculateNetArea(Data.WaterlinePlane, Entry.Area, this, &Tanks, Moments, Centroid);
    Areas.push_back(Entry);
  }
  // One empty station is kept beyond each end of the wetted body.
  const int Last = static_cast<int>(Areas.size()) - 1;
  int First = Last, Final = 0;
  for (int i = 0; i <= Last; ++i)
    if (Areas[i].Area != 0) {
      First = std::min(First, i);
      Final = i;
    }
  if (First > 0) --First;
  if (Final < Last) ++Final;
  if (Final < First) return;
  Data.SectionalAreas.assign(Areas.begin() + First, Areas.begin() + Final + 1);
}

void TVeskHydrostaticCalc::CalculateLateralPlane() {
  TVeskIntersection Buttock(Ship);
  Buttock.IntersectionType = fiButtock;
  Buttock.Plane = SetPlane(0, 1, 0, -0.001f);
  Buttock.UseHydrostaticLayers = true;
  float Moments[2] = {0, 0};
  Buttock.CalculateNetArea(Data.WaterlinePlane, Data.LateralArea, nullptr, nullptr, Moments, Data.LateralCenter);
}

// ---- stand-alone routines -------------------------------------------------------------------

float KinematicViscosity(float Density) {
  return static_cast<float>(((static_cast<long double>(Density) - 0.999L) / 0.0269L) * 0.04929L + 1.13902L);
}

std::string FormatSideValue(int Decimals, float Value) {
  // Seven significant digits, as single-precision figures carry no more.
  const std::string Text = FormatFloatPrecision(Value, 7, std::clamp(Decimals, 0, 18));
  const int Side = Value < -1e-4f ? 606 : (Value <= 1e-4f ? 605 : 607);
  return Text + " (" + Userstring(Side) + ")";
}
