// Drawing a developed plate at its laid-out place, and picking it.

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "foundation/geometry_utils.h"
#include "geometry/curves/curve.h"
#include "geometry/curves/spline.h"
#include "geometry/plates/developed_patch.h"
#include "geometry/subdivision/surface.h"
#include "viewport/viewport.h"

namespace {

constexpr int NoEdge = 1000000;
// Edges whose flat length is off by more than this are shown as stretched or compressed.
constexpr double VisibleEdgeError = 1e-4;
// A boundary edge that would carry more grid texts than this carries none.
constexpr double MaxGridTexts = 10000;
// Boundary points this close to the centre plane get no grid texts on a joined plate.
constexpr float CentreLineGap = 0.001f;

int Round(long double Value) { return static_cast<int>(std::nearbyint(Value)); }

// Each channel scaled and rounded, at most 255.
TColor ScaledColor(TColor Color, long double Factor) {
  auto Channel = [Factor](uint8_t Value) {
    return static_cast<uint8_t>(std::min(255, Round(Factor * Value)));
  };
  return RGBColor(Channel(GetRValue(Color)), Channel(GetGValue(Color)), Channel(GetBValue(Color)));
}

std::string Dimension(TVeskUnitSystem Units, float Value) {
  std::string Text;
  FormatFeetInches(Units, Text, Value);
  return Text;
}

// Where a segment from (U1, V1) to (U2, V2) crosses the grid lines u = k * Spacing,
// as (u, v) pairs; the ends count within 1e-4. Nothing for a segment along the
// lines, a spacing that is not a positive number, or a segment that would cross
// more than MaxGridTexts lines.
template <class Emit>
void GridCrossings(long double U1, long double V1, long double U2, long double V2, float Spacing, Emit&& Out) {
  if (U1 == U2 || !(Spacing > 0) || !std::isfinite(Spacing)) return;
  if (U1 > U2) {
    std::swap(U1, U2);
    std::swap(V1, V2);
  }
  if (!((U2 - U1) / Spacing <= MaxGridTexts)) return;
  const long double Start = (std::trunc(U1 / Spacing) - 1) * Spacing;
  for (long k = 0;; ++k) {
    const long double U = Start + k * static_cast<long double>(Spacing);
    if (U > U2 + Spacing) break;
    if (std::fabs(U - U1) < 1e-4L || std::fabs(U - U2) < 1e-4L || (U1 <= U && U <= U2))
      Out(U, V1 + (U - U1) / (U2 - U1) * (V2 - V1));
  }
}

// One drawing of one plate: the canvas, the viewport's projection and the
// plate's positions, with the checks every index into them gets.
class TPatchPainter {
public:
  TPatchPainter(TVeskDevelopedPatch& Patch, TVeskViewport& Viewport, Canvas& Target)
      : FPatch(Patch), FViewport(Viewport), FCanvas(Target),
        FWidth(Viewport.IsPrinting() ? Round(Viewport.GetPrintLineFactor()) : 1),
        FLayerColor(TVeskSubdivisionLayer::FGetColor(Patch.FGetLayer())),
        FEdgeColor(ScaledColor(FLayerColor, 0.9L)), FFillColor(ScaledColor(FLayerColor, 1.1L)) {}

  void Draw() {
    FViewport.SetBrushColor(FFillColor);
    FViewport.SetPenWidth(FWidth);
    FViewport.SetPenColor(FPatch.ShowInteriorEdges ? FEdgeColor : FPatch.ShowFillColor ? FFillColor : clWhite);
    FViewport.SetBrushStyle(FPatch.ShowFillColor ? bsSolid : bsClear);
    FViewport.SetPenStyle(psSolid);
    if (FPatch.ShowFillColor || FPatch.ShowInteriorEdges) DrawFaces();
    if (!FPatch.ShowInteriorEdges) DrawOutline();
    if (FPatch.ShowDimensions) DrawDimensions();
    if (FPatch.FGetDrawErrorEdges()) DrawErrorEdges();
    DrawLines();
    if (FPatch.ShowPartName) DrawPartName();
    if (FPatch.Selected && !FViewport.IsPrinting()) DrawSelectionFrame();
    FViewport.SetBrushStyle(bsClear);
    FViewport.SetFontColor(clBlack);
  }

private:
  bool Positioned(int Index) const {
    return Index >= 0 && static_cast<size_t>(Index) < FPatch.FGetPoints2D().size();
  }
  int IndexOf(const TVesksubdivisionPoint* P) const {
    const int Index = FPatch.FGetPoints().SortedIndexOf(P);
    return Positioned(Index) ? Index : -1;
  }
  T3DCoordinate Placed(int Index, bool Mirror) const {
    return Mirror ? FPatch.FGetPlacedMirrorPoint(Index) : FPatch.FGetPlacedPoint(Index);
  }
  TPoint Screen(const T3DCoordinate& P) const { return FViewport.ProjectToScreen(P); }
  // The mirror pass as well when the plate is joined with its mirror image.
  template <class Pass>
  void BothSides(Pass&& Draw) const {
    Draw(false);
    if (FPatch.FGetJoinedWithMirror()) Draw(true);
  }

