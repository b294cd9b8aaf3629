/*
 * Cuts one plane through the hull surface, keeps the resulting curves, and draws, exports, stores
 * and integrates them. The curves are made on demand: drawing, export and area calculation call
 * Rebuild when Build is false, and SetBuild(false) drops them so that the next use cuts afresh.
 * Areas follow a fixed path: half sections are closed with their mirror images, curves are
 * oriented and filtered, then each is summed as a contour integral up to the waterplane. With a
 * floating frame the curves are transformed between closing and orienting, and tank sections are
 * subtracted last. The area calculations alter the curves in place, so what is held afterwards is
 * no longer the plain cut.
 */
#include "model/intersection.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "foundation/file_buffer.h"
#include "foundation/geometry_utils.h"
#include "foundation/user_strings.h"
#include "geometry/curves/curve_join.h"
#include "geometry/curves/polyline.h"
#include "geometry/curves/spline.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/display.h"
#include "model/marker.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "model/read_error.h"
#include "viewport/viewport.h"

namespace {

// A closed curve whose area is below this is no section.
constexpr float EmptyArea = 1e-4f;
// Steps for each piece of a spline between two waterplane crossings, not for the whole curve.
constexpr int SubSteps = 1000;

std::runtime_error UnknownType() { return std::runtime_error(Userstring(66) + "!"); }

// The section-plane coordinates (u, v) of a point.
void SectionCoordinates(uint8_t Type, const T3DCoordinate& P, long double& U, long double& V) {
  // A diagonal yields (0, 0) for every point, so its integrals come out as zero instead of
  // failing.
  switch (Type) {
    case fiStation: U = P.Y; V = P.Z; return;
    case fiButtock: U = P.X; V = P.Z; return;
    case fiWaterline: U = P.X; V = P.Y; return;
    default: U = 0; V = 0; return;
  }
}

void NegateY(TVeskCurve& Curve) {
  for (int32_t i = 0; i < Curve.FGetNumberOfPoints(); ++i) {
    T3DCoordinate P = Curve.FGetPoint(i);
    P.Y = -P.Y;
    Curve.FSetPoint(i, P);
  }
}

// Only the defining points are moved; the curve is then evaluated through them in the new frame.
// The result replaces the old points, so applying this twice transforms twice.
void TransformPoints(TVeskCurve& Curve, const TVeskShipToEarth& Calc) {
  for (int32_t i = 0; i < Curve.FGetNumberOfPoints(); ++i) {
    T3DCoordinate Q;
    Calc.ShipToEarth(Curve.FGetPoint(i), Q);
    Curve.FSetPoint(i, Q);
  }
}

// The running sums of the section integrals, each kept as a Single.
struct TSums {
  float A = 0, Mu = 0, Mv = 0, Iu = 0, Iv = 0;

  // Adds one straight piece of the contour, using Green's theorem to turn area integrals into sums
  // along the boundary. The unit square run counterclockwise gets everything for A from its right
  // side: (1 + 1) / 2 * 1 = 1, with Mu = Mv = 0.5. Its top side, run from u = 1 to 0, gives Iu =
  // Iv = -1/3, so the second moments have the opposite sign to the area.
  void AddSegment(long double U, long double V, long double U0, long double V0) {
    const long double DA = (U + U0) / 2 * (V - V0);
    A = static_cast<float>(A + DA);
    Mu = static_cast<float>(Mu + (U + U0) * DA / 4);
    Mv = static_cast<float>(Mv + (V + V0) * DA / 2);
    Iv = static_cast<float>(Iv + (V + V0) * (V * V + V0 * V0) * (U - U0) / 12);
    Iu = static_cast<float>(Iu + (U - U0) / 12 * (U * U * (3 * V + V0) + 2 * U * U0 * (V + V0) + U0 * U0 * (V + 3 * V0)));
  }
};

// Text of a value rounded to 7 significant digits, then shown with 3 decimals.
std::string DistanceText(float Value) {
  // The longest float written with 3 decimals has 39 digits, a sign, a point and the decimals, 44
  // characters, so the buffer suffices. Rounding to 7 digits first hides digits a float doesn't
  // carry: 1234567.875 becomes 1234568.000.
  char Buffer[64];
  auto Rounded = std::to_chars(Buffer, Buffer + sizeof Buffer, Value, std::chars_format::general, 7);
  double Parsed = 0;
  std::from_chars(Buffer, Rounded.ptr, Parsed);
  auto End = std::to_chars(Buffer, Buffer + sizeof Buffer, Parsed, std::chars_format::fixed, 3);
  std::string Text(Buffer, End.ptr);
  // A small negative value such as -0.0004 would otherwise be shown as a negative zero.
  if (Text == "-0.000") Text = "0.000";
  return Text;
}

// Point layout of a record from fv160 on: the two free coordinates of the plane's
// kind, or all three for a diagonal.
int StoredPointSize(uint8_t Type, TVeskFileVersion Version) {
  // Counts the bytes of the coordinates alone; LoadBinary adds one for the knuckle flag that
  // follows each point.
  return Version >= fv160 && Type != fiDiagonal ? 8 : 12;
}

}  // namespace

