#include "ui/dialogs/lighting_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <algorithm>

#include "platform/qt/form_translation.h"
#include "ui/controls/num_input.h"

namespace {

TVeskNumInput* CoordinateInput(QWidget* Parent, const char* Name) {
  auto* Input = NamedChild<TVeskNumInput>(Parent, Name);
  Input->SetDecimals(2);
  Input->SetDigits(12);
  Input->SetAlignment(taRightJustify);
  return Input;
}

}  // namespace

TVeskLightingDialog::TVeskLightingDialog(QWidget* Parent) : TVeskStandardDialog(Parent) {
  setWindowTitle("Lighting properties");
  ComboBox1 = NamedChild<QComboBox>(Panel2, "ComboBox1");
  CheckBox1 = NamedChild<QCheckBox>(Panel2, "CheckBox1");
  CheckBox1->setText("Enabled");
  CheckBox2 = NamedChild<QCheckBox>(Panel2, "CheckBox2");
  CheckBox2->setText("Normalize");
  XInput = CoordinateInput(Panel2, "XInput");
  YInput = CoordinateInput(Panel2, "YInput");
  ZInput = CoordinateInput(Panel2, "ZInput");
  IntensityInput = NamedChild<TVeskNumInput>(Panel2, "IntensityInput");
  IntensityInput->SetDataType(dtInteger);
  IntensityInput->SetAlignment(taRightJustify);
  IntensityInput->SetMax(255);
  IntensityInput->SetMin(1);
  IntensityInput->SetValidate(true);
  IntensityInput->SetValue(1);

  auto* Grid = new QGridLayout(Panel2);
  Grid->addWidget(NamedLabel(Panel2, "Label1", "Light"), 0, 0);
  Grid->addWidget(ComboBox1, 0, 1);
  Grid->addWidget(CheckBox1, 1, 1);
  Grid->addWidget(CheckBox2, 2, 1);
  Grid->addWidget(NamedLabel(Panel2, "Label2", "X-coordinate"), 3, 0);
  Grid->addWidget(XInput, 3, 1);
  Grid->addWidget(NamedLabel(Panel2, "Label3", "Y-coordinate"), 4, 0);
  Grid->addWidget(YInput, 4, 1);
  Grid->addWidget(NamedLabel(Panel2, "Label4", "Z-coordinate"), 5, 0);
  Grid->addWidget(ZInput, 5, 1);
  Grid->addWidget(NamedLabel(Panel2, "Label5", "Intensity"), 6, 0);
  Grid->addWidget(IntensityInput, 6, 1);
  Grid->setRowStretch(7, 1);

  ConnectGuarded(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
  ConnectGuarded(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
  ConnectGuarded(CheckBox2, &QCheckBox::clicked, this, [this] { CheckBox2Click(); });
  TVeskNumInput* const Axes[] = {XInput, YInput, ZInput};
  for (int Axis = 0; Axis < 3; ++Axis)
    Axes[Axis]->OnAfterSetValue = [this, Axis](QObject*) {
      GuardUi([this, Axis] { PositionSet(Axis); });
    };
  IntensityInput->OnAfterSetValue = [this](QObject*) { GuardUi([this] { IntensitySet(); }); };
}

bool TVeskLightingDialog::Execute(TVeskViewport& Viewport) {
  FViewport = &Viewport;
  FSaved = Viewport.Lights;
  {
    const QSignalBlocker Quiet(ComboBox1);
    ComboBox1->clear();
    for (int I = 1; I <= Viewport.LightCount(); ++I) ComboBox1->addItem("Light " + QString::number(I));
    ComboBox1->setCurrentIndex(Viewport.LightCount() > 0 ? 0 : -1);
  }
  ComboBox1Change();
  TranslateForm(this);
  const bool Ok = ExecuteModal();
  if (!Ok) {
    Viewport.Lights = FSaved;
    Viewport.Refresh();
  }
  return Ok;
}

TVeskLight* TVeskLightingDialog::Selected() {
  const int Index = ComboBox1->currentIndex();
  if (!FViewport || Index < 0 || Index >= FViewport->LightCount()) return nullptr;
  return &FViewport->Lights[static_cast<size_t>(Index)];
}

void TVeskLightingDialog::Apply() {
  if (FViewport) FViewport->Refresh();
}

void TVeskLightingDialog::ComboBox1Change() {
  const TVeskLight* Light = Selected();
  if (!Light) return;
  CheckBox1->setChecked(Light->Enabled);
  CheckBox2->setChecked(Light->Normalize);
  XInput->SetValue(Light->Position.X);
  YInput->SetValue(Light->Position.Y);
  ZInput->SetValue(Light->Position.Z);
  IntensityInput->SetValue(Light->Intensity);
}

void TVeskLightingDialog::CheckBox1Click() {
  if (TVeskLight* Light = Selected()) Light->Enabled = CheckBox1->isChecked();
  Apply();
}

void TVeskLightingDialog::CheckBox2Click() {
  if (TVeskLight* Light = Selected()) Light->Normalize = CheckBox2->isChecked();
  Apply();
}

void TVeskLightingDialog::PositionSet(int Axis) {
  if (TVeskLight* Light = Selected()) {
    TVeskNumInput* const Inputs[] = {XInput, YInput, ZInput};
    float T3DCoordinate::*const Components[] = {&T3DCoordinate::X, &T3DCoordinate::Y, &T3DCoordinate::Z};
    Light->Position.*Components[Axis] = static_cast<float>(Inputs[Axis]->GetValue());
  }
  Apply();
}

// The input holds the value within 1 .. 255; the light never sees another.
void TVeskLightingDialog::IntensitySet() {
  if (TVeskLight* Light = Selected())
    Light->Intensity = static_cast<uint8_t>(std::clamp(IntensityInput->GetAsInteger(), 1, 255));
  Apply();
}
