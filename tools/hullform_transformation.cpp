#include "tools/hullform_transformation.h"

#include <algorithm>
#include <cmath>

#include "analysis/hydrostatic_calc.h"
#include "analysis/tank_list.h"
#include "foundation/geometry_utils.h"
#include "foundation/message_dialog.h"
#include "foundation/unit_conversion.h"
#include "foundation/user_strings.h"
#include "geometry/curves/spline.h"
#include "geometry/subdivision/face.h"
#include "geometry/subdivision/layer.h"
#include "geometry/subdivision/point.h"
#include "model/craft.h"
#include "model/intersection.h"
#include "model/project_settings.h"
#include "model/undo.h"
#include "platform/busy_cursor.h"

namespace {

constexpr char CRLF[] = "\r\n";
// The targets of the two types.
constexpr double VolumeTolerance = 1e-4;
constexpr double CentreTolerance = 5e-5;
constexpr double MidshipTolerance = 1e-4;
// A centre of buoyancy this close to the desired one (in length units) counts as
// reached, whatever the hull's length.
constexpr double CloseCentre = 0.002;
// Evaluations of the midship type's search for its mapping factor.
constexpr int FactorSearchLimit = 101;

float Ratio(double A, double B) { return B != 0 ? static_cast<float>(A / B) : 0.0f; }

std::unique_ptr<TVeskIntersection> NewStation(TVeskCraft& Model, float X) {
  auto Station = std::make_unique<TVeskIntersection>(&Model);
  Station->IntersectionType = fiStation;
  Station->UseHydrostaticLayers = true;
  // Cut on both sides, as the hydrostatics do, so that a hull modelled on both
  // sides in a layer that is not symmetric is not counted twice.
  Station->BothSides = true;
  Station->Plane = SetPlane(1, 0, 0, -X);
  return Station;
}

// Stations at From + i/40 (To - From), i = 0 .. 40.
void MakeStations(TVeskStations& Stations, TVeskCraft& Model, float From, float To) {
  Stations.clear();
  for (int i = 0; i < HalfBodyStationCount; ++i)
    Stations.push_back(NewStation(Model, From + static_cast<float>(i) / (HalfBodyStationCount - 1) * (To - From)));
}

float NetArea(TVeskIntersection& Station, const TVeskPlane& Waterplane, const TVeskFloodedTanks& Flooded) {
  float Area = 0, Moments[2] = {0, 0};
  T3DCoordinate Centroid;
  Station.CalculateNetArea(Waterplane, Area, nullptr, &Flooded.Sections(), Moments, Centroid);
  return Area;
}

// The largest half-breadth below z = Draft of the station's curves that reach
// below it, from 101 samples of each.
float LargestHalfBreadth(TVeskIntersection& Station, float Draft) {
  float Largest = 0;
  for (TVeskSpline* Curve : Station.Items) {
    if (Curve->FGetMin().Z >= Draft) continue;
    for (int j = 0; j <= 100; ++j) {
      const T3DCoordinate P = Curve->Value(j / 100.0L);
      if (P.Z < Draft) Largest = std::max(Largest, P.Y);
    }
  }
  return Largest;
}

// Moves every point to its new coordinate; nothing moves when one of them is not
// finite (the run has then failed).
bool ApplyCoordinates(const TFasterList<TVeskSubdivisionControlPoint>& Points, const std::vector<T3DCoordinate>& To) {
  for (const T3DCoordinate& P : To)
    if (!std::isfinite(P.X) || !std::isfinite(P.Y) || !std::isfinite(P.Z)) return false;
  for (int i = 0; i < Points.Count(); ++i) Points[i]->FSetCoordinate(To[i]);
  return true;
}

// The box of the points with every point on the port side (y as |y|).
void PortSideBox(const TFasterList<TVeskSubdivisionControlPoint>& Points, T3DCoordinate& Lo, T3DCoordinate& Hi) {
  for (int i = 0; i < Points.Count(); ++i) {
    T3DCoordinate P = Points[i]->FGetCoordinate();
    P.Y = std::fabs(P.Y);
    if (i == 0) Lo = Hi = P;
    else UpdateMinMax(P, Lo, Hi);
  }
}

// The tank list is left alone while points move, whatever ends the run.
class TSuspendedTanks {
public:
  explicit TSuspendedTanks(TVeskTankList* Tanks) : FTanks(Tanks) {
    if (FTanks) FTanks->BeginUpdate();
  }
  ~TSuspendedTanks() {
    if (FTanks) FTanks->EndUpdate();
  }
  TSuspendedTanks(const TSuspendedTanks&) = delete;
  TSuspendedTanks& operator=(const TSuspendedTanks&) = delete;

private:
  TVeskTankList* FTanks;
};

void RollBack(TVeskUndoObject* Snapshot) {
  Snapshot->Restore();
  Snapshot->Delete();
}

std::string Figure(double Value, int Decimals) { return FormatFloatPrecision(Value, 7, Decimals); }

}  // namespace

