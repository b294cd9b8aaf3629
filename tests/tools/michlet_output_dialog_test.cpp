// The Michlet output window: the rules of its setters, also for typed values, the
// Froude numbers, the offsets of the Wigley hull against its equation in the
// three configurations, the file it writes kept within the ranges Michlet states,
// and the commands' way in through their dialogs.

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QTabWidget>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "analysis/hydrostatic_calc.h"
#include "foundation/geometry_utils.h"
#include "geometry/subdivision/layer.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/project_settings.h"
#include "support/scripted_messages.h"
#include "support/test_folder.h"
#include "tools/michlet_output_dialog.h"
#include "tools/tool_windows.h"
#include "tool_fixture.h"
#include "ui/controls/num_input.h"

namespace {

constexpr float L = WigleyLength, B = WigleyBeam, T = WigleyDraft;

void ClickOk(QDialog& Dialog) { Dialog.findChild<QToolButton*>("OKbutton")->click(); }

class MichletOutput : public testing::Test {
protected:
  void SetUp() override {
    Folder = FreshTestFolder("tools");
    Craft = MakeToolCraft();
  }

  // The presets of the export command for the project's length and draft.
  void Preset(TVeskMichletOutputDialog& D) {
    D.SetStationCount(31);
    D.SetWaterlineCount(21);
    D.SetDraft(T);
    D.SetLength(L);
    D.SetStartSpeed(1);
    D.SetEndSpeed(5);
    D.SetSpeedCount(50);
    D.SetGravity(9.80665f);
    D.SetWaterDensity(1.025f);
    D.SetWaterDepth(10000);
    D.SetR0(1.5f * D.GetLength());
    D.SetR1(5 * D.GetLength());
    D.SetBeta(22.5f);
    D.SetNr(100);
    D.SetNBeta(100);
    D.SetX0(1.5f * D.GetLength());
    D.SetX1(5 * D.GetLength());
    D.SetY0(static_cast<float>(std::tan(M_PI / 6) * -5 * D.GetLength()));
    D.SetY1(-D.GetY0());
    D.SetNx(100);
    D.SetNy(100);
  }

  // The window on the model, closed with OK, then the file.
  std::vector<std::string> Export(TVeskMichletOutputDialog& D, const std::function<void(TVeskMichletOutputDialog&)>& Set = {}) {
    TScriptedUser User([&](QDialog& Shown) {
      if (Set) Set(D);
      ClickOk(Shown);
    });
    EXPECT_TRUE(D.Execute(*Craft));
    const std::filesystem::path Name = Folder / "out.mlt";
    D.SaveToFile(Name.string());
    std::ifstream In(Name, std::ios::binary);
    std::vector<std::string> Lines;
    for (std::string Line; std::getline(In, Line);) {
      EXPECT_EQ(Line.back(), '\r');
      Lines.push_back(Line.substr(0, Line.size() - 1));
    }
    return Lines;
  }

  static void Type(TVeskNumInput* Field, const char* Text) {
    Field->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(Field, Text);
    Field->FinishEdit();
  }

  // Every offset of the table against the Wigley form, stations from the bow.
  void ExpectWigleyOffsets(const TVeskMichletOffsets& O, int Stations, int Waterlines) {
    ASSERT_EQ(int(O.Rows.size()), Stations);
    EXPECT_NEAR(O.Min.X, 0, 1e-4);
    EXPECT_NEAR(O.Max.X, L, 1e-4);
    for (int r = 0; r < Stations; ++r) {
      ASSERT_EQ(int(O.Rows[r].size()), Waterlines);
      const double X = O.Max.X - double(r) / (Stations - 1) * O.Length();
      for (int j = 0; j < Waterlines; ++j) {
        const double Z = O.Min.Z + double(j) / (Waterlines - 1) * T;
        EXPECT_NEAR(O.Rows[r][j], WigleyY(L, B, T, X, Z), 0.005 * B) << "station " << r << " waterline " << j;
      }
    }
  }