void TVeskShipToEarth::ShipToEarthMany(const T3DCoordinate* P, T3DCoordinate* Q, size_t Count) const {
  for (size_t i = 0; i < Count; ++i) ShipToEarth(P[i], Q[i]);
}

TVeskIntersection::TVeskIntersection(TVeskCraft* Owner) : FOwner(Owner) { Clear(); }

TVeskIntersection::~TVeskIntersection() { DestroyCurves(); }

// The list holds plain pointers and its Clear doesn't delete them, so the curves must be deleted
// here first.
void TVeskIntersection::DestroyCurves() {
  for (TVeskSpline* Curve : Items) delete Curve;
  Items.Clear();
}

void TVeskIntersection::Clear() {
  DestroyCurves();
  Build = false;
  ShowCurvature = false;
  UseHydrostaticLayers = false;
  BothSides = false;
}

// Passing true only marks the present curves as valid and computes nothing; Rebuild is what makes
// them.
void TVeskIntersection::SetBuild(bool Value) {
  if (!Value) DestroyCurves();
  Build = Value;
}

TColor TVeskIntersection::GetColor() const {
  const TVeskPreferences& Preferences = FOwner->GetPreferences();
  switch (IntersectionType) {
    case fiStation: return Preferences.StationColor;
    case fiButtock: return Preferences.ButtockColor;
    case fiWaterline: return Preferences.WaterlineColor;
    case fiDiagonal: return Preferences.DiagonalColor;
    default: return clWhite;
  }
}

float TVeskIntersection::GetDistance() const {
  // A diagonal's d is scaled by its unit normal. For a height of 2 at the centre plane, c = 0.7071
  // and d = -1.4142, so -d alone would give 1.4142 where -d / c gives 2.
  if (IntersectionType == fiDiagonal && Plane.c != 0) return -Plane.d / Plane.c;
  return -Plane.d;
}

std::string TVeskIntersection::GetDescription() const {
  // The kinds 1 to 4 map to the texts 58 to 61; another value leaves the name empty.
  const int Text = IntersectionType >= fiStation && IntersectionType <= fiDiagonal ? 57 + IntersectionType : 0;
  return (Text ? Userstring(Text) : std::string()) + " " + DistanceText(GetDistance());
}

void TVeskIntersection::Rebuild() {
  std::vector<std::unique_ptr<TVeskSpline>> Curves;
  SetBuild(false);
  FOwner->GetSurface().IntersectLayers(Plane, UseHydrostaticLayers, BothSides, Curves);
  RebuildFrom(Curves);
}

// Takes over ownership of each curve and leaves the caller's vector empty. Build becomes true even
// when there are no curves, so a plane that misses the hull isn't cut again at every use.
void TVeskIntersection::RebuildFrom(std::vector<std::unique_ptr<TVeskSpline>>& Curves) {
  SetBuild(false);
  const bool Simplify = FOwner->GetProjectSettings().GetSimplifyIntersections();
  Items.SetCapacity(static_cast<int>(Curves.size()));
  for (std::unique_ptr<TVeskSpline>& Curve : Curves) {
    if (Simplify) Curve->Simplify(2.0f);
    Items.Add(Curve.release());
  }
  Curves.clear();
  Build = true;
}

// Source must be a different intersection, since the curves held here are destroyed before copying
// starts. It must also be built already: its curves are taken as they stand and the copy is marked
// as built.
void TVeskIntersection::CopyCurves(const TVeskIntersection& Source) {
  SetBuild(false);
  Items.SetCapacity(Source.Items.Count());
  for (const TVeskSpline* Curve : Source.Items) {
    auto Copy = std::make_unique<TVeskSpline>();
    Copy->Assign(*Curve);
    Items.Add(Copy.release());
  }
  Build = true;
}

void TVeskIntersection::Extents(T3DCoordinate& Min, T3DCoordinate& Max) {
  if (!Build) Rebuild();
  for (TVeskSpline* Curve : Items) Curve->Extents(Min, Max);
}

TFasterList<TVeskIntersection>* TVeskIntersection::ModelList() const {
  return FOwner->IntersectionList(IntersectionType);
}

