#include "ui/action_facts.h"

#include "analysis/craft_analysis.h"
#include "geometry/subdivision/layer.h"
#include "geometry/subdivision/point.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/display.h"
#include "model/project_settings.h"
#include "model/undo.h"

namespace {

void ReadNet(const TVeskSubdivisionSurface& Surface, TMainActionFacts& F) {
  F.ControlPoints = Surface.FGetNumberOfControlPoints();
  F.ControlEdges = Surface.FGetNumberOfControlEdges();
  F.ControlFaces = Surface.FGetNumberOfControlFaces();
  F.ControlCurves = Surface.FGetNumberOfControlCurves();
  F.LockedPoints = 0;
  F.UnusedPoint = false;
  for (const TVeskSubdivisionControlPoint* Point : Surface.ControlPoints()) {
    F.LockedPoints += Point->FGetLocked();
    F.UnusedPoint = F.UnusedPoint || Point->FGetNumberOfFaces() == 0;
  }
  F.LayersWithFaces = 0;
  F.EmptyLayer = false;
  F.DevelopableLayerWithFaces = false;
  for (const TVeskSubdivisionLayer* Layer : Surface.Layers()) {
    const bool HasFaces = Layer->FGetNumberOfFaces() > 0;
    F.LayersWithFaces += HasFaces;
    F.EmptyLayer = F.EmptyLayer || !HasFaces;
    F.DevelopableLayerWithFaces = F.DevelopableLayerWithFaces || (HasFaces && Layer->FGetDevelopable());
  }
}

void ReadDisplay(const TVeskDisplay& D, TMainActionFacts& F) {
  F.ShowControlNet = D.GetShowControlNet();
  F.ShowControlCurves = D.GetShowControlCurves();
  F.ShowInteriorEdges = D.GetShowInteriorEdges();
  F.BothSides = D.GetModelView() == mvBoth;
  F.ShowGrid = D.GetShowGrid();
  F.ShowStations = D.GetShowStations();
  F.ShowButtocks = D.GetShowButtocks();
  F.ShowWaterlines = D.GetShowWaterlines();
  F.ShowDiagonals = D.GetShowDiagonals();
  F.ShowHydrostaticData = D.GetShowHydrostaticData();
  F.ShowCriticalPoints = D.GetShowCriticalPoints();
  F.ShowLeakPointsOnly = D.GetShowLeakPointsOnly();
  F.ShowFlowlines = D.GetShowFlowlines();
  F.ShowNormals = D.GetShowNormals();
  F.ShowCurvature = D.GetShowCurvature();
  F.ShowMarkers = D.GetShowMarkers();
  F.ShowMarkerPoints = D.GetShowMarkerPoints();
}

void ReadTanks(const TVeskCraftAnalysis* Analysis, TMainActionFacts& F) {
  F.Tanks = Analysis ? Analysis->TankList.GetCount() : 0;
  const TVeskTankListDisplay* D = Analysis ? &Analysis->TankList.Display : nullptr;
  F.ShowTanks = D && D->ShowTanks;
  F.ShowSoundingPipes = D && D->ShowSoundingPipes;
  F.ShowTransparent = D && D->ShowTransparent;
  F.ShowTankNames = D && D->ShowTankNames;
}

}  // namespace

void ReadModelFacts(const TVeskCraft& Model, const TVeskCraftAnalysis* Analysis, TMainActionFacts& F) {
  ReadNet(Model.GetSurface(), F);
  F.Stations = Model.GetStationCount();
  F.Buttocks = Model.GetButtockCount();
  F.Waterlines = Model.GetWaterlineCount();
  F.Diagonals = Model.GetDiagonalCount();
  F.Markers = Model.GetMarkerCount();
  F.Flowlines = Model.GetFlowlineCount();
  F.CriticalPoints = Model.GetCriticalPointCount();
  ReadTanks(Analysis, F);

  F.SelectedItems = Model.GetSelectedItemCount() + (Analysis ? Analysis->SelectedTanks.Count() : 0);
  F.SelectedPoints = Model.GetSelectedControlPointCount();
  F.SelectedEdges = Model.GetSelectedControlEdgeCount();
  F.SelectedFaces = Model.GetSelectedControlFaceCount();
  F.SelectedCurves = Model.GetSelectedControlCurveCount();
  F.SelectedMarkers = Model.GetSelectedMarkerCount();
  F.SelectedLockedPoints = Model.GetSelectedLockedPointCount();

  F.UndoCount = Model.GetUndoCount();
  F.UndoPosition = Model.UndoPosition;
  const TVeskUndoObject* Below = Model.GetUndoObject(UndoTarget(Model));
  F.HasUndoDescription = Below != nullptr;
  F.UndoDescription = Below ? Below->GetUndoText() : std::string();

  F.FileChanged = Model.GetFileChanged();
  F.FilenameSet = Model.FilenameSet;
  F.MainParticularsSet = Model.GetProjectSettings().GetMainParticularsSet();
  F.Precision = Model.GetPrecision();
  ReadDisplay(Model.GetDisplay(), F);
}