  std::filesystem::path Folder;
  TScriptedMessages Messages;
  std::unique_ptr<TVeskCraft> Craft;
};

TEST_F(MichletOutput, TheSettersHoldTheirValuesToTheirRules) {
  TVeskMichletOutputDialog D;
  const struct {
    int32_t Given, Kept;
  } Counts[] = {{30, 31}, {4, 5}, {100, 81}, {31, 31}, {5, 5}};
  for (const auto& C : Counts) {
    D.SetStationCount(C.Given);
    EXPECT_EQ(D.GetStationCount(), C.Kept) << C.Given;
    D.SetWaterlineCount(C.Given);
    EXPECT_EQ(D.GetWaterlineCount(), C.Kept) << C.Given;
  }
  D.SetLength(10);
  D.SetEndSpeed(5);
  D.SetStartSpeed(5);
  EXPECT_FLOAT_EQ(D.GetEndSpeed(), 5.1f);
  D.SetEndSpeed(2);
  EXPECT_FLOAT_EQ(D.GetEndSpeed(), 5.019f);
  D.SetBeta(5);
  EXPECT_FLOAT_EQ(D.GetBeta(), 10);
  D.SetBeta(120);
  EXPECT_FLOAT_EQ(D.GetBeta(), 90);
  D.SetR0(3);
  EXPECT_FLOAT_EQ(D.GetR0(), 15);
  D.SetR1(3);
  EXPECT_FLOAT_EQ(D.GetR1(), 25);
  D.SetX0(-1);
  EXPECT_FLOAT_EQ(D.GetX0(), 15);
  D.SetX1(30);
  EXPECT_FLOAT_EQ(D.GetX1(), 30);
  D.SetDraft(-1);
  EXPECT_EQ(D.GetDraft(), 0);
  D.SetLength(-2);
  EXPECT_EQ(D.GetLength(), 0);
  D.SetWaterDensity(1.025f);
  EXPECT_NEAR(D.GetViscosity(), 1.1867, 1e-6);
  // Michlet's own ranges: 2 to 50 speeds, up to 40 m/s, densities of water.
  D.SetSpeedCount(100);
  EXPECT_EQ(D.GetSpeedCount(), 50);
  D.SetEndSpeed(100);
  EXPECT_FLOAT_EQ(D.GetEndSpeed(), 77.75f);
  D.SetWaterDensity(1.2f);
  EXPECT_FLOAT_EQ(D.GetWaterDensity(), 1.03f);
  EXPECT_NEAR(D.GetViscosity(), KinematicViscosity(1.03f), 1e-4);
  D.SetWaterDensity(0.9f);
  EXPECT_FLOAT_EQ(D.GetWaterDensity(), 0.995f);
}

TEST_F(MichletOutput, TypedValuesGoThroughTheSetters) {
  TVeskMichletOutputDialog D;
  D.SetLength(10);
  D.show();
  D.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&D));
  Type(D.Edit1, "30");
  EXPECT_EQ(D.GetStationCount(), 31);
  D.PageControl->setCurrentIndex(2);
  D.SetEndSpeed(4);
  Type(D.Edit12, "4");
  EXPECT_FLOAT_EQ(D.GetEndSpeed(), 4.1f);
  D.PageControl->setCurrentIndex(3);
  Type(D.Edit15, "2");
  EXPECT_FLOAT_EQ(D.GetR0(), 15);
  D.PageControl->setCurrentIndex(1);
  Type(D.Edit7, "1.000");
  EXPECT_NEAR(D.GetViscosity(), KinematicViscosity(1.0f), 1e-4);
}

TEST_F(MichletOutput, FroudeNumbersOfTheSpeeds) {
  TVeskMichletOutputDialog D;
  D.SetLength(10);
  D.SetGravity(9.80665f);
  D.SetStartSpeed(1);
  EXPECT_EQ(D._Label25->text(), "Fn 0.052");
  D.SetEndSpeed(5);
  EXPECT_EQ(D._Label26->text(), "Fn 0.260");
  D.SetLength(0);
  D.SetStartSpeed(1);
  EXPECT_EQ(D._Label25->text(), "");
}

TEST_F(MichletOutput, TheDistanceIsForTwoHullsOnly) {
  TVeskMichletOutputDialog D;
  EXPECT_TRUE(D.RadioButton1->isChecked());
  EXPECT_FALSE(D.Distance->isEnabled());
  D.RadioButton3->click();
  EXPECT_TRUE(D.IsMultiHull());
  EXPECT_TRUE(D.Distance->isEnabled());
  D.Distance->SetValue(4);
  D.RadioButton1->click();
  EXPECT_FALSE(D.Distance->isEnabled());
  EXPECT_EQ(D.Distance->GetValue(), 0);
}