  void Line(const T3DCoordinate& A, const T3DCoordinate& B) {
    const TPoint SA = Screen(A), SB = Screen(B);
    FCanvas.MoveTo(SA.X, SA.Y);
    FCanvas.LineTo(SB.X, SB.Y);
  }
  // A line between the laid-out points S and E, and between their mirror images.
  void EdgeLine(int S, int E) {
    if (!Positioned(S) || !Positioned(E)) return;
    BothSides([&](bool Mirror) { Line(Placed(S, Mirror), Placed(E, Mirror)); });
  }
  void FillPolygon(const T3DCoordinate* Corners, int Count) {
    std::vector<TPoint> Points(static_cast<size_t>(Count));
    for (int j = 0; j < Count; ++j) Points[j] = Screen(Corners[j]);
    FCanvas.Polygon(Points.data(), Count);
  }
  // Centred on P horizontally, its top at P.
  void Text(const T3DCoordinate& P, const std::string& Label) {
    const TPoint S = Screen(P);
    FCanvas.TextOut(S.X - FCanvas.TextWidth(Label) / 2, S.Y, Label);
  }

  void DrawFaces() {
    if (!FPatch.ShowFillColor) FViewport.SetBrushStyle(bsClear);
    std::vector<T3DCoordinate> Corners;
    const TFasterList<TVeskSubdivisionFace>& Faces = FPatch.FGetFaces();
    for (int f = 0; f < Faces.Count(); ++f) {
      const TVeskSubdivisionFace& Face = *Faces[f];
      const std::span<const int> Index = FPatch.FGetFaceCorners(f);
      const int N = Face.FGetNumberOfPoints();
      if (static_cast<int>(Index.size()) != N ||
          !std::all_of(Index.begin(), Index.end(), [this](int I) { return Positioned(I); }))
        throw EUnrolledPointMissing();
      BothSides([&](bool Mirror) {
        Corners.resize(static_cast<size_t>(N));
        for (int j = 0; j < N; ++j) Corners[j] = Placed(Index[j], Mirror);
        if (FPatch.ShowSubmergedArea)
          DrawSubmergedFace(Face, Corners);
        else
          FillPolygon(Corners.data(), N);
      });
    }
  }

  // The fan of the face with the parts below the waterline plane in the surface's
  // under-water colour and the rest in the layer colour.
  void DrawSubmergedFace(const TVeskSubdivisionFace& Face, const std::vector<T3DCoordinate>& Corners) {
    const TVeskSubdivisionSurface& Surface = *FPatch.FGetLayer()->Surface;
    auto Height = [&](int j) {
      return static_cast<double>(PlaneValue(Face.FGetPoint(j)->FGetCoordinate(), Surface.WaterlinePlane));
    };
    for (int k = 2; k < Face.FGetNumberOfPoints(); ++k) {
      const double D1 = Height(0), D2 = Height(k - 1), D3 = Height(k);
      const double Highest = std::max({D1, D2, D3}), Lowest = std::min({D1, D2, D3});
      const T3DCoordinate Triangle[3] = {Corners[0], Corners[k - 1], Corners[k]};
      if (Highest > 0 && Lowest < 0) {
        TVeskCoordinateArray Below, Above;
        int BelowCount = 0, AboveCount = 0;
        SplitTriangleByDistances(Triangle[0], Triangle[1], Triangle[2], D1, D2, D3, Below, BelowCount, Above,
                                 AboveCount);
        FillFan(Above.data(), AboveCount, FLayerColor);
        FillFan(Below.data(), BelowCount, Surface.UnderWaterColor);
      } else {
        FillFan(Triangle, 3, Highest > 0 ? FLayerColor : Surface.UnderWaterColor);
      }
    }
  }
  void FillFan(const T3DCoordinate* Corners, int Count, TColor Color) {
    FViewport.SetPenColor(Color);
    FViewport.SetBrushColor(Color);
    for (int j = 2; j < Count; ++j) {
      const T3DCoordinate Triangle[3] = {Corners[0], Corners[j - 1], Corners[j]};
      FillPolygon(Triangle, 3);
    }
  }