// The item leaves the list before the redraw, so the new picture no longer contains it. RetireItem
// comes last because the model may destroy the object from then on; no member is touched after it.
bool TVeskIntersection::Delete(bool Redraw) {
  TFasterList<TVeskIntersection>* List = ModelList();
  const int Index = List ? List->IndexOf(this) : -1;
  if (Index < 0) return false;
  List->Delete(Index);
  FOwner->SetFileChanged(true);
  if (Redraw) FOwner->Redraw();
  FOwner->RetireItem(this);
  return true;
}

void TVeskIntersection::ConvertToMarkers() {
  if (!Build) Rebuild();
  for (TVeskSpline* Curve : Items) {
    auto* Marker = TVeskCraftBase::Make<TVeskMarker>(FOwner);
    Marker->GetCurve().Assign(*Curve);
    // The point count is tested before the marker joins the model, while it can still be deleted
    // here. The file is marked as changed only when a marker was really added.
    if (Marker->GetCurve().FGetNumberOfPoints() < 2) {
      delete Marker;
      continue;
    }
    FOwner->Markers.Add(Marker);
    FOwner->SetFileChanged(true);
  }
}

void TVeskIntersection::SaveToDXF(std::vector<std::string>& Lines) {
  if (!Build) Rebuild();
  // The layer names are the texts 62 to 65, in the order of the kinds.
  const int LayerText = IntersectionType >= fiStation && IntersectionType <= fiDiagonal ? 61 + IntersectionType : 0;
  const std::string Layer = LayerText ? Userstring(LayerText) : "Layer_0";
  int Fragments = 100;
  switch (FOwner->GetPrecision()) {
    case fpLow: Fragments = 50; break;
    case fpMedium: Fragments = 100; break;
    case fpHigh: Fragments = 150; break;
    case fpVeryHigh: Fragments = 500; break;
  }
  const bool Mirror = FOwner->GetDisplay().GetModelView() == mvBoth;
  for (TVeskSpline* Curve : Items) {
    Curve->FSetFragments(Fragments);
    Curve->ExportDXF(Lines, Layer, Mirror);
  }
}

// ---- drawing ------------------------------------------------------------------------

bool TVeskIntersection::SeenEdgeOn(const TVeskViewport& Viewport) const {
  // A station has constant X, so profile and plan show it as a straight line and only the body
  // plan shows its shape; buttocks and waterlines follow the same reasoning. A diagonal is never
  // treated as edge-on.
  const TVeskViewType View = Viewport.GetViewType();
  switch (IntersectionType) {
    case fiStation: return View == fvProfile || View == fvPlan;
    case fiButtock: return View == fvBodyplan || View == fvPlan;
    case fiWaterline: return View == fvBodyplan || View == fvProfile;
    default: return false;
  }
}

void TVeskIntersection::Draw(TVeskViewport& Viewport) {
  if (!Build) Rebuild();
  if (Viewport.GetViewportMode() != vmWireFrame) DrawShaded(Viewport);
  else DrawWireframe(Viewport);
}

void TVeskIntersection::DrawShaded(TVeskViewport& Viewport) {
  const TColor Color = GetColor();
  const bool Both = FOwner->GetDisplay().GetModelView() == mvBoth;
  constexpr int Samples = 250;
  for (TVeskSpline* Curve : Items) {
    Curve->FSetFragments(Samples);
    // The second pass samples the same curve again with Y negated. The starting point has to be
    // negated too, or the first line would cross from one side of the hull to the other.
    for (int Side = 0; Side < (Both ? 2 : 1); ++Side) {
      const float Sign = Side == 0 ? 1.0f : -1.0f;
      T3DCoordinate Previous = Curve->Value(0);
      Previous.Y *= Sign;
      for (int k = 1; k <= Samples; ++k) {
        T3DCoordinate P = Curve->Value(static_cast<long double>(k) / Samples);
        P.Y *= Sign;
        Viewport.DrawDepthLine(1, Previous, P, GetRValue(Color), GetGValue(Color), GetBValue(Color));
        Previous = P;
      }
    }
  }
}

