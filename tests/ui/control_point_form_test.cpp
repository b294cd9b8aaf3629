// The floating control-point form on the offscreen platform: what it shows for
// the selection, what its fields, step buttons and "Corner" do, and that it
// follows the point while the user drags it.

#include <QCheckBox>
#include <QMouseEvent>
#include <QToolButton>
#include <cmath>

#include "analysis/craft_analysis.h"
#include "model/display.h"
#include "model/undo.h"
#include "main_form_fixture.h"
#include "ui/control_point_form.h"
#include "ui/controls/num_input.h"
#include "viewport/widget/viewport_widget.h"

namespace {

class TVeskControlPointFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    UseEmptyConfigFolder();
    Model = std::make_unique<TVeskCraft>();
    AttachAnalysis(*Model);
    Form = std::make_unique<TVeskControlPointForm>(*Model);
    Model->ControlPointEditor = Form.get();
    TVeskSubdivisionSurface& S = Model->GetSurface();
    A = S.AddControlPoint(SetCoordinate(1, 2, 3));
    B = S.AddControlPoint(SetCoordinate(1, 5, 3));
  }
  void TearDown() override {
    Model->ControlPointEditor = nullptr;
    Form.reset();
    Model.reset();
  }

  void Show(TVeskSubdivisionControlPoint* Active, std::initializer_list<TVeskSubdivisionControlPoint*> Selection) {
    for (TVeskSubdivisionControlPoint* P : Selection) P->FSetSelected(true);
    Model->SetActiveControlPoint(Active);
  }

  // Types Text into a field of the shown, active form and presses Enter.
  void Type(int Axis, const char* Text) {
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    TVeskNumInput& Field = Form->Field(Axis);
    Field.setFocus(Qt::TabFocusReason);
    Field.selectAll();
    QTest::keyClicks(&Field, Text);
    QTest::keyClick(&Field, Qt::Key_Return);
  }

  // On the box itself: the row right of the text is no part of it.
  void ClickCorner() {
    QCheckBox& Box = Form->CornerBox();
    QTest::mouseClick(&Box, Qt::LeftButton, Qt::NoModifier, QPoint(6, Box.height() / 2));
  }

  std::string LastUndo() const { return Model->GetUndoObject(Model->GetUndoCount() - 1)->GetUndoText(); }

  TScriptedMessages Messages;
  std::unique_ptr<TVeskCraft> Model;
  std::unique_ptr<TVeskControlPointForm> Form;
  TVeskSubdivisionControlPoint* A = nullptr;
  TVeskSubdivisionControlPoint* B = nullptr;
};

