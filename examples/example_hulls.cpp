#include "examples/example_hulls.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "analysis/hydrostatic_calc.h"
#include "examples/hull_net.h"
#include "geometry/subdivision/point.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/display.h"
#include "model/intersection.h"
#include "model/project_settings.h"

namespace {

constexpr float HalfPi = std::numbers::pi_v<float> / 2;
constexpr char Designer[] = "KORVAline examples";

// Layer colours (0x00BBGGRR).
constexpr uint32_t HullColor = 0xE8D8C0;
constexpr uint32_t BottomColor = 0x6070C0;
constexpr uint32_t TransomColor = 0xA0A0A0;
constexpr uint32_t AntifoulingColor = 0x303098;

struct TParticulars {
  const char* Name;
  const char* Comment;
  float Length, Beam, Draft;
};

void AddIntersection(TVeskCraft& Model, TVeskIntersectionType Kind, const TVeskPlane& Plane) {
  auto* Item = new TVeskIntersection(&Model);
  Item->IntersectionType = Kind;
  Item->Plane = Plane;
  Model.IntersectionList(Kind)->Add(Item);
}

// Ten stations over the length, three buttocks over the half beam and waterlines
// at quarters of the draft up to one and a half times the draft.
void AddLinesPlanCurves(TVeskCraft& Model, const TParticulars& P) {
  for (int I = 1; I < 10; ++I) AddIntersection(Model, fiStation, TVeskPlane{1, 0, 0, -P.Length * I / 10});
  for (int I = 1; I < 4; ++I) AddIntersection(Model, fiButtock, TVeskPlane{0, 1, 0, -P.Beam / 2 * I / 4});
  for (int I = 1; I <= 6; ++I) AddIntersection(Model, fiWaterline, TVeskPlane{0, 0, 1, -P.Draft * I / 4});
}

// Faces all pointing out of the hull: consistent neighbours first, then the whole
// hull turned when the water finds it inside out.
void OrientOutwards(TVeskCraft& Model, float Draft) {
  OrientFaces(Model.GetSurface());
  for (int Attempt = 0; Attempt < 2; ++Attempt) {
    TVeskHydrostaticCalc Calc(&Model);
    Calc.SetDraft(Draft);
    Calc.Calculate();
    if (Calc.GetErrors() == 0) return;
    if (Attempt > 0 || !(Calc.GetErrors() & heInconsistentNormals))
      throw std::runtime_error("The example hull does not float: error flags " + std::to_string(Calc.GetErrors()));
    FlipAllFaces(Model.GetSurface());
  }
}

void Finish(TVeskCraft& Model, const TParticulars& P) {
  TVeskProjectSettings& Settings = Model.GetProjectSettings();
  Settings.SetProjectName(P.Name);
  Settings.SetComment(P.Comment);
  Settings.SetDesigner(Designer);
  Settings.SetLength(P.Length);
  Settings.SetBeam(P.Beam);
  Settings.SetDraft(P.Draft);
  Settings.SetShadeUnderwater(true);
  Settings.SetUnderwaterColor(AntifoulingColor);
  Model.SetPrecision(fpMedium);
  Model.GetDisplay().SetModelView(mvBoth);
  OrientOutwards(Model, P.Draft);
  AddLinesPlanCurves(Model, P);
  Model.SetBuild(false);
  Model.Rebuild();
}

// A point of a quarter superellipse from the keel (Theta 0) to the deck edge
// (Theta pi/2): Exponent 2 is an ellipse, larger is fuller, smaller more vee'd.
T3DCoordinate SectionPoint(float X, float HalfBreadth, float KeelZ, float DeckZ, float Exponent, float Theta) {
  const float Power = 2 / Exponent;
  // cos(pi/2) comes out a hair below zero in float, and a power of it is no number.
  const float Sin = std::max(0.0f, std::sin(Theta)), Cos = std::max(0.0f, std::cos(Theta));
  return SetCoordinate(X, HalfBreadth * std::pow(Sin, Power), DeckZ - (DeckZ - KeelZ) * std::pow(Cos, Power));
}

// Creases along the knuckle lines, the flags of the finished net, and a forefoot
// through which the keel runs into the stem in one fair curve (a corner otherwise).
void FinishNet(TVeskSubdivisionSurface& Surface, const std::vector<TControlRow>& Knuckles,
               TVeskSubdivisionControlPoint* Forefoot) {
  for (const TControlRow& Line : Knuckles) CreaseLine(Surface, Line);
  Surface.InitializeNewElements(1, 1);
  Forefoot->VertexType = vtCrease;
}

// A round-bilged half hull in one patch (rows from the keel to the deck edge,
// columns from the transom to the stem) with a flat transom on its aft column.
void AddHullWithTransom(TVeskSubdivisionSurface& Surface, const TPointGrid& Grid) {
  const TControlGrid Hull = AddPatch(Surface, NamedLayer(Surface, 0, "Hull", HullColor), Grid);
  const int Bilge = static_cast<int>(Grid.size()) / 2;
  AddPatch(Surface, NamedLayer(Surface, 1, "Transom", TransomColor), TransomGrid(Column(Grid, 0), Bilge));
  FinishNet(Surface, {Column(Hull, 0)}, Hull.front().back());
}

// ---- sailing yacht ---------------------------------------------------------------

namespace yacht {

constexpr int Stations = 13, Rows = 7;
constexpr float TransomKeelX = 0.35f, ForefootX = 11.0f, StemHeadX = 12.0f;
constexpr float MaxHalfBeam = 1.9f, MaxBeamAt = 0.55f, DeepestAt = 0.45f;

float KeelZ(float U) {
  return U < DeepestAt ? 0.70f * std::pow((DeepestAt - U) / DeepestAt, 2.0f)
                       : 0.45f * std::pow((U - DeepestAt) / (1 - DeepestAt), 2.0f);
}
float SheerZ(float U) { return 1.42f + 0.15f * (1 - U) * (1 - U) + 0.35f * std::pow(U, 2.5f); }
float HalfBreadth(float U) {
  if (U < MaxBeamAt) return MaxHalfBeam * (1 - 0.29f * std::pow((MaxBeamAt - U) / MaxBeamAt, 2.0f));
  return MaxHalfBeam * (1 - std::pow((U - MaxBeamAt) / (1 - MaxBeamAt), 2.0f));
}
float SectionExponent(float U) {
  return U < DeepestAt ? 2.6f + 0.4f * (DeepestAt - U) / DeepestAt
                       : 2.6f - 1.1f * std::pow((U - DeepestAt) / (1 - DeepestAt), 1.5f);
}
// The transom is raked: its top lies aft of its bottom.
float TransomX(float Z) { return TransomKeelX - (Z - KeelZ(0)) * 0.40f; }
// The stem curves from the forefoot up to the stem head, steepening as it rises.
float StemX(float Z) {
  const float T = (Z - KeelZ(1)) / (SheerZ(1) - KeelZ(1));
  return ForefootX + (StemHeadX - ForefootX) * (2 * T - 0.6f * T * T) / 1.4f;
}

TPointGrid Net() {
  TPointGrid Grid(Rows, TPointRow(Stations));
  for (int I = 0; I < Rows; ++I) {
    const float Theta = HalfPi * I / (Rows - 1);
    const float AftZ = SectionPoint(0, 0, KeelZ(0), SheerZ(0), SectionExponent(0), Theta).Z;
    const float StemZ = SectionPoint(0, 0, KeelZ(1), SheerZ(1), SectionExponent(1), Theta).Z;
    const float AftShift = TransomX(AftZ) - TransomKeelX, StemShift = StemX(StemZ) - ForefootX;
    for (int J = 0; J < Stations; ++J) {
      const float U = static_cast<float>(J) / (Stations - 1);
      // Stations stand upright amidships and lean into the stem and the transom.
      const float X = Lerp(TransomKeelX, ForefootX, U) + StemShift * std::pow(U, 4.0f) +
                      AftShift * std::pow(1 - U, 4.0f);
      Grid[I][J] = SectionPoint(X, HalfBreadth(U), KeelZ(U), SheerZ(U), SectionExponent(U), Theta);
    }
  }
  return Grid;
}

}  // namespace yacht

}  // namespace

