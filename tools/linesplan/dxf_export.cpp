/*
 * Turns the model's curves and plane positions into the group code and value lines of a 2D DXF.
 * LinesplanDxf makes one TDxfWriter for a single Write call, which readies the surface and its
 * crease chains first, because the view methods read both, and then writes the views between the
 * section's opening and closing lines. Grid lines, curves and knuckles start in model coordinates
 * and go through SheetPoint with the layout given; only the developed diagonals compute their
 * sheet points themselves. All output collects in Out, which also counts the entities.
 */
#include "tools/linesplan/dxf_export.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "foundation/geometry_utils.h"
#include "foundation/user_strings.h"
#include "geometry/dxf_output.h"
#include "geometry/curves/spline.h"
#include "geometry/subdivision/edge.h"
#include "geometry/subdivision/point.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/intersection.h"
#include "model/preferences.h"
#include "model/project_settings.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t ExportFragments = 100;
constexpr int DiagonalVertices = 100;
constexpr int LineDecimals = 6;
constexpr int VertexDecimals = 4;

T3DCoordinate XYZ(float X, float Y, float Z) { return SetCoordinate(X, Y, Z); }

// Where a plane stands along its axis: with ax + by + cz + d = 0 and a unit normal along one axis,
// the waterline z = 3 has d = -3 and gives 3. This holds for stations, buttocks and waterlines,
// not for the oblique planes of diagonals.
float Position(const TVeskIntersection& Intersection) { return -Intersection.GetPlane().d; }

// The curve's own fragment count comes back when this goes.
class TFragmentsKept {
public:
  explicit TFragmentsKept(TVeskSpline& Curve) : FCurve(Curve), FFragments(Curve.FGetFragments()) {}
  ~TFragmentsKept() { FCurve.FSetFragments(FFragments); }
  // A copy would put the count back a second time, possibly over a newer value.
  TFragmentsKept(const TFragmentsKept&) = delete;
  TFragmentsKept& operator=(const TFragmentsKept&) = delete;

private:
  TVeskSpline& FCurve;
  const int32_t FFragments;
};

// A layer of the file: its name and colour index.
struct TDxfLayer {
  std::string Name;
  std::string Color;
};

// Serves one Write call, as that moves Out to the caller. It keeps references to the model and the
// layout, so both must outlive it.
class TDxfWriter {
public:
  TDxfWriter(TVeskCraft& Model, const TLinesplanLayout& Layout, bool MirrorPlanView)
      : Model(Model), L(Layout), Mirror(MirrorShown(Model, MirrorPlanView)) {
    const TVeskPreferences& P = Model.GetPreferences();
    Base = Layer(Userstring(184), P.GridColor);
    Dwl = Layer(Userstring(185), clRed);
    Center = Layer(Userstring(245), clRed);
    WlGrid = Layer("wlgrid", P.GridColor);
    StationGrid = Layer("stationgrid", P.GridColor);
    ButtockGrid = Layer("buttockgrid", P.GridColor);
    DiagonalGrid = Layer("diagonalgrid", P.GridColor);
    Buttocks = Layer("buttocks", P.ButtockColor);
    Stations = Layer("stations", P.StationColor);
    Waterlines = Layer("waterlines", P.WaterlineColor);
    Diagonals = Layer("Diagonals", P.DiagonalColor);
    Knuckles = Layer("Knuckle_lines", P.CreaseColor);
    // Split and Draft are read once, so every view works with the same values.
    Split = Model.GetProjectSettings().GetSplitSectionLocation();
    Draft = Model.GetProjectSettings().GetDraft();
  }

  TLinesplanDxf Write() {
    TVeskSubdivisionSurface& Surface = Model.GetSurface();
    // The crease chains and the edges BodyPlan walks are read from the surface, so one that is not
    // built is rebuilt before either.
    if (!Surface.FGetBuild()) Surface.Rebuild();
    Surface.ExtractCreaseLines(CreaseLines);
    // Only an ENTITIES section is written and no layer table, so each entity brings its own layer
    // name and colour.
    Lines({"0", "SECTION", "2", "ENTITIES"});
    Profile();
    BodyPlan(lvAftBody);
    BodyPlan(lvForeBody);
    Plan();
    Lines({"0", "ENDSEC", "0", "EOF"});
    return std::move(Out);
  }

private:
  static TDxfLayer Layer(const std::string& Name, TColor Color) {
    return {LinesplanLayerName(Name), std::to_string(NearestDxfColorIndex(Color))};
  }
  float x0() const { return L.ModelBoxMin.X; }
  float x1() const { return L.ModelBoxMax.X; }
  float y1() const { return L.ModelBoxMax.Y; }
  float z0() const { return L.ModelBoxMin.Z; }
  float z1() const { return L.ModelBoxMax.Z; }

