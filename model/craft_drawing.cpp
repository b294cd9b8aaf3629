// The model paints itself into one viewport: intersections or the reference grid,
// markers, the surface with the colours and switches of the preferences and the
// display, the attachments' items (tanks), hydrostatic labels, flow lines, critical
// points and the curvature legend, in that order.

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/geometry_utils.h"
#include "foundation/user_strings.h"
#include "geometry/curves/spline.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/craft_attachment.h"
#include "model/craft_base.h"
#include "model/display.h"
#include "model/intersection.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "viewport/viewport.h"

namespace {

void DrawIntersections(const TFasterList<TVeskIntersection>& List, TVeskViewport& Viewport) {
  for (TVeskIntersection* Item : List) Item->Draw(Viewport);
}

void DrawItems(const TFasterList<TVeskCraftBase>& List, TVeskViewport& Viewport) {
  for (TVeskCraftBase* Item : List) Item->Draw(Viewport);
}

std::string Dimension(TVeskUnitSystem Units, float Value) {
  std::string Text;
  FormatFeetInches(Units, Text, Value);
  return Text;
}

// ---------------------------------------------------------------------------
// The reference grid of the parallel views

class TReferenceGrid {
public:
  TReferenceGrid(TVeskCraft& Model, TVeskViewport& Viewport)
      : FModel(Model), FViewport(Viewport), FCanvas(*Viewport.GetDrawingCanvas()),
        FView(Viewport.GetViewType()), FUnits(Model.GetProjectSettings().GetUnits()) {}

  void Draw() {
    SetUpPenAndFont();
    if (FView != fvProfile) DrawCentreline();
    if (FView != fvPlan) DrawBaseAndDesignWaterline();
    if (FView != fvBodyplan)
      for (TVeskIntersection* Station : FModel.Stations) DrawStation(*Station);
    if (FView == fvBodyplan)
      for (TVeskIntersection* Diagonal : FModel.Diagonals) DrawDiagonal(*Diagonal);
    if (FView != fvProfile)
      for (TVeskIntersection* Buttock : FModel.Buttocks) DrawButtock(*Buttock);
    if (FView != fvPlan)
      for (TVeskIntersection* Waterline : FModel.Waterlines) DrawWaterline(*Waterline);
  }

private:
  void SetUpPenAndFont() {
    const TVeskPreferences& Preferences = FModel.GetPreferences();
    const T3DCoordinate Min = FViewport.GetMin(), Max = FViewport.GetMax();
    const T3DCoordinate E = SetCoordinate(0.03f * (Max.X - Min.X), 0.03f * (Max.Y - Min.Y), 0.03f * (Max.Z - Min.Z));
    FB1 = SetCoordinate(Min.X - E.X, Min.Y - E.Y, Min.Z - E.Z);
    FB2 = SetCoordinate(Max.X + E.X, Max.Y + E.Y, Max.Z + E.Z);
    FViewport.SetPenColor(Preferences.GridColor);
    FViewport.SetPenWidth(1);
    FViewport.SetPenStyle(psSolid);
    FViewport.SetFontName("Arial");
    FViewport.SetFontColor(Preferences.GridFontColor);
    const long double DX = FB2.X - FB1.X, DY = FB2.Y - FB1.Y, DZ = FB2.Z - FB1.Z;
    const long double D = std::sqrt(DX * DX + DY * DY + DZ * DZ) / 140;
    const long double Limit = D * 1.2L * FViewport.GetScale() * FViewport.GetZoom();
    int Size = 8;
    FViewport.SetFontSize(Size);
    while (FCanvas.TextHeight("X") > Limit && Size >= 4) FViewport.SetFontSize(--Size);
    FH = FCanvas.TextHeight("X");
    FViewport.SetBrushStyle(bsClear);
  }

  void Line(const T3DCoordinate& A, const T3DCoordinate& B) {
    FP1 = FViewport.ProjectToScreen(A);
    FP2 = FViewport.ProjectToScreen(B);
    FCanvas.MoveTo(FP1.X, FP1.Y);
    FCanvas.LineTo(FP2.X, FP2.Y);
  }

  int Width(const std::string& Text) const { return FCanvas.TextWidth(Text); }
  void Text(int X, int Y, const std::string& Label) { FCanvas.TextOut(X, Y, Label); }

  // The centreline, base line and design waterline stand out: wide, labelled in red.
  void BeginMainLine() {
    FViewport.SetFontColor(clRed);
    FViewport.SetPenWidth(2);
  }
  void EndMainLine() {
    FViewport.SetPenWidth(1);
    FViewport.SetFontColor(FModel.GetPreferences().GridFontColor);
  }

