#pragma once
// TVeskLackenbyDialog: the hull-form transformation window. It shows the hull's
// current coefficients beside the desired ones and their differences, the body
// plan and the curve of sectional areas before and after, and transforms the
// control points of the ticked layers toward the desired values
// (TVeskHullformTransformation does the computing).
//
// A transformation runs on the user-interface thread and lets the window system
// process pending events after each step, so the views, the values and the
// progress text repaint. Meanwhile a second Transform starts nothing, and OK,
// Cancel or the close box close the window once the run has ended.

#include <memory>

#include "tools/hullform_transformation.h"
#include "tools/hullform_views.h"
#include "ui/dialogs/modal_form.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QSplitter;
class QToolButton;
class TVeskCheckListBox;
class TVeskCraft;
class TVeskNumInput;
class TVeskViewportWidget;

class TVeskLackenbyDialog final : public TVeskModalForm {
  Q_OBJECT

public:
  explicit TVeskLackenbyDialog(QWidget* Parent = nullptr);
  ~TVeskLackenbyDialog() override;

  QFrame* Panel = nullptr;
  QToolButton* Button1 = nullptr;       // "Transform"
  QToolButton* SpeedButton1 = nullptr;  // "OK"
  QToolButton* BitBtn2 = nullptr;       // "Cancel"
  // Rows: displacement, block, midship, prismatic coefficient, centre of buoyancy.
  TVeskNumInput *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr;
  TVeskNumInput *Input1 = nullptr, *Input2 = nullptr, *Input3 = nullptr, *Input4 = nullptr, *Input5 = nullptr;
  TVeskNumInput *Diff1 = nullptr, *Diff2 = nullptr, *Diff3 = nullptr, *Diff4 = nullptr, *Diff5 = nullptr;
  QLabel* Label4 = nullptr;  // weight unit
  QLabel* Label9 = nullptr;  // length unit
  QComboBox* ComboBox = nullptr;
  TVeskNumInput* IterationBox = nullptr;
  QCheckBox* CheckBox1 = nullptr;  // "Redraw after each iteration"
  QLabel* _Label12 = nullptr;      // prismatic coefficient of the aft body
  QLabel* _Label14 = nullptr;      // of the fore body
  QLabel* _Label16 = nullptr;      // maximum displacement
  TVeskViewportWidget* Viewport = nullptr;  // body plan
  TVeskViewportWidget* TopView = nullptr;   // plan view
  TVeskCheckListBox* LayerBox = nullptr;
  QSplitter* Splitter1 = nullptr;
  QSplitter* Splitter2 = nullptr;
  QSplitter* Splitter3 = nullptr;

  // Sets the window up for Ship, shows it and answers whether it closed with OK;
  // Transformed receives whether a Transform succeeded while it was open.
  bool Execute(TVeskCraft& Ship, bool& Transformed);

  void Button1Click();
  void ComboBoxChange();
  void Input1AfterSetValue();
  void Input2AfterSetValue();
  void Input3AfterSetValue();
  void FormResize();

  void UpdateCurrentValues(TVeskSpline* Curve);
  void CopyCurrentToDesired();
  void UpdateDifferences();

  // While a Transform runs.
  bool Running() const { return FRunning; }
  const TVeskHullformCurves* Curves() const { return FCurves.get(); }

  void done(int Result) override;

protected:
  void showEvent(QShowEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

private:
  void BuildInputPanel(QWidget* Parent);
  void BuildViews();
  // The layers with faces, ticked when visible, or as the layer at the same
  // place in the list was ticked when Keep.
  void FillLayerBox(bool Keep);
  std::vector<TVeskSubdivisionLayer*> TickedLayers() const;
  void Stepped();
  void Transformed(bool Success);
  void ShowDisplacement(TVeskNumInput& Field, float Value);
  float DisplacementOf(double Volume) const;
  double VolumeOf(double Displacement) const;

  TVeskCraft* FModel = nullptr;
  std::unique_ptr<TVeskHullformTransformation> FCore;
  std::unique_ptr<TVeskHullformCurves> FCurves;
  TVeskHullformValues FCurrent;
  bool FTransformed = false;
  bool FRunning = false;
  // A close asked for while a Transform ran; 0 for none.
  int FPendingResult = 0;
};
