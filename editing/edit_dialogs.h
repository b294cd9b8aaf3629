#pragma once
// The parameter dialogs of the editing commands, seen from the commands: each
// presets its values, shows itself modally and answers true for OK. The program
// installs the dialog windows; tests script the answers.
//
// Values passed by reference are what the command presets and what it reads
// back after OK; where a method says "receives", the dialog starts from its own
// defaults and the values are only read. After Cancel they are unspecified.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/hydrostatics_range.h"
#include "foundation/faster_list.h"
#include "foundation/vector_math.h"
#include "reports/show_report.h"

class TVeskCraft;
class TVeskCriteriaList;
class TVeskDevelopedPatch;
class TVeskIntersection;
class TVeskSubdivisionControlFace;
class TVeskSubdivisionControlPoint;
class TVeskSubdivisionLayer;
class TVeskUndoObject;

// Which coordinates a command copies or adjusts.
struct TVeskAxisTicks {
  bool X = true;
  bool Y = true;
  bool Z = true;
};

// The kind of plane of the insert-plane dialog.
enum TVeskInsertPlaneKind { ipTransverse = 0, ipHorizontal = 1, ipVertical = 2 };

// The plane dialogs' coding: transverse x = Distance, horizontal z = Distance,
// vertical y = Distance.
TVeskPlane PrincipalPlane(TVeskInsertPlaneKind Kind, float Distance);

struct TVeskInsertPlaneValues {
  TVeskInsertPlaneKind Kind = ipTransverse;
  float Distance = 0;
  bool AddControlCurve = false;
};

struct TVeskCylinderValues {
  T3DCoordinate StartPoint{0, 0, 0};
  T3DCoordinate EndPoint{0, 1, 0};
  float Radius = 1;
  // Points around the circle, 4 to 50.
  int32_t NumberOfPoints = 6;
  bool CreateNewLayer = false;
};

struct TVeskBoxValues {
  T3DCoordinate StartPoint{0, 0, 0};
  T3DCoordinate EndPoint{1, 1, 1};
  bool CreateNewLayer = false;
};

struct TVeskNewModelValues {
  // 3 to 1000 each: their product is the number of faces.
  int32_t LongitudinalPointCount = 6;
  int32_t VerticalPointCount = 5;
  float Length = 12;
  float Beam = 3.7f;
  float Draft = 0.5f;
  // 0 metres, 1 feet.
  int32_t Units = 0;
};

// How the select-layers dialog shows the ticked layers live in the model, and
// what it answers.
enum TVeskSelectLayersMode { slmFaces = 0, slmPoints = 1 };

struct TVeskLayerSelection {
  // slmFaces: the control faces of the ticked layers.
  TFasterList<TVeskSubdivisionControlFace> Faces;
  // slmPoints: the control points with faces that lie on ticked layers only or,
  // when the user includes shared points, on any ticked layer.
  TFasterList<TVeskSubdivisionControlPoint> Points;
};

// The 2D DXF export's units, in the order of the dialog's list.
enum TVeskDXFExportUnits { duMeters = 0, duCentimeters = 1, duMillimeters = 2, duFeet = 3, duInch = 4 };

struct TVeskDXFExport2DValues {
  double SegmentLength = 0.1;
  // Read back with a trailing "/" unless empty.
  std::string ExportDirectory;
  TVeskDXFExportUnits Units = duMeters;
  bool CreateIndividualFiles = false;
};

// What the Michlet output dialog is preset with, applied through its setters in
// the order of the fields: a setter's rule may read an earlier value (the wave
// cuts are held to multiples of the length).
struct TVeskMichletValues {
  int32_t StationCount = 31;
  int32_t WaterlineCount = 21;
  float Draft = 0;
  float Length = 0;
  // Knots.
  float StartSpeed = 1;
  float EndSpeed = 5;
  int32_t SpeedCount = 50;
  float Gravity = 9.80665f;
  // Relative to fresh water.
  float WaterDensity = 1.025f;
  float WaterDepth = 10000;
  // The sectorial and the rectangular wave cut.
  float R0 = 0, R1 = 0, Beta = 22.5f;
  int32_t Nr = 100, NBeta = 100;
  float X0 = 0, X1 = 0, Y0 = 0, Y1 = 0;
  int32_t Nx = 100, Ny = 100;
};

// The name of a file to write, empty when the user chose none.
using TVeskAskFileName = std::function<std::string()>;

// Adds an intersection of Kind (1 station .. 4 diagonal) at Distance unless one
// exists within 1e-5; the new one, or nullptr.
using TVeskAddIntersection = std::function<TVeskIntersection*(uint8_t Kind, float Distance)>;

// What the layer dialog's buttons run: a new layer (its own undo entry), and the
// removal of the empty layers (its own undo entry and message).
struct TVeskLayerCommands {
  std::function<TVeskSubdivisionLayer*()> NewLayer;
  std::function<void()> DeleteEmptyLayers;
};

// What an analysis window runs besides its own calculation: the silent model
// check before it calculates, and the report viewer.
struct TVeskAnalysisCommands {
  std::function<void()> CheckModel;
  TVeskShowReport ShowReport;
};