TEST_F(TVeskControlPointFormTest, ShowsWhatTheSelectedPointsShareAndHidesForNone) {
  EXPECT_FALSE(Form->isVisible());
  Show(A, {A, B});
  EXPECT_TRUE(Form->isVisible());
  EXPECT_EQ(Form->GetShownPoint(), A);
  EXPECT_EQ(Form->Field(0).text(), "1.0000");
  EXPECT_EQ(Form->Field(1).text(), "");
  EXPECT_EQ(Form->Field(2).text(), "3.0000");
  EXPECT_FLOAT_EQ(static_cast<float>(Form->windowOpacity()), 195.0f / 255.0f);
  EXPECT_TRUE(Form->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(Form->testAttribute(Qt::WA_ShowWithoutActivating));
  Model->SetActiveControlPoint(nullptr);
  EXPECT_FALSE(Form->isVisible());
  EXPECT_EQ(Form->Field(0).text(), "");
  EXPECT_FALSE(Form->CornerBox().isChecked());
}

TEST_F(TVeskControlPointFormTest, ARelativeValueMovesEveryPointAPlainOneSetsIt) {
  Show(A, {A, B});
  Type(0, "@0.5");
  EXPECT_FLOAT_EQ(A->FGetCoordinate().X, 1.5f);
  EXPECT_FLOAT_EQ(B->FGetCoordinate().X, 1.5f);
  EXPECT_EQ(LastUndo(), "X coordinate");
  Type(0, "0.5");
  EXPECT_FLOAT_EQ(A->FGetCoordinate().X, 0.5f);
  EXPECT_FLOAT_EQ(B->FGetCoordinate().X, 0.5f);
  EXPECT_EQ(Model->GetUndoCount(), 2);
  EXPECT_TRUE(Model->GetFileChanged());
  EXPECT_EQ(Form->Field(0).text(), "0.5000");
}

TEST_F(TVeskControlPointFormTest, TheValueAPointHasAlreadyMakesNoUndoEntry) {
  Show(A, {A});
  Type(2, "3");
  EXPECT_EQ(Model->GetUndoCount(), 0);
  EXPECT_FALSE(Model->GetFileChanged());
}

TEST_F(TVeskControlPointFormTest, AChangeOfYIsTheUndoEntryYCoordinateAndUndoShowsTheOldValue) {
  Show(A, {A});
  Type(1, "7.25");
  EXPECT_FLOAT_EQ(A->FGetCoordinate().Y, 7.25f);
  EXPECT_EQ(LastUndo(), "Y coordinate");
  ASSERT_GE(UndoTarget(*Model), 0);
  EXPECT_EQ(Model->GetUndoObject(UndoTarget(*Model))->GetUndoText(), "Y coordinate");
  Form->hide();
  ASSERT_TRUE(Undo(*Model));
  // Undo reads the model anew: the form shows the restored active point again.
  EXPECT_TRUE(Form->isVisible());
  ASSERT_NE(Form->GetShownPoint(), nullptr);
  EXPECT_EQ(Form->Field(1).text(), "2.0000");
}

TEST_F(TVeskControlPointFormTest, CornerIsGreyForAMixedSelectionAndOneClickMakesBothCorners) {
  A->VertexType = vtCorner;
  Show(A, {A, B});
  EXPECT_EQ(Form->CornerBox().checkState(), Qt::PartiallyChecked);
  ClickCorner();
  EXPECT_EQ(A->VertexType, vtCorner);
  EXPECT_EQ(B->VertexType, vtCorner);
  ASSERT_EQ(Model->GetUndoCount(), 1);
  EXPECT_EQ(LastUndo(), "corner");
  EXPECT_EQ(Form->CornerBox().checkState(), Qt::Checked);
  EXPECT_FALSE(Form->CornerBox().isTristate());
  // Unchecked, the points take the type of their creases: none makes them regular.
  ClickCorner();
  EXPECT_EQ(A->VertexType, vtRegular);
  EXPECT_EQ(Model->GetUndoCount(), 2);
}

TEST_F(TVeskControlPointFormTest, AStepButtonMovesTheSelectionByTheIncrementAndIsAlwaysAnUndoEntry) {
  Model->GetDisplay().SetCursorIncrement(0.1f);
  Show(A, {A, B});
  QTest::mouseClick(&Form->StepButton(0, true), Qt::LeftButton);
  EXPECT_FLOAT_EQ(A->FGetCoordinate().X, 1.1f);
  EXPECT_FLOAT_EQ(B->FGetCoordinate().X, 1.1f);
  EXPECT_EQ(LastUndo(), "point move");
  QTest::mouseClick(&Form->StepButton(2, false), Qt::LeftButton);
  EXPECT_FLOAT_EQ(A->FGetCoordinate().Z, 2.9f);
  EXPECT_EQ(Model->GetUndoCount(), 2);
}

TEST_F(TVeskControlPointFormTest, ALockedPointCannotBeEditedThroughTheForm) {
  A->FSetLocked(true);
  Show(A, {A});
  for (int Axis = 0; Axis < 3; ++Axis) {
    EXPECT_FALSE(Form->Field(Axis).isEnabled());
    EXPECT_FALSE(Form->StepButton(Axis, true).isEnabled());
    EXPECT_FALSE(Form->StepButton(Axis, false).isEnabled());
  }
  EXPECT_FALSE(Form->CornerBox().isEnabled());
  A->FSetLocked(false);
  Model->SetActiveControlPoint(A);
  EXPECT_TRUE(Form->Field(0).isEnabled());
}

using TVeskControlPointFormInTheMainWindow = TMainFormTest;

TEST_F(TVeskControlPointFormInTheMainWindow, ItsXFieldFollowsEveryMouseMoveOfADragInTheProfile) {
  TMainForm& F = StartWith(ExampleFile("yacht"));
  TVeskHullWindow& Profile = *F.HullWindows()[1];
  TVeskViewport& View = Profile.Viewport();
  View.ZoomExtents();
  TVeskSubdivisionControlPoint* Point = nullptr;
  for (TVeskSubdivisionControlPoint* P : F.Model().GetSurface().ControlPoints())
    if (!P->FGetLocked() && P->FGetCoordinate().X > 3 && P->FGetCoordinate().X < 9) Point = P;
  ASSERT_NE(Point, nullptr);
  const TPoint Start = View.ProjectToScreen(Point->FGetCoordinate());
  QWidget& Widget = Profile.ViewportWidget();
  const auto Send = [&](QEvent::Type Type, QPoint At, Qt::MouseButton Button, Qt::MouseButtons Held) {
    QMouseEvent Event(Type, At, Widget.mapToGlobal(At), Button, Held, Qt::NoModifier);
    QApplication::sendEvent(&Widget, &Event);
  };
  Send(QEvent::MouseButtonPress, QPoint(Start.X, Start.Y), Qt::LeftButton, Qt::LeftButton);
  ASSERT_EQ(F.Model().GetActiveControlPoint(), Point);
  TVeskControlPointForm& Form = F.ControlPointForm();
  EXPECT_TRUE(Form.isVisible());
  float Previous = Point->FGetCoordinate().X;
  for (int Step = 1; Step <= 6; ++Step) {
    SCOPED_TRACE(Step);
    Send(QEvent::MouseMove, QPoint(Start.X + 4 * Step, Start.Y), Qt::NoButton, Qt::LeftButton);
    const float X = Point->FGetCoordinate().X;
    EXPECT_GT(X, Previous);
    EXPECT_NEAR(static_cast<double>(Form.Field(0).GetValue()), X, 5e-5);
    Previous = X;
  }
  Send(QEvent::MouseButtonRelease, QPoint(Start.X + 24, Start.Y), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(F.Model().GetUndoObject(F.Model().GetUndoCount() - 1)->GetUndoText(), "point move");
}

TEST_F(TVeskControlPointFormInTheMainWindow, AnArrowKeyNudgesThePointAndTheFormFollows) {
  TMainForm& F = StartWith(ExampleFile("yacht"));
  TVeskHullWindow& Profile = *F.HullWindows()[1];
  TVeskSubdivisionControlPoint* Point = F.Model().GetSurface().FGetControlPoint(20);
  ASSERT_FALSE(Point->FGetLocked());
  Point->FSetSelected(true);
  F.Model().SetActiveControlPoint(Point);
  const float X = Point->FGetCoordinate().X;
  Profile.ViewportWidget().setFocus();
  QTest::keyClick(&Profile.ViewportWidget(), Qt::Key_Right);
  EXPECT_FLOAT_EQ(Point->FGetCoordinate().X, X + 0.1f);
  EXPECT_NEAR(static_cast<double>(F.ControlPointForm().Field(0).GetValue()), X + 0.1f, 5e-5);
  EXPECT_TRUE(F.ControlPointForm().isVisible());
}

}  // namespace
