#pragma once
// TVeskEdit: the editing-command object. Every command a user gives to the model
// is one of its operations; the main window's actions call them. It talks to the
// user only through the platform's message, file-name and parameter-dialog
// services, so every command runs headless in tests.
//
// The program owns it beside the model it edits (the model knows nothing of its
// commands), and it must go before the model does.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editing/edit_dialogs.h"
#include "foundation/vector_math.h"

class TVeskCraft;
class TVeskCriticalPoint;
class TVeskFileBuffer;
struct TOffsetsTable;
class TVeskIntersection;
class TVeskMarker;
class TVeskSpline;
class TVeskSubdivisionControlPoint;
class TVeskSubdivisionLayer;
class TVeskViewport;
enum TVeskViewType : int32_t;
enum TVeskIntersectionType : uint8_t;
enum class TVeskMarkerSource;

class TVeskEdit {
public:
  explicit TVeskEdit(TVeskCraft& AModel);
  virtual ~TVeskEdit() = default;
  TVeskEdit(const TVeskEdit&) = delete;
  TVeskEdit& operator=(const TVeskEdit&) = delete;

  TVeskCraft& Model;
  // Not owned; nullptr (no dialogs) cancels every parameter dialog.
  TVeskEditDialogs* Dialogs = nullptr;
  // The copy-values choice persists from one use to the next during the run.
  TVeskAxisTicks CopyValuesTicks;

  // --- recent files (edit.cpp) ---------------------------------------------------
  // The preferences' list, so that the files opened here are the ones stored and
  // read back at the next start: most recent first, at most MaxRecentFiles, names
  // without extension.
  static constexpr int MaxRecentFiles = 10;
  int GetRecentFileCount() const;
  // Empty outside the list.
  std::string GetRecentFile(int Index) const;
  void AddToRecentFiles(const std::string& FileName);

  // --- file commands (edit_file.cpp) ----------------------------------------------
  // The open command: asks for a file, offers to save a changed model, opens.
  virtual void LoadFile();
  // True when the model was read; a refused or unreadable file has been told to
  // the user and leaves the model, its name and its undo list as they were.
  bool FileOpen(const std::string& FileName);
  // Each answers true when the model was written. A failed write has been told to
  // the user, keeps the previous file and its backup, and the model stays changed.
  bool FileSave();
  bool FileSaveAs();
  void CloseFile();
  // For a changed model: "save it first?" with Yes, No and Cancel. True to go on
  // (unchanged, No, or Yes and saved).
  bool SaveChangesFirst();

  // --- background pictures (edit_background.cpp) ------------------------------------
  // Asks for a JPEG or BMP file and makes it the picture of the viewport's view
  // type, replacing an existing one after a question. A picture that cannot be read
  // is told to the user and leaves the model as it was.
  void ImportBackground(TVeskViewport& Viewport);
  // Asks, then drops the picture of the viewport's view type from the model and
  // from every viewport of that view type.
  void BackgroundClear(TVeskViewport& Viewport);

  // --- selection (edit_selection.cpp) -----------------------------------------------
  void SelectAll();
  void DeselectAll();
  void Delete();

  // --- points (edit_points.cpp) ----------------------------------------------------
  TVeskSubdivisionControlPoint* AddPoint();
  void PointCollapse();
  void CopyValues();
  void PointFromMarkers();
  void RemoveUnusedPoints();
  void InsertPlane();
  void PointsLock();
  void PointsUnlock();
  void PointsUnlockAll();
  void PointAlign();

  // --- edges (edit_edges.cpp) -------------------------------------------------------
  void EdgeCollapse();
  void NewEdge();
  void EdgeCrease();
  void EdgeExtrude();
  void EdgeSplit();

  // --- faces and the whole net (edit_faces.cpp) ---------------------------------------
  void RemoveNegative();
  void InvertFace();
  void MirrorFace();
  void NewFace();
  void SubdivideControlNet();

  // --- control curves and the intersections dialog (edit_curves.cpp) -------------------
  void NewCurve();
  void ConvertToMarker();
  // The intersections dialog, its changes one undo entry, or undone when it is not
  // closed with its close button.
  void IntersectionDialog();

  // --- layers (edit_layers.cpp) ------------------------------------------------------
  TVeskSubdivisionLayer* NewLayer();
  void LayerDialog();
  // Deletes the layers without faces, never the last one. Unless Quiet this is an
  // undo entry of its own and the count is told.
  void DeleteEmptyLayers(bool Quiet);
  void LayerAutoGroup();
  void LayerIntersection();

  // --- the model check (edit_check.cpp) -------------------------------------------------
  // Repairs the control net: double edges (ShowResult only), consistent normals
  // pointing outward; counts edges of more than two faces and lists leak points.
  // ShowResult tells the user what was found.
  void CheckModel(bool ShowResult);

