// The keel and rudder wizard offscreen: its section list, the shape rules of the
// tip inputs, every control rebuilding the appendage, Send and Save as part, and
// the main window's action opening the one wizard of the run.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <filesystem>

#include "foundation/file_buffer.h"
#include "geometry/subdivision/layer.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/part_file.h"
#include "model/model_fixture.h"
#include "model/undo.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"
#include "support/test_folder.h"
#include "tool_fixture.h"
#include "tools/keel_wizard_dialog.h"
#include "tools/tool_windows.h"
#include "ui/controls/num_input.h"
#include "ui/main_form.h"

namespace {

std::vector<uint8_t> ModelBytes(TVeskCraft& Craft) {
  TVeskFileBuffer Buffer;
  Craft.SaveBinary(Buffer);
  return {Buffer.Data(), Buffer.Data() + Buffer.Count()};
}

class KeelWizardDialog : public testing::Test {
protected:
  void SetUp() override { Craft = MakeToolCraft(); }

  // Opens the wizard, lets Body act on it and closes it with OK.
  bool Run(const std::function<void(TVeskKeelWizardDialog&)>& Body) {
    TScriptedUser User([&](QDialog&) {
      Body(Dialog);
      Dialog.BitBtn1->click();
    });
    return Dialog.Execute(*Craft);
  }

