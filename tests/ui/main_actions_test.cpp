// The main window's action table and its rules, as pure functions of the facts
// read from the model: every state the menus show is a case of a table here.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ui/main_actions.h"

namespace {

// What the rule of an action says, whether or not its command exists yet.
bool Allowed(const char* Name, const TMainActionFacts& F) {
  const int Index = MainActionIndex(Name);
  EXPECT_GE(Index, 0) << Name;
  return Index >= 0 && MainActions()[static_cast<size_t>(Index)].Enabled(F);
}

// The model of a start without a file: one layer, no points, no hull window.
TMainActionFacts Empty() {
  TMainActionFacts F;
  F.EmptyLayer = true;
  F.ShowControlNet = F.ShowStations = F.ShowButtocks = F.ShowWaterlines = F.ShowDiagonals = true;
  F.ShowGrid = F.ShowMarkers = F.ShowMarkerPoints = F.ShowControlCurves = F.ShowCurvature = true;
  F.ShowHydrostaticData = F.ShowFlowlines = F.ShowCriticalPoints = F.ShowNormals = true;
  F.ShowTanks = F.ShowSoundingPipes = F.ShowTransparent = F.ShowTankNames = true;
  return F;
}

// A hull of 40 faces in four windows, shown as it is by default.
TMainActionFacts Hull() {
  TMainActionFacts F = Empty();
  F.ControlPoints = 60;
  F.ControlEdges = 110;
  F.ControlFaces = 40;
  F.LayersWithFaces = 1;
  F.EmptyLayer = false;
  F.ChildWindows = 4;
  F.FilenameSet = true;
  return F;
}

TEST(TMainFormActions, TheTableHoldsEveryActionOnceWithCaptionAndRule) {
  ASSERT_EQ(MainActions().size(), 110u);
  std::set<std::string> Names;
  for (const TMainActionSpec& A : MainActions()) {
    SCOPED_TRACE(A.Name);
    EXPECT_TRUE(Names.insert(A.Name).second);
    EXPECT_NE(std::string(A.Caption), "");
    EXPECT_NE(std::string(A.Hint), "");
    EXPECT_NE(A.Enabled, nullptr);
  }
  EXPECT_EQ(MainActionIndex("NewModel"), 0);
  EXPECT_EQ(MainActionIndex("CascadeWindow"), 109);
  EXPECT_EQ(MainActionIndex("NoSuchAction"), -1);
}

TEST(TMainFormActions, AnActionWithoutItsCommandStaysDisabledWhateverItsRule) {
  const TMainActionStates S = EvaluateMainActions(Hull());
  for (size_t i = 0; i < MainActions().size(); ++i) {
    const TMainActionSpec& A = MainActions()[i];
    SCOPED_TRACE(A.Name);
    if (!A.Handler) EXPECT_FALSE(S.Actions[i].Enabled);
    else EXPECT_EQ(S.Actions[i].Enabled, A.Enabled(Hull()));
  }
}

TEST(TMainFormActions, StartWithoutAFile) {
  TMainActionFacts F = Empty();
  const TMainActionStates S = EvaluateMainActions(F);
  EXPECT_FALSE(S["FileSaveas"].Enabled);
  EXPECT_FALSE(S["FileSave"].Enabled);
  for (const char* Name : {"Undo", "Redo", "ClearUndo", "Delete", "DeselectAll", "PointCollapse", "PointsLock",
                           "PointsUnlock", "CopyValues", "PointAlign", "EdgeExtrude", "EdgeSplit", "NewEdge",
                           "NewFace", "InvertFace", "NewCurve", "ConvertToMarker", "ImportPart",
                           "ImportMichletWaves", "CloseFile", "TileWindow", "CascadeWindow"})
    EXPECT_FALSE(Allowed(Name, F)) << Name;
  EXPECT_FALSE(S.UndoHistoryMenu);
  EXPECT_FALSE(S.RecentFilesMenu);
  for (const char* Name : {"NewLayer", "LayerDialog", "SelectAll", "NewWindow", "NewModel", "LoadFile", "ImportVXE",
                           "ImportSurface", "ImportHullFile", "ImportChines", "ImportCarene", "ImportVRML",
                           "ImportPolyCad", "ImportOffsets", "ExitProgram"})
    EXPECT_TRUE(Allowed(Name, F)) << Name;
  for (const char* Name : {"SelectAll", "NewWindow", "LoadFile", "ExitProgram"}) EXPECT_TRUE(S[Name].Enabled) << Name;
  // Save as once the model is changed or has a file of its own; Save only with a file.
  F.FileChanged = true;
  EXPECT_TRUE(EvaluateMainActions(F)["FileSaveas"].Enabled);
  EXPECT_FALSE(EvaluateMainActions(F)["FileSave"].Enabled);
  F.FileChanged = false;
  F.FilenameSet = true;
  EXPECT_TRUE(EvaluateMainActions(F)["FileSaveas"].Enabled);
  EXPECT_TRUE(EvaluateMainActions(F)["FileSave"].Enabled);
}

TEST(TMainFormActions, UndoAndRedoFollowTheUndoPositionAndUndoNamesItsEntry) {
  TMainActionFacts F = Hull();
  F.UndoCount = 2;
  F.UndoPosition = 2;
  F.HasUndoDescription = true;
  F.UndoDescription = "point move";  // the entry below the position: the second
  TMainActionStates S = EvaluateMainActions(F);
  EXPECT_TRUE(S["Undo"].Enabled);
  EXPECT_FALSE(S["Redo"].Enabled);
  EXPECT_EQ(S.UndoCaption, "Undo point move");
  EXPECT_TRUE(S.UndoHistoryMenu);
  // One Undo: the current state became a third entry and the position is 1.
  F.UndoCount = 3;
  F.UndoPosition = 1;
  F.UndoDescription = "lock points";
  S = EvaluateMainActions(F);
  EXPECT_TRUE(S["Undo"].Enabled);
  EXPECT_TRUE(S["Redo"].Enabled);
  EXPECT_EQ(S.UndoCaption, "Undo lock points");
  // At the bottom of the list Undo goes nowhere and is just "Undo".
  F.UndoPosition = 0;
  F.HasUndoDescription = false;
  S = EvaluateMainActions(F);
  EXPECT_FALSE(S["Undo"].Enabled);
  EXPECT_EQ(S.UndoCaption, "Undo");
}

TEST(TMainFormActions, HidingTheControlNetDisablesWhatWorksOnIt) {
  TMainActionFacts F = Hull();
  F.SelectedMarkers = 1;
  const char* const OnTheNet[] = {"ShowLeakPoints", "AddPoint", "InsertPlane", "PointFromMarkers",
                                  "SubdivideControlNet"};
  F.ParameterDialogs = true;
  for (const char* Name : OnTheNet) EXPECT_TRUE(Allowed(Name, F)) << Name;
  F.ShowControlNet = false;
  for (const char* Name : OnTheNet) EXPECT_FALSE(Allowed(Name, F)) << Name;
  // The leak points read the control net's own state: without points it is
  // disabled, and so are they.
  F = Hull();
  F.ControlPoints = 0;
  EXPECT_FALSE(Allowed("ShowLeakPoints", F));
}

TEST(TMainFormActions, AutoGroupNeedsTheInteriorEdgesShown) {
  TMainActionFacts F = Hull();
  F.ShowInteriorEdges = false;
  EXPECT_FALSE(Allowed("LayerAutoGroup", F));
  F.ShowInteriorEdges = true;
  EXPECT_TRUE(Allowed("LayerAutoGroup", F));
  F.ControlFaces = 1;
  EXPECT_FALSE(Allowed("LayerAutoGroup", F));
}

TEST(TMainFormActions, HydrostaticFeaturesNeedThreeFacesAndTheMainParticulars) {
  TMainActionFacts F = Hull();
  F.ControlFaces = 2;
  F.MainParticularsSet = true;
  EXPECT_FALSE(EvaluateMainActions(F)["ShowHydrostatics"].Enabled);
  F.ControlFaces = 300;
  F.MainParticularsSet = false;
  EXPECT_FALSE(EvaluateMainActions(F)["ShowHydrostatics"].Enabled);
  F.MainParticularsSet = true;
  EXPECT_TRUE(EvaluateMainActions(F)["ShowHydrostatics"].Enabled);
  EXPECT_TRUE(EvaluateMainActions(F)["ShowHydrostatics"].Checked);
}

TEST(TMainFormActions, HiddenStationsAreNoPolylinesButStillOffsets) {
  TMainActionFacts F = Hull();
  F.Stations = 10;
  F.ShowStations = false;
  EXPECT_FALSE(Allowed("ExportDXF2DPolylines", F));
  EXPECT_FALSE(Allowed("ExportDXF3DPolylines", F));
  for (const char* Name : {"ExportOffsets", "ExportArchimedes", "ExportGHS"}) EXPECT_TRUE(Allowed(Name, F)) << Name;
  F.Diagonals = 2;
  EXPECT_FALSE(Allowed("ExportDXF2DPolylines", F));
  EXPECT_TRUE(Allowed("ExportDXF3DPolylines", F));
  F.ShowStations = true;
  EXPECT_TRUE(Allowed("ExportDXF2DPolylines", F));
}

TEST(TMainFormActions, TankEntriesNeedTanksAndTheLastThreeTanksShown) {
  TMainActionFacts F = Hull();
  const char* const Options[] = {"ShowSoundingPipes", "ShowTransparent", "ShowTankNames"};
  TMainActionStates S = EvaluateMainActions(F);
  EXPECT_FALSE(S["ShowTanks"].Enabled);
  for (const char* Name : Options) EXPECT_FALSE(S[Name].Enabled) << Name;
  F.Tanks = 2;
  F.ShowTransparent = false;
  S = EvaluateMainActions(F);
  EXPECT_TRUE(S["ShowTanks"].Enabled);
  EXPECT_TRUE(S["ShowTanks"].Checked);
  for (const char* Name : Options) EXPECT_TRUE(S[Name].Enabled) << Name;
  EXPECT_FALSE(S["ShowTransparent"].Checked);
  EXPECT_TRUE(S["ShowTankNames"].Checked);
  F.ShowTanks = false;
  S = EvaluateMainActions(F);
  EXPECT_TRUE(S["ShowTanks"].Enabled);
  EXPECT_FALSE(S["ShowTanks"].Checked);
  for (const char* Name : Options) EXPECT_FALSE(S[Name].Enabled) << Name;
}

TEST(TMainFormActions, SelectionCountsEnableTheEditCommands) {
  const struct {
    const char* Name;
    int TakesPoints;  // the least number of selected points that enables it
  } Cases[] = {{"PointCollapse", 1}, {"CopyValues", 2}, {"NewEdge", 2}, {"PointAlign", 3}, {"NewFace", 3}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TMainActionFacts F = Hull();
    F.ParameterDialogs = true;
    F.SelectedPoints = F.SelectedItems = Case.TakesPoints - 1;
    EXPECT_FALSE(Allowed(Case.Name, F));
    F.SelectedPoints = F.SelectedItems = Case.TakesPoints;
    EXPECT_TRUE(Allowed(Case.Name, F));
  }
  TMainActionFacts F = Hull();
  F.SelectedPoints = F.SelectedLockedPoints = F.LockedPoints = 2;
  EXPECT_FALSE(Allowed("PointsLock", F));  // all of them are locked already
  EXPECT_TRUE(Allowed("PointsUnlock", F));
  F.SelectedLockedPoints = 1;
  EXPECT_TRUE(Allowed("PointsLock", F));
  // The parameter dialogs of the point commands must be there to ask.
  F.ParameterDialogs = false;
  F.SelectedPoints = 5;
  EXPECT_FALSE(Allowed("CopyValues", F));
  EXPECT_FALSE(Allowed("PointAlign", F));
}

TEST(TMainFormActions, TheEdgeFaceLayerAndIntersectionCommandsThatAskNeedTheirDialogs) {
  TMainActionFacts F = Hull();
  F.SelectedEdges = F.SelectedItems = 1;
  F.LayersWithFaces = 2;
  const char* Asking[] = {"EdgeExtrude", "LayerIntersection", "MirrorFace", "IntersectionDialog"};
  for (const char* Name : Asking) EXPECT_FALSE(Allowed(Name, F)) << Name;
  F.ParameterDialogs = true;
  for (const char* Name : Asking) EXPECT_TRUE(Allowed(Name, F)) << Name;
  // Those that ask nothing do not wait for the dialogs.
  F.ParameterDialogs = false;
  for (const char* Name : {"EdgeSplit", "EdgeCollapse", "EdgeCrease", "NewCurve", "CheckModel", "SubdivideControlNet"})
    EXPECT_TRUE(Allowed(Name, F)) << Name;
}

TEST(TMainFormActions, WindowsAndLayerFactsEnableTheirCommands) {
  TMainActionFacts F = Hull();
  F.ChildWindows = 0;
  for (const char* Name : {"TileWindow", "CascadeWindow", "ImportPart", "AddPoint", "KeelRudderWizard"})
    EXPECT_FALSE(Allowed(Name, F)) << Name;
  EXPECT_TRUE(Allowed("CloseFile", F));  // the model still has points
  F.ControlPoints = 0;
  EXPECT_FALSE(Allowed("CloseFile", F));
  F = Hull();
  EXPECT_FALSE(Allowed("LayerIntersection", F));
  EXPECT_FALSE(Allowed("DevelopLayers", F));
  EXPECT_FALSE(Allowed("RemoveUnusedPoints", F));
  F.LayersWithFaces = 2;
  F.DevelopableLayerWithFaces = true;
  F.UnusedPoint = true;
  F.ParameterDialogs = true;
  EXPECT_TRUE(Allowed("LayerIntersection", F));
  EXPECT_TRUE(Allowed("DevelopLayers", F));
  EXPECT_TRUE(Allowed("RemoveUnusedPoints", F));
  F.ControlFaces = 1;
  EXPECT_FALSE(Allowed("ImportMichletWaves", F));
  F.ControlFaces = 2;
  EXPECT_TRUE(Allowed("ImportMichletWaves", F));
}

TEST(TMainFormActions, RefreshSetsTheMenusAndThePrecision) {
  TMainActionFacts F = Hull();
  F.RecentFiles = 3;
  F.ManualExists = true;
  F.Precision = 2;
  const TMainActionStates S = EvaluateMainActions(F);
  EXPECT_TRUE(S.RecentFilesMenu);
  EXPECT_TRUE(S.HelpEntry);
  EXPECT_EQ(S.Precision, 2);
  EXPECT_FALSE(EvaluateMainActions(Empty()).HelpEntry);
}

}  // namespace
