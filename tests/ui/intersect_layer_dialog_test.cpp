// The intersect-layer dialog: the second box holds every layer but the first
// choice, at the position chosen before.

#include <gtest/gtest.h>

#include <QComboBox>

#include "dialog_fixture.h"
#include "ui/dialogs/intersect_layer_dialog.h"

namespace {

using TVeskIntersectLayerDialogTest = DialogTest;

QStringList Entries(const QComboBox& Box) {
  QStringList Texts;
  for (int i = 0; i < Box.count(); ++i) Texts << Box.itemText(i);
  return Texts;
}

}  // namespace

TEST_F(TVeskIntersectLayerDialogTest, TwoLayersAlwaysOfferTheOther) {
  MakeTwoLayers();
  TVeskSubdivisionLayer* First = nullptr;
  TVeskSubdivisionLayer* Second = nullptr;
  Script([&](QDialog& D) {
    auto& Dialog = As<TVeskIntersectLayerDialog>(D);
    EXPECT_EQ(Dialog.GetLayer1(), LayerA);
    EXPECT_EQ(Entries(*Dialog.ComboBox2), QStringList{"Deck"});
    Dialog.ComboBox1->setCurrentIndex(1);
    EXPECT_EQ(Entries(*Dialog.ComboBox2), QStringList{"Hull"});
    Click(D, "BitBtn1");
  });
  ASSERT_TRUE(Dialogs.ExecuteIntersectLayers({LayerA, LayerB}, First, Second));
  EXPECT_EQ(First, LayerB);
  EXPECT_EQ(Second, LayerA);
}

TEST_F(TVeskIntersectLayerDialogTest, SecondChoiceKeepsItsPosition) {
  MakeTwoLayers();
  TVeskSubdivisionLayer* Third = Surface().FGetLayer(2);
  TVeskIntersectLayerDialog Dialog;
  Script([&](QDialog& D) {
    Dialog.ComboBox2->setCurrentIndex(1);  // "Empty"
    Dialog.ComboBox1->setCurrentIndex(2);  // "Empty" first: the second box holds Hull, Deck
    EXPECT_EQ(Entries(*Dialog.ComboBox2), QStringList({"Hull", "Deck"}));
    EXPECT_EQ(Dialog.GetLayer2(), LayerB);
    Click(D, "BitBtn2");
  });
  EXPECT_FALSE(Dialog.Execute({LayerA, LayerB, Third}));
  Script([&](QDialog& D) {
    EXPECT_EQ(Dialog.GetLayer1(), nullptr);
    EXPECT_EQ(Dialog.GetLayer2(), nullptr);
    Click(D, "BitBtn1");
  });
  EXPECT_TRUE(Dialog.Execute({}));
}
