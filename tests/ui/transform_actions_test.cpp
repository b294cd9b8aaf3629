// The main window's actions of the new-model, primitive and transformation
// commands: on the yacht, the action is enabled and triggering it runs its
// command; those that ask their values wait for the parameter dialogs.

#include <functional>
#include <string>
#include <vector>

#include "editing/edit.h"
#include "foundation/user_strings.h"
#include "main_form_fixture.h"
#include "model/project_settings.h"
#include "model/undo.h"
#include "support/cancelling_edit_dialogs.h"

namespace {

// Answers the dialogs of these commands and notes which were asked.
class TAnsweringDialogs final : public TCancellingEditDialogs {
public:
  std::vector<std::string> Asked;

  bool ExecuteNewModel(TVeskNewModelValues&) override { return Ask("new model"); }
  bool ExecuteCylinder(const std::string&, TVeskCylinderValues&) override { return Ask("cylinder"); }
  bool ExecuteBox(const std::string&, TVeskBoxValues&) override { return Ask("box"); }
  bool ExecuteRotate(const std::string& Caption, const std::string&, T3DCoordinate& Values) override {
    Values = Caption == Userstring(90) ? T3DCoordinate{2, 2, 2} : T3DCoordinate{0, 0, 30};
    return Ask(Caption);
  }
  bool ExecuteHullformTransformation(TVeskCraft& Model, bool& Modified) override {
    TVeskSubdivisionControlPoint* P = Model.GetSurface().FGetControlPoint(0);
    P->FSetCoordinate(AddVector(P->FGetCoordinate(), {0, 0.1f, 0}));
    Modified = true;
    return Ask("hullform");
  }

private:
  bool Ask(const std::string& What) {
    Asked.push_back(What);
    return true;
  }
};

// Two unlocked points of the net selected.
void SelectTwoPoints(TMainForm& F) {
  int Selected = 0;
  for (TVeskSubdivisionControlPoint* P : F.Model().GetSurface().ControlPoints())
    if (!P->FGetLocked() && Selected < 2) {
      P->FSetSelected(true);
      ++Selected;
    }
  ASSERT_EQ(Selected, 2);
}

struct TActionCase {
  const char* Action;
  std::function<void(TMainForm&)> Prepare;
  int UndoText;
  std::string Asks;  // empty: the command asks no dialog
  // What the command changed, seen against the point count before.
  std::function<bool(TMainForm&, int PointsBefore)> Done;
};

class TTransformActions : public TMainFormTest, public testing::WithParamInterface<TActionCase> {};

TEST_P(TTransformActions, TheActionIsEnabledAndRunsItsCommand) {
  TMainForm& F = StartWith(ExampleFile("yacht"));
  TAnsweringDialogs Dialogs;
  F.SetEditDialogs(&Dialogs);
  TVeskCraft& M = F.Model();
  ASSERT_NO_FATAL_FAILURE(GetParam().Prepare(F));
  M.ClearUndo();
  Settle();
  F.UpdateActions();
  const int Points = M.GetSurface().FGetNumberOfControlPoints();
  ASSERT_TRUE(F.Action(GetParam().Action)->isEnabled());
  Trigger(GetParam().Action);
  ASSERT_EQ(M.GetUndoCount(), 1);
  EXPECT_EQ(M.GetUndoObject(0)->GetUndoText(), Userstring(GetParam().UndoText));
  EXPECT_TRUE(GetParam().Done(F, Points));
  EXPECT_EQ(Dialogs.Asked, GetParam().Asks.empty() ? std::vector<std::string>{}
                                                   : std::vector<std::string>{GetParam().Asks});
  EXPECT_TRUE(Messages.Shown.empty());
  EXPECT_TRUE(F.isVisible());
  F.SetEditDialogs(nullptr);
}

void Nothing(TMainForm&) {}
int PointCount(TMainForm& F) { return F.Model().GetSurface().FGetNumberOfControlPoints(); }
float Lowest(TMainForm& F) {
  T3DCoordinate Min, Max;
  F.Model().HullExtents(Min, Max);
  return Min.Z;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, TTransformActions,
    testing::Values(
        TActionCase{"NewModel", Nothing, 157, "new model",
                    [](TMainForm& F, int) { return PointCount(F) == 30 && F.HullWindows().size() == 4; }},
        TActionCase{"AddCylinder", Nothing, 131, "cylinder", [](TMainForm& F, int P) { return PointCount(F) == P + 12; }},
        TActionCase{"AddBox", Nothing, 610, "box", [](TMainForm& F, int P) { return PointCount(F) == P + 8; }},
        TActionCase{"RotateModel", SelectTwoPoints, 89, Userstring(88),
                    [](TMainForm& F, int) { return F.Model().GetFileChanged(); }},
        TActionCase{"ScaleModel", SelectTwoPoints, 91, Userstring(90),
                    [](TMainForm& F, int) { return F.Model().GetFileChanged(); }},
        TActionCase{"MoveModel", SelectTwoPoints, 93, Userstring(92),
                    [](TMainForm& F, int) { return F.Model().GetFileChanged(); }},
        TActionCase{"PutAtBaseline", [](TMainForm& F) { F.Edit().MoveWholeModel({0, 0, 0.75f}, true, false); }, 93, "",
                    [](TMainForm& F, int) { return std::fabs(Lowest(F)) <= 1e-5f; }},
        TActionCase{"HullformTransformation", Nothing, 159, "hullform",
                    [](TMainForm& F, int) { return F.Model().GetFileChanged(); }}),
    [](const testing::TestParamInfo<TActionCase>& Info) { return std::string(Info.param.Action); });

TEST_F(TMainFormTest, TheTransformationsThatAskWaitForTheParameterDialogs) {
  TMainForm& F = StartWith(ExampleFile("yacht"));
  F.SetEditDialogs(nullptr);
  for (const char* Name : {"AddCylinder", "AddBox", "RotateModel", "ScaleModel", "MoveModel"})
    EXPECT_FALSE(F.Action(Name)->isEnabled()) << Name;
  for (const char* Name : {"NewModel", "PutAtBaseline", "HullformTransformation"})
    EXPECT_TRUE(F.Action(Name)->isEnabled()) << Name;
}

}  // namespace
