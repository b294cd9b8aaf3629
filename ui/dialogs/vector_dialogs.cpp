#include "ui/dialogs/vector_dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "foundation/message_dialog.h"

namespace {

constexpr int ValuePrecision = 7;
constexpr int ValueDecimals = 4;

const char* const EditNames[3] = {"Edit1", "Edit2", "Edit3"};
const char* const RowLabelNames[3] = {"Label1", "Label2", "Label4"};

}  // namespace

TVeskVectorDialog::TVeskVectorDialog(QWidget* Parent, const TTexts& Texts) : TVeskModalForm(Parent) {
  setWindowTitle(Texts.Caption);
  QHBoxLayout* Buttons = AddOkCancelRow(this, FOkButton, FCancelButton, Texts.ButtonNames[0], Texts.ButtonCaptions[0],
                                        Texts.ButtonNames[1], Texts.ButtonCaptions[1]);
  auto* Rows = new QGridLayout;
  QLabel** Labels[3] = {&Label1, &Label2, &Label4};
  TVeskNumberTextBox** Edits[3] = {&Edit1, &Edit2, &Edit3};
  for (int i = 0; i < 3; ++i) {
    *Labels[i] = NamedLabel(this, RowLabelNames[i], Texts.Rows[i]);
    *Edits[i] = NamedChild<TVeskNumberTextBox>(this, EditNames[i]);
    (*Edits[i])->setAlignment(Qt::AlignRight);
    UnitLabels[i] = NamedLabel(this, Texts.UnitLabelNames[i], Texts.Unit);
    Rows->addWidget(*Labels[i], i, 0);
    Rows->addWidget(*Edits[i], i, 1);
    Rows->addWidget(UnitLabels[i], i, 2);
  }
  Edit1->OnExit = [this] { Edit1Exit(); };
  Edit2->OnExit = [this] { Edit2Exit(); };
  Edit3->OnExit = [this] { Edit3Exit(); };
  auto* Layout = new QVBoxLayout(this);
  Layout->addLayout(Buttons);
  Layout->addLayout(Rows);
  Layout->addStretch();
}

void TVeskVectorDialog::SetValue(TVeskNumberTextBox& Box, float Value) {
  Box.SetFloat(Value, ValuePrecision, ValueDecimals);
}

void TVeskVectorDialog::Rewrite(TVeskNumberTextBox& Box) { SetValue(Box, Box.GetFloat()); }

void TVeskVectorDialog::SetUnitText(const std::string& UnitText) {
  for (QLabel* Label : UnitLabels) Label->setText(QString::fromStdString(UnitText));
}

bool TVeskVectorDialog::CloseQuery() {
  // Each throws for a text that is no number, which keeps the dialog open.
  GetXValue();
  GetYValue();
  GetZValue();
  return true;
}

TVeskExtrudeDialog::TVeskExtrudeDialog(QWidget* Parent)
    : TVeskVectorDialog(Parent, {"Extrusion vector",
                                 {"Longitudinal direction", "Transverse direction", "Vertical direction"},
                                 {"_Label3", "_Label6", "_Label9"},
                                 "[m]",
                                 {"BitBtn1", "BitBtn2"},
                                 {"OK", "Cancel"}}) {
  BitBtn1 = FOkButton;
  BitBtn2 = FCancelButton;
  for (TVeskNumberTextBox* Box : {Edit1, Edit2, Edit3}) Box->EnterRunsExit = true;
}

bool TVeskExtrudeDialog::Execute(const std::string& UnitText) {
  SetUnitText(UnitText);
  return ExecuteModal();
}

TVeskRotateDialog::TVeskRotateDialog(QWidget* Parent)
    : TVeskVectorDialog(Parent, {"Rotation",
                                 {"Longitudinal axis", "Transverse axis", "Vertical axis"},
                                 {"Label3", "Label6", "Label9"},
                                 "[degr.]",
                                 {"OKButton", "CancelButton"},
                                 {"&Ok", "&Cancel"}}) {
  OKButton = FOkButton;
  CancelButton = FCancelButton;
  OKButton->setToolTip("Close dialog.");
  CancelButton->setToolTip("Cancel operation.");
}

bool TVeskRotateDialog::Execute(const std::string& Caption, const std::string& UnitText) {
  setWindowTitle(QString::fromStdString(Caption));
  SetUnitText(UnitText);
  return ExecuteModal();
}