  void DrawCentreline() {
    BeginMainLine();
    Line(SetCoordinate(FB1.X, 0, FB1.Z), SetCoordinate(FB2.X, 0, FB2.Z));
    const std::string Label = Userstring(183);
    const int W = Width(Label);
    if (FView == fvBodyplan) {
      Text(FP1.X - W / 2, FP1.Y, Label);
      Text(FP2.X - W / 2, FP2.Y - FH, Label);
    } else {
      Text(FP1.X - W, FP1.Y - FH, Label);
      Text(FP2.X, FP2.Y - FH, Label);
    }
    EndMainLine();
  }

  void DrawBaseAndDesignWaterline() {
    BeginMainLine();
    Line(SetCoordinate(FB1.X, FB1.Y, 0), SetCoordinate(FB2.X, FB2.Y, 0));
    const std::string Base = Userstring(184) + " " + Dimension(FUnits, 0);
    Text(FP1.X, FP1.Y - FH, Base);
    Text(FP2.X - Width(Base), FP2.Y - FH, Base);
    const TVeskProjectSettings& Settings = FModel.GetProjectSettings();
    if (Settings.GetMainParticularsSet()) {
      const float T = Settings.GetDraft();
      Line(SetCoordinate(FB1.X, FB1.Y, T), SetCoordinate(FB2.X, FB2.Y, T));
      const std::string Label = Userstring(185) + " " + Dimension(FUnits, T);
      const int W = Width(Label);
      Text(FP1.X - W / 2, FP1.Y - FH, Label);
      Text(FP2.X - W / 2, FP2.Y - FH, Label);
    }
    EndMainLine();
  }

  void DrawStation(const TVeskIntersection& Station) {
    const float X = -Station.Plane.d;
    Line(SetCoordinate(X, FB1.Y, FB1.Z), SetCoordinate(X, FB2.Y, FB2.Z));
    const std::string Label = Dimension(FUnits, X);
    Text(FP1.X, FP1.Y, Label);
    Text(FP2.X, FP2.Y - FH, Label);
  }

  void DrawDiagonal(TVeskIntersection& Diagonal) {
    FViewport.SetPenWidth(1);
    if (!Diagonal.Build) Diagonal.Rebuild();
    for (TVeskSpline* Curve : Diagonal.Items)
      for (float Sign : {1.0f, -1.0f}) {
        TPoint Points[101];
        for (int K = 0; K <= 100; ++K) {
          T3DCoordinate P = Curve->Value(static_cast<long double>(K) / 100);
          P.Y *= Sign;
          Points[K] = FViewport.ProjectToScreen(P);
        }
        FCanvas.Polyline(Points, 101);
      }
  }

  void DrawButtock(const TVeskIntersection& Buttock) {
    const float Y = -Buttock.Plane.d;
    Line(SetCoordinate(FB1.X, Y, FB1.Z), SetCoordinate(FB2.X, Y, FB2.Z));
    std::string Label = Dimension(FUnits, Y);
    if (FView == fvPlan) {
      Text(FP1.X, FP1.Y - FH, Label);
      Text(FP2.X - Width(Label), FP2.Y - FH, Label);
    } else {
      Text(FP1.X, FP1.Y, Label);
      Text(FP2.X, FP2.Y - FH, Label);
    }
    if (FModel.GetDisplay().GetModelView() != mvBoth && FView != fvBodyplan) return;
    Line(SetCoordinate(FB1.X, -Y, FB1.Z), SetCoordinate(FB2.X, -Y, FB2.Z));
    Label = Dimension(FUnits, -Y);
    const int W = Width(Label);
    if (FView == fvPlan) {
      Text(FP2.X - W, FP2.Y, Label);
      Text(FP1.X, FP1.Y, Label);
    } else {
      Text(FP1.X - W, FP1.Y, Label);
      Text(FP2.X - W, FP2.Y - FH, Label);
    }
  }

  void DrawWaterline(const TVeskIntersection& Waterline) {
    const float Z = -Waterline.Plane.d;
    Line(SetCoordinate(FB1.X, FB1.Y, Z), SetCoordinate(FB2.X, FB2.Y, Z));
    const std::string Label = Dimension(FUnits, Z);
    Text(FP1.X, FP1.Y - FH, Label);
    Text(FP2.X - Width(Label), FP2.Y - FH, Label);
  }