namespace {

struct TSectionPen {
  TColor Color;
  TPenStyle Style;
  bool Curvature;
  TColor CurvatureColor;
  float CurvatureScale;
};

// One side of a curve: Fragments + 1 samples as a polyline, with the curvature
// plot (whiskers at every tenth sample and both ends) drawn first.
void DrawSampledCurve(TVeskSpline& Curve, TVeskViewport& Viewport, Canvas& Target, float Sign, int Fragments,
                      const TSectionPen& Pen) {
  // One sample more than there are fragments, so that T reaches both 0 and 1: 600 fragments give
  // 601 points.
  const int Count = Fragments + 1;
  std::vector<TPoint> Line(Count), Plot(Count);
  for (int i = 0; i < Count; ++i) {
    const long double T = static_cast<long double>(i) / Fragments;
    if (!Pen.Curvature) {
      T3DCoordinate P = Curve.Value(T);
      P.Y *= Sign;
      Line[i] = Viewport.ProjectToScreen(P);
      continue;
    }
    T3DCoordinate P, N;
    const long double K = Curve.Curvature(T, P, N);
    P.Y *= Sign;
    // The normal is mirrored along with the point; otherwise the plot on the other side would lean
    // the wrong way in Y.
    N.Y *= Sign;
    // The plot point lies against the normal at a distance of curvature times scale: with K = 0.5
    // and a scale of 2 it is P - N.
    const long double F = K * Pen.CurvatureScale;
    Line[i] = Viewport.ProjectToScreen(P);
    Plot[i] = Viewport.ProjectToScreen(SetCoordinate(static_cast<float>(P.X - F * N.X), static_cast<float>(P.Y - F * N.Y),
                                                     static_cast<float>(P.Z - F * N.Z)));
  }
  if (Pen.Curvature) {
    Viewport.SetPenWidth(1);
    Viewport.SetPenStyle(psSolid);
    Viewport.SetPenColor(Pen.CurvatureColor);
    for (int i = 0; i < Count; ++i) {
      // With 800 fragments the last index, 800, is itself a multiple of ten; the second test keeps
      // a whisker at the end for other counts.
      if (i % 10 != 0 && i != Count - 1) continue;
      Target.MoveTo(Line[i].X, Line[i].Y);
      Target.LineTo(Plot[i].X, Plot[i].Y);
    }
    Target.Polyline(Plot.data(), Count);
  }
  Viewport.SetPenWidth(Curve.LineWidth);
  Viewport.SetPenColor(Pen.Color);
  Viewport.SetPenStyle(Pen.Style);
  Target.Polyline(Line.data(), Count);
}

}  // namespace

void TVeskIntersection::DrawWireframe(TVeskViewport& Viewport) {
  Canvas* Target = Viewport.GetDrawingCanvas();
  if (!Target) return;
  const TVeskDisplay& Display = FOwner->GetDisplay();
  const bool Both = Display.GetModelView() == mvBoth;
  const bool BodyPlan = Viewport.GetViewType() == fvBodyplan;
  const float Split = FOwner->GetProjectSettings().GetSplitSectionLocation();
  TSectionPen Pen{GetColor(), psSolid, Display.GetShowCurvature() && ShowCurvature,
                  FOwner->GetPreferences().CurvaturePlotColor, Display.GetCurvatureScale()};
  // Edge-on lines override the kind's colour, so they recede behind the curves seen in true shape.
  if (SeenEdgeOn(Viewport)) {
    Pen.Color = clSilver;
    Pen.Style = psDot;
  }
  // The curvature plot varies faster than the curve itself and gets more samples.
  const int Fragments = Pen.Curvature ? 800 : 600;
  for (TVeskSpline* Curve : Items) {
    Curve->Color = Pen.Color;
    Curve->PenStyle = Pen.Style;
    Curve->FSetFragments(Fragments);
    const float MaxX = Curve->FGetMax().X;
    // In a body plan of one side, stations are divided between the halves. With Split at 10, a
    // station at X = 4 is drawn only with Y negated, one at 16 only with Y as it is, and one at
    // exactly 10 on both halves.
    const bool Aft = BodyPlan && !Both && Split > MaxX;
    if (IntersectionType != fiStation || !Aft) DrawSampledCurve(*Curve, Viewport, *Target, 1.0f, Fragments, Pen);
    if (Both || (BodyPlan && !(Split < MaxX))) DrawSampledCurve(*Curve, Viewport, *Target, -1.0f, Fragments, Pen);
  }
}

void TVeskIntersection::DrawInAllViewports() {
  // Outside a frame a viewport has no canvas to draw on; it paints on request.
  for (TVeskViewport* Viewport : FOwner->GetViewports()) {
    if (Viewport->GetDrawingCanvas()) Draw(*Viewport);
    else Viewport->Refresh();
  }
}

// ---- areas --------------------------------------------------------------------------