void BuildSailingYacht(TVeskCraft& Model) {
  AddHullWithTransom(Model.GetSurface(), yacht::Net());
  Finish(Model, {"Sailing yacht 12 m", "Canoe body of a cruising yacht, without keel and rudder", 12.0f, 3.8f, 0.6f});
}

// ---- hard-chine motor boat -----------------------------------------------------------

namespace chine {

constexpr int Stations = 14, BottomRows = 5, SideRows = 4;
constexpr float ForefootX = 8.25f, ForefootZ = 0.35f, StemHeadX = 9.0f, StemHeadZ = 1.95f;
constexpr float ChineAtStemZ = 1.0f;

float StemX(float Z) { return ForefootX + (StemHeadX - ForefootX) * (Z - ForefootZ) / (StemHeadZ - ForefootZ); }
float KeelZ(float U) { return U < 0.45f ? 0 : ForefootZ * std::pow((U - 0.45f) / 0.55f, 2.2f); }
float ChineY(float U) {
  return U < 0.4f ? 1.45f - 0.05f * std::pow((0.4f - U) / 0.4f, 2.0f) : 1.45f * (1 - std::pow((U - 0.4f) / 0.6f, 2.0f));
}
float ChineZ(float U) {
  return U < 0.35f ? 0.38f : 0.38f + (ChineAtStemZ - 0.38f) * std::pow((U - 0.35f) / 0.65f, 2.0f);
}
float SheerY(float U) {
  return U < 0.45f ? 1.5f - 0.05f * std::pow((0.45f - U) / 0.45f, 2.0f)
                   : 1.5f * (1 - std::pow((U - 0.45f) / 0.55f, 2.5f));
}
float SheerZ(float U) { return 1.55f + 0.40f * U * U; }

T3DCoordinate Keel(float U) { return SetCoordinate(ForefootX * U, 0, KeelZ(U)); }
T3DCoordinate Chine(float U) { return SetCoordinate(StemX(ChineAtStemZ) * U, ChineY(U), ChineZ(U)); }
T3DCoordinate Sheer(float U) { return SetCoordinate(StemHeadX * U, SheerY(U), SheerZ(U)); }

// Rows of points from A to B at each station, bulged outwards across the line by
// Bulge times its length (no bulge where the line lies on the centre plane).
TPointGrid Panel(T3DCoordinate (*From)(float), T3DCoordinate (*To)(float), int Rows, float Bulge) {
  TPointGrid Grid(Rows, TPointRow(Stations));
  for (int J = 0; J < Stations; ++J) {
    const float U = static_cast<float>(J) / (Stations - 1);
    const T3DCoordinate A = From(U), B = To(U);
    const float DY = B.Y - A.Y, DZ = B.Z - A.Z;
    const float Width = std::max(A.Y, B.Y) / SheerY(0.45f);
    for (int I = 0; I < Rows; ++I) {
      const float T = static_cast<float>(I) / (Rows - 1);
      const float Out = Bulge * Width * std::sin(2 * HalfPi * T);
      const T3DCoordinate P = Lerp(A, B, T);
      Grid[I][J] = SetCoordinate(P.X, P.Y + Out * DZ, P.Z - Out * DY);
    }
  }
  return Grid;
}

}  // namespace chine