void CollectLayerPoints(const std::vector<TVeskSubdivisionLayer*>& Layers,
                        TFasterList<TVeskSubdivisionControlPoint>& Points,
                        TFasterList<TVeskSubdivisionControlPoint>& Locked) {
  for (const TVeskSubdivisionLayer* Layer : Layers)
    for (const TVeskSubdivisionControlFace* Face : Layer->Faces())
      for (int i = 0; i < Face->FGetNumberOfPoints(); ++i) {
        auto* Point = static_cast<TVeskSubdivisionControlPoint*>(Face->FGetPoint(i));
        if (Points.SortedIndexOf(Point) >= 0) continue;
        Points.AddSorted(Point);
        if (Point->FGetLocked()) Locked.Add(Point);
      }
}

TVeskHullformTransformation::TVeskHullformTransformation(TVeskCraft& AModel) : Model(AModel) {}

TVeskHullformTransformation::~TVeskHullformTransformation() = default;

float TVeskHullformTransformation::SplitLocation() const { return Model.GetProjectSettings().GetSplitSectionLocation(); }

float TVeskHullformTransformation::Draft() const { return Model.GetProjectSettings().GetDraft(); }

bool TVeskHullformTransformation::ActualDimensions() const {
  return Model.GetProjectSettings().GetCoefficientBasis() == 1;
}

float TVeskHullformTransformation::Displacement(float Volume) const {
  const TVeskProjectSettings& Settings = Model.GetProjectSettings();
  return DisplacementFromVolume(Settings.GetUnits(), Volume, Settings.GetWaterDensity(),
                                Settings.GetAppendageCoefficient());
}

void TVeskHullformTransformation::Setup() {
  Waterplane = SetPlane(0, 0, 1, -Draft());
  Model.SubmergedExtents(Waterplane, Min, Max);
  CalculateMidshipCoefficient(MidshipArea);
  MakeStations(AftStations, Model, Min.X, SplitLocation());
  MakeStations(ForeStations, Model, SplitLocation(), Max.X);
}

float TVeskHullformTransformation::CalculateMidshipCoefficient(float& Area) {
  const std::unique_ptr<TVeskIntersection> Station = NewStation(Model, SplitLocation());
  const TVeskFloodedTanks Flooded(Model);
  Area = NetArea(*Station, Waterplane, Flooded);
  float Beam = Model.GetProjectSettings().GetBeam();
  if (ActualDimensions()) {
    T3DCoordinate Lo, Hi;
    Model.SubmergedExtents(Waterplane, Lo, Hi);
    Beam = 2 * Hi.Y;
  }
  return Ratio(Area, static_cast<double>(Beam) * Draft());
}

void TVeskHullformTransformation::CalculateBodyProperties(TVeskStations& Stations, float AMidshipArea,
                                                          TVeskHalfBody& Body, TVeskSpline* Curve) {
  Body = TVeskHalfBody{};
  if (Stations.empty()) return;
  const TVeskFloodedTanks Flooded(Model);
  std::vector<double> X, A;
  float HalfBreadth = 0;
  for (const std::unique_ptr<TVeskIntersection>& Station : Stations) {
    Station->Rebuild();
    // Before the area: working out the area closes and reorients the curves.
    HalfBreadth = std::max(HalfBreadth, LargestHalfBreadth(*Station, Draft()));
    A.push_back(NetArea(*Station, Waterplane, Flooded));
    X.push_back(-Station->Plane.d);
  }
  if (Curve)
    for (size_t i = 0; i < X.size(); ++i)
      Curve->Add(SetCoordinate(static_cast<float>(X[i]),
                               static_cast<float>(AMidshipArea != 0 ? A[i] / AMidshipArea : A[i]), 0));
  const double Xs = SplitLocation();
  const TVeskAreaCurveIntegrals Integrals = IntegrateAreaCurve(X, A, Xs);
  Body.Volume = static_cast<float>(Integrals.Volume);
  Body.Centroid = static_cast<float>(Integrals.Centroid);
  Body.RadiusOfGyration = static_cast<float>(Integrals.Gyradius);
  if (ActualDimensions()) {
    Body.Length = static_cast<float>(X.back() - X.front());
    Body.Beam = 2 * HalfBreadth;
  } else {
    const bool ForeBody = (X.front() + X.back()) / 2 >= Xs;
    Body.Length = static_cast<float>(ForeBody ? Model.GetProjectSettings().GetLength() - Xs : Xs);
    Body.Beam = Model.GetProjectSettings().GetBeam();
  }
  Body.PrismaticCoefficient = Ratio(Body.Volume, static_cast<double>(Body.Length) * AMidshipArea);
}

