#pragma once
// TVeskEdit: the editing-command object. Every command a user gives to the model
// is one of its operations; the main window's actions call them. It talks to the
// user only through the platform's message, file-name and parameter-dialog
// services, so every command runs headless in tests.
//
// The program owns it beside the model it edits (the model knows nothing of its
// commands), and it must go before the model does.

#include <cstdint>
#include <string>
#include <vector>

#include "editing/edit_dialogs.h"
#include "foundation/vector_math.h"

class TVeskCraft;
class TVeskCriticalPoint;
class TVeskMarker;
class TVeskSubdivisionControlPoint;
class TVeskViewport;
enum TVeskViewType : int32_t;

class TVeskEdit {
public:
  explicit TVeskEdit(TVeskCraft& AModel);
  virtual ~TVeskEdit() = default;
  TVeskEdit(const TVeskEdit&) = delete;
  TVeskEdit& operator=(const TVeskEdit&) = delete;

  TVeskCraft& Model;
  // Not owned; nullptr (no dialogs) cancels every parameter dialog.
  TVeskEditDialogs* Dialogs = nullptr;
  TVeskCopyPointValuesDialog CopyValuesDialog;

  // --- recent files (edit.cpp) ---------------------------------------------------
  // Most recent first, at most MaxRecentFiles, names without extension.
  static constexpr int MaxRecentFiles = 10;
  std::vector<std::string> RecentFiles;
  int GetRecentFileCount() const { return static_cast<int>(RecentFiles.size()); }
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

  // --- markers, critical points and flow lines (edit_selection.cpp) -----------------
  void AddMarker(TVeskMarker* Marker);
  void DeleteMarkers();
  TVeskCriticalPoint* AddCriticalPoint();
  // Point: picked in view ViewType (body plan (y, z), profile (x, z), plan (x, y)).
  void AddFlowline(const T2DCoordinate& Point, uint8_t ViewType);

private:
  // What follows a change of the control net's geometry or topology.
  void GeometryChanged(bool TopologyChanged);
  void SetLocked(bool Locked);
  void FireGeometryInfo();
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
