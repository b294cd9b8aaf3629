#pragma once
// The dialogs that ask for a principal plane: where to insert points on the
// control edges, and in which plane to mirror faces. A plane is transverse
// (x = distance), horizontal (z = distance) or vertical (y = distance).

#include "editing/edit_dialogs.h"
#include "ui/dialogs/modal_form.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QRadioButton;
class QToolButton;
class TVeskNumberTextBox;
class TVeskNumInput;

// A group of the three plane radio buttons.
class TVeskPlaneDialog : public TVeskModalForm {
  Q_OBJECT

public:
  QGroupBox* GroupBox1 = nullptr;
  QRadioButton* RadioButton1 = nullptr;  // transverse
  QRadioButton* RadioButton2 = nullptr;  // horizontal
  QRadioButton* RadioButton3 = nullptr;  // vertical
  QLabel* Label1 = nullptr;              // "Distance"
  QCheckBox* CheckBox1 = nullptr;
  QFrame* Panel1 = nullptr;
  QToolButton* BitBtn1 = nullptr;
  QToolButton* BitBtn2 = nullptr;

  // The chosen plane's kind; false when none is chosen.
  bool GetPlaneKind(TVeskInsertPlaneKind& Kind) const;
  // The plane at the distance typed; all zero but d when none is chosen. A
  // distance that is no number throws EConvertError.
  void GetPlane(TVeskPlane& Plane);
  virtual float GetDistance() = 0;

protected:
  TVeskPlaneDialog(QWidget* Parent, const char* Caption, const char* GroupCaption, const char* CheckCaption);
  // The distance box beside Label1; the rows below it are the descendant's.
  void PlaceDistanceBox(QWidget* Box);
  class QGridLayout* FRows = nullptr;
  bool CloseQuery() override;
};

// "Insert multiple points": the extents of the model along the chosen plane's
// axis are shown beside the distance.
class TVeskInsertPlaneDialog final : public TVeskPlaneDialog {
  Q_OBJECT

public:
  explicit TVeskInsertPlaneDialog(QWidget* Parent = nullptr);

  TVeskNumberTextBox* Edit1 = nullptr;
  QLabel* Label2 = nullptr;  // "Min. value"
  QLabel* Label3 = nullptr;  // the lower limit
  QLabel* Label5 = nullptr;  // "Max. value"
  QLabel* Label4 = nullptr;  // the upper limit

  // The model's extents, set before Execute.
  void SetExtents(const T3DCoordinate& Min, const T3DCoordinate& Max);
  bool Execute();
  void UpdateLimits();
  float GetDistance() override;
  // "Add control curve".
  bool GetAddControlCurve() const;

private:
  T3DCoordinate FMin{0, 0, 0}, FMax{0, 0, 0};
};

// "Mirror".
class TVeskMirrorPlaneDialog final : public TVeskPlaneDialog {
  Q_OBJECT

public:
  explicit TVeskMirrorPlaneDialog(QWidget* Parent = nullptr);

  TVeskNumInput* Edit1 = nullptr;

  bool Execute();
  float GetDistance() override;
  // "Connect to existing points".
  bool GetConnectToExistingPoints() const;
};
