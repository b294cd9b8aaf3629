// The hull-form transformation window on the Wigley hull, offscreen and driven as
// the user drives it: typed desired values and their coupling, a Transform
// checked by a fresh hydrostatic calculation, presses during a run, a failed run,
// the body plan's sides and a reference picture of both views.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

#include "analysis/hydrostatic_calc.h"
#include "foundation/file_buffer.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/intersection.h"
#include "model/model_file.h"
#include "model/project_settings.h"
#include "model/undo.h"
#include "support/picture_compare.h"
#include "support/scripted_messages.h"
#include "support/test_paths.h"
#include "editing/edit.h"
#include "tools/lackenby_dialog.h"
#include "tools/tool_windows.h"
#include "tool_fixture.h"
#include "ui/controls/check_list_box.h"
#include "ui/controls/num_input.h"
#include "viewport/widget/viewport_widget.h"

namespace {

constexpr float L = WigleyLength, B = WigleyBeam, T = WigleyDraft;

class LackenbyDialog : public testing::Test {
protected:
  void SetUp() override {
    Craft = MakeToolCraft();
    BuildWigley(*Craft, L, B, T, true);
    for (float X : {1.0f, 2.5f, 4.0f, 6.0f, 7.5f, 9.0f}) {
      auto* Station = new TVeskIntersection(Craft.get());
      Station->IntersectionType = fiStation;
      Station->Plane = SetPlane(1, 0, 0, -X);
      Craft->Stations.Add(Station);
      // Built, as the window's copies build them, so that the model's record
      // compares the hull alone.
      Station->Rebuild();
    }
    Craft->SetFileChanged(false);
  }

  // Runs the window with Run as the user.
  bool Execute(std::function<void(TVeskLackenbyDialog&)> Run) {
    TScriptedUser User([&](QDialog& Shown) { Run(dynamic_cast<TVeskLackenbyDialog&>(Shown)); });
    Dialog = std::make_unique<TVeskLackenbyDialog>();
    return Dialog->Execute(*Craft, Transformed);
  }

  static void Type(TVeskNumInput* Field, const char* Text) {
    Field->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(Field, Text);
    QTest::keyClick(Field, Qt::Key_Tab);
  }

  std::vector<uint8_t> Record() const {
    TVeskFileBuffer Buffer;
    TVeskModelFile::WriteRecord(*Craft, Buffer, false);
    return {Buffer.Data(), Buffer.Data() + Buffer.Count()};
  }
  int Count(const std::string& Start) const {
    int N = 0;
    for (const TMessageRequest& Message : Messages.Shown) N += Message.Text.rfind(Start, 0) == 0;
    return N;
  }