  void Lines(std::initializer_list<const char*> Values) {
    for (const char* Value : Values) Out.Lines.emplace_back(Value);
  }
  void Pair(const char* Code, const std::string& Value) {
    Out.Lines.emplace_back(Code);
    Out.Lines.push_back(Value);
  }
  void Start(const char* Entity, const TDxfLayer& On) {
    Pair("0", Entity);
    Pair("8", On.Name);
    Pair("62", On.Color);
    // Counts whole entities: a polyline is one whatever its number of vertices, and a curve with a
    // mirror copy is two.
    ++Out.EntityCounts[On.Name];
  }

  // A LINE between two model points mapped into View.
  void Line(const TDxfLayer& On, TLinesplanView View, const T3DCoordinate& A, const T3DCoordinate& B) {
    // Maps the points as given, without a mirror copy; callers that need the other side call again
    // with Y negated.
    const T3DCoordinate U = SheetPoint(L, View, A), V = SheetPoint(L, View, B);
    Start("LINE", On);
    Pair("10", FormatFloatTrimmed(LineDecimals, U.X));
    Pair("20", FormatFloatTrimmed(LineDecimals, U.Y));
    Pair("11", FormatFloatTrimmed(LineDecimals, V.X));
    Pair("21", FormatFloatTrimmed(LineDecimals, V.Y));
  }

  // Expects points already on the sheet. The 66 pair announces that vertices follow and SEQEND
  // ends them; no closing flag is written, so the line stays open.
  void SheetPolyline(const TDxfLayer& On, const TVeskCoordinateArray& SheetPoints) {
    Start("POLYLINE", On);
    Pair("66", "1");
    for (const T3DCoordinate& P : SheetPoints) {
      Pair("0", "VERTEX");
      Pair("8", On.Name);
      Pair("10", FormatFloatTrimmed(VertexDecimals, P.X));
      Pair("20", FormatFloatTrimmed(VertexDecimals, P.Y));
    }
    Pair("0", "SEQEND");
  }

  // The body plans show both sides in any case, the plan only with Mirror, the profile just one.
  bool Mirrored(TLinesplanView View) const { return View == lvAftBody || View == lvForeBody || (View == lvPlan && Mirror); }

  // The points mapped into View, and their mirror copies where the view has them.
  void WriteDxfPointPolyline(const TDxfLayer& On, TLinesplanView View, const TVeskCoordinateArray& Points) {
    // Each side becomes a polyline of its own, so no stroke joins the end of one side to the start
    // of the other.
    for (int Side = 0; Side < (Mirrored(View) ? 2 : 1); ++Side) {
      TVeskCoordinateArray OnSheet;
      OnSheet.reserve(Points.size());
      for (const T3DCoordinate& P : Points) OnSheet.push_back(SheetPoint(L, View, P, Side == 1));
      SheetPolyline(On, OnSheet);
    }
  }

  void WriteDxfSplinePolyline(const TDxfLayer& On, TLinesplanView View, TVeskSpline& Curve) {
    TFloatArray Parameters;
    {
      // The higher fragment count is needed only while the parameters are collected; the end of
      // this block restores the curve's own count, even after an exception. The points are then
      // evaluated from the parameters.
      const TFragmentsKept Kept(Curve);
      Curve.FSetFragments(ExportFragments);
      Parameters = Curve.ExportParameters();
    }
    TVeskCoordinateArray Points;
    Points.reserve(Parameters.size());
    for (const float T : Parameters) Points.push_back(Curve.Value(T));
    WriteDxfPointPolyline(On, View, Points);
  }

  void Curves(const TDxfLayer& On, TLinesplanView View, TVeskIntersection& Intersection) {
    if (!Intersection.GetBuild()) Intersection.Rebuild();
    for (TVeskSpline* Curve : Intersection.Items) WriteDxfSplinePolyline(On, View, *Curve);
  }

  // One polyline per chain. BodyPlan doesn't use this, since it has to choose edge by edge on
  // which side of Split they lie.
  void WriteCreaseLines(TLinesplanView View) {
    for (const TFasterList<TVesksubdivisionPoint>& Chain : CreaseLines) {
      TVeskCoordinateArray Points;
      for (const TVesksubdivisionPoint* P : Chain) Points.push_back(P->FGetCoordinate());
      WriteDxfPointPolyline(Knuckles, View, Points);
    }
  }

