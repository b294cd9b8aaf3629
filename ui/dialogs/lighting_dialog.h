#pragma once
// TVeskLightingDialog: the lights of a view's shaded modes. Every edit reaches the
// view at once, so the user sees its effect; Cancel brings the lights back as
// they were when the dialog opened.

#include "ui/dialogs/standard_dialog.h"
#include "viewport/viewport.h"

class QCheckBox;
class QComboBox;
class QLabel;
class TVeskNumInput;

class TVeskLightingDialog final : public TVeskStandardDialog {
  Q_OBJECT

public:
  explicit TVeskLightingDialog(QWidget* Parent = nullptr);

  QComboBox* ComboBox1 = nullptr;  // the lights
  QCheckBox* CheckBox1 = nullptr;  // "Enabled"
  QCheckBox* CheckBox2 = nullptr;  // "Normalize"
  TVeskNumInput* XInput = nullptr;
  TVeskNumInput* YInput = nullptr;
  TVeskNumInput* ZInput = nullptr;
  TVeskNumInput* IntensityInput = nullptr;

  bool Execute(TVeskViewport& Viewport);

  // Handlers.
  void ComboBox1Change();
  void CheckBox1Click();
  void CheckBox2Click();
  // Axis 0, 1, 2: X, Y, Z.
  void PositionSet(int Axis);
  void IntensitySet();

private:
  // The light chosen in the list, nullptr when none is.
  TVeskLight* Selected();
  void Apply();

  TVeskViewport* FViewport = nullptr;
  TVeskLightsArray FSaved;
};
