#include "ui/dialogs/plane_dialogs.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/geometry_utils.h"
#include "foundation/message_dialog.h"
#include "ui/controls/num_input.h"
#include "ui/dialogs/number_text_box.h"

namespace {

constexpr float LimitMargin = 0.0001f;

QString LimitText(float Value) { return QString::fromStdString(FormatFloatPrecision(Value + LimitMargin, 7, 4)); }

QCheckBox* CaptionLeftCheckBox(QWidget* Parent, const char* Caption) {
  auto* Box = NamedChild<QCheckBox>(Parent, "CheckBox1");
  Box->setText(Caption);
  Box->setChecked(true);
  Box->setLayoutDirection(Qt::RightToLeft);
  return Box;
}

}  // namespace

TVeskPlaneDialog::TVeskPlaneDialog(QWidget* Parent, const char* Caption, const char* GroupCaption,
                                   const char* CheckCaption)
    : TVeskModalForm(Parent) {
  setWindowTitle(Caption);
  Panel1 = NamedChild<QFrame>(this, "Panel1");
  Panel1->setLayout(AddOkCancelRow(Panel1, BitBtn1, BitBtn2));

  GroupBox1 = NamedChild<QGroupBox>(this, "GroupBox1");
  GroupBox1->setTitle(GroupCaption);
  auto* Group = new QVBoxLayout(GroupBox1);
  const char* const Names[3] = {"RadioButton1", "RadioButton2", "RadioButton3"};
  const char* const Captions[3] = {"Transverse plane", "Horizontal plane", "Vertical plane"};
  QRadioButton** Radios[3] = {&RadioButton1, &RadioButton2, &RadioButton3};
  for (int i = 0; i < 3; ++i) {
    *Radios[i] = NamedChild<QRadioButton>(GroupBox1, Names[i]);
    (*Radios[i])->setText(Captions[i]);
    Group->addWidget(*Radios[i]);
  }
  FRows = new QGridLayout;
  Label1 = NamedLabel(GroupBox1, "Label1", "Distance");
  FRows->addWidget(Label1, 0, 0);
  Group->addLayout(FRows);
  CheckBox1 = CaptionLeftCheckBox(GroupBox1, CheckCaption);
  Group->addWidget(CheckBox1, 0, Qt::AlignLeft);

  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(Panel1);
  Layout->addWidget(GroupBox1);
}

bool TVeskPlaneDialog::GetPlaneKind(TVeskInsertPlaneKind& Kind) const {
  if (RadioButton1->isChecked())
    Kind = ipTransverse;
  else if (RadioButton2->isChecked())
    Kind = ipHorizontal;
  else if (RadioButton3->isChecked())
    Kind = ipVertical;
  else
    return false;
  return true;
}

void TVeskPlaneDialog::PlaceDistanceBox(QWidget* Box) {
  Box->setParent(GroupBox1);
  FRows->addWidget(Box, 0, 1);
}

void TVeskPlaneDialog::GetPlane(TVeskPlane& Plane) {
  TVeskInsertPlaneKind Kind = ipTransverse;
  if (GetPlaneKind(Kind)) {
    Plane = PrincipalPlane(Kind, GetDistance());
  } else {
    Plane = TVeskPlane{};
    Plane.d = -GetDistance();
  }
}

bool TVeskPlaneDialog::CloseQuery() {
  // Throws for a distance that is no number, which keeps the dialog open.
  GetDistance();
  return true;
}

TVeskInsertPlaneDialog::TVeskInsertPlaneDialog(QWidget* Parent)
    : TVeskPlaneDialog(Parent, "Insert multiple points", "Insert multiple vertices on a plane.  ", "Add control curve") {
  Edit1 = NamedChild<TVeskNumberTextBox>(GroupBox1, "Edit1");
  PlaceDistanceBox(Edit1);
  Edit1->setText("0.000");
  RadioButton1->setChecked(true);
  const char* const Names[4] = {"Label2", "Label3", "Label5", "Label4"};
  const char* const Texts[4] = {"Min. value", "-", "Max. value", "-"};
  QLabel** Labels[4] = {&Label2, &Label3, &Label5, &Label4};
  for (int i = 0; i < 4; ++i) {
    *Labels[i] = NamedLabel(GroupBox1, Names[i], Texts[i]);
    FRows->addWidget(*Labels[i], 1 + i / 2, i % 2);
  }
  for (QRadioButton* Radio : {RadioButton1, RadioButton2, RadioButton3})
    ConnectGuarded(Radio, &QRadioButton::toggled, this, [this] { UpdateLimits(); });
}

void TVeskInsertPlaneDialog::SetExtents(const T3DCoordinate& Min, const T3DCoordinate& Max) {
  FMin = Min;
  FMax = Max;
}

bool TVeskInsertPlaneDialog::Execute() {
  UpdateLimits();
  return ExecuteModal();
}

void TVeskInsertPlaneDialog::UpdateLimits() {
  TVeskInsertPlaneKind Kind = ipTransverse;
  if (!GetPlaneKind(Kind)) {
    Label3->clear();
    Label4->clear();
    return;
  }
  const auto Along = [Kind](const T3DCoordinate& P) {
    return Kind == ipTransverse ? P.X : Kind == ipHorizontal ? P.Z : P.Y;
  };
  Label3->setText(LimitText(Along(FMin)));
  Label4->setText(LimitText(Along(FMax)));
}

float TVeskInsertPlaneDialog::GetDistance() { return Edit1->GetFloat(); }

bool TVeskInsertPlaneDialog::GetAddControlCurve() const { return CheckBox1->isChecked(); }

TVeskMirrorPlaneDialog::TVeskMirrorPlaneDialog(QWidget* Parent)
    : TVeskPlaneDialog(Parent, "Mirror", "3D Mirror plane. ", "Connect to existing points") {
  Edit1 = NamedChild<TVeskNumInput>(GroupBox1, "Edit1");
  PlaceDistanceBox(Edit1);
  Edit1->SetDecimals(4);
  Edit1->SetDigits(12);
  Edit1->SetAlignment(taRightJustify);
  Edit1->SetValue(0);
  RadioButton3->setChecked(true);
}

bool TVeskMirrorPlaneDialog::Execute() { return ExecuteModal(); }

float TVeskMirrorPlaneDialog::GetDistance() { return static_cast<float>(Edit1->GetValue()); }

bool TVeskMirrorPlaneDialog::GetConnectToExistingPoints() const { return CheckBox1->isChecked(); }
