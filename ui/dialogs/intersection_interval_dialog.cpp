#include "ui/dialogs/intersection_interval_dialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

#include "platform/qt/form_translation.h"
#include "ui/controls/num_input.h"

TVeskIntersectionIntervalDialog::TVeskIntersectionIntervalDialog(QWidget* Parent) : TVeskStandardDialog(Parent) {
  setWindowTitle("Intersection interval.");
  auto* Rows = new QGridLayout(Panel2);
  const char* const LabelNames[3] = {"Label1", "Label2", "Label3"};
  const char* const Captions[3] = {"Start value", "End value", "Interval"};
  const char* const InputNames[3] = {"VeskNumInput1", "VeskNumInput2", "VeskNumInput3"};
  QLabel** Labels[3] = {&Label1, &Label2, &Label3};
  TVeskNumInput** Inputs[3] = {&VeskNumInput1, &VeskNumInput2, &VeskNumInput3};
  for (int i = 0; i < 3; ++i) {
    *Labels[i] = NamedLabel(Panel2, LabelNames[i], Captions[i]);
    *Inputs[i] = NamedChild<TVeskNumInput>(Panel2, InputNames[i]);
    (*Inputs[i])->SetDecimals(4);
    (*Inputs[i])->SetDigits(12);
    (*Inputs[i])->SetAlignment(taRightJustify);
    Rows->addWidget(*Labels[i], i, 0);
    Rows->addWidget(*Inputs[i], i, 1);
  }
  Rows->setRowStretch(3, 1);
}

bool TVeskIntersectionIntervalDialog::Execute() {
  TranslateForm(this);
  return ExecuteModal();
}

float TVeskIntersectionIntervalDialog::GetStartValue() { return static_cast<float>(VeskNumInput1->GetValue()); }
void TVeskIntersectionIntervalDialog::SetStartValue(float Value) { VeskNumInput1->SetValue(Value); }
float TVeskIntersectionIntervalDialog::GetEndValue() { return static_cast<float>(VeskNumInput2->GetValue()); }
void TVeskIntersectionIntervalDialog::SetEndValue(float Value) { VeskNumInput2->SetValue(Value); }
float TVeskIntersectionIntervalDialog::GetIntervalValue() { return static_cast<float>(VeskNumInput3->GetValue()); }
void TVeskIntersectionIntervalDialog::SetIntervalValue(float Value) { VeskNumInput3->SetValue(Value); }
