// The select-layers dialog on a model of two layers that share two points: the
// selection follows the ticks while it is open, the answer after OK, and the
// display switches come back however it closes.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>

#include <stdexcept>

#include "dialog_fixture.h"
#include "geometry/subdivision/face.h"
#include "model/display.h"
#include "ui/dialogs/select_layers_dialog.h"

namespace {

class TVeskSelectLayersDialogTest : public DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    MakeTwoLayers();
    LayerB->FSetVisible(false);  // listed unticked
  }
  // The rows of the dialog, by layer name.
  static QListWidgetItem* Row(TVeskSelectLayersDialog& Dialog, const char* Name) {
    const QList<QListWidgetItem*> Found = Dialog.LayerBox->findItems(Name, Qt::MatchExactly);
    return Found.size() == 1 ? Found[0] : nullptr;
  }
  bool Selected(const T3DCoordinate& P) { return PointAt(P)->FGetSelected(); }
  struct TSwitches {
    bool Normals, InteriorEdges, ControlNet;
    bool operator==(const TSwitches&) const = default;
  };
  TSwitches Switches() const {
    const TVeskDisplay& D = Model->GetDisplay();
    return {D.GetShowNormals(), D.GetShowInteriorEdges(), D.GetShowControlNet()};
  }
};

}  // namespace

TEST_F(TVeskSelectLayersDialogTest, PointOnTwoLayersNeedsTheSharedPointsBox) {
  TVeskLayerSelection Selection;
  Script([&](QDialog& D) {
    auto& Dialog = As<TVeskSelectLayersDialog>(D);
    ASSERT_EQ(Dialog.LayerBox->count(), 2);  // the layer without faces is not listed
    ASSERT_NE(Row(Dialog, "Hull"), nullptr);
    EXPECT_EQ(Row(Dialog, "Hull")->checkState(), Qt::Checked);
    EXPECT_EQ(Row(Dialog, "Deck")->checkState(), Qt::Unchecked);
    EXPECT_TRUE(Dialog.CheckBox->isVisible());
    // Only the hull's own points are chosen: (1, 0, 0) lies on the deck too.
    EXPECT_TRUE(Selected({0, 0, 0}));
    EXPECT_FALSE(Selected({1, 0, 0}));
    EXPECT_FALSE(Selected({2, 0, 0}));
    Dialog.CheckBox->setChecked(true);
    EXPECT_TRUE(Selected({1, 0, 0}));
    EXPECT_FALSE(Selected({2, 0, 0}));
    Dialog.CheckBox->setChecked(false);
    EXPECT_FALSE(Selected({1, 0, 0}));
    Row(Dialog, "Deck")->setCheckState(Qt::Checked);
    EXPECT_TRUE(Selected({1, 0, 0}));
    EXPECT_TRUE(Selected({2, 0, 0}));
    Row(Dialog, "Deck")->setCheckState(Qt::Unchecked);
    Click(D, "BitBtn1");
  });
  ASSERT_TRUE(Dialogs.ExecuteSelectLayers(*Model, slmPoints, Selection));
  ASSERT_EQ(Selection.Points.Count(), 2);
  EXPECT_EQ(Selection.Points[0]->FGetCoordinate(), (T3DCoordinate{0, 0, 0}));
  EXPECT_EQ(Selection.Points[1]->FGetCoordinate(), (T3DCoordinate{0, 1, 0}));
  EXPECT_EQ(Selection.Faces.Count(), 0);
}

TEST_F(TVeskSelectLayersDialogTest, FacesFollowTheTicks) {
  TVeskSubdivisionControlFace* Hull = LayerA->FGetFace(0);
  TVeskSubdivisionControlFace* Deck = LayerB->FGetFace(0);
  TVeskLayerSelection Selection;
  Script([&](QDialog& D) {
    auto& Dialog = As<TVeskSelectLayersDialog>(D);
    EXPECT_FALSE(Dialog.CheckBox->isVisible());
    EXPECT_TRUE(Hull->FGetSelected());
    EXPECT_FALSE(Deck->FGetSelected());
    Row(Dialog, "Deck")->setCheckState(Qt::Checked);
    Row(Dialog, "Hull")->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(Hull->FGetSelected());
    EXPECT_TRUE(Deck->FGetSelected());
    Click(D, "BitBtn1");
  });
  ASSERT_TRUE(Dialogs.ExecuteSelectLayers(*Model, slmFaces, Selection));
  ASSERT_EQ(Selection.Faces.Count(), 1);
  EXPECT_EQ(Selection.Faces[0], Deck);
}

TEST_F(TVeskSelectLayersDialogTest, DisplaySwitchesComeBackAfterOkCancelAndAFailure) {
  TVeskDisplay& Display = Model->GetDisplay();
  Display.SetShowNormals(true);
  Display.SetShowInteriorEdges(false);
  Display.SetShowControlNet(false);
  Model->SetFileChanged(false);
  const TSwitches Before = Switches();
  const struct {
    const char* What;
    TVeskSelectLayersMode Mode;
    TSwitches WhileOpen;
    std::function<void(QDialog&)> Close;
  } Cases[] = {
      {"OK, faces", slmFaces, {false, true, false}, [](QDialog& D) { Click(D, "BitBtn1"); }},
      {"Cancel, points", slmPoints, {false, false, true}, [](QDialog& D) { Click(D, "BitBtn2"); }},
      {"failure", slmPoints, {false, false, true}, [](QDialog&) { throw std::runtime_error("lost"); }},
  };
  for (const auto& Case : Cases) {
    Script([&](QDialog& D) {
      EXPECT_EQ(Switches(), Case.WhileOpen) << Case.What;
      Case.Close(D);
    });
    TVeskLayerSelection Selection;
    try {
      Dialogs.ExecuteSelectLayers(*Model, Case.Mode, Selection);
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Switches(), Before) << Case.What;
    EXPECT_FALSE(Model->GetFileChanged()) << Case.What;
  }
}