  TScriptedMessages Messages;
  std::unique_ptr<TVeskCraft> Craft;
  std::unique_ptr<TVeskLackenbyDialog> Dialog;
  bool Transformed = false;
};

TEST_F(LackenbyDialog, ATypedPrismaticAndCentreAreReachedAsAFreshCalculationFindsThem) {
  float DesiredDisplacement = 0;
  const bool Ok = Execute([&](TVeskLackenbyDialog& D) {
    Type(D.Input3, "0.7");
    Type(D.Input4, "4.9");
    DesiredDisplacement = static_cast<float>(D.Input1->GetValue());
    D.Button1->click();
    D.SpeedButton1->click();
  });
  ASSERT_TRUE(Ok);
  EXPECT_TRUE(Transformed);
  ASSERT_EQ(Count("Transformation succeeded after "), 1) << Messages.Shown.back().Text;
  const std::string& Text = Messages.Shown.back().Text;
  EXPECT_LE(std::stoi(Text.substr(std::string("Transformation succeeded after ").size())), 15);

  const float Volume = DesiredDisplacement / Craft->GetProjectSettings().GetWaterDensity();
  EXPECT_NEAR(Volume, 0.70 * L * (2.0 / 3 * B * T), 0.005 * Volume);
  TVeskHydrostaticCalc Calc(Craft.get());
  Calc.SetDraft(T);
  Calc.Calculate();
  EXPECT_NEAR(Calc.Data.Volume, Volume, 0.001 * Volume);
  EXPECT_NEAR(Calc.Data.CenterOfBuoyancy.X, 4.9, 0.001 * L);
  // The window's place is kept for the next time.
  EXPECT_NE(Craft->FindFormLayout("TVeskLackenbyDialog", "VeskLackenbyDialog"), nullptr);
}

TEST_F(LackenbyDialog, DesiredValuesCoupleThroughTheCurrentDimensions) {
  Execute([&](TVeskLackenbyDialog& D) {
    const long double Displacement = D.Edit1->GetValue(), Cb = D.Edit2->GetValue();
    Type(D.Input1, "3");
    EXPECT_GT(D.Input2->GetValue(), Cb);
    EXPECT_NEAR(static_cast<double>(D.Input3->GetValue() / D.Input2->GetValue()),
                static_cast<double>(D.Edit3->GetValue() / D.Edit2->GetValue()), 1e-3);
    // Back to the current block coefficient: the current displacement again, up
    // to the rounding of the coefficient to four decimals.
    Type(D.Input2, QString::number(double(Cb), 'f', 4).toLatin1().constData());
    EXPECT_NEAR(double(D.Input1->GetValue()), double(Displacement), double(Displacement) * 1e-4 / double(Cb) + 1e-3);
    EXPECT_NEAR(double(D.Diff1->GetValue()), 0, double(Displacement) * 1e-4 / double(Cb) + 1e-3);
    EXPECT_EQ(D.Diff2->GetFontColor(), QColor(0, 128, 0));
    Type(D.Input3, "0.71");
    EXPECT_EQ(D.Diff3->GetFontColor(), QColor(255, 0, 0));
    EXPECT_NEAR(double(D.Diff3->GetValue()), 0.71 - double(D.Edit3->GetValue()), 1e-4);
    // The midship type takes only its own input.
    D.ComboBox->setCurrentIndex(1);
    EXPECT_FALSE(D.Input1->isEnabled());
    EXPECT_FALSE(D.Input4->isEnabled());
    EXPECT_TRUE(D.Input5->isEnabled());
    EXPECT_FALSE(D.Edit1->isEnabled());
    EXPECT_TRUE(D.Edit1->isReadOnly());
  });
}

TEST_F(LackenbyDialog, TransformAtOnceSucceedsAfterOneIterationAndMovesNothing) {
  const std::vector<uint8_t> Before = Record();
  const bool Ok = Execute([&](TVeskLackenbyDialog& D) {
    D.Button1->click();
    D.SpeedButton1->click();
  });
  EXPECT_TRUE(Ok);
  EXPECT_TRUE(Transformed);
  EXPECT_EQ(Messages.Shown.back().Text, "Transformation succeeded after 1 iterations.");
  EXPECT_EQ(Record(), Before);
}

TEST_F(LackenbyDialog, TransformPressedAgainDuringARunStartsNothing) {
  bool PressedWhileRunning = false;
  Execute([&](TVeskLackenbyDialog& D) {
    Type(D.Input3, "0.69");
    QTimer::singleShot(0, &D, [&] {
      PressedWhileRunning = D.Running();
      D.Button1->click();
    });
    D.Button1->click();
    EXPECT_FALSE(D.Running());
  });
  EXPECT_TRUE(PressedWhileRunning);
  EXPECT_EQ(Count("Transformation succeeded after "), 1);
  EXPECT_EQ(Craft->GetUndoCount(), 1);
}

TEST_F(LackenbyDialog, CancelDuringARunClosesTheWindowWhenTheRunHasEnded) {
  bool CancelledWhileRunning = false, OpenAfterCancel = false;
  const bool Ok = Execute([&](TVeskLackenbyDialog& D) {
    Type(D.Input3, "0.69");
    QTimer::singleShot(0, &D, [&] {
      CancelledWhileRunning = D.Running();
      D.BitBtn2->click();
      OpenAfterCancel = D.isVisible();
    });
    D.Button1->click();
  });
  EXPECT_TRUE(CancelledWhileRunning);
  EXPECT_TRUE(OpenAfterCancel);
  EXPECT_FALSE(Ok);
  // The run went to its end and succeeded: the caller puts the model back.
  EXPECT_EQ(Count("Transformation succeeded after "), 1);
  EXPECT_TRUE(Transformed);
}

TEST_F(LackenbyDialog, AFailedRunShowsTheRestoredHullAndListsItsLayers) {
  const std::vector<uint8_t> Before = Record();
  Execute([&](TVeskLackenbyDialog& D) {
    const long double Cm = D.Edit5->GetValue();
    D.LayerBox->SetChecked(0, true);
    D.ComboBox->setCurrentIndex(1);
    Type(D.Input5, "1.05");
    D.IterationBox->SetValue(3);
    D.Button1->click();
    EXPECT_EQ(Count("Transformation failed!"), 1);
    EXPECT_EQ(D.Edit5->GetValue(), Cm);
    ASSERT_EQ(D.LayerBox->GetCount(), 1);
    EXPECT_EQ(D.LayerBox->GetObject(0), Craft->GetLayer(0));
    EXPECT_TRUE(D.LayerBox->GetChecked(0));
    EXPECT_TRUE(D.Curves()->StationsAfter.empty());
    D.BitBtn2->click();
  });
  EXPECT_FALSE(Transformed);
  EXPECT_EQ(Record(), Before);
}

TEST_F(LackenbyDialog, TheBodyPlanShowsAftSectionsOnStarboardAndBothViewsAfterATransform) {
  Execute([&](TVeskLackenbyDialog& D) {
    D.CheckBox1->setChecked(false);
    Type(D.Input3, "0.69");
    Type(D.Input4, "4.9");
    D.Button1->click();
    ASSERT_EQ(Count("Transformation succeeded after "), 1);
    const TVeskHullformCurves& Curves = *D.Curves();
    ASSERT_FALSE(Curves.StationsBefore.empty());
    ASSERT_EQ(Curves.StationsAfter.size(), Curves.StationsBefore.size());
    for (const TVeskSplineList* List : {&Curves.StationsBefore, &Curves.StationsAfter})
      for (const std::unique_ptr<TVeskSpline>& Curve : *List) {
        const bool Aft = Curve->FGetMax().X <= L / 2;
        for (int i = 0; i < Curve->FGetNumberOfPoints(); ++i) {
          if (Aft) EXPECT_LE(Curve->FGetPoint(i).Y, 1e-5f);
          else EXPECT_GE(Curve->FGetPoint(i).Y, -1e-5f);
        }
      }
    EXPECT_GT(Curves.AreaCurveAfter.FGetNumberOfPoints(), 0);
    for (TVeskViewportWidget* View : {D.Viewport, D.TopView}) {
      const std::string Name = View == D.Viewport ? "lackenby_body_plan.png" : "lackenby_plan_view.png";
      ExpectMatchesReference(View->Viewport().RenderToBitmap(View->width(), View->height()),
                             TestDataDir() / "tools" / Name, 40);
    }
    D.SpeedButton1->click();
  });
}

// The command of the Transform menu with the real window: what the window kept
// becomes one undo entry on OK and is taken back on Cancel.
TEST_F(LackenbyDialog, TheCommandKeepsATransformationOnOkAndTakesItBackOnCancel) {
  InstallToolWindows();
  TQtEditDialogs Dialogs;
  TVeskEdit Edit(*Craft);
  Edit.Dialogs = &Dialogs;
  const std::vector<uint8_t> Before = Record();
  for (const char* Close : {"BitBtn2", "SpeedButton1"}) {
    TScriptedUser User([&](QDialog& Shown) {
      auto& D = dynamic_cast<TVeskLackenbyDialog&>(Shown);
      Type(D.Input3, "0.68");
      D.Button1->click();
      Shown.findChild<QToolButton*>(Close)->click();
    });
    Edit.HullformTransformation();
    EXPECT_EQ(Count("Transformation succeeded after "), Close[0] == 'B' ? 1 : 2);
    if (Close[0] == 'B') {
      EXPECT_EQ(Record(), Before) << Close;
      EXPECT_EQ(Craft->GetUndoCount(), 0);
    } else {
      EXPECT_NE(Record(), Before) << Close;
      ASSERT_EQ(Craft->GetUndoCount(), 1);
      EXPECT_EQ(Craft->GetUndoObject(0)->GetUndoText(), "Hullform tranformation");
      EXPECT_TRUE(Craft->GetFileChanged());
    }
  }
  SetToolWindows(nullptr);
}

}  // namespace
