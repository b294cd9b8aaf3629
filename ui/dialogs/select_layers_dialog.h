#pragma once
// TVeskSelectLayersDialog: the user ticks the hull layers a command works on and
// sees the choice live in the model: in mode slmFaces the layers' control faces
// are selected, in slmPoints the control points that lie on ticked layers only
// (or, with CheckBox, on any ticked layer). While it is open it shows the model
// without normals and with the net the mode needs; the switches come back when it
// closes, whatever happens.

#include <unordered_set>

#include "editing/edit_dialogs.h"
#include "ui/dialogs/modal_form.h"

class QCheckBox;
class QListWidget;
class QToolButton;
class TVeskCraft;

class TVeskSelectLayersDialog final : public TVeskModalForm {
  Q_OBJECT

public:
  explicit TVeskSelectLayersDialog(QWidget* Parent = nullptr);

  // One entry per layer that owns faces.
  QListWidget* LayerBox = nullptr;
  QCheckBox* CheckBox = nullptr;  // "Include points that are shared with unselected layers"
  QToolButton* BitBtn1 = nullptr;
  QToolButton* BitBtn2 = nullptr;

  bool Execute(TVeskCraft& Model, TVeskSelectLayersMode Mode);
  // Lists the layers, each ticked when visible, and shows the selection.
  void FillLayerBox();
  // Without List: the model's selection follows the ticks. With a List (points
  // mode): the points the ticks choose are appended to it instead.
  void UpdateSelection(TFasterList<TVeskSubdivisionControlPoint>* List);
  void GetSelectedFaces(TFasterList<TVeskSubdivisionControlFace>& List) const;
  void GetSelectedPoints(TFasterList<TVeskSubdivisionControlPoint>& List);

  void LayerBoxClickCheck();
  void CheckBoxClick();

private:
  TVeskSubdivisionLayer* LayerAt(int Row) const;
  std::unordered_set<const TVeskSubdivisionLayer*> TickedLayers() const;
  void SelectFaces();
  void SelectPoints(TFasterList<TVeskSubdivisionControlPoint>* List);

  TVeskCraft* FModel = nullptr;
  TVeskSelectLayersMode FMode = slmFaces;
};
