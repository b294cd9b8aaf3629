#pragma once
// TVeskIntersectionIntervalDialog: the start, end and interval of a range of
// intersections.

#include "ui/dialogs/standard_dialog.h"

class QLabel;
class TVeskNumInput;

class TVeskIntersectionIntervalDialog final : public TVeskStandardDialog {
  Q_OBJECT

public:
  explicit TVeskIntersectionIntervalDialog(QWidget* Parent = nullptr);

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  TVeskNumInput* VeskNumInput1 = nullptr;  // start
  TVeskNumInput* VeskNumInput2 = nullptr;  // end
  TVeskNumInput* VeskNumInput3 = nullptr;  // interval

  // Translated, then modal; true on OK.
  bool Execute();
  float GetStartValue();
  void SetStartValue(float Value);
  float GetEndValue();
  void SetEndValue(float Value);
  float GetIntervalValue();
  void SetIntervalValue(float Value);
};
