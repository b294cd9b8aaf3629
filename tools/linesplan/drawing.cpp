#include "tools/linesplan/drawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/geometry_utils.h"
#include "foundation/user_strings.h"
#include "geometry/curves/spline.h"
#include "model/craft.h"
#include "model/intersection.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "platform/busy_cursor.h"
#include "tools/linesplan/fill.h"
#include "viewport/viewport.h"

namespace {

constexpr int StartFontSize = 8;
constexpr int SmallestFontSize = 5;

T3DCoordinate UV(float U, float V) { return SetCoordinate(U, V, 0); }

// The position of a station, buttock or waterline.
float Position(const TVeskIntersection& Intersection) { return -Intersection.GetPlane().d; }

void Polyline(TVeskViewport& Viewport, const std::vector<T3DCoordinate>& SheetPoints) {
  Canvas* Target = Viewport.GetDrawingCanvas();
  if (!Target || SheetPoints.size() < 2) return;
  std::vector<TPoint> Points;
  Points.reserve(SheetPoints.size());
  for (const T3DCoordinate& P : SheetPoints) Points.push_back(Viewport.ProjectToScreen(P));
  Target->Polyline(Points.data(), static_cast<int>(Points.size()));
}

void Segment(TVeskViewport& Viewport, const T3DCoordinate& A, const T3DCoordinate& B) { Polyline(Viewport, {A, B}); }

// One repaint of the sheet: the passes in their order and what they share.
class TSheetPainter {
public:
  TSheetPainter(TVeskViewport& Viewport, TVeskCraft& Model, const TLinesplanLayout& Layout,
                const TLinesplanOptions& Options)
      : V(Viewport), Model(Model), L(Layout), O(Options), Prefs(Model.GetPreferences()),
        Project(Model.GetProjectSettings()) {
    const bool Printing = V.IsPrinting();
    lf = Printing ? std::max(1, static_cast<int>(std::lround(V.GetPrintLineFactor()))) : 1;
    Samples = Printing ? PrintSamples : ScreenSamples;
    Draft = Project.GetDraft();
    Mirror = MirrorShown(Model, O.MirrorPlanView);
    Mono = O.ShowMonochrome;
  }

  void Paint() {
    V.SetBrushStyle(bsSolid);
    V.SetPenColor(clSilver);
    V.SetFontName("Arial");
    V.SetFontColor(clBlack);
    FitLabelFont(V, L);
    if (O.ShowFillColor && !Mono) Fill();
    ProfileGrid();
    BodyPlanGrid(L.AftBodyOrigin);
    BodyPlanGrid(L.ForeBodyOrigin);
    PlanGrid();
    KnuckleLines();
    Curves();
    Diagonals();
  }

private:
  TColor Colour(TColor Wanted) const { return Mono ? clBlack : Wanted; }
  std::string Fmt(float Value) const {
    std::string Text;
    FormatFeetInches(Project.GetUnits(), Text, Value);
    return Text;
  }
  float x0() const { return L.ModelBoxMin.X; }
  float x1() const { return L.ModelBoxMax.X; }
  float y1() const { return L.ModelBoxMax.Y; }
  float z0() const { return L.ModelBoxMin.Z; }
  float z1() const { return L.ModelBoxMax.Z; }
  float dx() const { return x1() - x0(); }
  float dy() const { return y1() - L.ModelBoxMin.Y; }
  float dz() const { return z1() - z0(); }

  // --- fill ---------------------------------------------------------------------
  void Fill() {
    TriangleArray Underwater, AboveWater;
    BuildFillTriangles(Model, Draft, Underwater, AboveWater);
    SortBoth(Underwater, AboveWater, 1);
    Triangles(Underwater, AboveWater, lvProfile, ProfileLight, false);
    SortBoth(Underwater, AboveWater, 0);
    Triangles(Underwater, AboveWater, lvAftBody, AftBodyLight, true);
    Triangles(Underwater, AboveWater, lvForeBody, ForeBodyLight, false);
    SortBoth(Underwater, AboveWater, 2);
    Triangles(Underwater, AboveWater, lvPlan, PlanLight, false);

    // A band of the background along the design waterline keeps it clear of the fill.
    V.SetPenColor(V.GetColor());
    V.SetPenWidth(5 * lf);
    V.SetBrushStyle(bsClear);
    const float ex = 0.025f * dx(), ey = 0.05f * dy();
    DrawGridLine(V, L.ProfileOrigin, UV(x0() - ex, Draft), UV(x1() + ex, Draft), false, "");
    for (const T3DCoordinate& Origin : {L.AftBodyOrigin, L.ForeBodyOrigin})
      DrawGridLine(V, Origin, UV(-y1() - ey, Draft), UV(y1() + ey, Draft), false, "");
  }

