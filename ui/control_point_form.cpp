#include "ui/control_point_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <cmath>

#include "foundation/user_strings.h"
#include "geometry/subdivision/edge.h"
#include "geometry/subdivision/point.h"
#include "model/craft.h"
#include "model/display.h"
#include "model/undo.h"
#include "platform/qt/guard_ui.h"
#include "ui/controls/num_input.h"

namespace {

// Coordinates this close are the same.
constexpr double SameCoordinate = 1e-5;

float& Coordinate(T3DCoordinate& P, int Axis) { return Axis == 0 ? P.X : Axis == 1 ? P.Y : P.Z; }
float Coordinate(const T3DCoordinate& P, int Axis) { return Axis == 0 ? P.X : Axis == 1 ? P.Y : P.Z; }

bool IsCorner(const TVeskSubdivisionControlPoint* P) { return P->VertexType == vtCorner; }

// The type a point's crease edges give it once it is no corner: none regular, one a
// dart, two a crease; with more it keeps its type.
TVeskVertexType TypeOfCreases(const TVeskSubdivisionControlPoint& P) {
  int Creases = 0;
  for (const TVeskSubdivisionEdge* Edge : P.Edges) Creases += Edge->Crease;
  switch (Creases) {
    case 0: return vtRegular;
    case 1: return vtDart;
    case 2: return vtCrease;
    default: return P.VertexType;
  }
}

}  // namespace

TVeskControlPointForm::TVeskControlPointForm(TVeskCraft& Model, QWidget* Parent)
    : QWidget(Parent, Qt::Tool | Qt::WindowStaysOnTopHint), FModel(Model) {
  setObjectName("VeskControlPointForm");
  setAttribute(Qt::WA_ShowWithoutActivating);
  setWindowOpacity(195.0 / 255.0);
  setWindowTitle("Control point");
  auto* Grid = new QGridLayout(this);
  Grid->setContentsMargins(3, 3, 3, 3);
  Grid->setHorizontalSpacing(1);
  Grid->setVerticalSpacing(1);
  const char* Labels[] = {"X-coord.", "Y-coord.", "Z-coord."};
  for (int Axis = 0; Axis < 3; ++Axis) {
    auto* Label = new QLabel(QString::fromUtf8(Labels[Axis]), this);
    Label->setObjectName(QString("Label%1").arg(Axis + 1));
    Label->setTextFormat(Qt::PlainText);
    auto* Down = new QToolButton(this);
    Down->setObjectName(QString("SpeedButton%1").arg(Axis + 4));
    Down->setArrowType(Qt::LeftArrow);
    auto* Up = new QToolButton(this);
    Up->setObjectName(QString("SpeedButton%1").arg(Axis + 1));
    Up->setArrowType(Qt::RightArrow);
    for (QToolButton* Button : {Down, Up}) {
      Button->setAutoRaise(true);
      Button->setFixedSize(14, 15);
      Button->setFocusPolicy(Qt::NoFocus);
    }
    auto* Field = new TVeskNumInput(this);
    Field->setObjectName(QString("Edit%1").arg(Axis + 1));
    Field->SetAlignment(taRightJustify);
    Field->SetDecimals(4);
    Field->SetDigits(12);
    Field->SetAllowRelativeValues(true);
    Field->SetValidate(false);
    Field->setFrame(false);
    Field->setMinimumWidth(80);
    Field->OnAfterSetValue = [this, Axis](QObject*) { GuardUi([&] { CoordinateEntered(Axis); }); };
    connect(Up, &QToolButton::clicked, this, [this, Axis] { GuardUi([&] { Step(Axis, true); }); });
    connect(Down, &QToolButton::clicked, this, [this, Axis] { GuardUi([&] { Step(Axis, false); }); });
    Grid->addWidget(Label, Axis, 0);
    Grid->addWidget(Down, Axis, 1);
    Grid->addWidget(Field, Axis, 2);
    Grid->addWidget(Up, Axis, 3);
    FFields[static_cast<size_t>(Axis)] = Field;
    FUpButtons[static_cast<size_t>(Axis)] = Up;
    FDownButtons[static_cast<size_t>(Axis)] = Down;
  }
  FCheckBox1 = new QCheckBox("Corner", this);
  FCheckBox1->setObjectName("CheckBox1");
  connect(FCheckBox1, &QCheckBox::clicked, this, [this] { GuardUi([this] { CornerClicked(); }); });
  Grid->addWidget(FCheckBox1, 3, 0, 1, 4);
  adjustSize();
}

QToolButton& TVeskControlPointForm::StepButton(int Axis, bool Up) {
  return Up ? *FUpButtons[static_cast<size_t>(Axis)] : *FDownButtons[static_cast<size_t>(Axis)];
}

void TVeskControlPointForm::ShowInactive() {
  // The first time near the top right corner of the main window, clear of its
  // menus and tool bars; afterwards wherever the user put it.
  if (!FPlaced && parentWidget()) {
    const QRect Owner = parentWidget()->frameGeometry();
    move(Owner.right() - width() - 24, Owner.top() + 120);
  }
  FPlaced = true;
  // A tool window with WA_ShowWithoutActivating appears without taking the focus
  // from the view the user is dragging in.
  show();
}

