#include "ui/dialogs/hydrostatics_form.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/hydrostatics_table.h"
#include "foundation/message_dialog.h"
#include "foundation/unit_conversion.h"
#include "foundation/user_strings.h"
#include "model/craft.h"
#include "model/project_settings.h"
#include "platform/busy_cursor.h"
#include "ui/dialogs/number_text_box.h"

namespace {

TVeskNumberTextBox* DraftBox(QWidget* Parent, const char* Name, const char* Initial) {
  auto* Box = NamedChild<TVeskNumberTextBox>(Parent, Name);
  Box->setText(Initial);
  Box->setAlignment(Qt::AlignRight);
  Box->OnExit = [Box] { Box->SetFloat(Box->GetFloat(), 7, 3); };
  return Box;
}

}  // namespace

TVeskHydrostaticsForm::TVeskHydrostaticsForm(QWidget* Parent) : TVeskModalForm(Parent) {
  setObjectName("HydrostaticsForm");
  setWindowTitle("Hydrostatics");
  resize(219, 165);
  auto* Panel2 = NamedChild<QFrame>(this, "Panel2");
  Panel2->setFixedHeight(22);
  Button2 = NamedChild<QToolButton>(Panel2, "Button2");
  Button2->setText("Calculate");
  Button2->setToolTip("Start the calculation.");
  Button2->setAutoRaise(true);
  Button1 = AddModalButton(Panel2, "Button1", "Close", mrOk);
  auto* Buttons = new QHBoxLayout(Panel2);
  Buttons->setContentsMargins(0, 0, 0, 0);
  Buttons->addWidget(Button2);
  Buttons->addWidget(Button1);
  Buttons->addStretch();

  QFrame* Panel1 = SunkenPanel(this, "Panel1");
  Edit1 = DraftBox(Panel1, "Edit1", "0.5");
  Edit2 = DraftBox(Panel1, "Edit2", "1.0");
  Edit3 = DraftBox(Panel1, "Edit3", "1.0");
  Edit4 = DraftBox(Panel1, "Edit4", "0.0");
  _Label5 = NamedLabel(Panel1, "_Label5", "-");
  _Label11 = NamedLabel(Panel1, "_Label11", "-");
  _Label10 = NamedLabel(Panel1, "_Label10", "-");
  Label9 = NamedLabel(Panel1, "Label9", "-");
  Label4 = NamedLabel(Panel1, "Label4", "Trim");
  auto* Grid = new QGridLayout(Panel1);
  Grid->setContentsMargins(10, 10, 10, 10);
  const struct {
    QLabel* Caption;
    TVeskNumberTextBox* Edit;
    QLabel* Unit;
  } Rows[] = {{NamedLabel(Panel1, "Label1", "Start draft "), Edit1, _Label5},
              {NamedLabel(Panel1, "Label2", "End draft"), Edit2, _Label11},
              {NamedLabel(Panel1, "Label3", "Draft step"), Edit3, _Label10},
              {Label4, Edit4, Label9}};
  for (int i = 0; i < 4; ++i) {
    Grid->addWidget(Rows[i].Caption, i, 0);
    Grid->addWidget(Rows[i].Edit, i, 1);
    Grid->addWidget(Rows[i].Unit, i, 2);
  }
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  Layout->addWidget(Panel2);
  Layout->addWidget(Panel1, 1);

  ConnectGuarded(Button2, &QToolButton::clicked, this, [this] { Button2Click(); });
}

float TVeskHydrostaticsForm::GetStartDraft() const { return Edit1->GetFloat(); }
float TVeskHydrostaticsForm::GetEndDraft() const { return Edit2->GetFloat(); }
float TVeskHydrostaticsForm::GetDraftStep() const { return Edit3->GetFloat(); }
float TVeskHydrostaticsForm::GetTrim() const { return Edit4->GetFloat(); }
void TVeskHydrostaticsForm::SetStartDraft(float Value) { Edit1->SetFloat(Value, 7, 3); }
void TVeskHydrostaticsForm::SetEndDraft(float Value) { Edit2->SetFloat(Value, 7, 3); }
void TVeskHydrostaticsForm::SetDraftStep(float Value) { Edit3->SetFloat(Value, 7, 3); }
void TVeskHydrostaticsForm::SetTrim(float Value) { Edit4->SetFloat(Value, 7, 3); }

bool TVeskHydrostaticsForm::Execute(TVeskCraft& Ship, const TVeskAnalysisCommands& Commands) {
  FShip = &Ship;
  FCommands = &Commands;
  const QString Unit = QString::fromStdString(LengthUnitText(Ship.GetProjectSettings().GetUnits()));
  for (QLabel* Label : {_Label5, _Label11, _Label10, Label9}) Label->setText(Unit);
  for (QWidget* Control : std::initializer_list<QWidget*>{Edit4, Label4, Label9}) Control->hide();
  SetTrim(0);
  const bool Closed = ExecuteModal();
  FCommands = nullptr;
  FShip = nullptr;
  return Closed;
}

void TVeskHydrostaticsForm::showEvent(QShowEvent* Event) {
  TVeskModalForm::showEvent(Event);
  Edit1->setFocus();
}

bool TVeskHydrostaticsForm::CloseQuery() {
  for (const TVeskNumberTextBox* Box : {Edit1, Edit2, Edit3, Edit4}) Box->GetFloat();
  return true;
}

void TVeskHydrostaticsForm::Button2Click() {
  if (!FShip || !FCommands) return;
  // Read first: a box that is no number is told to the user, and there is no table.
  const TVeskHydrostaticsRange Range{GetStartDraft(), GetEndDraft(), GetDraftStep(), GetTrim()};
  const TBusyCursor Busy;
  if (!FShip->GetProjectSettings().GetDisableSurfaceCheck() && FCommands->CheckModel) FCommands->CheckModel();
  const std::vector<std::string> Lines = BuildHydrostaticsTable(*FShip, Range);
  if (FCommands->ShowReport) FCommands->ShowReport(Lines, Userstring(353), {});
}