namespace {

// Moves ownership out of the list, which stays empty until PutCurves. While the curves are in the
// vector, an exception frees them.
std::vector<std::unique_ptr<TVeskSpline>> TakeCurves(TFasterList<TVeskSpline>& Items) {
  std::vector<std::unique_ptr<TVeskSpline>> Curves;
  for (TVeskSpline* Curve : Items) Curves.emplace_back(Curve);
  Items.Clear();
  return Curves;
}

void PutCurves(std::vector<std::unique_ptr<TVeskSpline>>& Curves, TFasterList<TVeskSpline>& Items) {
  Items.SetCapacity(static_cast<int>(Curves.size()));
  for (std::unique_ptr<TVeskSpline>& Curve : Curves) Items.Add(Curve.release());
  Curves.clear();
}

}  // namespace

bool TVeskIntersection::CloseHalfSections() {
  // A buttock lies at a constant Y, so its mirror image belongs to another plane and can't close
  // it.
  if (IntersectionType == fiButtock || BothSides) return false;
  std::vector<std::unique_ptr<TVeskSpline>> Curves = TakeCurves(Items);
  const size_t Half = Curves.size();
  Curves.reserve(2 * Half);
  // Counting down from Half leaves the appended images out of the loop: curves a, b become a, b,
  // b', a'. Nothing records that the closing was done, so a second call would mirror the closed
  // curves again unless BothSides is set.
  for (size_t i = Half; i-- > 0;) {
    auto Mirror = std::make_unique<TVeskSpline>();
    Mirror->Assign(*Curves[i]);
    NegateY(*Mirror);
    Curves.push_back(std::move(Mirror));
  }
  JoinCurves(false, Curves, 0.05f);
  PutCurves(Curves, Items);
  return true;
}

void TVeskIntersection::PrepareAreaCurves() {
  CloseHalfSections();
  std::vector<std::unique_ptr<TVeskSpline>> Curves = TakeCurves(Items);
  // Runs backwards because erasing a curve shifts only those behind it, which have been visited
  // already.
  for (size_t i = Curves.size(); i-- > 0;) {
    TVeskSpline& Curve = *Curves[i];
    long double Area = 0;
    long double U0 = 0, V0 = 0;
    // Starting from the last point makes the first step the closing line, so an open curve is
    // measured as if it were closed.
    SectionCoordinates(IntersectionType, Curve.FGetPoint(Curve.FGetNumberOfPoints() - 1), U0, V0);
    if (IntersectionType < fiStation || IntersectionType > fiWaterline) throw UnknownType();
    for (int k = 0; k <= 500; ++k) {
      long double U = 0, V = 0;
      SectionCoordinates(IntersectionType, Curve.Value(static_cast<long double>(k) / 500), U, V);
      Area += (U + U0) / 2 * (V - V0);
      U0 = U;
      V0 = V;
    }
    // The magnitude decides on removal and the sign on direction: areas of 0.00005 and -0.00005
    // both go, while -3 is inverted to 3. With all curves running the same way their areas add up
    // in CalculateArea.
    if (std::fabs(static_cast<float>(Area)) < EmptyArea) Curves.erase(Curves.begin() + static_cast<long>(i));
    else if (Area < 0) Curve.Invert();
  }
  PutCurves(Curves, Items);
}