TVeskHullformValues TVeskHullformTransformation::CurrentValues(TVeskSpline* Curve) {
  TVeskHullformValues Values;
  Values.MidshipCoefficient = CalculateMidshipCoefficient(MidshipArea);
  Values.MidshipArea = MidshipArea;
  if (Curve) Curve->Clear();
  TVeskHalfBody Aft, Fore;
  CalculateBodyProperties(AftStations, MidshipArea, Aft, Curve);
  CalculateBodyProperties(ForeStations, MidshipArea, Fore, Curve);
  const double V = static_cast<double>(Aft.Volume) + Fore.Volume;
  Values.Volume = static_cast<float>(V);
  Values.Draft = Draft();
  if (V > 0) {
    Values.Length = Aft.Length + Fore.Length;
    Values.LCB = static_cast<float>((static_cast<double>(Aft.Volume) * Aft.Centroid +
                                     static_cast<double>(Fore.Volume) * Fore.Centroid) / V);
    Values.PrismaticCoefficient = Ratio(V, static_cast<double>(Values.Length) * MidshipArea);
  }
  Values.Beam = std::max(Aft.Beam, Fore.Beam);
  Values.Displacement = Displacement(Values.Volume);
  Values.BlockCoefficient = Ratio(V, static_cast<double>(Values.Length) * Values.Beam * Values.Draft);
  Values.AftPrismatic = Aft.PrismaticCoefficient;
  Values.ForePrismatic = Fore.PrismaticCoefficient;
  Values.MaximumDisplacement = Displacement(Values.Length * MidshipArea);
  return Values;
}

// ---- Transform ------------------------------------------------------------------------------

bool TVeskHullformTransformation::Transform(const TVeskHullformRequest& Request) {
  if (!(Request.DesiredDisplacement > 0)) {
    ShowMessageDialog(Userstring(243) + "!", mtError, {mbOK});
    return false;
  }
  TFasterList<TVeskSubdivisionControlPoint> Points, Locked;
  CollectLayerPoints(Request.Layers, Points, Locked);
  if (Points.Count() == 0) {
    ShowMessageDialog(Userstring(238) + "!", mtError, {mbOK});
    return false;
  }
  if (Locked.Count() > 0 &&
      ShowMessageDialog(Userstring(239) + "." + CRLF + Userstring(87), mtWarning, {mbYes, mbNo}) != mrYes)
    return false;

  // Taken while the points are still locked, so that putting it back locks them again.
  TVeskUndoObject* Snapshot = CreateUndoObject(Model, Userstring(159), false);
  TVeskTankList* Tanks = FindTankList(Model);
  bool Success = false;
  try {
    for (TVeskSubdivisionControlPoint* Point : Locked) Point->FSetLocked(false);
    TBusyCursor Busy;
    TSuspendedTanks Suspended(Tanks);
    if (Request.Type == htLackenby) {
      const TVeskProjectSettings& Settings = Model.GetProjectSettings();
      const float DesiredVolume = VolumeFromDisplacement(Settings.GetUnits(), Request.DesiredDisplacement,
                                                         Settings.GetWaterDensity(), Settings.GetAppendageCoefficient());
      Success = TransformLackenby(Points, Request.MaxIterations, DesiredVolume, Request.Redraw);
    } else {
      Success = TransformMidshipCoefficient(Points, Request.MaxIterations, Request.DesiredMidshipCoefficient,
                                            Request.Redraw);
    }
  } catch (...) {
    RollBack(Snapshot);
    throw;
  }
  if (Success) {
    for (TVeskSubdivisionControlPoint* Point : Locked) Point->FSetLocked(true);
    Snapshot->Accept();
    if (Tanks) Tanks->InvalidateAll();
  } else {
    RollBack(Snapshot);
  }
  Model.Redraw();
  return Success;
}