  static void SortBoth(TriangleArray& A, TriangleArray& B, int Axis) {
    SortTriangles(A, Axis);
    SortTriangles(B, Axis);
  }

  void Triangles(const TriangleArray& Underwater, const TriangleArray& AboveWater, TLinesplanView View,
                 const TLinesplanLight& Light, bool LastFirst) {
    for (const TriangleArray* Array : {&Underwater, &AboveWater})
      for (int32_t n = 0; n < Array->Count; ++n)
        Triangle(Array->Triangles[static_cast<size_t>(LastFirst ? Array->Count - 1 - n : n)], View, Light);
  }

  void Triangle(const TLinesplanTriangle& T, TLinesplanView View, const TLinesplanLight& Light) {
    const TColor Color = O.UseLights ? ShadeTriangle(T, Light) : T.Color;
    V.SetPenColor(Color);
    V.SetBrushColor(Color);
    const bool Mirrored = T.Symmetric && (View == lvAftBody || View == lvForeBody || (View == lvPlan && Mirror));
    for (int Side = 0; Side < (Mirrored ? 2 : 1); ++Side) {
      TPoint Corners[3];
      for (int i = 0; i < 3; ++i) Corners[i] = V.ProjectToScreen(SheetPoint(L, View, T.Corners[i], Side == 1));
      if (Canvas* Target = V.GetDrawingCanvas()) Target->Polygon(Corners, 3);
    }
  }

  // --- grids --------------------------------------------------------------------
  // A grid line in silver with its labels in the font colour.
  void Grid(const T3DCoordinate& Origin, const T3DCoordinate& A, const T3DCoordinate& B, bool Centred,
            const std::string& Text, int Width, TColor Font) {
    V.SetPenColor(clSilver);
    V.SetPenWidth(Width);
    V.SetBrushStyle(bsClear);
    V.SetFontColor(Colour(Font));
    DrawGridLine(V, Origin, A, B, Centred, Text);
  }
  void Heavy(const T3DCoordinate& Origin, const T3DCoordinate& A, const T3DCoordinate& B, bool Centred,
             const std::string& Text) {
    Grid(Origin, A, B, Centred, Text, 2 * lf, clRed);
  }
  void Thin(const T3DCoordinate& Origin, const T3DCoordinate& A, const T3DCoordinate& B, bool Centred,
            const std::string& Text) {
    Grid(Origin, A, B, Centred, Text, lf, clBlack);
  }
  std::string Base() const { return Userstring(184) + " " + Fmt(0); }
  std::string Dwl() const { return Userstring(185) + " " + Fmt(Draft); }

  void ProfileGrid() {
    const T3DCoordinate& P = L.ProfileOrigin;
    const float ex = 0.01f * dx(), ez = 0.05f * dz();
    Heavy(P, UV(x0() - ex, 0), UV(x1() + ex, 0), false, Base());
    Heavy(P, UV(x0() - ex, Draft), UV(x1() + ex, Draft), false, Dwl());
    for (const TVeskIntersection* W : Model.Waterlines) {
      const float z = Position(*W);
      Thin(P, UV(x0() - ex, z), UV(x1() + ex, z), false, Fmt(z));
    }
    for (const TVeskIntersection* S : Model.Stations) {
      const float x = Position(*S);
      Thin(P, UV(x, z0() - ez), UV(x, z1() + ez), true, Fmt(x));
    }
  }

  void BodyPlanGrid(const T3DCoordinate& P) {
    const float ey = 0.05f * dy(), ez = 0.05f * dz();
    Heavy(P, UV(-y1() - ey, 0), UV(y1() + ey, 0), false, Base());
    Heavy(P, UV(-y1() - ey, Draft), UV(y1() + ey, Draft), false, Dwl());
    Heavy(P, UV(0, z0() - ez), UV(0, z1() + ez), true, Userstring(245));
    for (const TVeskIntersection* W : Model.Waterlines) {
      const float z = Position(*W);
      Thin(P, UV(-y1() - ey, z), UV(y1() + ey, z), false, Fmt(z));
    }
    for (const TVeskIntersection* B : Model.Buttocks) {
      const float y = Position(*B);
      Thin(P, UV(y, z0() - ez), UV(y, z1() + ez), true, Fmt(y));
      Thin(P, UV(-y, z0() - ez), UV(-y, z1() + ez), true, Fmt(y));
    }
  }