void BuildHardChineBoat(TVeskCraft& Model) {
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  const TPointGrid BottomGrid = chine::Panel(chine::Keel, chine::Chine, chine::BottomRows, 0.04f);
  const TPointGrid SideGrid = chine::Panel(chine::Chine, chine::Sheer, chine::SideRows, 0.03f);
  const TControlGrid Bottom = AddPatch(Surface, NamedLayer(Surface, 0, "Bottom", BottomColor), BottomGrid);
  const TControlGrid Side = AddPatch(Surface, NamedLayer(Surface, 1, "Topsides", HullColor), SideGrid);
  TPointRow AftEdge = Column(BottomGrid, 0);
  const TPointRow AftSide = Column(SideGrid, 0);
  AftEdge.insert(AftEdge.end(), AftSide.begin() + 1, AftSide.end());
  AddPatch(Surface, NamedLayer(Surface, 2, "Transom", TransomColor), TransomGrid(AftEdge, chine::BottomRows - 1));
  // The chine and the aft edges of bottom and topsides are knuckles.
  FinishNet(Surface, {Bottom.back(), Column(Bottom, 0), Column(Side, 0)}, Bottom.front().back());
  Finish(Model, {"Motor boat 9 m", "Planing motor boat with a hard chine and a vee bottom", 9.0f, 3.0f, 0.5f});
}

// ---- ship ------------------------------------------------------------------------