void TVeskHullformTransformation::Stepped(const TVeskHullformStep& Step) {
  if (OnIteration) OnIteration(Step);
}

std::string TVeskHullformTransformation::DisplacementText(float Volume) const {
  const float Weight = Displacement(Volume);
  return Figure(Weight, AutoDecimals(Weight)) + " " + WeightUnitText(Model.GetProjectSettings().GetUnits());
}

void TVeskHullformTransformation::ShowFailure(const std::string& Reached) {
  ShowMessageDialog(Userstring(242) + "!" + CRLF + Reached, mtWarning, {mbOK});
}

bool TVeskHullformTransformation::TransformLackenby(const TFasterList<TVeskSubdivisionControlPoint>& Points,
                                                    int MaxIterations, float DesiredVolume, bool Redraw) {
  const double Xs = SplitLocation();
  int N = 1;
  double VolumeError = 1, CentreError = 1;
  const auto Reached = [&] { return VolumeError <= VolumeTolerance && CentreError <= CentreTolerance; };
  bool Stopped = false;
  double DesiredCentre = 0;
  TVeskRelaxation Relaxation;
  while (!Reached() && N <= MaxIterations) {
    Model.SetProgressText("Iteration " + std::to_string(N));
    // The net is not interpolating: moving the points beside the midship section
    // changes its area too.
    CalculateMidshipCoefficient(MidshipArea);
    TVeskHalfBody Aft, Fore;
    CalculateBodyProperties(AftStations, MidshipArea, Aft);
    CalculateBodyProperties(ForeStations, MidshipArea, Fore);
    const double V = static_cast<double>(Aft.Volume) + Fore.Volume;
    if (!(V > 0)) {
      ++N;
      continue;
    }
    const double L = static_cast<double>(Aft.Length) + Fore.Length, Am = MidshipArea;
    const double LCB = (static_cast<double>(Aft.Volume) * Aft.Centroid + static_cast<double>(Fore.Volume) * Fore.Centroid) / V;
    DesiredCentre = DesiredLCB ? DesiredLCB() : LCB;
    if (Aft.Length == 0 || Fore.Length == 0 || Am == 0 || DesiredVolume == 0) {
      Stopped = true;
      break;
    }
    const double Cp = V / (L * Am), DesiredCp = DesiredVolume / (L * Am);
    VolumeError = std::fabs((DesiredVolume - V) / DesiredVolume);
    CentreError = std::fabs(DesiredCentre - LCB) <= CloseCentre ? 4.9e-5 : std::fabs((DesiredCentre - LCB) / L);
    if (Reached()) break;

    LackenbyCoefficients(Aft, (Xs - Aft.Centroid) / Aft.Length, Aft.RadiusOfGyration / Aft.Length);
    LackenbyCoefficients(Fore, (Fore.Centroid - Xs) / Fore.Length, Fore.RadiusOfGyration / Fore.Length);
    const double C = (LCB - Xs) / (L / 2), DesiredC = (DesiredCentre - Xs) / (L / 2);
    const double Factor = Relaxation.Next();
    if (std::fabs(Aft.A) < 1e-6 || std::fabs(Fore.A) < 1e-6 ||
        !LackenbyChanges(Aft, Fore, Cp, DesiredCp - Cp, C, Factor * (DesiredC - C))) {
      Stopped = true;
      break;
    }
    std::vector<T3DCoordinate> Moved;
    for (const TVeskSubdivisionControlPoint* Point : Points) {
      T3DCoordinate P = Point->FGetCoordinate();
      if (P.X < Xs)
        P.X = static_cast<float>(Xs - LackenbyShift(Aft, (Xs - P.X) / Aft.Length) * Aft.Length);
      else
        P.X = static_cast<float>(Xs + LackenbyShift(Fore, (P.X - Xs) / Fore.Length) * Fore.Length);
      Moved.push_back(P);
    }
    if (!ApplyCoordinates(Points, Moved)) {
      Stopped = true;
      break;
    }
    Model.SetBuild(false);
    if (Redraw) Model.Redraw();
    Stepped({N, Factor});
    ++N;
  }
  Model.SetProgressText("");
  const bool Success = !Stopped && Reached() && N <= MaxIterations;
  if (Success) {
    ShowMessageDialog(Userstring(240) + " " + std::to_string(N) + " " + Userstring(241) + ".", mtInformation, {mbOK});
  } else {
    const TVeskHullformValues Now = CurrentValues();
    const std::string Unit = LengthUnitText(Model.GetProjectSettings().GetUnits());
    ShowFailure("Displacement: " + DisplacementText(Now.Volume) + ", desired " + DisplacementText(DesiredVolume) +
                CRLF + "Long. center of buoyancy: " + Figure(Now.LCB, 3) + " " + Unit + ", desired " +
                Figure(DesiredCentre, 3) + " " + Unit);
  }
  return Success;
}