TEST_F(MichletOutput, TheWigleyOffsetsFollowItsFormAndTheFirstRowIsZero) {
  BuildWigley(*Craft, L, B, T, true);
  TVeskMichletOutputDialog D;
  Preset(D);
  const std::vector<std::string> Lines = Export(D);
  ExpectWigleyOffsets(D.Offsets(), 31, 21);
  std::string Zeros = "0.000";
  for (int j = 1; j < 21; ++j) Zeros += ",0.000";
  const auto Offsets = std::find(Lines.begin(), Lines.end(), "# Offsets");
  ASSERT_NE(Offsets, Lines.end());
  EXPECT_EQ(*(Offsets + 1), Zeros);
  EXPECT_EQ(D.HullCount(), 1);
  // The volume is the hydrostatics' at the draft, 4/9 L B T for this form.
  EXPECT_NEAR(D.GetVolume(), 4.0 / 9 * L * B * T, 0.01 * 4.0 / 9 * L * B * T);
}

TEST_F(MichletOutput, ASentCatamaranRepeatsTheHullWithTheWholeVolume) {
  BuildWigley(*Craft, L, B, T, true);
  TVeskMichletOutputDialog D;
  Preset(D);
  const std::vector<std::string> Lines = Export(D, [](TVeskMichletOutputDialog& Dialog) {
    Dialog.RadioButton2->click();
    Dialog.Distance->SetValue(4);
  });
  ExpectWigleyOffsets(D.Offsets(), 31, 21);
  EXPECT_EQ(D.HullCount(), 2);
  const std::string Volume = FormatFloatPrecision(D.GetVolume(), 7, 4);
  EXPECT_EQ(std::count(Lines.begin(), Lines.end(), Volume), 2);
  EXPECT_EQ(std::count(Lines.begin(), Lines.end(), "4.000"), 1);
}

TEST_F(MichletOutput, ACatamaransOffsetsAreMeasuredFromItsHullsCentre) {
  // The port hull centred at y = 2, modelled on both of its sides; the layer's
  // mirror image is the starboard hull.
  BuildWigley(*Craft, L, B, T, false, 33, 17, [](const T3DCoordinate& P) { return SetCoordinate(P.X, P.Y + 2, P.Z); });
  Craft->GetSurface().FGetLayer(0)->FSetSymmetric(true);
  Craft->SetBuild(false);
  TVeskMichletOutputDialog D;
  Preset(D);
  const std::vector<std::string> Lines = Export(D, [](TVeskMichletOutputDialog& Dialog) {
    Dialog.RadioButton3->click();
    Dialog.Distance->SetValue(4);
    Dialog.DistanceAfterSetValue();
  });
  ExpectWigleyOffsets(D.Offsets(), 31, 21);
  // Both hulls are in the volume; each block carries one.
  const float PerHull = D.GetVolume() / 2;
  EXPECT_NEAR(PerHull, 4.0 / 9 * L * B * T, 0.01 * 4.0 / 9 * L * B * T);
  EXPECT_EQ(std::count(Lines.begin(), Lines.end(), FormatFloatPrecision(PerHull, 7, 4)), 2);
}

// The bottom waterline of a box lies in its flat bottom: every point of the
// bottom is on it, and the widest is the offset.
TEST_F(MichletOutput, OfSeveralPointsOnOneWaterlineTheWidestCounts) {
  BuildBox(*Craft, L, B, 2 * T, true);
  const TVeskMichletOffsets O = ComputeMichletOffsets(*Craft, 11, 5, T, mcMonohull, 0);
  ASSERT_EQ(O.Rows.size(), 11u);
  for (int r = 1; r + 1 < 11; ++r)
    for (int j = 0; j < 5; ++j) EXPECT_NEAR(O.Rows[r][j], B / 2, 1e-4) << r << " " << j;
  EXPECT_NEAR(O.Volume, L * B * T, 1e-3 * L * B * T);
}