void TVeskControlPointForm::SetActiveControlPoint(TVeskSubdivisionControlPoint* Point) {
  FPoint = Point;
  FCheckBox1->setTristate(false);
  if (!Point) {
    hide();
    for (TVeskNumInput* Field : FFields) Field->setText(QString());
    FCheckBox1->setChecked(false);
    return;
  }
  const T3DCoordinate Shown = Point->FGetCoordinate();
  std::array<bool, 3> Shared{true, true, true};
  bool CornersAgree = true;
  for (int i = 0; i < FModel.GetSelectedControlPointCount(); ++i) {
    const TVeskSubdivisionControlPoint* Other = FModel.GetSelectedControlPoint(i);
    for (int Axis = 0; Axis < 3; ++Axis)
      if (std::fabs(double(Coordinate(Other->FGetCoordinate(), Axis)) - Coordinate(Shown, Axis)) > SameCoordinate)
        Shared[static_cast<size_t>(Axis)] = false;
    CornersAgree = CornersAgree && IsCorner(Other) == IsCorner(Point);
  }
  for (int Axis = 0; Axis < 3; ++Axis) {
    TVeskNumInput& Edit = Field(Axis);
    if (Shared[static_cast<size_t>(Axis)]) Edit.SetValue(Coordinate(Shown, Axis));
    else Edit.setText(QString());
  }
  FCheckBox1->setChecked(IsCorner(Point));
  if (!CornersAgree) {
    FCheckBox1->setTristate(true);
    FCheckBox1->setCheckState(Qt::PartiallyChecked);
  }
  const bool Editable = !Point->FGetLocked();
  for (QWidget* Input : std::initializer_list<QWidget*>{FFields[0], FFields[1], FFields[2], FUpButtons[0], FUpButtons[1],
                                                        FUpButtons[2], FDownButtons[0], FDownButtons[1],
                                                        FDownButtons[2], FCheckBox1})
    Input->setEnabled(Editable);
}

void TVeskControlPointForm::Finish(bool Done) {
  if (Done) Changed();
  else SetActiveControlPoint(FPoint);
}

void TVeskControlPointForm::Changed() {
  FModel.SetBuild(false);
  FModel.SetFileChanged(true);
  FModel.Redraw();
  SetActiveControlPoint(FPoint);
}

void TVeskControlPointForm::CoordinateEntered(int Axis) {
  if (!FPoint) return;
  TVeskNumInput& Edit = Field(Axis);
  // The field has accepted the typed text and may show the plain value by now:
  // whether the text was relative is known only from what was typed.
  const bool Relative = Edit.IsRelativeValue();
  const long double Value = Edit.GetValue();
  TVeskProvisionalUndo Undo(FModel, Userstring(210 + Axis));
  bool Moved = false;
  for (int i = 0; i < FModel.GetSelectedControlPointCount(); ++i) {
    TVeskSubdivisionControlPoint* Point = FModel.GetSelectedControlPoint(i);
    T3DCoordinate P = Point->FGetCoordinate();
    const long double Old = Coordinate(P, Axis);
    const long double New = Relative ? Old + Value : Value;
    if (std::fabs(double(New - Old)) <= SameCoordinate) continue;
    Coordinate(P, Axis) = static_cast<float>(New);
    Point->FSetCoordinate(P);
    Moved = true;
  }
  Undo.Settle(Moved);
  Finish(Moved);
}

void TVeskControlPointForm::Step(int Axis, bool Up) {
  if (!FPoint) return;
  CreateUndoObject(FModel, Userstring(190), true);
  const float Increment = FModel.GetDisplay().GetCursorIncrement();
  for (int i = 0; i < FModel.GetSelectedControlPointCount(); ++i) {
    TVeskSubdivisionControlPoint* Point = FModel.GetSelectedControlPoint(i);
    T3DCoordinate P = Point->FGetCoordinate();
    Coordinate(P, Axis) += Up ? Increment : -Increment;
    Point->FSetCoordinate(P);
  }
  Changed();
}

void TVeskControlPointForm::CornerClicked() {
  if (!FPoint) return;
  // The box has taken its next state already; from grey that is checked.
  const bool Corner = FCheckBox1->isChecked();
  TVeskProvisionalUndo Undo(FModel, Userstring(213));
  bool Retyped = false;
  for (int i = 0; i < FModel.GetSelectedControlPointCount(); ++i) {
    TVeskSubdivisionControlPoint* Point = FModel.GetSelectedControlPoint(i);
    const TVeskVertexType Type = Corner ? vtCorner : TypeOfCreases(*Point);
    if (Type == Point->VertexType) continue;
    Point->VertexType = Type;
    Retyped = true;
  }
  Undo.Settle(Retyped);
  Finish(Retyped);
}