  void PlanGrid() {
    const T3DCoordinate& P = L.PlanOrigin;
    const float ex = 0.01f * dx(), ey = 0.05f * dy();
    Heavy(P, UV(x0() - ex, 0), UV(x1() + ex, 0), false, Userstring(245));
    for (const TVeskIntersection* B : Model.Buttocks) {
      const float y = Position(*B);
      Thin(P, UV(x0() - ex, y), UV(x1() + ex, y), false, Fmt(y));
      if (Mirror) Thin(P, UV(x0() - ex, -y), UV(x1() + ex, -y), false, Fmt(y));
    }
    const float Bottom = Mirror ? -y1() - ey : -L.DiagonalWidth - ey;
    for (const TVeskIntersection* S : Model.Stations) {
      const float x = Position(*S);
      Thin(P, UV(x, Bottom), UV(x, y1() + ey), true, Fmt(x));
    }
  }

  // --- lines --------------------------------------------------------------------
  void KnuckleLines() {
    const float S = Project.GetSplitSectionLocation();
    V.SetPenWidth(O.ShowFillColor ? lf : 2 * lf);
    V.SetPenStyle(psSolid);
    V.SetPenColor(Colour(Prefs.CreaseColor));
    ForEachLinesplanCrease(Model, [&](const T3DCoordinate& A, const T3DCoordinate& B) {
      SegmentIn(lvProfile, A, B, false);
      if (A.X <= S && B.X <= S) SegmentIn(lvAftBody, A, B, true);
      if (A.X >= S && B.X >= S) SegmentIn(lvForeBody, A, B, true);
      SegmentIn(lvPlan, A, B, Mirror);
    });
  }

  void SegmentIn(TLinesplanView View, const T3DCoordinate& A, const T3DCoordinate& B, bool BothSides) {
    for (int Side = 0; Side < (BothSides ? 2 : 1); ++Side)
      Segment(V, SheetPoint(L, View, A, Side == 1), SheetPoint(L, View, B, Side == 1));
  }

  void Curves() {
    V.SetPenWidth(lf);
    V.SetPenStyle(psSolid);
    const float S = Project.GetSplitSectionLocation();
    V.SetPenColor(Colour(Prefs.StationColor));
    for (TVeskIntersection* Station : Model.Stations)
      DrawCurveInViews(V, L, *Station, lvAftBody | lvForeBody, Mirror, S, Samples);
    V.SetPenColor(Colour(Prefs.ButtockColor));
    for (TVeskIntersection* Buttock : Model.Buttocks) DrawCurveInViews(V, L, *Buttock, lvProfile, Mirror, S, Samples);
    V.SetPenColor(Colour(Prefs.WaterlineColor));
    for (TVeskIntersection* Waterline : Model.Waterlines)
      DrawCurveInViews(V, L, *Waterline, lvPlan, Mirror, S, Samples);
  }

  void Diagonals() {
    for (TVeskIntersection* Diagonal : Model.Diagonals) {
      if (!Diagonal->GetBuild()) Diagonal->Rebuild();
      for (TVeskSpline* Curve : Diagonal->Items) DevelopedDiagonal(*Curve, Diagonal->GetPlane());
    }
  }

  // The diagonal laid flat under the plan's centreline, then its trace in both body
  // plans from its innermost to its outermost point.
  void DevelopedDiagonal(TVeskSpline& Curve, const TVeskPlane& Plane) {
    V.SetPenWidth(1);
    V.SetPenColor(Colour(Prefs.DiagonalColor));
    float Smallest = 0, Largest = 0;
    std::vector<T3DCoordinate> Points;
    for (int i = 0; i <= Samples; ++i) {
      const T3DCoordinate P = Curve.Value(static_cast<long double>(i) / Samples);
      const float Dist = DevelopedDistance(P, Plane);
      Smallest = i == 0 ? Dist : std::min(Smallest, Dist);
      Largest = i == 0 ? Dist : std::max(Largest, Dist);
      Points.push_back(UV(L.PlanOrigin.X + P.X, L.PlanOrigin.Y - Dist));
    }
    Polyline(V, Points);

    V.SetPenWidth(lf);
    V.SetPenColor(Colour(clSilver));
    T2DCoordinate E1, E2;
    if (!DiagonalTrace(Plane, Smallest, Largest, E1, E2)) return;
    for (const T3DCoordinate& P : {L.AftBodyOrigin, L.ForeBodyOrigin}) {
      Segment(V, UV(P.X + E1.X, P.Y + E1.Y), UV(P.X + E2.X, P.Y + E2.Y));
      Segment(V, UV(P.X - E1.X, P.Y + E1.Y), UV(P.X - E2.X, P.Y + E2.Y));
    }
  }