  void Profile() {
    // Grid lines overhang the model box at both ends, by 2.5% of its length and 5% of its height:
    // a 40 long box gets 1 at each end, a 6 high one 0.3.
    const float ex = 0.025f * (x1() - x0()), ez = 0.05f * (z1() - z0());
    Line(Base, lvProfile, XYZ(x0() - ex, 0, 0), XYZ(x1() + ex, 0, 0));
    Line(Dwl, lvProfile, XYZ(x0() - ex, 0, Draft), XYZ(x1() + ex, 0, Draft));
    for (const TVeskIntersection* W : Model.Waterlines) {
      const float z = Position(*W);
      Line(WlGrid, lvProfile, XYZ(x0() - ex, 0, z), XYZ(x1() + ex, 0, z));
    }
    // Stations and waterlines are seen edge-on here and appear as straight grid lines; the
    // buttocks are the family drawn as curves.
    for (const TVeskIntersection* S : Model.Stations) {
      const float x = Position(*S);
      Line(StationGrid, lvProfile, XYZ(x, 0, z0() - ez), XYZ(x, 0, z1() + ez));
    }
    for (TVeskIntersection* B : Model.Buttocks) Curves(Buttocks, lvProfile, *B);
    WriteCreaseLines(lvProfile);
  }

  void BodyPlan(TLinesplanView View) {
    const bool Aft = View == lvAftBody;
    // The breadth comes from y1 alone and is used on both sides of the centreline, because a body
    // plan shows both halves.
    const float ey = 0.05f * y1(), ez = 0.05f * (z1() - z0());
    Line(Base, View, XYZ(0, -y1() - ey, 0), XYZ(0, y1() + ey, 0));
    Line(Dwl, View, XYZ(0, -y1() - ey, Draft), XYZ(0, y1() + ey, Draft));
    for (const TVeskIntersection* W : Model.Waterlines) {
      const float z = Position(*W);
      Line(WlGrid, View, XYZ(0, -y1() - ey, z), XYZ(0, y1() + ey, z));
    }
    Line(Center, View, XYZ(0, 0, z0() - ez), XYZ(0, 0, z1() + ez));
    for (const TVeskIntersection* B : Model.Buttocks) {
      const float y = Position(*B);
      Line(ButtockGrid, View, XYZ(0, y, z0() - ez), XYZ(0, y, z1() + ez));
      Line(ButtockGrid, View, XYZ(0, -y, z0() - ez), XYZ(0, -y, z1() + ez));
    }
    // A station exactly at Split belongs to both plans: with Split at 10, one at 8 goes aft, one
    // at 12 fore and one at 10 into each.
    for (TVeskIntersection* S : Model.Stations)
      if (Aft ? Position(*S) <= Split : Position(*S) >= Split) Curves(Stations, View, *S);
    const TVeskSubdivisionSurface& Surface = Model.GetSurface();
    for (int i = 0; i < Surface.FGetNumberOfEdges(); ++i) {
      const TVeskSubdivisionEdge* Edge = Surface.FGetEdge(i);
      if (!Edge->Crease) continue;
      T3DCoordinate A = Edge->StartPoint->FGetCoordinate(), B = Edge->EndPoint->FGetCoordinate();
      // Both ends must lie on this plan's side or at Split itself: with Split at 10, an edge from
      // 6 to 10 is drawn in the aft plan.
      if (Aft ? (A.X > Split || B.X > Split) : (A.X < Split || B.X < Split)) continue;
      Line(Knuckles, View, A, B);
      // A and B are copies, so turning them to the other side leaves the surface's points alone.
      A.Y = -A.Y;
      B.Y = -B.Y;
      Line(Knuckles, View, A, B);
    }
  }