  // --- new model and primitives (edit_new_model.cpp) --------------------------------
  // A parametric hull from the built-in parent form in place of the model, with its
  // stations, buttocks and waterlines; false (the model untouched, no undo entry)
  // when the user backs out of the save question, the save or the dialog.
  bool NewModel();
  // A smooth open cylinder, or a box of creased faces, on the active layer (a new
  // one when asked or when there is none).
  void AddCylinder();
  void AddBox();

  // --- transformations (edit_transform.cpp) -------------------------------------------
  // Rotate, scale or move the selected points (the active one, those of the
  // selected edges and faces), or those of layers chosen in a dialog when nothing
  // is selected. Locked points stay where they are; when every point of the net
  // takes part, a scale or move carries the whole model along.
  void RotateModel();
  void ScaleModel();
  void MoveModel();
  // The whole model, locked points and markers included, moved up or down so that
  // the hull touches z = 0; nothing when it does already.
  void PutAtBaseline();
  // The model's own operations (TVeskCraft), for the editing side.
  void MoveWholeModel(const T3DCoordinate& Vector, bool IncludeLocked, bool AdjustMarkers);
  void ScaleWholeModel(const T3DCoordinate& Factors, bool IncludeLocked, bool AdjustMarkers);
  // The hull-form transformation dialog under one undo entry, kept only when the
  // dialog changed the model and was closed with OK; the entries the dialog made
  // itself go.
  void HullformTransformation();

  // --- developed plates (edit_plates.cpp) -----------------------------------------------
  // Unrolls every developable layer into plates, draws the model's stations,
  // waterlines, buttocks and diagonals on them and shows them in the plates
  // viewer; the plates are released when it closes. The model is not changed.
  void DevelopLayers();

  // --- exports (edit_export*.cpp) -------------------------------------------------------
  // Each asks for the file (in the export folder, which it remembers; Michlet's
  // does not) and writes it safely: a failed write is told and leaves a previous
  // file as it was. None changes the model, beyond the corrections of the silent
  // model check that STL and Michlet run first.
  // Sections of the stations, multi body (".hll") or single body (".app").
  void ExportArchimedes();
  void ExportGHS();
  void ExportOffsets();
  // The points of the refined mesh.
  void ExportCoordinates();
  void ExportSTL();
  // Stations, buttocks and waterlines as flat drawings into the folder and the
  // units of the 2D DXF dialog: one file per kind or per intersection.
  void ExportDXF2DPolylines();
  void ExportDXF3DPolylines();
  void ExportDXFFaces();
  void ExportVXE();
  // The selected faces, or those of layers chosen in a dialog; no face stays
  // selected afterwards.
  void ExportPart();
  void ExportMarkers();
  // The refined mesh, or the control net when its filter is chosen.
  void ExportObj();
  // The Michlet input file from the Michlet dialog; an imperial model is written
  // as its metric copy and comes back as it was.
  void ExportMichlet();

  // --- analyses and reports (edit_analysis.cpp) -------------------------------------
  // Shows a report in the report viewer, which takes the pictures (the n-th IMG
  // with a SRC gets the n-th). It opens at the preferences' zoom, and the zoom
  // chosen there is kept in them for the next report. A report the viewer cannot
  // read has been told to the user and shows no window.
  void ShowReport(const std::vector<std::string>& Lines, const std::string& Title, TVeskReportPictures Pictures);
  // The design hydrostatics report of the model at its project draft; it needs the
  // main particulars and checks the model first unless the project says not to.
  void DesignHydrostatics();
  // The hydrostatics table over the project's range of drafts. The range the form
  // closes with is stored in the project settings, one undo entry when it changed.
  void HydrostaticsDialog();
  // The stability criteria editor on the program's criteria list, for this model.
  void EditCriteria();
  // The resistance calculations of the model.
  void ViewResistance();

  // --- undo (edit_undo.cpp) ----------------------------------------------------------
  // Lists the undo entries with the current state as the last one and returns the
  // model to the entry the user selects; Cancel leaves the list and its position
  // as they were.
  void ShowUndoHistory();

  // --- markers, critical points and flow lines (edit_selection.cpp) -----------------
  void AddMarker(TVeskMarker* Marker);
  void DeleteMarkers();
  TVeskCriticalPoint* AddCriticalPoint();
  // Point: picked in view ViewType (body plan (y, z), profile (x, z), plan (x, y)).
  void AddFlowline(const T2DCoordinate& Point, uint8_t ViewType);

  // --- marker import (edit_import.cpp) -----------------------------------------------
  // The command: asks for a DXF, IGES, text or marker file and adds a marker per
  // curve in it, after asking whether existing markers go. One undo entry; a file
  // that cannot be used is told and changes nothing.
  void ImportMarkers();
  // The same for the contents of a file of that kind, as the command reads them.
  void ImportMarkers(TVeskMarkerSource Source, std::string_view Bytes);
  // A marker for each curve, and a station or a waterline where a curve lies in
  // such a plane; the curves are used up. No undo entry (the caller makes it).
  void AddMarkers(std::vector<std::unique_ptr<TVeskSpline>>& Curves);