// Whatever the user types, every value that follows a comment stating a range
// lies in it: with every setter given far too much, and far too little.
TEST_F(MichletOutput, EveryValueLiesInTheRangeItsCommentStates) {
  BuildWigley(*Craft, L, B, T, true);
  const std::regex Min(R"(min ([0-9.]+))"), Max(R"(max ?=?([0-9.]+))");
  for (int Side : {+1, -1}) {
    TVeskMichletOutputDialog D;
    Preset(D);
    const std::vector<std::string> Lines = Export(D, [Side](TVeskMichletOutputDialog& Dialog) {
      const float Huge = Side > 0 ? 1e6f : -1e6f;
      Dialog.SetStationCount(Side > 0 ? 200 : 0);
      Dialog.SetWaterlineCount(Side > 0 ? 200 : 0);
      Dialog.SetGravity(Huge);
      Dialog.SetWaterDensity(Huge);
      Dialog.SetWaterDepth(Huge);
      Dialog.SetStartSpeed(Huge);
      Dialog.SetEndSpeed(Huge);
      Dialog.SetSpeedCount(Side > 0 ? 1000 : 0);
    });
    int Checked = 0;
    for (size_t i = 0; i + 1 < Lines.size(); ++i) {
      std::smatch Low, High;
      const bool HasLow = std::regex_search(Lines[i], Low, Min), HasHigh = std::regex_search(Lines[i], High, Max);
      if (Lines[i].rfind("#", 0) != 0 || !(HasLow || HasHigh)) continue;
      const double Value = std::stod(Lines[i + 1]);
      if (HasLow) {
        EXPECT_GE(Value, std::stod(Low[1])) << Lines[i] << " " << Side;
      }
      if (HasHigh) {
        EXPECT_LE(Value, std::stod(High[1])) << Lines[i] << " " << Side;
      }
      if (Lines[i].find("odd integer") != std::string::npos) {
        EXPECT_EQ(int(Value) % 2, 1) << Lines[i];
      }
      ++Checked;
    }
    EXPECT_EQ(Checked, 12);
  }
}

TEST_F(MichletOutput, TheCommandsOpenTheWindowThroughTheirDialogs) {
  BuildWigley(*Craft, L, B, T, true);
  TQtEditDialogs Dialogs;
  bool Transformed = true;
  EXPECT_THROW(Dialogs.ExecuteHullformTransformation(*Craft, Transformed), std::logic_error);
  InstallToolWindows();

  TVeskMichletValues Values;
  Values.Draft = T;
  Values.Length = L;
  Values.R0 = Values.X0 = 1.5f * L;
  Values.R1 = Values.X1 = 5 * L;
  Values.Y0 = -28.8675f;
  Values.Y1 = 28.8675f;
  int Asked = 0;
  const std::filesystem::path Name = Folder / "command.mlt";
  const auto AskFileName = [&] {
    ++Asked;
    return Name.string();
  };
  {
    TScriptedUser User([](QDialog& Shown) {
      auto& D = dynamic_cast<TVeskMichletOutputDialog&>(Shown);
      EXPECT_EQ(D.GetStationCount(), 31);
      EXPECT_FLOAT_EQ(D.GetY1(), 28.87f);
      Shown.findChild<QToolButton*>("CancelButton")->click();
    });
    EXPECT_FALSE(Dialogs.ExecuteMichletOutput(*Craft, Values, AskFileName));
  }
  EXPECT_EQ(Asked, 0);
  EXPECT_FALSE(std::filesystem::exists(Name));
  {
    TScriptedUser User(ClickOk);
    EXPECT_TRUE(Dialogs.ExecuteMichletOutput(*Craft, Values, AskFileName));
  }
  EXPECT_EQ(Asked, 1);
  ASSERT_TRUE(std::filesystem::exists(Name));
  std::ifstream In(Name);
  std::string First;
  std::getline(In, First);
  EXPECT_EQ(First, "# ======================================================================\r");

  TScriptedUser User([](QDialog& Shown) { Shown.findChild<QToolButton*>("BitBtn2")->click(); });
  EXPECT_FALSE(Dialogs.ExecuteHullformTransformation(*Craft, Transformed));
  EXPECT_FALSE(Transformed);
  SetToolWindows(nullptr);
}

}  // namespace