  void Plan() {
    const float ex = 0.025f * (x1() - x0()), ey = 0.05f * (y1() - L.ModelBoxMin.Y);
    Line(Center, lvPlan, XYZ(x0() - ex, 0, 0), XYZ(x1() + ex, 0, 0));
    for (const TVeskIntersection* B : Model.Buttocks) {
      const float y = Position(*B);
      Line(ButtockGrid, lvPlan, XYZ(x0() - ex, y, 0), XYZ(x1() + ex, y, 0));
      if (Mirror) Line(ButtockGrid, lvPlan, XYZ(x0() - ex, -y, 0), XYZ(x1() + ex, -y, 0));
    }
    // Without Mirror the space below the centreline holds the developed diagonals, so the station
    // lines run down past their width: a width of 5 and an overhang of 0.3 end at -5.3. With
    // Mirror they end past the mirrored half breadth instead.
    const float Bottom = Mirror ? -y1() - ey : -L.DiagonalWidth - ey;
    for (const TVeskIntersection* S : Model.Stations) {
      const float x = Position(*S);
      Line(StationGrid, lvPlan, XYZ(x, Bottom, 0), XYZ(x, y1() + ey, 0));
    }
    for (TVeskIntersection* W : Model.Waterlines) Curves(Waterlines, lvPlan, *W);
    for (TVeskIntersection* D : Model.Diagonals) {
      if (!D->GetBuild()) D->Rebuild();
      for (TVeskSpline* Curve : D->Items) DevelopedDiagonal(*Curve, D->GetPlane());
    }
    WriteCreaseLines(lvPlan);
  }

  // The diagonal laid flat under the plan's centreline, and its trace in both body
  // plans from its innermost to its outermost point, on both sides.
  void DevelopedDiagonal(TVeskSpline& Curve, const TVeskPlane& Plane) {
    // The first sample replaces both zeros; otherwise distances from 2 to 5 would report 0 as the
    // smallest.
    float Smallest = 0, Largest = 0;
    TVeskCoordinateArray Points;
    // Both ends are included, which makes 101 points for 100 steps; i = 50 is parameter 0.5.
    for (int i = 0; i <= DiagonalVertices; ++i) {
      const T3DCoordinate P = Curve.Value(static_cast<long double>(i) / DiagonalVertices);
      const float Dist = DevelopedDistance(P, Plane);
      Smallest = i == 0 ? Dist : std::min(Smallest, Dist);
      Largest = i == 0 ? Dist : std::max(Largest, Dist);
      // Already a sheet point, hence SheetPolyline below: the length runs along x and the distance
      // goes down from the plan's origin. With that origin at (10, 20), X = 3 and Dist = 2 give
      // (13, 18).
      Points.push_back(XYZ(L.PlanOrigin.X + P.X, L.PlanOrigin.Y - Dist, 0));
    }
    SheetPolyline(Diagonals, Points);
    T2DCoordinate E1, E2;
    // Without a trace the body plans get no line for this curve, but the developed polyline above
    // stays. E1 and E2 hold the breadth in X and the height in Y.
    if (!DiagonalTrace(Plane, Smallest, Largest, E1, E2)) return;
    for (const float Sign : {1.0f, -1.0f})
      for (const TLinesplanView View : {lvAftBody, lvForeBody})
        Line(DiagonalGrid, View, XYZ(0, Sign * E1.X, E1.Y), XYZ(0, Sign * E2.X, E2.Y));
  }

  TVeskCraft& Model;
  const TLinesplanLayout& L;
  const bool Mirror;
  float Split = 0, Draft = 0;
  TDxfLayer Base, Dwl, Center, WlGrid, StationGrid, ButtockGrid, DiagonalGrid, Buttocks, Stations, Waterlines,
      Diagonals, Knuckles;
  TVeskPointChains CreaseLines;
  TLinesplanDxf Out;
};

}  // namespace

std::string LinesplanLayerName(const std::string& Name) {
  std::string Result = DxfLayerName(Name);
  for (char& C : Result)
    if (std::string_view("<>/\\\":;?*|=`").find(C) != std::string_view::npos) C = '_';
  return Result;
}

TLinesplanDxf LinesplanDxf(TVeskCraft& Model, const TLinesplanLayout& Layout, bool MirrorPlanView) {
  return TDxfWriter(Model, Layout, MirrorPlanView).Write();
}

std::string LinesplanDxfFileName(const std::string& ModelFileName) {
  // The outer stem takes the second extension off: "my.boat.fbm" gives "my.boat_Linesplan" and
  // then "my", while "boat.fbm" gives "boat_Linesplan".
  return fs::path(fs::path(ModelFileName).stem().string() + "_Linesplan").stem().string();
}

fs::path LinesplanBitmapPath(const std::string& ExportDirectory, const std::string& ModelFileName) {
  // The stem is taken once, before the suffix is added, so "my.boat.fbm" keeps its inner dot and
  // gives "my.boat_Linesplan.bmp".
  return fs::path(ExportDirectory) / (fs::path(ModelFileName).stem().string() + "_Linesplan.bmp");
}