  void DrawOutline() {
    FViewport.SetPenColor(FEdgeColor);
    FViewport.SetPenStyle(psSolid);
    FViewport.SetPenWidth(FWidth);
    for (const TVeskSubdivisionEdge* Edge : FPatch.FGetBoundaryEdges())
      EdgeLine(IndexOf(Edge->StartPoint), IndexOf(Edge->EndPoint));
  }

  void DrawDimensions() {
    FViewport.SetPenColor(clBlack);
    FViewport.SetBrushStyle(bsClear);
    FViewport.SetPenWidth(FWidth);
    FViewport.SetFontName("arial");
    // Texts of about a hundred-and-fiftieth of the drawing's size.
    const long double Height = ExactDistance(FViewport.GetMin(), FViewport.GetMax()) / 150 * FViewport.GetScale() *
                               FViewport.GetZoom();
    int Size = 8;
    FViewport.SetFontSize(Size);
    while (FCanvas.TextHeight("X") > Height && Size >= 3) FViewport.SetFontSize(--Size);
    for (const TVeskSubdivisionEdge* Edge : FPatch.FGetBoundaryEdges()) DrawGridTexts(*Edge);
    for (const TVesksubdivisionPoint* P : FPatch.FGetCornerPoints()) {
      const int Index = IndexOf(P);
      if (Index < 0) continue;
      BothSides([&](bool Mirror) {
        const T3DCoordinate At = Placed(Index, Mirror);
        Text(At, "(" + Dimension(FPatch.Units, At.X) + " / " + Dimension(FPatch.Units, At.Y) + ")");
      });
    }
  }
  // Where the laid-out edge crosses the grid: the other coordinate as text.
  void DrawGridTexts(const TVeskSubdivisionEdge& Edge) {
    const T3DCoordinate& P3 = Edge.StartPoint->FGetCoordinate();
    const T3DCoordinate& Q3 = Edge.EndPoint->FGetCoordinate();
    if (FPatch.FGetJoinedWithMirror() && (std::fabs(P3.Y) <= CentreLineGap || std::fabs(Q3.Y) <= CentreLineGap))
      return;
    const int S = IndexOf(Edge.StartPoint), E = IndexOf(Edge.EndPoint);
    if (S < 0 || E < 0) return;
    BothSides([&](bool Mirror) {
      const T3DCoordinate P = Placed(S, Mirror), Q = Placed(E, Mirror);
      GridCrossings(P.X, P.Y, Q.X, Q.Y, FPatch.GridSpacingX, [&](long double X, long double Y) {
        const auto At = SetCoordinate(static_cast<float>(X), static_cast<float>(Y), 0);
        Text(At, Dimension(FPatch.Units, At.Y));
      });
      GridCrossings(P.Y, P.X, Q.Y, Q.X, FPatch.GridSpacingY, [&](long double Y, long double X) {
        const auto At = SetCoordinate(static_cast<float>(X), static_cast<float>(Y), 0);
        Text(At, Dimension(FPatch.Units, At.X));
      });
    });
  }

  void DrawErrorEdges() {
    FViewport.SetPenWidth(2 * FWidth);
    const std::vector<double>& Errors = FPatch.FGetEdgeErrors();
    const TFasterList<TVeskSubdivisionEdge>& Edges = FPatch.FGetEdges();
    for (int e = 0; e < Edges.Count() && static_cast<size_t>(e) < Errors.size(); ++e) {
      if (!(std::fabs(Errors[e]) > VisibleEdgeError)) continue;
      FViewport.SetPenColor(Errors[e] > 0 ? clRed : clBlue);
      const auto [S, E] = FPatch.FGetEdgeEnds(e);
      EdgeLine(S, E);
    }
  }