  TVeskCraft& FModel;
  TVeskViewport& FViewport;
  Canvas& FCanvas;
  const TVeskViewType FView;
  const TVeskUnitSystem FUnits;
  T3DCoordinate FB1, FB2;
  TPoint FP1, FP2;
  int FH = 0;
};

// ---------------------------------------------------------------------------
// Intersections around the surface

void DrawIntersectionsBeforeSurface(TVeskCraft& Model, TVeskViewport& Viewport) {
  const TVeskDisplay& Display = Model.GetDisplay();
  const TVeskViewType View = Viewport.GetViewType();
  if (View == fvPerspective) {
    if (Display.GetShowStations()) DrawIntersections(Model.Stations, Viewport);
    if (Display.GetShowButtocks()) DrawIntersections(Model.Buttocks, Viewport);
    if (Display.GetShowWaterlines()) DrawIntersections(Model.Waterlines, Viewport);
    if (Display.GetShowDiagonals()) DrawIntersections(Model.Diagonals, Viewport);
    return;
  }
  const bool Grid = Display.GetShowGrid();
  if (Grid) {
    if (Viewport.GetDrawingCanvas()) TReferenceGrid(Model, Viewport).Draw();
  } else {
    // The intersections this view sees edge-on, as lines across the hull.
    if (View != fvBodyplan && Display.GetShowStations()) DrawIntersections(Model.Stations, Viewport);
    if (View != fvProfile && Display.GetShowButtocks()) DrawIntersections(Model.Buttocks, Viewport);
    if (View != fvPlan && Display.GetShowWaterlines()) DrawIntersections(Model.Waterlines, Viewport);
    if (Display.GetShowDiagonals()) DrawIntersections(Model.Diagonals, Viewport);
  }
  // The intersections this view sees in their true shape. Without the grid the
  // diagonals have been drawn above already.
  if (View == fvBodyplan && Display.GetShowStations()) DrawIntersections(Model.Stations, Viewport);
  if (View == fvProfile && Display.GetShowButtocks()) DrawIntersections(Model.Buttocks, Viewport);
  if (View == fvPlan && Display.GetShowWaterlines()) DrawIntersections(Model.Waterlines, Viewport);
  if (Grid && View != fvBodyplan && Display.GetShowDiagonals()) DrawIntersections(Model.Diagonals, Viewport);
}

void DrawIntersectionsOverShading(TVeskCraft& Model, TVeskViewport& Viewport) {
  const TVeskDisplay& Display = Model.GetDisplay();
  if (Viewport.GetViewType() == fvPerspective || Viewport.GetViewportMode() == vmWireFrame || !Display.GetShowGrid())
    return;
  if (Display.GetShowStations()) DrawIntersections(Model.Stations, Viewport);
  if (Display.GetShowButtocks()) DrawIntersections(Model.Buttocks, Viewport);
  if (Display.GetShowWaterlines()) DrawIntersections(Model.Waterlines, Viewport);
  if (Display.GetShowDiagonals()) DrawIntersections(Model.Diagonals, Viewport);
}

// ---------------------------------------------------------------------------
// The surface

void PrepareSurface(TVeskCraft& Model) {
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  const TVeskDisplay& Display = Model.GetDisplay();
  const TVeskPreferences& Preferences = Model.GetPreferences();
  const TVeskProjectSettings& Settings = Model.GetProjectSettings();
  Surface.Color = clGray;
  Surface.FSetShowControlNet(Display.GetShowControlNet());
  Surface.ShowInteriorEdges = Display.GetShowInteriorEdges();
  Surface.ShowNormals = Display.GetShowNormals();
  Surface.ShowLeakPointsOnly = Display.GetShowLeakPointsOnly();
  Surface.ShowCurvature = Display.GetShowCurvature();
  Surface.CurvatureScale = Display.GetCurvatureScale();
  Surface.ShowControlCurves = Display.GetShowControlCurves();
  Surface.DrawMirror = Display.GetModelView() == mvBoth;
  Surface.ControlPointSize = Preferences.PointSize;
  Surface.CreaseColor = Preferences.CreaseColor;
  Surface.CreaseEdgeColor = Preferences.CreaseEdgeColor;
  Surface.EdgeColor = Preferences.EdgeColor;
  Surface.CreasePointColor = Preferences.CreasePointColor;
  Surface.RegularPointColor = Preferences.RegularPointColor;
  Surface.CornerPointColor = Preferences.CornerPointColor;
  Surface.DartPointColor = Preferences.DartPointColor;
  Surface.SelectColor = Preferences.SelectColor;
  Surface.LayerColor = Preferences.LayerColor;
  Surface.NormalColor = Preferences.NormalColor;
  Surface.LeakPointColor = Preferences.LeakPointColor;
  Surface.CurvaturePlotColor = Preferences.CurvaturePlotColor;
  Surface.ControlCurveColor = Preferences.ControlCurveColor;
  Surface.ZebraStripeColor = Preferences.ZebraStripeColor;
  Surface.ShadeUnderWater = Settings.GetShadeUnderwater();
  if (Surface.ShadeUnderWater) {
    Surface.WaterlinePlane = TVeskPlane{0, 0, 1, -Settings.GetDraft()};
    Surface.UnderWaterColor = Settings.GetUnderwaterColor();
  }
}

// ---------------------------------------------------------------------------
// The legend of the Gaussian-curvature view

void DrawCurvatureLegend(const TVeskCraft& Model, TVeskViewport& Viewport) {
  const TVeskSubdivisionSurface& Surface = Model.GetSurface();
  if (Surface.FGetNumberOfControlFaces() == 0) return;
  const float MinCurvature = Surface.MinGaussCurvature, MaxCurvature = Surface.MaxGaussCurvature;
  if (!(MaxCurvature - MinCurvature > 1e-7f)) return;
  Canvas* Target = Viewport.GetDrawingCanvas();
  if (!Target) return;
  constexpr int Steps = 21;
  const int ClientHeight = Viewport.ClientHeight();
  int H = std::max(static_cast<int>(std::nearbyint(ClientHeight * 0.5)), 100);
  if (ClientHeight * 0.9 < H) H = static_cast<int>(std::nearbyint(ClientHeight * 0.9));
  H = std::min(H, 250);
  const int S = static_cast<int>(std::nearbyint(H / static_cast<double>(Steps)));
  H = Steps * S;

  Viewport.SetPenColor(Viewport.GetColor());
  Viewport.SetPenStyle(psSolid);
  Viewport.SetPenWidth(1);
  Viewport.SetBrushStyle(bsClear);
  Target->Rectangle(5, 5, 25, 5 + H);
  Viewport.SetFontName("Arial");
  Viewport.SetFontSize(8);
  Viewport.SetFontColor(Model.GetPreferences().GridFontColor);
  for (int I = 1; I <= Steps; ++I) {
    const int Top = 5 + (I - 1) * S, Bottom = Top + S;
    uint8_t R, G, B;
    SpectrumColor(static_cast<float>(I) / Steps, R, G, B);
    Viewport.SetBrushStyle(bsSolid);
    Viewport.SetBrushColor(RGBColor(R, G, B));
    Target->FillRect(TRect{5, Top, 25, Bottom});
    if (I % 2 == 0) continue;
    const double F = (I - 1) / 20.0;
    const double Value = F >= 0.5 ? MinCurvature * (F - 0.5) * 2 : MaxCurvature * (0.5 - F) * 2;
    const std::string Label = FormatFloatPrecision(Value, 7, 3);
    Viewport.SetBrushStyle(bsClear);
    Target->TextOut(30, (Top + Bottom - Target->TextHeight(Label)) / 2, Label);
  }
}

}  // namespace

