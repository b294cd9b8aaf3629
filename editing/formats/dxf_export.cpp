#include "editing/formats/dxf_export.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "foundation/geometry_utils.h"
#include "foundation/user_strings.h"
#include "geometry/curves/spline.h"
#include "geometry/subdivision/control_curve.h"
#include "geometry/subdivision/layer.h"
#include "geometry/subdivision/point.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/display.h"
#include "model/intersection.h"
#include "model/preferences.h"

double DXFExportScale(TVeskUnitSystem Project, TVeskDXFExportUnits Units) {
  // The foot is taken as 0.304801 m throughout the program.
  static constexpr double Metric[] = {1, 100, 1000, 3.280829131138021, 39.36994957365626};
  static constexpr double Imperial[] = {0.304801, 30.4801, 304.801, 1, 12};
  if ((Project != usMetric && Project != usImperial) || Units < duMeters || Units > duInch)
    throw std::invalid_argument(Userstring(410));
  return (Project == usMetric ? Metric : Imperial)[Units];
}

namespace {

constexpr int LengthChords = 150;
constexpr int MaxFlatVertices = 3500;

double CurveLength(TVeskSpline& Curve) {
  double Length = 0;
  T3DCoordinate Previous = Curve.Value(0);
  for (int K = 1; K <= LengthChords; ++K) {
    const T3DCoordinate P = Curve.Value(static_cast<long double>(K) / LengthChords);
    Length += PointDistance(Previous, P);
    Previous = P;
  }
  return Length;
}

// The parameters of the flat polyline of Curve: its ends, its interior knuckles
// and about one every S along its scaled length C.
TFloatArray FlatParameters(TVeskSpline& Curve, double C, double S) {
  TFloatArray Parameters{0, 1};
  const int32_t Count = Curve.FGetNumberOfPoints();
  for (int32_t I = 1; I + 1 < Count; ++I)
    if (Curve.FGetKnuckle(I)) Parameters.push_back(Curve.FGetParameter(I));
  const double Ratio = S > 0 ? C / S : std::numeric_limits<double>::infinity();
  const double Wanted = std::clamp(std::isfinite(Ratio) ? std::nearbyint(Ratio) : double(MaxFlatVertices),
                                   double(2 * Count), double(MaxFlatVertices));
  Curve.FSetFragments(static_cast<int32_t>(std::min(Wanted, double(MaxFlatVertices))));
  const int32_t F = Curve.FGetFragments();
  // A curve too long for its fragments is sampled evenly all along.
  const bool Even = F * S < C;
  for (int32_t K = 1; K <= F; ++K) {
    const double Fraction = Even ? double(K) / F : std::min(K * S / C, 1.0);
    Parameters.push_back(static_cast<float>(Curve.ParameterAtLength(Fraction)));
  }
  int32_t Kept = static_cast<int32_t>(Parameters.size());
  SortFloatArray(Parameters, Kept);
  Parameters.resize(static_cast<size_t>(Kept));
  return Parameters;
}

// Drawing coordinates of a model point in the view that shows Kind undistorted.
T3DCoordinate DrawingPoint(uint8_t Kind, const T3DCoordinate& P, double K, bool Mirrored) {
  const double Side = Mirrored ? -1 : 1;
  switch (Kind) {
    case fiStation: return {float(Side * K * P.Y), float(K * P.Z), 0};
    case fiButtock: return {float(K * P.X), float(K * P.Z), 0};
    default: return {float(K * P.X), float(Side * K * P.Y), 0};
  }
}

}  // namespace

bool WriteDXF2DIntersection(TVeskIntersection& Intersection, double K, double SegmentLength, bool Mirror,
                            TVeskDxfLines& Strings) {
  const uint8_t Kind = Intersection.IntersectionType;
  if (Kind != fiStation && Kind != fiButtock && Kind != fiWaterline) return false;
  if (!Intersection.GetBuild()) Intersection.Rebuild();
  const std::string Layer = DxfLayerName(Userstring(61 + Kind));
  const int Colour = NearestDxfColorIndex(Intersection.GetColor());
  for (TVeskSpline* Curve : Intersection.Items) {
    const double C = CurveLength(*Curve) * K;
    if (!(C > 0)) continue;
    const TFloatArray Parameters = FlatParameters(*Curve, C, SegmentLength);
    TVeskCoordinateArray Points;
    for (const float T : Parameters) Points.push_back(Curve->Value(T));
    for (const bool Mirrored : {false, true}) {
      if (Mirrored && (!Mirror || Kind == fiButtock)) break;
      TVeskCoordinateArray Drawing;
      for (const T3DCoordinate& P : Points) Drawing.push_back(DrawingPoint(Kind, P, K, Mirrored));
      DxfFlatPolyline(Strings, Layer, Colour, Drawing);
    }
  }
  return true;
}

void WriteDXF3DPolylines(TVeskCraft& Model, TVeskDxfLines& Strings) {
  const TVeskDisplay& Display = Model.GetDisplay();
  const bool Both = Display.GetModelView() == mvBoth;
  const std::pair<const TFasterList<TVeskIntersection>*, bool> Kinds[] = {
      {&Model.Stations, Display.GetShowStations()},
      {&Model.Buttocks, Display.GetShowButtocks()},
      {&Model.Waterlines, Display.GetShowWaterlines()},
      {&Model.Diagonals, Display.GetShowDiagonals()}};
  for (const auto& [List, Shown] : Kinds)
    if (Shown)
      for (TVeskIntersection* Intersection : *List) Intersection->SaveToDXF(Strings);

  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  Surface.DrawMirror = Both;
  if (Display.GetShowControlCurves())
    for (TVeskSubdivisionControlCurve* Curve : Surface.ControlCurves()) Curve->ExportDXF(Strings);

  if (!Surface.FGetBuild()) Surface.Rebuild();
  TVeskPointChains Lines;
  Surface.ExtractCreaseLines(Lines);
  const int Colour = NearestDxfColorIndex(Model.GetPreferences().EdgeColor);
  for (const TFasterList<TVesksubdivisionPoint>& Line : Lines) {
    TVeskCoordinateArray Points;
    for (const TVesksubdivisionPoint* P : Line) Points.push_back(P->FGetCoordinate());
    Dxf3DPolyline(Strings, "Edges", Colour, Points, false);
    if (Both) Dxf3DPolyline(Strings, "Edges", Colour, Points, true);
  }
}

void WriteDXFFaces(TVeskCraft& Model, TVeskDxfLines& Strings) {
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  Surface.DrawMirror = Model.GetDisplay().GetModelView() == mvBoth;
  if (!Surface.FGetBuild()) Surface.Rebuild();
  for (TVeskSubdivisionLayer* Layer : Surface.Layers()) Layer->ExportDXF(Strings);
}

std::string DXFFileNameOf(const TVeskIntersection& Intersection) {
  std::string Name = Intersection.GetDescription();
  for (char& C : Name) {
    const unsigned char U = static_cast<unsigned char>(C);
    const bool Kept = (U >= '0' && U <= '9') || (U >= 'A' && U <= 'Z') || (U >= 'a' && U <= 'z') || U >= 0x80 ||
                      C == ' ' || C == '.' || C == '-' || C == '_';
    if (!Kept) C = '_';
  }
  return Name + ".dxf";
}