bool TVeskHullformTransformation::TransformMidshipCoefficient(const TFasterList<TVeskSubdivisionControlPoint>& Points,
                                                              int MaxIterations, float DesiredCm, bool Redraw) {
  const std::unique_ptr<TVeskIntersection> Station = NewStation(Model, SplitLocation());
  const TVeskFloodedTanks Flooded(Model);
  int N = 1;
  double Error = 1;
  // Two points or fewer span no section to reshape.
  bool Stopped = Points.Count() <= 2;
  while (!Stopped && Error > MidshipTolerance && N <= MaxIterations) {
    Model.SetProgressText("Iteration " + std::to_string(N));
    T3DCoordinate Lo, Hi;
    PortSideBox(Points, Lo, Hi);
    float Area = 0;
    const double Cm = CalculateMidshipCoefficient(Area);
    if (Hi.Y == Lo.Y || Hi.Z == Lo.Z || Cm == 0) {
      Stopped = true;
      break;
    }
    const double Slope = (static_cast<double>(Lo.Z) - Hi.Z) / (static_cast<double>(Hi.Y) - Lo.Y);
    double Beam = Model.GetProjectSettings().GetBeam();
    if (ActualDimensions()) {
      T3DCoordinate SubLo, SubHi;
      Model.SubmergedExtents(Waterplane, SubLo, SubHi);
      Beam = 2.0 * SubHi.Y;
    }
    // The factor that gives the midship section the desired coefficient, tried
    // on the section's own points before any control point moves.
    double Factor = DesiredCm / Cm;
    for (int Evaluation = 0; Evaluation < FactorSearchLimit && !Stopped; ++Evaluation) {
      Station->Rebuild();
      double Widest = 0;
      for (const TVeskSubdivisionControlPoint* Point : Points)
        Widest = std::max(Widest, std::fabs(double(MidshipMapping(Point->FGetCoordinate(), Factor, Lo, Hi, Slope).Y)));
      if (Widest == 0) {
        Stopped = true;
        break;
      }
      for (TVeskSpline* Curve : Station->Items)
        for (int i = 0; i < Curve->FGetNumberOfPoints(); ++i) {
          T3DCoordinate Q = MidshipMapping(Curve->FGetPoint(i), Factor, Lo, Hi, Slope);
          Q.Y = static_cast<float>(Q.Y * Hi.Y / Widest);
          Curve->FSetPoint(i, Q);
        }
      const double Tried = Ratio(NetArea(*Station, Waterplane, Flooded), Beam * Draft());
      if (std::fabs(DesiredCm - Tried) < MidshipTolerance) break;
      Factor += (DesiredCm - Tried) / 10;
    }
    if (Stopped) break;
    if (std::fabs(Factor - 1) > 1e-5) {
      std::vector<T3DCoordinate> Moved;
      double Widest = 0;
      for (const TVeskSubdivisionControlPoint* Point : Points) {
        Moved.push_back(MidshipMapping(Point->FGetCoordinate(), Factor, Lo, Hi, Slope));
        Widest = std::max(Widest, std::fabs(double(Moved.back().Y)));
      }
      // The largest half-breadth stays as it was.
      for (T3DCoordinate& P : Moved) P.Y = static_cast<float>(P.Y * Hi.Y / Widest);
      if (!ApplyCoordinates(Points, Moved)) {
        Stopped = true;
        break;
      }
    }
    Model.SetBuild(false);
    Error = std::fabs(CalculateMidshipCoefficient(Area) - DesiredCm);
    if (Redraw) Model.Redraw();
    Stepped({N, 0});
    ++N;
  }
  Model.SetProgressText("");
  const bool Success = !Stopped && Error <= MidshipTolerance;
  if (!Success) {
    float Area = 0;
    ShowFailure("Midship coefficient: " + Figure(CalculateMidshipCoefficient(Area), 4) + ", desired " +
                Figure(DesiredCm, 4));
  }
  return Success;
}
