#pragma once
// TVeskControlPointForm: the small floating window that shows the coordinates of
// the model's active control point and edits them for every selected point: one
// number field per axis, step buttons that move the selection by the cursor
// increment, and "Corner" for the corner points. The model tells it which point to
// show (TVeskControlPointEditor); it stays on top, appears without taking the
// focus and lets the view behind it show through.

#include <QWidget>
#include <array>

#include "model/control_point_editor.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QToolButton;
class TVeskCraft;
class TVeskNumInput;
class TVeskSubdivisionControlPoint;

class TVeskControlPointForm : public QWidget, public TVeskControlPointEditor {
  Q_OBJECT
public:
  explicit TVeskControlPointForm(TVeskCraft& Model, QWidget* Parent = nullptr);

  // TVeskControlPointEditor
  void SetActiveControlPoint(TVeskSubdivisionControlPoint* Point) override;
  bool IsShown() const override { return isVisible(); }
  void ShowInactive() override;
  void HideEditor() override { hide(); }

  TVeskSubdivisionControlPoint* GetShownPoint() const { return FPoint; }
  TVeskNumInput& Field(int Axis) { return *FFields[static_cast<size_t>(Axis)]; }
  // Axis 0..2; Up moves by plus the cursor increment.
  QToolButton& StepButton(int Axis, bool Up);
  QCheckBox& CornerBox() { return *FCheckBox1; }

  // What the fields, the buttons and the box do (their handlers).
  void CoordinateEntered(int Axis);
  void Step(int Axis, bool Up);
  void CornerClicked();

private:
  // Every change through the form ends the same way.
  void Changed();
  // After an edit: what changed is shown everywhere; an edit that changed nothing
  // only shows the point again.
  void Finish(bool Done);

  TVeskCraft& FModel;
  TVeskSubdivisionControlPoint* FPoint = nullptr;
  std::array<TVeskNumInput*, 3> FFields{};
  std::array<QToolButton*, 3> FUpButtons{};
  std::array<QToolButton*, 3> FDownButtons{};
  QCheckBox* FCheckBox1 = nullptr;
  bool FPlaced = false;
};