void TVeskCraft::Draw(TVeskViewport& Viewport) {
  TVeskSubdivisionSurface& Surface = GetSurface();
  // The surface alone: the model's Rebuild would also fit every view anew, which
  // would throw the user's zoom away in the middle of a drag.
  if (!Surface.FGetBuild()) Surface.Rebuild();
  Surface.SplitSectionLocation = GetProjectSettings().GetSplitSectionLocation();
  const TVeskDisplay& Display = GetDisplay();
  const bool Wireframe = Viewport.GetViewportMode() == vmWireFrame;

  DrawIntersectionsBeforeSurface(*this, Viewport);
  if (Display.GetShowMarkers() && Wireframe) DrawItems(Markers, Viewport);
  PrepareSurface(*this);
  Surface.Draw(Viewport);
  DrawIntersectionsOverShading(*this, Viewport);
  for (const std::unique_ptr<TVeskCraftAttachment>& Attachment : FAttachments) Attachment->DrawItems(Viewport);
  if (Wireframe && Display.GetShowHydrostaticData())
    for (int I = 0; I < GetAttachmentCount(); ++I) GetAttachment(I)->DrawHydrostatics(Viewport);
  if (Display.GetShowFlowlines()) DrawItems(Flowlines, Viewport);
  if (Display.GetShowCriticalPoints()) DrawItems(CriticalPoints, Viewport);
  if (Viewport.GetViewportMode() == vmShadeGauss) DrawCurvatureLegend(*this, Viewport);
}
