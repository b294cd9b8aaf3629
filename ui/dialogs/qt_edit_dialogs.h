#pragma once
// The parameter dialogs of the editing commands as Qt windows: the program
// installs one TQtEditDialogs as the command object's dialogs. Each call makes
// its window, translates it, presets it, runs it modally and reads it back.

#include <memory>

#include "editing/edit_dialogs.h"

class QWidget;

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
  bool ExecuteDXFExport2D(TVeskDXFExport2DValues& Values) override;
  bool ExecuteUndoHistory(TVeskCraft& Model, TVeskUndoObject*& Chosen) override;
  bool ExecuteDevelopedPlates(TVeskCraft& Model, TFasterList<TVeskDevelopedPatch>& Plates) override;

private:
  // A new dialog of type T owned by the owner window and translated.
  template <class T>
  std::unique_ptr<T> Make() const;

  QWidget* FOwner;
};
