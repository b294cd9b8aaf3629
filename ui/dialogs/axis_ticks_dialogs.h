#pragma once
// The two dialogs that ask which coordinates a point command works on: copying
// the first selected point's values to the others, and projecting points on the
// line through the first and the last.

#include "editing/edit_dialogs.h"
#include "ui/dialogs/standard_dialog.h"

class QCheckBox;

// Three check boxes in Panel2, ticked at first.
class TVeskAxisTicksDialog : public TVeskStandardDialog {
  Q_OBJECT

public:
  QCheckBox* CheckBox1 = nullptr;
  QCheckBox* CheckBox2 = nullptr;
  QCheckBox* CheckBox3 = nullptr;

  void SetTicks(const TVeskAxisTicks& Ticks);
  TVeskAxisTicks GetTicks() const;
  // Translated, then modal; true on OK.
  bool Execute();

protected:
  TVeskAxisTicksDialog(QWidget* Parent, const char* Caption, const char* const Captions[3], bool CaptionsLeft);
};

class TVeskCopyPointValuesDialog final : public TVeskAxisTicksDialog {
  Q_OBJECT

public:
  explicit TVeskCopyPointValuesDialog(QWidget* Parent = nullptr);
};

class TVeskProjectPointsDialog final : public TVeskAxisTicksDialog {
  Q_OBJECT

public:
  explicit TVeskProjectPointsDialog(QWidget* Parent = nullptr);
};
