#include "ui/dialogs/new_model_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "foundation/message_dialog.h"

namespace {

struct TRow {
  const char* Name;
  const char* LabelName;
  const char* Label;
  const char* Stored;
};

const TRow Rows[5] = {
    {"Edit1", "Label1", "No. points in longitudinal direction", "6"},
    {"Edit2", "Label2", "No. points in vertical direction", "5"},
    {"Edit3", "Label3", "Length", "12.00"},
    {"Edit4", "Label4", "Beam", "3.7"},
    {"Edit5", "Label5", "Draft", ".5"},
};

}  // namespace

TVeskNewModelDialog::TVeskNewModelDialog(QWidget* Parent) : TVeskModalForm(Parent) {
  setWindowTitle("New model.");
  auto* Form = new QFormLayout;
  TVeskNumberTextBox** Edits[5] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5};
  for (int i = 0; i < 5; ++i) {
    QLabel* Label = NamedLabel(this, Rows[i].LabelName, Rows[i].Label);
    *Edits[i] = NamedChild<TVeskNumberTextBox>(this, Rows[i].Name);
    (*Edits[i])->NumberKeysOnly = false;
    (*Edits[i])->setText(Rows[i].Stored);
    Form->addRow(Label, *Edits[i]);
  }
  QLabel* UnitsLabel = NamedLabel(this, "Label6", "Units");
  ComboBox1 = NamedChild<QComboBox>(this, "ComboBox1");
  ComboBox1->addItems({"Meters", "Feet"});
  ComboBox1->setCurrentIndex(0);
  Form->addRow(UnitsLabel, ComboBox1);

  Panel3 = NamedChild<QFrame>(this, "Panel3");
  Panel3->setLayout(AddOkCancelRow(Panel3, BitBtn1, BitBtn2));

  auto* Layout = new QVBoxLayout(this);
  Layout->addLayout(Form);
  Layout->addWidget(Panel3);
}

int32_t TVeskNewModelDialog::HeldCount(int32_t Value) { return std::clamp(Value, MinPointCount, MaxPointCount); }

void TVeskNewModelDialog::SetDimension(TVeskNumberTextBox& Box, float Value) { Box.SetFloat(Value, 7, 3); }

void TVeskNewModelDialog::SetCount(TVeskNumberTextBox& Box, int32_t Value) {
  Box.setText(QString::number(HeldCount(Value)));
}

void TVeskNewModelDialog::Normalise() {
  SetLongitudinalPointCount(GetLongitudinalPointCount());
  SetVerticalPointCount(GetVerticalPointCount());
  SetLength(GetLength());
  SetBeam(GetBeam());
  SetDraft(GetDraft());
}

bool TVeskNewModelDialog::Execute() {
  Normalise();
  return ExecuteModal();
}

bool TVeskNewModelDialog::CloseQuery() {
  // Throws for a text that is no number, which keeps the dialog open.
  Normalise();
  return true;
}
