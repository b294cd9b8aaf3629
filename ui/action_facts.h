#pragma once
// What the main window's action rules read: counts and flags taken from the model
// (and from the window itself) at the moment of a refresh. The rules are pure
// functions of these facts, so every state the menus can show is a table case.

#include <string>

class TVeskCraft;
class TVeskCraftAnalysis;

struct TMainActionFacts {
  // The control net.
  int ControlPoints = 0, ControlEdges = 0, ControlFaces = 0, ControlCurves = 0;
  int LayersWithFaces = 0;
  bool EmptyLayer = false;                  // some layer has no control face
  bool DevelopableLayerWithFaces = false;   // some developable layer has control faces
  bool UnusedPoint = false;                 // some control point belongs to no control face
  int LockedPoints = 0;
  // The model's items.
  int Stations = 0, Buttocks = 0, Waterlines = 0, Diagonals = 0, Markers = 0, Flowlines = 0, CriticalPoints = 0;
  int Tanks = 0;
  // The selection.
  int SelectedItems = 0, SelectedPoints = 0, SelectedEdges = 0, SelectedFaces = 0, SelectedCurves = 0;
  int SelectedMarkers = 0, SelectedLockedPoints = 0;
  // Undo: the entries, the position, and the description of the entry the next
  // Undo restores.
  int UndoCount = 0, UndoPosition = 0;
  bool HasUndoDescription = false;
  std::string UndoDescription;
  // The file and the project.
  bool FileChanged = false, FilenameSet = false, MainParticularsSet = false;
  int Precision = 0;
  // What the model shows.
  bool ShowControlNet = false, ShowControlCurves = false, ShowInteriorEdges = false, BothSides = false;
  bool ShowGrid = false, ShowStations = false, ShowButtocks = false, ShowWaterlines = false, ShowDiagonals = false;
  bool ShowHydrostaticData = false, ShowCriticalPoints = false, ShowLeakPointsOnly = false, ShowFlowlines = false;
  bool ShowNormals = false, ShowCurvature = false, ShowMarkers = false, ShowMarkerPoints = false;
  bool ShowTanks = false, ShowSoundingPipes = false, ShowTransparent = false, ShowTankNames = false;
  // The window and the program.
  int ChildWindows = 0;
  int RecentFiles = 0;
  bool ManualExists = false;
  // The parameter dialogs of the editing commands are installed.
  bool ParameterDialogs = false;
};

// The model's part of the facts, in one pass over the control points and one over
// the layers. Analysis may be nullptr (no tanks then).
void ReadModelFacts(const TVeskCraft& Model, const TVeskCraftAnalysis* Analysis, TMainActionFacts& Facts);