  TVeskViewport& V;
  TVeskCraft& Model;
  const TLinesplanLayout& L;
  const TLinesplanOptions& O;
  const TVeskPreferences& Prefs;
  const TVeskProjectSettings& Project;
  int lf = 1;
  int Samples = ScreenSamples;
  float Draft = 0;
  bool Mirror = false;
  bool Mono = false;
};

}  // namespace

void DrawGridLine(TVeskViewport& Viewport, const T3DCoordinate& Origin, const T3DCoordinate& A,
                  const T3DCoordinate& B, bool Centred, const std::string& Text) {
  const TPoint a = Viewport.ProjectToScreen(AddVector(Origin, A));
  const TPoint b = Viewport.ProjectToScreen(AddVector(Origin, B));
  Canvas* Target = Viewport.GetDrawingCanvas();
  if (!Target) return;
  Target->MoveTo(a.X, a.Y);
  Target->LineTo(b.X, b.Y);
  if (Text.empty()) return;
  TPoint First, Second;
  PlaceGridLabels(a, b, Centred, Target->TextWidth(Text), First, Second);
  Target->TextOut(First.X, First.Y, Text);
  Target->TextOut(Second.X, Second.Y, Text);
}

void PlaceGridLabels(const TPoint& A, const TPoint& B, bool Centred, int TextWidth, TPoint& First, TPoint& Second) {
  if (Centred && A.X == B.X) {
    First = TPoint{A.X - TextWidth / 2, A.Y};
    Second = TPoint{B.X - TextWidth / 2, B.Y};
  } else {
    First = TPoint{B.X, A.Y};
    Second = TPoint{A.X - (A.Y == B.Y && A.X != B.X ? TextWidth : 0), B.Y};
  }
}

int FitLabelFont(TVeskViewport& Viewport, const TLinesplanLayout& Layout) {
  Canvas* Target = Viewport.GetDrawingCanvas();
  int Size = StartFontSize;
  Viewport.SetFontSize(Size);
  if (!Target) return Size;
  const float h = PointDistance(Layout.ModelBoxMax, Layout.ModelBoxMin) / 140;
  const float Limit = h * Viewport.GetScale() * Viewport.GetZoom();
  while (Size > SmallestFontSize && Target->TextHeight("X") > Limit) Viewport.SetFontSize(--Size);
  return Size;
}

void DrawCurveInViews(TVeskViewport& Viewport, const TLinesplanLayout& Layout, TVeskIntersection& Intersection,
                      TLinesplanViews Views, bool PlanMirror, float Split, int Samples) {
  if (!Intersection.GetBuild()) Intersection.Rebuild();
  for (TVeskSpline* Curve : Intersection.Items) {
    std::vector<T3DCoordinate> Points;
    for (int i = 0; i <= Samples; ++i) Points.push_back(Curve->Value(static_cast<long double>(i) / Samples));
    auto Draw = [&](TLinesplanView View, bool BothSides) {
      for (int Side = 0; Side < (BothSides ? 2 : 1); ++Side) {
        std::vector<T3DCoordinate> OnSheet;
        OnSheet.reserve(Points.size());
        for (const T3DCoordinate& P : Points) OnSheet.push_back(SheetPoint(Layout, View, P, Side == 1));
        Polyline(Viewport, OnSheet);
      }
    };
    if (Views & lvProfile) Draw(lvProfile, false);
    if ((Views & lvAftBody) && Curve->FGetMax().X <= Split) Draw(lvAftBody, true);
    if ((Views & lvForeBody) && Curve->FGetMin().X >= Split) Draw(lvForeBody, true);
    if (Views & lvPlan) Draw(lvPlan, PlanMirror);
  }
}

void DrawLinesplan(TVeskViewport& Viewport, TVeskCraft& Model, const TLinesplanLayout& Layout,
                   const TLinesplanOptions& Options) {
  const TBusyCursor Busy;
  TSheetPainter(Viewport, Model, Layout, Options).Paint();
}