  // --- hull imports (edit_hull_import.cpp, edit_surface_import.cpp,
  //     edit_offsets_import.cpp) ---------------------------------------------------------
  // Each command asks for its file and hands the contents to the import of the same
  // name. An import reads the whole file before it touches the model: a file it
  // refuses has been told and leaves the model, its name, changed flag and undo
  // list as they were (true when the model took the file). An accepted import is
  // one undo entry. Most replace the model (after the save question); a part, the
  // exchange file and the wave elevations go into it.
  void ImportCarene();
  bool ImportCarene(std::string_view Bytes, const std::string& FileName);
  void ImportChines();
  bool ImportChines(std::string_view Bytes, const std::string& FileName);
  virtual void ImportHullFile();
  bool ReadHullFile(std::string_view Bytes, const std::string& FileName);
  void ImportVXE();
  bool ImportVXE(TVeskFileBuffer& Buffer, const std::string& FileName);
  void ImportVRML();
  bool ImportVRML(std::string_view Bytes, const std::string& FileName);
  void ImportPart();
  bool ImportPart(TVeskFileBuffer& Buffer, const std::string& FileName);
  void ImportSurface();
  bool ImportSurface(std::string_view Bytes, const std::string& FileName);
  void ImportMichletWaves();
  bool ImportMichletWaves(std::string_view Bytes, const std::string& FileName);
  void ImportPolyCad();
  bool ImportPolyCad(std::string_view Bytes, const std::string& FileName);
  void ImportOffsets();
  bool ImportOffsets(std::string_view Bytes, const std::string& FileName);
  // Adds Marker with the ends of its curve that run along the centre plane cut off.
  void AddTrimmedMarker(TVeskMarker* Marker);

  // --- intersections (edit_intersections.cpp) ------------------------------------------
  // A station, buttock, waterline or diagonal at Distance, built at once: nullptr
  // when the model has one within 1e-5 already or the plane misses the hull. No
  // undo entry and no FileChanged: the callers make both.
  TVeskIntersection* AddIntersection(TVeskIntersectionType Kind, float Distance);
  // Into the list of its kind, which stays in ascending order of distance.
  void InsertIntersection(TVeskIntersection* Intersection);

private:
  // edit_export_hull.cpp: true when the project's main particulars are set;
  // otherwise the user is told to set them first.
  bool MainParticularsSet() const;
  // edit_hull_import.cpp: the open dialog of an import, starting in the import
  // directory; false when cancelled.
  bool AskImportFile(const char* Filter, std::string& FileName) const;
  // The same, with the file's contents, read under the name with the format's
  // Extension (none when empty); false when cancelled or when the file could not be
  // read (told).
  bool AskImportFile(const char* Filter, std::string_view Extension, std::string& FileName, std::string& Bytes) const;
  // The folder of an accepted import's file becomes the import directory.
  void TakeImportDirectory(const std::string& FileName);
  // The steps of an import that replaces the model, once the file has been read:
  // the save question (when AskToSave; false when the user backs out), one undo
  // entry, the model cleared, Build, and the model named after the file, changed.
  bool ReplaceModel(const std::string& UndoText, const std::string& FileName, bool AskToSave,
                    const std::function<void()>& Build);
  // edit_offsets_import.cpp: the net, sections and markers of a table of offsets.
  void BuildOffsetsHull(const TOffsetsTable& Table);
  // What the analysis windows run: the silent model check and ShowReport.
  TVeskAnalysisCommands AnalysisCommands();
  // What follows a change of the control net's geometry or topology.
  void GeometryChanged(bool TopologyChanged);
  // edit_layers.cpp: a new layer in the preferences' layer colour, without undo.
  TVeskSubdivisionLayer* AddLayer();
  void SetLocked(bool Locked);
  // The project's length unit ("m", "ft"), written beside the dialogs' lengths.
  std::string LengthUnit() const;
  // edit_new_model.cpp: the layer a primitive goes on; the sections of a new hull.
  TVeskSubdivisionLayer* PrimitiveLayer(bool CreateNewLayer);
  void AddNewModelSections();
  void FireGeometryInfo();
  // edit_selection.cpp: every marker deleted; views fitted where the user has not
  // zoomed, repainted elsewhere.
  void ClearMarkers();
  void FitOrRepaintViews();
  // edit_background.cpp: the index of the model's record of ViewType, -1 for none.
  int BackgroundRecordIndex(TVeskViewType ViewType) const;
  // edit_file.cpp
  std::string SaveTarget() const;
  bool ConfirmReplace(const std::string& Target) const;
  bool WriteModelFile(const std::string& Target);
  // The file the model was last read from or written to: saving over it needs no
  // question.
  std::string FKnownFile;
};
