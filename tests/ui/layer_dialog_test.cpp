// The layer dialog through the layer-dialog command and the Qt dialog: its
// buttons, its panel, and the one undo entry its visit makes or the model it puts
// back.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include "dialog_fixture.h"
#include "foundation/user_strings.h"
#include "model/undo.h"
#include "support/scripted_color_chooser.h"
#include "ui/controls/check_list_box.h"
#include "ui/controls/color_swatch.h"
#include "ui/controls/line_edit.h"
#include "ui/dialogs/layer_dialog.h"
#include "ui/dialogs/number_text_box.h"

namespace {

class TVeskLayerDialogTest : public DialogTest {
protected:
  // Runs the command with Body as what the user does in the dialog.
  void Run(const std::function<void(TVeskLayerDialog&)>& Body) {
    Script([&](QDialog& D) { Body(As<TVeskLayerDialog>(D)); });
    Edit->LayerDialog();
  }
  static void Done(TVeskLayerDialog& D) { D.ToolButton1->click(); }
  static std::string Shown(const QLabel* Label) { return Label->text().toStdString(); }
  std::vector<TVeskUndoObject*> UndoEntries() const { return {Model->UndoList.begin(), Model->UndoList.end()}; }

  // Every kind of edit, then Close: the model and its undo list as they were.
  void ExpectPutBackAfterEdits(const std::function<void(TVeskLayerDialog&)>& Close) {
    MakeTwoLayers();
    CreateUndoObject(*Model, "earlier", true);
    const std::vector<uint8_t> Before = Record();
    const std::vector<TVeskUndoObject*> Entries = UndoEntries();
    Run([&](TVeskLayerDialog& D) {
      D.ToolButton20->click();
      D.ToolButton3->click();
      D.ToolButton20->click();
      D.Edit1->setText("Renamed");
      emit D.Edit1->textEdited("Renamed");
      D.CheckBox1->click();
      D.MoveUp->click();
      Close(D);
    });
    EXPECT_EQ(Record(), Before);
    EXPECT_EQ(UndoEntries(), Entries);
    EXPECT_EQ(Surface().FGetNumberOfLayers(), 3);
  }

