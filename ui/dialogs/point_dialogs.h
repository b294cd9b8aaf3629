#pragma once
// The dialogs that ask for two points in number fields: the ends of a cylinder
// (with its radius and number of points) and the corners of a box.

#include <string>

#include "foundation/vector_math.h"
#include "ui/dialogs/modal_form.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QToolButton;
class TVeskNumInput;

class TVeskTwoPointDialog : public TVeskModalForm {
  Q_OBJECT

public:
  // Start point x, y, z, then end point x, y, z.
  TVeskNumInput* Input1 = nullptr;
  TVeskNumInput* Input2 = nullptr;
  TVeskNumInput* Input3 = nullptr;
  TVeskNumInput* Input4 = nullptr;
  TVeskNumInput* Input5 = nullptr;
  TVeskNumInput* Input6 = nullptr;
  QCheckBox* CheckBox1 = nullptr;  // "Create new layer"
  QToolButton* BitBtn1 = nullptr;
  QToolButton* BitBtn2 = nullptr;

  void GetStartPoint(T3DCoordinate& P);
  void SetStartPoint(const T3DCoordinate& P);
  void GetEndPoint(T3DCoordinate& P);
  void SetEndPoint(const T3DCoordinate& P);

protected:
  TVeskTwoPointDialog(QWidget* Parent, const char* Caption, int UnitLabels);
  // A number field as every field of these dialogs: 3 decimals, right-aligned.
  TVeskNumInput* AddInput(const char* Name);
  void SetUnitText(const std::string& UnitText);

  // Rows 0 and 1 hold the points; descendants add theirs from row 2.
  QGridLayout* FRows = nullptr;
  QLabel* FUnitLabels[3] = {};
  int FUnitLabelCount = 0;
};

// "Add a cylinder.".
class TVeskCylinderDialog final : public TVeskTwoPointDialog {
  Q_OBJECT

public:
  explicit TVeskCylinderDialog(QWidget* Parent = nullptr);

  TVeskNumInput* Input7 = nullptr;  // radius
  TVeskNumInput* Input8 = nullptr;  // number of points, 4 to 50

  bool Execute(const std::string& UnitText);
};

// "Add a box.".
class TVeskAddBoxDialog final : public TVeskTwoPointDialog {
  Q_OBJECT

public:
  explicit TVeskAddBoxDialog(QWidget* Parent = nullptr);

  bool Execute(const std::string& UnitText);
};