  std::unique_ptr<TVeskCraft> Craft;
  TVeskKeelWizardDialog Dialog;
};

TEST_F(KeelWizardDialog, OpensWithTheTwentyEightSectionsAndTheFirstSelectedEveryTime) {
  for (int Opening = 0; Opening < 2; ++Opening) {
    EXPECT_TRUE(Run([](TVeskKeelWizardDialog& D) {
      EXPECT_EQ(D.SectionCount(), 28);
      EXPECT_EQ(D._ComboBox2->count(), 28);
      EXPECT_EQ(D._ComboBox2->currentText(), "0010");
      EXPECT_EQ(D._ComboBox2->currentIndex(), 0);
      // Selecting another section for the next opening.
      D._ComboBox2->setCurrentIndex(5);
    }));
  }
  EXPECT_EQ(Dialog.windowTitle(), "Keel and rudder wizard");
  EXPECT_EQ(Dialog.size(), QSize(720, 488));
}

TEST_F(KeelWizardDialog, CancelAnswersFalse) {
  TScriptedUser User([&](QDialog&) { Dialog.BitBtn2->click(); });
  EXPECT_FALSE(Dialog.Execute(*Craft));
}

TEST_F(KeelWizardDialog, DefaultsShowTheirFiguresWithUnits) {
  Run([](TVeskKeelWizardDialog& D) {
    D._ComboBox2->setCurrentText("0012");
    EXPECT_EQ(D._Label8->text(), "1.500 m^2");
    EXPECT_EQ(D._Label12->text(), "1.500 m");
    EXPECT_EQ(D._Label14->text(), "0.667");
    EXPECT_EQ(D._Label16->text(), "1.333");
    EXPECT_EQ(D._Label10->text(), "0.822, -0.444 m");
    EXPECT_TRUE(D._Label19->text().endsWith(" m3"));
    EXPECT_EQ(D.Chart->Lift().Count(), 46);
    EXPECT_EQ(D.Chart->Drag().Count(), 46);
  });
}

TEST_F(KeelWizardDialog, EllipticShapesZeroAndDisableTheTipInputs) {
  Run([](TVeskKeelWizardDialog& D) {
    D.ComboBox1->setCurrentIndex(psSemiEllipse);
    EXPECT_FALSE(D.Input2->isEnabled());
    EXPECT_FALSE(D.Input4->isEnabled());
    EXPECT_EQ(D.Input2->GetValue(), 0);
    D.ComboBox1->setCurrentIndex(psTrapezoidal);
    EXPECT_TRUE(D.Input2->isEnabled());
    EXPECT_TRUE(D.Input4->isEnabled());
    EXPECT_EQ(D.Input2->GetValue(), 0);  // a triangle until the user enters a tip chord
  });
}

// Each control the user changes makes the appendage anew.
TEST_F(KeelWizardDialog, EveryControlRebuilds) {
  Run([](TVeskKeelWizardDialog& D) {
    const auto Volume = [&] { return D.Appendage().Properties().Volume; };
    const auto Typed = [&](TVeskNumInput* Input, const char* Text) {
      Input->setFocus();
      Input->selectAll();
      QTest::keyClicks(Input, Text);
      QTest::keyClick(Input, Qt::Key_Tab);
    };
    float Before = Volume();
    for (auto [Input, Text] : {std::pair{D.Input1, "3"}, {D.Input2, "1.5"}, {D.Input3, "2"}}) {
      Typed(Input, Text);
      EXPECT_NE(Volume(), Before) << Input->objectName().toStdString();
      Before = Volume();
    }
    Typed(D.Input4, "0.7");
    EXPECT_NE(D.Appendage().Grid().front().front().X, 0.0f);
    Typed(D.Input5, "9");
    EXPECT_EQ(D.Appendage().Grid().size(), 9u);
    Typed(D.Input6, "21");
    EXPECT_EQ(D.Appendage().Grid().front().size(), 21u);
    const float Depth = D.Appendage().Grid()[1].front().Z;
    D.TrackBar1->setValue(20);
    EXPECT_NE(D.Appendage().Grid()[1].front().Z, Depth);
    Before = Volume();
    D._ComboBox2->setCurrentText("63-021");
    EXPECT_GT(Volume(), Before);
  });
}

TEST_F(KeelWizardDialog, TypedCountsAreCappedAndChordsKeptAtZero) {
  Run([](TVeskKeelWizardDialog& D) {
    D.Input5->SetValue(1e9);
    D.Input6->SetValue(1e9);
    EXPECT_EQ(D.GetVerticalPointCount(), KeelMaxVerticalPoints);
    EXPECT_EQ(D.GetHorizontalPointCount(), KeelMaxHorizontalPoints);
    D.Input1->SetValue(-2);
    EXPECT_EQ(D.Input1->GetValue(), 0);
  });
}

TEST_F(KeelWizardDialog, EachSendAddsALayerWithItsOwnUndoEntry) {
  const int Layers = Craft->GetSurface().FGetNumberOfLayers();
  const int Undos = Craft->GetUndoCount();
  Run([](TVeskKeelWizardDialog& D) {
    D._ComboBox2->setCurrentText("0012");
    D.SpeedButton1->click();
    D.SpeedButton1->click();
  });
  ASSERT_EQ(Craft->GetSurface().FGetNumberOfLayers(), Layers + 2);
  EXPECT_EQ(Craft->GetSurface().FGetLayer(Layers)->FGetName(), "Trapezoidal keel 0012");
  EXPECT_EQ(Craft->GetSurface().FGetLayer(Layers + 1)->FGetName(), "Trapezoidal keel 0012");
  ASSERT_EQ(Craft->GetUndoCount(), Undos + 2);
  EXPECT_EQ(Craft->GetUndoObject(Undos)->GetUndoText(), "Add keel 0012");
  EXPECT_TRUE(Craft->GetFileChanged());
}

TEST_F(KeelWizardDialog, RudderNamesItsLayerAndUndoEntry) {
  Run([](TVeskKeelWizardDialog& D) {
    D.ComboBox->setCurrentIndex(1);
    D.ComboBox1->setCurrentIndex(psQuarterEllipse);
    D._ComboBox2->setCurrentText("65-010");
    D.SpeedButton1->click();
  });
  const TVeskSubdivisionSurface& S = Craft->GetSurface();
  EXPECT_EQ(S.FGetLayer(S.FGetNumberOfLayers() - 1)->FGetName(), "Quarter ellipse rudder 65-010");
  EXPECT_EQ(Craft->GetUndoObject(Craft->GetUndoCount() - 1)->GetUndoText(), "Add rudder 65-010");
}

TEST_F(KeelWizardDialog, SaveAsPartWritesOneLayerAndLeavesTheModelAlone) {
  const std::filesystem::path Folder = FreshTestFolder("keel_part");
  TScriptedFileDialogs Files;
  Files.Answer((Folder / "keel.part").string());
  const std::vector<uint8_t> Before = ModelBytes(*Craft);
  const int Undos = Craft->GetUndoCount();
  Run([](TVeskKeelWizardDialog& D) { D.SpeedButton2->click(); });
  EXPECT_EQ(ModelBytes(*Craft), Before);
  EXPECT_EQ(Craft->GetUndoCount(), Undos);
  ASSERT_EQ(Files.Saved.size(), 1u);

  TVeskFileBuffer Buffer;
  Buffer.LoadFromFile(Folder / "keel.part");
  TVeskPartFile Part;
  ASSERT_TRUE(ReadPartFile(Buffer, Part));
  EXPECT_EQ(Part.Surface->FGetNumberOfLayers(), 1);
  EXPECT_EQ(Part.Surface->FGetNumberOfControlFaces(), 98);
}

TEST(KeelWizardAction, TheMainWindowOpensTheOneWizardOfTheRun) {
  UseEmptyConfigFolder();
  TScriptedMessages Messages;
  InstallToolWindows();
  TMainForm Form;
  Form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
  Form.EnsureHullWindows();
  Form.UpdateActions();
  auto* Wizard = Form.findChild<TVeskKeelWizardDialog*>();
  ASSERT_NE(Wizard, nullptr) << "made at start-up";
  QAction* Action = Form.Action("KeelRudderWizard");
  ASSERT_NE(Action, nullptr);
  EXPECT_TRUE(Action->isEnabled());
  int Openings = 0;
  TScriptedUser User([&](QDialog& Shown) {
    EXPECT_EQ(&Shown, Wizard);
    ++Openings;
    Wizard->SpeedButton1->click();
    Wizard->BitBtn1->click();
  });
  const int Layers = Form.Model().GetSurface().FGetNumberOfLayers();
  Action->trigger();
  Action->trigger();
  EXPECT_EQ(Openings, 2);
  EXPECT_EQ(Form.Model().GetSurface().FGetNumberOfLayers(), Layers + 2);
  Form.Model().SetFileChanged(false);
}

}  // namespace