class TVeskEditDialogs {
public:
  virtual ~TVeskEditDialogs() = default;
  // "Copy values.": the three ticks, preset with the previous choice.
  virtual bool ExecuteCopyValues(TVeskAxisTicks& Ticks) = 0;
  // "Project points on a line.".
  virtual bool ExecutePointAlign(TVeskAxisTicks& Ticks) = 0;
  // "Insert multiple points": Min and Max are the model's extents, shown as the
  // range of the distance. Values receives the answer.
  virtual bool ExecuteInsertPlane(const T3DCoordinate& Min, const T3DCoordinate& Max,
                                  TVeskInsertPlaneValues& Values) = 0;
  // "Intersections": edits the model's stations, buttocks, waterlines and
  // diagonals in place, adding through AddIntersection. True when closed with its
  // close button; anything else means the caller restores the model.
  virtual bool ExecuteIntersections(TVeskCraft& Model, const TVeskAddIntersection& AddIntersection) = 0;
  // "Extrusion vector", UnitText beside the three components.
  virtual bool ExecuteExtrusionVector(const std::string& UnitText, T3DCoordinate& Vector) = 0;
  // The rotation, scale or translation vector: the window's caption and the unit
  // text beside the three values.
  virtual bool ExecuteRotate(const std::string& Caption, const std::string& UnitText, T3DCoordinate& Values) = 0;
  virtual bool ExecuteCylinder(const std::string& UnitText, TVeskCylinderValues& Values) = 0;
  virtual bool ExecuteBox(const std::string& UnitText, TVeskBoxValues& Values) = 0;
  // "New model.": Values receives the answer.
  virtual bool ExecuteNewModel(TVeskNewModelValues& Values) = 0;
  // "Mirror": Plane and ConnectToExistingPoints receive the answer.
  virtual bool ExecuteMirrorPlane(TVeskPlane& Plane, bool& ConnectToExistingPoints) = 0;
  // "Select layers.": the layers that own faces, ticked when visible. While it is
  // open the model's selection follows the ticks; the display switches it changes
  // are back afterwards, whatever happens. Selection receives the answer.
  virtual bool ExecuteSelectLayers(TVeskCraft& Model, TVeskSelectLayersMode Mode, TVeskLayerSelection& Selection) = 0;
  // "Intersect two layers.": Layer1 and Layer2 receive the two layers chosen among
  // Layers (nullptr when none).
  virtual bool ExecuteIntersectLayers(const std::vector<TVeskSubdivisionLayer*>& Layers,
                                      TVeskSubdivisionLayer*& Layer1, TVeskSubdivisionLayer*& Layer2) = 0;
  // "Layer properties.": edits the model's layers in place. The whole visit is one
  // undo entry, user text 244, which the dialog makes: kept when it is closed with
  // "Done" (true) after a change, and the model put back from it otherwise. The
  // entries Commands make while it is open are dropped when it closes.
  virtual bool ExecuteLayerProperties(TVeskCraft& Model, const TVeskLayerCommands& Commands) = 0;
  // "Export intersections to DXF as 2D polylines.".
  virtual bool ExecuteDXFExport2D(TVeskDXFExport2DValues& Values) = 0;
  // "Undo history.": Chosen receives the entry to return to (one of the model's
  // undo objects), nullptr when none is selected.
  virtual bool ExecuteUndoHistory(TVeskCraft& Model, TVeskUndoObject*& Chosen) = 0;
  // "Hullform transformation.": may transform the hull while it is open, making
  // undo entries of its own; Modified receives whether it changed the model (also
  // when it is cancelled). Cancels, unchanged, where no window is installed.
  virtual bool ExecuteHullformTransformation(TVeskCraft& /*Model*/, bool& Modified) {
    Modified = false;
    return false;
  }
  // "Michlet file generator.": on OK, AskFileName names the file and the Michlet
  // input file is written there (nothing without a name); a failed write throws
  // EFileError and leaves a previous file as it was. Cancels where no window is
  // installed.
  virtual bool ExecuteMichletOutput(TVeskCraft& /*Model*/, const TVeskMichletValues& /*Values*/,
                                    const TVeskAskFileName& /*AskFileName*/) {
    return false;
  }
  // The developed-plates viewer: lays Model's plates out on a sheet and lets the
  // user move, turn, mirror, show and hide them and write their outlines. The
  // caller owns the plates; they point into the refined mesh, which nothing
  // rebuilds while the viewer is open. The viewer reorders the list (the chosen
  // plate goes last). True when it closed with OK; cancels where no window is
  // installed.
  virtual bool ExecuteDevelopedPlates(TVeskCraft& /*Model*/, TFasterList<TVeskDevelopedPatch>& /*Plates*/) {
    return false;
  }
  // "Hydrostatics": calculates and reports the hydrostatics of Model over the
  // range of drafts, starting from Range, through Commands. True when closed with
  // its close button; Range then receives the values the form shows. Cancels where
  // no window is installed.
  virtual bool ExecuteHydrostatics(TVeskCraft& /*Model*/, TVeskHydrostaticsRange& /*Range*/,
                                   const TVeskAnalysisCommands& /*Commands*/) {
    return false;
  }
  // The stability criteria editor on List, for Model (its preferences name the
  // criteria folder). True when closed with OK while List.Modified is false: only
  // then do the changes stay (TVeskCriteriaList::Edit puts the list back
  // otherwise). Cancels where no window is installed.
  virtual bool ExecuteCriteriaEditor(TVeskCraft& /*Model*/, TVeskCriteriaList& /*List*/) { return false; }
  // "Resistance calculations.": edits Model's resistance settings in place and
  // shows their report through Commands. Cancels where no window is installed.
  virtual bool ExecuteResistance(TVeskCraft& /*Model*/, const TVeskAnalysisCommands& /*Commands*/) { return false; }
  // The keel and rudder wizard: one window for the whole run, so its inputs keep
  // their values between openings; each Send while it is open adds a layer with
  // an undo entry of its own. True when it closed with OK; cancels where no
  // window is installed.
  virtual bool ExecuteKeelWizard(TVeskCraft& /*Model*/) { return false; }
};