  void DrawLines() {
    const TVeskDevelopedPatch& P = FPatch;
    const std::pair<bool, const TVeskSplineList*> Kinds[] = {{P.ShowStations, &P.FGetStations()},
                                                             {P.ShowButtocks, &P.FGetButtocks()},
                                                             {P.ShowWaterlines, &P.FGetWaterlines()},
                                                             {P.ShowDiagonals, &P.FGetDiagonals()}};
    for (const auto& [Shown, Lines] : Kinds)
      if (Shown)
        for (const auto& Line : *Lines) DrawSpline(*Line);
  }
  void DrawSpline(TVeskSpline& Spline) {
    const bool FlipY = FPatch.FGetMirror() && !FPatch.FGetJoinedWithMirror();
    const int Fragments = Spline.FGetFragments();
    std::vector<TPoint> Points;
    Points.reserve(static_cast<size_t>(Fragments) + 1);
    for (int i = 0; i <= Fragments; ++i) {
      const T3DCoordinate S = Spline.Value(static_cast<long double>(i) / Fragments);
      Points.push_back(Screen(FPatch.PlacePoint({S.X, FlipY ? -S.Y : S.Y})));
    }
    FViewport.SetPenColor(Spline.Color);
    FViewport.SetPenWidth(FWidth);
    FCanvas.Polyline(Points.data(), static_cast<int>(Points.size()));
  }

  void DrawPartName() {
    const TPoint Centre = Screen(FPatch.PlacePoint(FPatch.FGetCenter()));
    FViewport.SetFontColor(clBlack);
    FViewport.SetPenColor(clBlack);
    FViewport.SetPenWidth(1);
    FViewport.SetPenStyle(psSolid);
    FViewport.SetBrushColor(clWhite);
    FViewport.SetBrushStyle(bsSolid);
    const int Half = FPatch.FGetLayer()->Surface->ControlPointSize;
    FCanvas.Rectangle(Centre.X - Half, Centre.Y - Half, Centre.X + Half, Centre.Y + Half);
    FViewport.SetFontSize(7);
    FViewport.SetBrushStyle(bsClear);
    FCanvas.TextOut(Centre.X - FCanvas.TextWidth(FPatch.Name) / 2, Centre.Y, FPatch.Name);
  }

  void DrawSelectionFrame() {
    FViewport.SetPenColor(clBlack);
    FViewport.SetPenStyle(psDot);
    FViewport.SetPenWidth(1);
    FViewport.SetBrushStyle(bsClear);
    T3DCoordinate Min, Max;
    FPatch.Extents(Min, Max);
    const T3DCoordinate Corners[4] = {Min, SetCoordinate(Max.X, Min.Y, 0), Max, SetCoordinate(Min.X, Max.Y, 0)};
    FillPolygon(Corners, 4);
  }

  TVeskDevelopedPatch& FPatch;
  TVeskViewport& FViewport;
  Canvas& FCanvas;
  const int FWidth;
  const TColor FLayerColor, FEdgeColor, FFillColor;
};

}  // namespace

void TVeskDevelopedPatch::DrawDevelopedPatch(TVeskViewport& Viewport) {
  Canvas* Target = Viewport.GetDrawingCanvas();
  if (!Target || !FGetHasLayout()) return;
  TPatchPainter(*this, Viewport, *Target).Draw();
}

int32_t TVeskDevelopedPatch::DistanceToCursor(int32_t X, int32_t Y, const TVeskViewport& Viewport) const {
  int32_t Result = NoEdge;
  if (!FGetHasLayout()) return Result;
  auto Measure = [&](const T3DCoordinate& A, const T3DCoordinate& B) {
    const TPoint SA = Viewport.ProjectToScreen(A), SB = Viewport.ProjectToScreen(B);
    float T = 0;
    Result = std::min(Result, Round(ScreenDistanceToSegment(SA.X, SA.Y, SB.X, SB.Y, X, Y, T)));
  };
  for (int e = 0; e < FEdges.Count(); ++e) {
    const auto [Start, End] = FGetEdgeEnds(e);
    const int S = Positioned(Start), E = Positioned(End);
    if (S < 0 || E < 0) continue;
    Measure(FGetPlacedPoint(S), FGetPlacedPoint(E));
    if (FJoinedWithMirror) Measure(FGetPlacedMirrorPoint(S), FGetPlacedMirrorPoint(E));
  }
  return Result;
}
