#pragma once
// The parameter dialogs of the editing commands as Qt windows: the program
// installs one TQtEditDialogs as the command object's dialogs. Each call makes
// its window, translates it, presets it, runs it modally and reads it back.

#include <memory>

#include "editing/edit_dialogs.h"

class QWidget;

// The windows of the design tools belong to a library above this one (tools/):
// the program installs them at start-up (InstallToolWindows, tools/tool_windows.h)
// and the dialogs open them on their owner window.
class TVeskToolWindows {
public:
  virtual ~TVeskToolWindows() = default;
  virtual bool ExecuteHullformTransformation(QWidget* Owner, TVeskCraft& Model, bool& Transformed) = 0;
  virtual bool ExecuteMichletOutput(QWidget* Owner, TVeskCraft& Model, const TVeskMichletValues& Values,
                                    const TVeskAskFileName& AskFileName) = 0;
  virtual bool ExecuteDevelopedPlates(QWidget* Owner, TVeskCraft& Model, TFasterList<TVeskDevelopedPatch>& Plates) = 0;
  virtual bool ExecuteKeelWizard(QWidget* Owner, TVeskCraft& Model) = 0;
  // The windows made once when the main window is made and kept for the run.
  virtual void CreateStartupWindows(QWidget* MainWindow) = 0;
  // The lines plan window of Model, translated, bound to it and fitted; a
  // top-level window the caller owns until it puts it into a child window.
  virtual QWidget* CreateLinesplanWindow(TVeskCraft& Model) = 0;
};

// Not owned; nullptr takes them away again.
void SetToolWindows(TVeskToolWindows* Windows);
// Makes the tools' start-up windows on MainWindow, when tools are installed.
void CreateToolStartupWindows(QWidget* MainWindow);
// The installed windows; throws std::logic_error while none are installed.
TVeskToolWindows& GetToolWindows();

class TQtEditDialogs final : public TVeskEditDialogs {
public:
  // Owner: the window the dialogs are centred on (nullptr: the screen).
  explicit TQtEditDialogs(QWidget* Owner = nullptr) : FOwner(Owner) {}

  bool ExecuteCopyValues(TVeskAxisTicks& Ticks) override;
  bool ExecutePointAlign(TVeskAxisTicks& Ticks) override;
  bool ExecuteInsertPlane(const T3DCoordinate& Min, const T3DCoordinate& Max, TVeskInsertPlaneValues& Values) override;
  bool ExecuteIntersections(TVeskCraft& Model, const TVeskAddIntersection& AddIntersection) override;
  bool ExecuteExtrusionVector(const std::string& UnitText, T3DCoordinate& Vector) override;
  bool ExecuteRotate(const std::string& Caption, const std::string& UnitText, T3DCoordinate& Values) override;
  bool ExecuteCylinder(const std::string& UnitText, TVeskCylinderValues& Values) override;
  bool ExecuteBox(const std::string& UnitText, TVeskBoxValues& Values) override;
  bool ExecuteNewModel(TVeskNewModelValues& Values) override;
  bool ExecuteMirrorPlane(TVeskPlane& Plane, bool& ConnectToExistingPoints) override;
  bool ExecuteSelectLayers(TVeskCraft& Model, TVeskSelectLayersMode Mode, TVeskLayerSelection& Selection) override;
  bool ExecuteIntersectLayers(const std::vector<TVeskSubdivisionLayer*>& Layers, TVeskSubdivisionLayer*& Layer1,
                              TVeskSubdivisionLayer*& Layer2) override;
  bool ExecuteLayerProperties(TVeskCraft& Model, const TVeskLayerCommands& Commands) override;
  bool ExecuteDXFExport2D(TVeskDXFExport2DValues& Values) override;
  bool ExecuteHydrostatics(TVeskCraft& Model, TVeskHydrostaticsRange& Range,
                           const TVeskAnalysisCommands& Commands) override;
  bool ExecuteUndoHistory(TVeskCraft& Model, TVeskUndoObject*& Chosen) override;
  // These throw std::logic_error while no tool windows are installed.
  bool ExecuteHullformTransformation(TVeskCraft& Model, bool& Transformed) override;
  bool ExecuteMichletOutput(TVeskCraft& Model, const TVeskMichletValues& Values,
                            const TVeskAskFileName& AskFileName) override;
  bool ExecuteDevelopedPlates(TVeskCraft& Model, TFasterList<TVeskDevelopedPatch>& Plates) override;
  bool ExecuteCriteriaEditor(TVeskCraft& Model, TVeskCriteriaList& List) override;
  bool ExecuteResistance(TVeskCraft& Model, const TVeskAnalysisCommands& Commands) override;
  bool ExecuteKeelWizard(TVeskCraft& Model) override;

private:
  // A new dialog of type T owned by the owner window and translated.
  template <class T>
  std::unique_ptr<T> Make() const;

  QWidget* FOwner;
};