namespace ship {

constexpr int Rows = 7;
// Stations by the x of their keel point; the last one is the stem.
constexpr float StationX[] = {0, 4, 9, 15, 22, 30, 40, 50, 60, 68, 76, 83, 89, 93.5f, 97};
constexpr int Stations = sizeof(StationX) / sizeof(StationX[0]);
constexpr float RunEnd = 30, EntranceStart = 60, ForefootX = 97, StemRake = 3;
constexpr float TransomBottomZ = 6.3f, MidHalfBeam = 8, TransomHalfBeam = 7, DeckZ = 9, BilgeRadius = 1.6f;

// The bottom rises aft of the parallel midbody to the transom, above the water.
float KeelZ(float X) { return X < RunEnd ? TransomBottomZ * std::pow((RunEnd - X) / RunEnd, 1.8f) : 0; }
float HalfBreadth(float X) {
  if (X < RunEnd)
    return TransomHalfBeam + (MidHalfBeam - TransomHalfBeam) * (1 - std::pow((RunEnd - X) / RunEnd, 2.0f));
  if (X <= EntranceStart) return MidHalfBeam;
  return MidHalfBeam * (1 - std::pow((X - EntranceStart) / (ForefootX - EntranceStart), 2.4f));
}
float SheerZ(float X) {
  return X <= EntranceStart ? DeckZ : DeckZ + 1.5f * std::pow((X - EntranceStart) / (ForefootX - EntranceStart), 2.0f);
}
// 1 for the box-like sections of the midbody, 0 for the vee'd sections forward.
float Fullness(float X) {
  return X <= EntranceStart ? 1 : std::max(0.0f, 1 - std::pow((X - EntranceStart) / 32, 1.3f));
}
float StemX(float Z) { return ForefootX + StemRake * std::pow(Z / SheerZ(ForefootX), 1.5f); }

// The section's control points from the keel to the deck edge: a mix of the
// midship section (flat bottom, a bilge corner, vertical side) and a flared vee.
TPointRow Section(float X) {
  static constexpr float VeeY[Rows] = {0, 0.08f, 0.18f, 0.32f, 0.5f, 0.72f, 1};
  static constexpr float VeeZ[Rows] = {0, 0.02f, 0.07f, 0.17f, 0.32f, 0.55f, 1};
  static constexpr float FlatY[Rows] = {0, 0.44f, 0.8f, 1, 1, 1, 1};
  const float B = HalfBreadth(X), Keel = KeelZ(X), Deck = SheerZ(X), Full = Fullness(X);
  const float Bilge = std::min(BilgeRadius, 0.6f * (Deck - Keel));
  const float FlatZ[Rows] = {Keel, Keel, Keel, Keel, Keel + Bilge, Lerp(Keel + Bilge, Deck, 0.4f), Deck};
  TPointRow Points(Rows);
  for (int I = 0; I < Rows; ++I)
    Points[I] = SetCoordinate(X, B * Lerp(VeeY[I], FlatY[I], Full), Lerp(Lerp(Keel, Deck, VeeZ[I]), FlatZ[I], Full));
  return Points;
}

TPointGrid Net() {
  TPointGrid Grid(Rows, TPointRow(Stations));
  const TPointRow Stem = Section(ForefootX);
  for (int J = 0; J < Stations; ++J) {
    const TPointRow Points = Section(StationX[J]);
    // Stations forward lean with the raked stem.
    const float Entrance = std::max(0.0f, (StationX[J] - EntranceStart) / (ForefootX - EntranceStart));
    const float Lean = std::pow(Entrance, 4.0f);
    for (int I = 0; I < Rows; ++I) {
      Grid[I][J] = Points[I];
      Grid[I][J].X += (StemX(Stem[I].Z) - ForefootX) * Lean;
    }
  }
  return Grid;
}

}  // namespace ship

void BuildShip(TVeskCraft& Model) {
  AddHullWithTransom(Model.GetSurface(), ship::Net());
  Finish(Model, {"Ship 100 m", "Cargo ship hull with a parallel midbody and a transom stern", 100.0f, 16.0f, 6.0f});
}

const std::vector<TExampleDesign>& ExampleDesigns() {
  static const std::vector<TExampleDesign> Designs = {
      {"yacht", BuildSailingYacht}, {"hardchine", BuildHardChineBoat}, {"ship", BuildShip}};
  return Designs;
}