TVeskSectionIntegral IntegrateSectionCurve(TVeskCurve& Curve, uint8_t IntersectionType, const TVeskPlane& Plane,
                                           const TVeskPlane& WaterPlane) {
  TVeskSectionIntegral Result;
  const int32_t Points = Curve.FGetNumberOfPoints();
  if (Points < 2) return Result;
  auto* Spline = dynamic_cast<TVeskSpline*>(&Curve);
  // Closing appends the first point and so alters the caller's curve. Points still holds the old
  // count, so Points - 1 is the former end; the knuckle there keeps the spline from rounding the
  // corner into the closing line.
  if (ExactDistance(Curve.FGetPoint(0), Curve.FGetPoint(Points - 1)) >= 1e-4L) {
    Curve.Add(Curve.FGetPoint(0));
    if (Spline) Spline->FSetKnuckle(Points - 1, true);
    Curve.Rebuild();
  }
  Curve.FSetFragments(Spline ? 500 : Curve.FGetNumberOfPoints());
  TFloatArray Parameters{0.0f, 1.0f};
  TVeskIntersectionData Crossings;
  // The crossings with the waterplane split the curve into pieces that lie wholly on one side. A
  // waterline isn't split, since it counts as a whole.
  if (IntersectionType != fiWaterline && Curve.IntersectPlane(WaterPlane, Crossings))
    for (int32_t i = 0; i < Crossings.NumberOfIntersections; ++i) Parameters.push_back(Crossings.Parameters[i]);
  // A polyline (the section of a tank) is straight between its points: taken
  // piece by piece it is integrated exactly, where samples spread over the whole
  // line would cut its corners.
  const int32_t Steps = Spline ? SubSteps : 1;
  // The inner points of a polyline sit at even parameters: 5 points add 0.25, 0.5 and 0.75 to the
  // ends 0 and 1.
  if (!Spline)
    for (int32_t i = 1; i + 1 < Curve.FGetNumberOfPoints(); ++i)
      Parameters.push_back(static_cast<float>(static_cast<long double>(i) / (Curve.FGetNumberOfPoints() - 1)));
  int32_t Count = static_cast<int32_t>(Parameters.size());
  // Neighbouring parameters are paired below, so they must ascend. Two equal ones make a piece of
  // zero length, which adds nothing.
  SortFloatArray(Parameters, Count);

  TSums Sums;
  for (int32_t p = 1; p < Count; ++p) {
    const long double T0 = Parameters[p - 1], T1 = Parameters[p];
    // The midpoint stands for its whole piece. The gap left along a level waterplane needs no term
    // in the area, as V doesn't change there. For a box station from y = -2 to 2 with its bottom
    // at z = 0 and the water at z = 1, the right side gives 2 * 1 and the left side -2 * -1,
    // together 4.
    if (IntersectionType != fiWaterline && !(PlaneValue(Curve.Value((T0 + T1) / 2), WaterPlane) < 0)) continue;
    long double U0 = 0, V0 = 0;
    SectionCoordinates(IntersectionType, Curve.Value(T0), U0, V0);
    for (int j = 1; j <= Steps; ++j) {
      long double U = 0, V = 0;
      SectionCoordinates(IntersectionType, Curve.Value(T0 + (T1 - T0) * j / Steps), U, V);
      Sums.AddSegment(U, V, U0, V0);
      U0 = U;
      V0 = V;
    }
  }
  Result.Area = Sums.A;
  // Returning here also keeps the divisions below from dividing by zero.
  if (Sums.A == 0 || IntersectionType == fiDiagonal) return Result;
  // First moment and area change sign together when a curve is run the other way, so the centroid
  // doesn't depend on its direction.
  const float Cu = Sums.Mu / Sums.A, Cv = Sums.Mv / Sums.A;
  // A positively oriented curve yields negative second moments, as AddSegment forms them; the
  // magnitude is wanted.
  const float Iv = std::fabs(Sums.Iv), Iu = std::fabs(Sums.Iu);
  switch (IntersectionType) {
    case fiStation:
      Result.Centroid = SetCoordinate(-Plane.d, Cu, Cv);
      Result.Moments = SetCoordinate(0, Iv, Iu);
      break;
    case fiButtock:
      Result.Centroid = SetCoordinate(Cu, -Plane.d, Cv);
      Result.Moments = SetCoordinate(Iv, 0, Iu);
      break;
    case fiWaterline:
      // For a waterline u is x and v is y, so Iv, the integral of y squared, is the moment about
      // the x axis and Iu the one about the y axis.
      Result.Centroid = SetCoordinate(Cu, Cv, -Plane.d);
      Result.Moments = SetCoordinate(Iv, Iu, 0);
      break;
    default: break;
  }
  return Result;
}

namespace {

// Accumulates area times centroid; the caller divides by the total area. Areas 2 at x = 1 and 6 at
// x = 5 give 32 / 8 = 4. A negative weight takes a section out.
void AddWeighted(T3DCoordinate& Sum, const T3DCoordinate& C, float Weight) {
  Sum = SetCoordinate(static_cast<float>(Sum.X + static_cast<long double>(Weight) * C.X),
                      static_cast<float>(Sum.Y + static_cast<long double>(Weight) * C.Y),
                      static_cast<float>(Sum.Z + static_cast<long double>(Weight) * C.Z));
}

}  // namespace

void TVeskIntersection::CalculateArea(const TVeskPlane& WaterPlane, float& Area, float Moments[2],
                                      T3DCoordinate& Centroid) {
  Area = 0;
  Centroid = ZERO;
  Moments[0] = Moments[1] = 0;
  if (!Build) Rebuild();
  if (Items.Count() > 0) {
    PrepareAreaCurves();
    for (TVeskSpline* Curve : Items) {
      const TVeskSectionIntegral I = IntegrateSectionCurve(*Curve, IntersectionType, Plane, WaterPlane);
      Area += I.Area;
      AddWeighted(Centroid, I.Centroid, I.Area);
      if (IntersectionType == fiWaterline) {
        Moments[0] += I.Moments.X;
        Moments[1] += I.Moments.Y;
      }
    }
  }
  if (Area != 0) {
    Centroid = ScaleVector(Centroid, 1.0f / Area);
    if (IntersectionType == fiWaterline) {
      // Moves the moments from the model axes to the centroid by the parallel axis theorem. For a
      // rectangle from x = 0 to 4, 2 wide, Moments[1] is 42.67 before and 42.67 - 2 * 2 * 8 =
      // 10.67 after.
      Moments[0] -= Centroid.Y * Centroid.Y * Area;
      Moments[1] -= Centroid.X * Centroid.X * Area;
    }
    return;
  }
  // An empty section still reports a centroid in its own plane, so a station out of the water
  // keeps its X.
  Centroid = ZERO;
  if (IntersectionType == fiStation) Centroid.X = -Plane.d;
  else if (IntersectionType == fiButtock) Centroid.Y = -Plane.d;
  else if (IntersectionType == fiWaterline) Centroid.Z = -Plane.d;
}

