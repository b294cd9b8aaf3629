#include "ui/dialogs/point_dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/message_dialog.h"
#include "ui/controls/num_input.h"

namespace {

T3DCoordinate ReadPoint(TVeskNumInput* X, TVeskNumInput* Y, TVeskNumInput* Z) {
  return {static_cast<float>(X->GetValue()), static_cast<float>(Y->GetValue()), static_cast<float>(Z->GetValue())};
}

void ShowPoint(const T3DCoordinate& P, TVeskNumInput* X, TVeskNumInput* Y, TVeskNumInput* Z) {
  X->SetValue(P.X);
  Y->SetValue(P.Y);
  Z->SetValue(P.Z);
}

}  // namespace

TVeskTwoPointDialog::TVeskTwoPointDialog(QWidget* Parent, const char* Caption, int UnitLabels)
    : TVeskModalForm(Parent), FUnitLabelCount(UnitLabels) {
  setWindowTitle(Caption);
  QHBoxLayout* Buttons = AddOkCancelRow(this, BitBtn1, BitBtn2);

  FRows = new QGridLayout;
  FRows->addWidget(NamedLabel(this, "Label1", "Startpoint"), 0, 0);
  FRows->addWidget(NamedLabel(this, "Label2", "Endpoint"), 1, 0);
  const char* const Names[6] = {"Input1", "Input2", "Input3", "Input4", "Input5", "Input6"};
  TVeskNumInput** Inputs[6] = {&Input1, &Input2, &Input3, &Input4, &Input5, &Input6};
  for (int i = 0; i < 6; ++i) {
    *Inputs[i] = AddInput(Names[i]);
    FRows->addWidget(*Inputs[i], i / 3, 1 + i % 3);
  }
  const char* const UnitNames[3] = {"_Label3", "_Label6", "_Label9"};
  for (int i = 0; i < UnitLabels; ++i) {
    FUnitLabels[i] = NamedLabel(this, UnitNames[i], "[m]");
    FRows->addWidget(FUnitLabels[i], i, 4);
  }
  CheckBox1 = NamedChild<QCheckBox>(this, "CheckBox1");
  CheckBox1->setText("Create new layer");

  auto* Layout = new QVBoxLayout(this);
  Layout->addLayout(Buttons);
  Layout->addLayout(FRows);
  Layout->addWidget(CheckBox1);
  Layout->addStretch();
}

TVeskNumInput* TVeskTwoPointDialog::AddInput(const char* Name) {
  auto* Input = NamedChild<TVeskNumInput>(this, Name);
  Input->SetDecimals(3);
  Input->SetDigits(12);
  Input->SetAlignment(taRightJustify);
  return Input;
}

void TVeskTwoPointDialog::GetStartPoint(T3DCoordinate& P) { P = ReadPoint(Input1, Input2, Input3); }
void TVeskTwoPointDialog::SetStartPoint(const T3DCoordinate& P) { ShowPoint(P, Input1, Input2, Input3); }
void TVeskTwoPointDialog::GetEndPoint(T3DCoordinate& P) { P = ReadPoint(Input4, Input5, Input6); }
void TVeskTwoPointDialog::SetEndPoint(const T3DCoordinate& P) { ShowPoint(P, Input4, Input5, Input6); }

void TVeskTwoPointDialog::SetUnitText(const std::string& UnitText) {
  for (int i = 0; i < FUnitLabelCount; ++i) FUnitLabels[i]->setText(QString::fromStdString(UnitText));
}

TVeskCylinderDialog::TVeskCylinderDialog(QWidget* Parent) : TVeskTwoPointDialog(Parent, "Add a cylinder.", 3) {
  FRows->addWidget(NamedLabel(this, "Label4", "Radius"), 2, 0);
  Input7 = AddInput("Input7");
  FRows->addWidget(Input7, 2, 1);
  FRows->addWidget(NamedLabel(this, "Label3", "No. points"), 3, 0);
  Input8 = AddInput("Input8");
  Input8->SetDataType(dtInteger);
  Input8->SetMax(50);
  Input8->SetMin(4);
  Input8->SetValidate(true);
  Input8->SetValue(4);
  FRows->addWidget(Input8, 3, 1);
  // The unit of the radius is the third unit label's row.
  FRows->addWidget(FUnitLabels[2], 2, 4);
}

bool TVeskCylinderDialog::Execute(const std::string& UnitText) {
  SetUnitText(UnitText);
  return ExecuteModal();
}

TVeskAddBoxDialog::TVeskAddBoxDialog(QWidget* Parent) : TVeskTwoPointDialog(Parent, "Add a box.", 2) {}

bool TVeskAddBoxDialog::Execute(const std::string& UnitText) {
  SetUnitText(UnitText);
  return ExecuteModal();
}