  TScriptedColorChooser Colors;
};

TEST_F(TVeskLayerDialogTest, AnOnlyEmptyLayerCanBeNeitherRemovedNorMoved) {
  Run([](TVeskLayerDialog& D) {
    EXPECT_EQ(D.LayerBox->GetCount(), 1);
    EXPECT_FALSE(D.ToolButton3->isEnabled());
    EXPECT_FALSE(D.MoveUp->isEnabled());
    EXPECT_FALSE(D.MoveDown->isEnabled());
    Done(D);
  });
}

TEST_F(TVeskLayerDialogTest, TheFirstOfTwoLayersMovesDownAndStaysSelected) {
  MakeTwoLayers();
  Run([&](TVeskLayerDialog& D) {
    EXPECT_EQ(D.SelectedLayer(), LayerA);
    EXPECT_TRUE(D.ToolButton3->isEnabled());
    EXPECT_FALSE(D.MoveUp->isEnabled());
    EXPECT_TRUE(D.MoveDown->isEnabled());
    D.MoveDown->click();
    EXPECT_EQ(D.SelectedLayer(), LayerA);
    EXPECT_EQ(LayerA->FGetLayerIndex(), 1);
    EXPECT_EQ(D.LayerBox->GetItemText(0), "Deck");
    EXPECT_TRUE(D.MoveUp->isEnabled());
    Done(D);
  });
  EXPECT_EQ(Surface().FGetLayer(1), LayerA);
  EXPECT_TRUE(Model->GetFileChanged());
}

TEST_F(TVeskLayerDialogTest, TheTransparencyIsShownInPercent) {
  EXPECT_EQ(TVeskLayerDialog::TransparencyText(255), "0.0%");
  EXPECT_EQ(TVeskLayerDialog::TransparencyText(0), "100.0%");
  EXPECT_EQ(TVeskLayerDialog::TransparencyText(128), "49.8%");
  MakeTwoLayers();
  LayerA->AlphaBlend = 128;
  Run([](TVeskLayerDialog& D) {
    EXPECT_EQ(D.AlphaBar->value(), 127);
    EXPECT_EQ(Shown(D._Label1), "49.8%");
    D.AlphaBar->setValue(255);
    EXPECT_EQ(Shown(D._Label1), "100.0%");
    Done(D);
  });
  EXPECT_EQ(LayerA->AlphaBlend, 0);
}

TEST_F(TVeskLayerDialogTest, TenSquareMetresOfFiveMillimetresAtEightTonnesWeighFourHundredKilos) {
  TVeskSubdivisionLayer* Layer = Surface().FGetLayer(0);
  Layer->FSetUseForHydrostatics(false);
  Layer->FSetSymmetric(false);
  for (int i = 0; i < 10; ++i) AddQuad(float(i), 0, Layer);
  Layer->SpecificWeight = 8;
  Run([](TVeskLayerDialog& D) {
    EXPECT_EQ(Shown(D._Label10), "10.000 m^2");
    EXPECT_EQ(Shown(D._Label11), "0.000 tonnes");  // no thickness yet
    EXPECT_EQ(D.Edit2->text(), "8.0");
    D.Edit3->setText("5");
    QTest::keyClick(D.Edit3, Qt::Key_Return);
    EXPECT_EQ(Shown(D._Label11), "0.400 tonnes");
    EXPECT_EQ(Shown(D._Label4), "t/m^3");
    EXPECT_EQ(Shown(D._Label6), "mm");
    Done(D);
  });
  EXPECT_EQ(Layer->Thickness, 5.0f);
  // A weight edit alone is a change the user would lose at exit otherwise.
  EXPECT_TRUE(Model->GetFileChanged());
  EXPECT_EQ(Model->GetUndoCount(), 1);
}

TEST_F(TVeskLayerDialogTest, AThicknessThatIsNoNumberIsToldAndKept) {
  MakeTwoLayers();
  LayerA->Thickness = 3;
  Run([&](TVeskLayerDialog& D) {
    D.Edit3->setText("1..2");
    QTest::keyClick(D.Edit3, Qt::Key_Return);
    Done(D);
  });
  EXPECT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(LayerA->Thickness, 3.0f);
  EXPECT_EQ(Model->GetUndoCount(), 0);
}

TEST_F(TVeskLayerDialogTest, UseForHydrostaticsMakesTheLayerSymmetricAndLocksIt) {
  MakeTwoLayers();
  LayerA->FSetUseForHydrostatics(false);
  LayerA->FSetSymmetric(false);
  Run([](TVeskLayerDialog& D) {
    EXPECT_TRUE(D.CheckBox5->isEnabled());
    EXPECT_FALSE(D.CheckBox5->isChecked());
    D.CheckBox3->click();
    EXPECT_TRUE(D.CheckBox5->isChecked());
    EXPECT_FALSE(D.CheckBox5->isEnabled());
    Done(D);
  });
  EXPECT_TRUE(LayerA->FGetSymmetric());
  EXPECT_TRUE(LayerA->FGetUseForHydrostatics());
}

TEST_F(TVeskLayerDialogTest, EscapePutsEverythingBackAlsoAfterNewAndDeletedLayers) {
  ExpectPutBackAfterEdits([](TVeskLayerDialog& D) { QTest::keyClick(&D, Qt::Key_Escape); });
}

TEST_F(TVeskLayerDialogTest, TheCloseBoxPutsEverythingBackAlsoAfterNewAndDeletedLayers) {
  ExpectPutBackAfterEdits([](TVeskLayerDialog& D) { D.close(); });
}

TEST_F(TVeskLayerDialogTest, DoneAfterChangesIsOneUndoEntryThatGivesBackTheModelBefore) {
  MakeTwoLayers();
  const std::vector<uint8_t> Before = Record();
  Run([this](TVeskLayerDialog& D) {
    D.ToolButton20->click();
    D.ToolButton3->click();
    Colors.Answer(0x0000FF);
    D.Panel3->OnSelectColor(D.Panel3);
    D.LayerBox->SetChecked(0, false);
    D.LayerBoxClick();
    Done(D);
  });
  ASSERT_EQ(Model->GetUndoCount(), 1);
  EXPECT_EQ(Model->GetUndoObject(0)->GetUndoText(), Userstring(244));
  EXPECT_FALSE(Surface().FGetLayer(0)->FGetVisible());
  ASSERT_TRUE(Undo(*Model));
  EXPECT_EQ(Record(), Before);
}

TEST_F(TVeskLayerDialogTest, FillingThePanelChangesNothingAndDoneThenLeavesNoEntry) {
  MakeTwoLayers();
  LayerB->FSetVisible(false);
  LayerB->FSetDevelopable(true);
  LayerB->AlphaBlend = 17;
  Model->SetFileChanged(false);
  const std::vector<uint8_t> Before = Record();
  Run([](TVeskLayerDialog& D) {
    for (int Row : {1, 2, 0, 1}) D.LayerBox->SetItemIndex(Row);
    EXPECT_TRUE(D.CheckBox1->isChecked());
    EXPECT_EQ(D.AlphaBar->value(), 238);
    Done(D);
  });
  EXPECT_EQ(Record(), Before);
  EXPECT_FALSE(Model->GetFileChanged());
  EXPECT_EQ(Model->GetUndoCount(), 0);
}

TEST_F(TVeskLayerDialogTest, ADoubleClickChoosesTheActiveLayerWithoutAnEdit) {
  MakeTwoLayers();
  Model->SetActiveLayer(LayerA);
  Run([](TVeskLayerDialog& D) {
    D.LayerBox->SetItemIndex(1);
    D.LayerBoxDblClick();
    Done(D);
  });
  EXPECT_EQ(Model->GetActiveLayer(), LayerB);
  EXPECT_EQ(Model->GetUndoCount(), 0);
}

TEST_F(TVeskLayerDialogTest, TheWindowComesBackWhereTheUserLeftIt) {
  int Width = 0, Height = 0;
  Run([&](TVeskLayerDialog& D) {
    // 1.2 times its least size wide, its least height high.
    EXPECT_GE(D.minimumWidth(), 400);
    EXPECT_GE(D.minimumHeight(), 390);
    EXPECT_EQ(D.width(), qRound(1.2 * D.minimumWidth()));
    EXPECT_EQ(D.height(), D.minimumHeight());
    D.resize(D.width() + 40, D.height() + 40);
    Width = D.width();
    Height = D.height();
    Done(D);
  });
  Run([&](TVeskLayerDialog& D) {
    EXPECT_NEAR(D.width(), Width, 1);
    EXPECT_NEAR(D.height(), Height, 1);
    Done(D);
  });
}

}  // namespace