void TVeskIntersection::CalculateNetArea(const TVeskPlane& WaterPlane, float& Area, const TVeskShipToEarth* Calc,
                                         const std::vector<TVeskTankSections*>* Tanks, float Moments[2],
                                         T3DCoordinate& Centroid) {
  if (Calc) {
    if (!Build) Rebuild();
    // A half section and its mirror image are joined while they are still
    // symmetric; mirroring the heeled half instead would give a section the
    // floating hull does not have.
    const bool Closed = CloseHalfSections();
    // The curves stay in the floating frame after the call. They must be rebuilt before they are
    // used as ship-fixed curves or passed through here with a frame again.
    for (TVeskSpline* Curve : Items) TransformPoints(*Curve, *Calc);
    const bool WholeSections = BothSides;
    // Raised for the call only, so that PrepareAreaCurves doesn't mirror sections that have just
    // been closed and heeled.
    BothSides = BothSides || Closed;
    CalculateArea(WaterPlane, Area, Moments, Centroid);
    BothSides = WholeSections;
  } else {
    CalculateArea(WaterPlane, Area, Moments, Centroid);
  }
  if (!Tanks) return;
  const bool Waterline = IntersectionType == fiWaterline;
  // CalculateArea returned moments about the centroid, which shifts once tanks are taken out. They
  // go back to the model axes, where contributions may simply be added, and the centroid likewise
  // becomes a first moment until the final division.
  if (Waterline) {
    Moments[0] += Centroid.Y * Centroid.Y * Area;
    Moments[1] += Centroid.X * Centroid.X * Area;
  }
  Centroid = ScaleVector(Centroid, Area);
  const auto Account = [&](std::vector<std::unique_ptr<TVeskPolyLine>>& Sections, float Sign) {
    for (std::unique_ptr<TVeskPolyLine>& Section : Sections) {
      if (Calc) TransformPoints(*Section, *Calc);
      TVeskSectionIntegral I = IntegrateSectionCurve(*Section, IntersectionType, Plane, WaterPlane);
      // Tank sections haven't been oriented by PrepareAreaCurves, so their area may have either
      // sign; Sign alone decides whether it is added or subtracted.
      const float A = std::fabs(I.Area);
      Area += Sign * A;
      AddWeighted(Centroid, I.Centroid, Sign * A);
      if (Waterline) {
        Moments[0] += Sign * I.Moments.X;
        Moments[1] += Sign * I.Moments.Y;
      }
    }
    Sections.clear();
  };
  for (TVeskTankSections* Tank : *Tanks) {
    if (!Tank) continue;
    std::vector<std::unique_ptr<TVeskPolyLine>> Positive, Negative;
    // The tank is cut in the ship-fixed plane and its sections are heeled afterwards, in the same
    // order as the hull's. A hull section of 100 with a filled compartment of 10 and a negative
    // one of 2 ends at 92.
    Tank->IntersectWithPlane(Plane, Positive, Negative);
    Account(Positive, -1.0f);
    Account(Negative, 1.0f);
  }
  if (Area != 0) {
    Centroid = ScaleVector(Centroid, 1.0f / Area);
    if (Waterline) {
      Moments[0] -= Centroid.Y * Centroid.Y * Area;
      Moments[1] -= Centroid.X * Centroid.X * Area;
    }
  }
}

// ---- file record --------------------------------------------------------------------

void TVeskIntersection::SaveBinary(TVeskFileBuffer& Buffer) const {
  // The order and the version tests must match LoadBinary exactly, as the record carries no field
  // names or lengths.
  const TVeskFileVersion Version = Buffer.Version();
  Buffer.WriteInt32(IntersectionType);
  if (Version >= fv191) Buffer.WriteBoolean(ShowCurvature);
  Buffer.WritePlane(Plane);
  Buffer.WriteBoolean(Build);
  Buffer.WriteInt32(Items.Count());
  // The dropped coordinate is the one the plane fixes; ReadStoredPoint restores it from the
  // plane's distance.
  const bool Reduced = StoredPointSize(IntersectionType, Version) == 8;
  for (TVeskSpline* Curve : Items) {
    Buffer.WriteInt32(Curve->FGetNumberOfPoints());
    for (int32_t i = 0; i < Curve->FGetNumberOfPoints(); ++i) {
      const T3DCoordinate P = Curve->FGetPoint(i);
      if (!Reduced) Buffer.WriteCoordinate(P);
      else if (IntersectionType == fiStation) Buffer.WriteSingle(P.Y), Buffer.WriteSingle(P.Z);
      else if (IntersectionType == fiButtock) Buffer.WriteSingle(P.X), Buffer.WriteSingle(P.Z);
      else Buffer.WriteSingle(P.X), Buffer.WriteSingle(P.Y);
      Buffer.WriteBoolean(Curve->FGetKnuckle(i));
    }
  }
}

namespace {


// One stored point, the coordinate the plane fixes taken from its distance.
T3DCoordinate ReadStoredPoint(TVeskFileBuffer& Buffer, uint8_t Type, bool Reduced, float Distance) {
  T3DCoordinate P;
  if (!Reduced) {
    Buffer.ReadCoordinate(P);
    return P;
  }
  float A = 0, B = 0;
  Buffer.ReadSingle(A);
  Buffer.ReadSingle(B);
  if (Type == fiStation) return SetCoordinate(Distance, A, B);
  if (Type == fiButtock) return SetCoordinate(A, Distance, B);
  return SetCoordinate(A, B, Distance);
}

}  // namespace

void TVeskIntersection::LoadBinary(TVeskFileBuffer& Buffer) {
  const TVeskFileVersion Version = Buffer.Version();
  // Everything is read into locals and checked before a member changes, which is what leaves the
  // intersection intact when a check throws.
  int32_t Type = 0;
  bool StoredCurvature = false;
  TVeskPlane StoredPlane;
  bool StoredBuild = false;
  int32_t CurveCount = 0;
  Buffer.ReadInt32(Type);
  if (Version >= fv191) Buffer.ReadBoolean(StoredCurvature);
  Buffer.ReadPlane(StoredPlane);
  Buffer.ReadBoolean(StoredBuild);
  Buffer.ReadInt32(CurveCount);
  const bool PlaneSound = IsFiniteValue(StoredPlane.a) && IsFiniteValue(StoredPlane.b) &&
                          IsFiniteValue(StoredPlane.c) && IsFiniteValue(StoredPlane.d);
  // Every curve takes at least its point count.
  CheckRecord(Buffer, Type >= fiStation && Type <= fiDiagonal && PlaneSound && CurveCount >= 0 &&
                          CurveCount <= Buffer.BytesLeft() / 4, "intersection");
  const uint8_t Kind = static_cast<uint8_t>(Type);
  const int PointSize = StoredPointSize(Kind, Version);
  std::vector<std::unique_ptr<TVeskSpline>> Curves;
  for (int32_t c = 0; c < CurveCount; ++c) {
    int32_t PointCount = 0;
    Buffer.ReadInt32(PointCount);
    // Bounds the count by the bytes that remain before capacity is set aside for it: with two
    // coordinates a point takes 9 bytes, so 90 bytes allow at most 10 points.
    CheckRecord(Buffer, PointCount >= 0 && PointCount <= Buffer.BytesLeft() / (PointSize + 1), "intersection");
    auto Curve = std::make_unique<TVeskSpline>();
    Curve->FSetCapacity(PointCount);
    for (int32_t i = 0; i < PointCount; ++i) {
      const T3DCoordinate P = ReadStoredPoint(Buffer, Kind, PointSize == 8, -StoredPlane.d);
      bool Knuckle = false;
      Buffer.ReadBoolean(Knuckle);
      CheckRecord(Buffer, IsFiniteCoordinate(P), "intersection");
      Curve->Add(P);
      // The point must be added first, as the knuckle is set by its index.
      Curve->FSetKnuckle(i, Knuckle);
    }
    Curves.push_back(std::move(Curve));
  }
  // From here on the record is accepted and the old curves can go. If the stored Build is false,
  // the curves read here are replaced at the next use that needs them built.
  DestroyCurves();
  IntersectionType = Kind;
  ShowCurvature = StoredCurvature;
  Plane = StoredPlane;
  Build = StoredBuild;
  Items.SetCapacity(CurveCount);
  for (std::unique_ptr<TVeskSpline>& Curve : Curves) Items.Add(Curve.release());
}
