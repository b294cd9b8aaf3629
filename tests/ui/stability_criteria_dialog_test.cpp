// The stability criteria editor offscreen, on the default criteria tree and on a
// user's section with one criterion of every kind: the grid's rows and units, the
// editing run that puts the list back, the tree's commands, drag rules, locks and
// check marks, typed values, and criteria files through scripted file dialogs.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidgetItem>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "analysis/criteria_fixture.h"
#include "dialog_fixture.h"
#include "foundation/user_strings.h"
#include "model/preferences.h"
#include "support/scripted_file_dialogs.h"
#include "ui/controls/string_grid.h"
#include "ui/dialogs/criteria/editor_dialog.h"
#include "ui/dialogs/criteria/grid_rows.h"
#include "ui/dialogs/criteria/tree_view.h"

namespace {

using TDialog = TVeskStabilityCriteriaDialog;

class TVeskStabilityCriteriaDialogTest : public DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    List.LoadDefaults();
  }

  // Runs the editor on List; Body takes the user's place while it is open.
  bool Run(const std::function<void(TDialog&)>& Body) {
    TDialog Dialog;
    Script([&](QDialog&) { Body(Dialog); });
    return Dialog.Execute(Model.get(), List);
  }

  // The list's editing run through the program's editor.
  bool RunEdit(const std::function<void(TDialog&)>& Body) {
    Script([&](QDialog& D) { Body(As<TDialog>(D)); });
    return List.Edit([&](TVeskCriteriaList& Edited) { return Dialogs.ExecuteCriteriaEditor(*Model, Edited); });
  }

  std::vector<uint8_t> ListBytes() {
    TVeskFileBuffer Buffer;
    List.SaveBinary(Buffer);
    return BytesOf(Buffer);
  }

  // The default tree: the root, the built-in container and its three sets.
  TVeskCriterionSection* Root() const { return List.GetSection(0); }
  TVeskCriterionBase* Container() const { return Root()->GetChild(0); }
  TVeskCriterionBase* BuiltInSet(int Index) const { return Container()->GetChild(Index); }
  TVeskCriterionBase* AllShips(int Criterion) const { return BuiltInSet(0)->GetChild(Criterion); }

  // A user's section (imperial output) with one criterion of every kind, added as
  // a second root; the list counts as unchanged.
  TVeskCriterionBase* AddUserSection() {
    TVeskCriterionBase* Section = List.Add(nullptr, OneOfEachKind(&List));
    List.Modified = false;
    return Section;
  }

  using DialogTest::Click;
  static void Click(TDialog& D, const TVeskCriterionBase* Node, TCriteriaHit Part) {
    QTreeWidgetItem* Item = D.FindNode(Node);
    ASSERT_NE(Item, nullptr);
    D.CriteriaTree->scrollToItem(Item);
    QTest::mouseClick(D.CriteriaTree->viewport(), Qt::LeftButton, {}, D.CriteriaTree->PointOf(Item, Part));
  }

  static std::string Cell(const TDialog& D, int Col, int Row) {
    std::string Text;
    D.GridGetCellText(Col, Row, Text);
    return Text;
  }

  // Types Text into the grid's value cell of Row and presses Enter.
  static void Type(TDialog& D, int Row, const std::string& Text) {
    D.Grid->SetCurrentCell(1, Row);
    D.Grid->edit(D.Grid->model()->index(Row, 1));
    QLineEdit* Editor = OpenEditor(*D.Grid);
    ASSERT_NE(Editor, nullptr);
    Editor->setText(QString::fromStdString(Text));
    Commit(*Editor);
  }

  // Enter in an editor; the view takes the text on its next pass.
  static void Commit(QLineEdit& Editor) {
    QTest::keyClick(&Editor, Qt::Key_Return);
    QCoreApplication::processEvents();
  }

  // What the drop-down of Row offered and had chosen before entry Index was chosen.
  struct TChoices {
    std::vector<std::string> Texts;
    std::string Current;
    bool operator==(const TChoices&) const = default;
  };
  static TChoices Choose(TDialog& D, int Row, int Index) {
    QComboBox Combo;
    D.GridBeforeShowComboBox(1, Row, Combo);
    TChoices Shown{{}, Combo.currentText().toStdString()};
    for (int i = 0; i < Combo.count(); ++i) Shown.Texts.push_back(Combo.itemText(i).toStdString());
    Combo.setCurrentIndex(Index);
    D.GridClickComboBox(1, Row, Combo);
    return Shown;
  }

  // The editor a view has open (closed ones wait for their deletion).
  static QLineEdit* OpenEditor(const QWidget& View) {
    for (QLineEdit* Editor : View.findChildren<QLineEdit*>())
      if (Editor->isVisible()) return Editor;
    return nullptr;
  }

  static std::vector<QAction*> CriterionActions(const TDialog& D) {
    return {D.AddAreaUnderCurve, D.ValOfMaxGZ, D.AngleMaxGZ, D.InitialGM,
            D.AddWindmoment,     D.AddPassengerCrowding, D.AddHighSpeedTurning};
  }

  TVeskCriteriaList List;
};

// ---- the grid's rows ---------------------------------------------------------------------

TEST_F(TVeskStabilityCriteriaDialogTest, EveryKindHasItsRows) {
  Run([&](TDialog& D) {
    const struct {
      TVeskCriterionBase* Node;
      int Rows;
      int Row;
      const char* Label;
    } Cases[] = {
        {Root(), 2, 1, "Valid for"},
        {BuiltInSet(0), 3, 2, "Desired units for output"},
        {AllShips(0), 18, 12, "Required area varies with angle of max GZ"},
        {AllShips(3), 12, 11, "Required value"},
        {AllShips(4), 7, 2, "First peak in GZ curve"},
        {AllShips(5), 6, 2, "Heeling angle"},
        {AllShips(6), 22, 20, "Ratio of areaA/areaB"},
        {BuiltInSet(2)->GetChild(7), 9, 4, "Trv. location of passengers"},
        {BuiltInSet(2)->GetChild(8), 12, 1, "Service speed"},
    };
    for (const auto& Case : Cases) {
      D.SetSelected(Case.Node);
      EXPECT_EQ(D.Grid->GetRowCount(), Case.Rows) << Case.Node->Description;
      EXPECT_EQ(Cell(D, 0, Case.Row), Case.Label) << Case.Node->Description;
      EXPECT_EQ(Cell(D, 0, 0), "Description");
      EXPECT_EQ(Cell(D, 1, 0), Case.Node->Description);
    }
    D.SetSelected(nullptr);
    EXPECT_EQ(Cell(D, 0, 0), "");
  });
}

TEST_F(TVeskStabilityCriteriaDialogTest, TheGridStartsWithTheFirstRootAndShowsRowZeroAsAGreyHeader) {
  Run([&](TDialog& D) {
    EXPECT_EQ(D.Selected, Root());
    EXPECT_FALSE(D.CancelButton->isVisible());
    EXPECT_FALSE(D.Grid->GetOverrideRow0());
    TVeskCellInfo Info;
    D.GridGetCellType(1, 0, Info);
    EXPECT_EQ(Info.CellType, ctHeader);
    EXPECT_EQ(Info.CellColor, static_cast<int32_t>(RGBColor(150, 150, 150)));
    EXPECT_TRUE(Info.FontStyle & fsBold);
    EXPECT_FALSE(D.GridAllowEditEvent(1, 0));
  });
}

TEST_F(TVeskStabilityCriteriaDialogTest, ColumnsSplitTheWidthSixTenthsToTheLabel) {
  EXPECT_EQ(TDialog::GridColumnWidths(400), (std::array<int, 3>{238, 110, 50}));
  Run([&](TDialog& D) {
    const int Width = D.Grid->viewport()->width();
    ASSERT_GT(Width, 100);
    const std::array<int, 3> Expected = TDialog::GridColumnWidths(Width);
    for (int Col = 0; Col < 3; ++Col) EXPECT_EQ(D.Grid->GetColWidth(Col), Expected[Col]) << Col;
  });
}

// ---- units against published values --------------------------------------------------------

TEST_F(TVeskStabilityCriteriaDialogTest, BuiltInValuesShowInMetres) {
  Run([&](TDialog& D) {
    D.SetSelected(AllShips(3));  // max. GZ at 30 degrees or greater
    EXPECT_EQ(Cell(D, 1, 11), "0.200");
    EXPECT_EQ(Cell(D, 2, 11), "m");
    D.SetSelected(AllShips(5));  // initial GM
    EXPECT_EQ(Cell(D, 1, 5), "0.15");
    EXPECT_EQ(Cell(D, 2, 5), "m");
    D.SetSelected(AllShips(6));  // severe wind and rolling
    EXPECT_EQ(Cell(D, 1, 1), "51.38");
    EXPECT_EQ(Cell(D, 2, 1), AreaDensityUnitText(usMetric));
    // 504 Pa of wind pressure at g = 9.81.
    EXPECT_NEAR(static_cast<TVeskWindMoment*>(AllShips(6))->WindPressure * 9.81, 504.0, 0.01);
  });
}

TEST_F(TVeskStabilityCriteriaDialogTest, AnUnlockedCopySwitchedToImperialShowsFeetAndPoundsPerSquareFoot) {
  Run([&](TDialog& D) {
    D.SetSelected(BuiltInSet(0));
    D.Copy->trigger();
    TVeskCriterionBase* Copy = D.Selected;
    ASSERT_EQ(Copy->GetParent(), Root());
    Click(D, Copy, chImage);  // unlock
    ASSERT_FALSE(Copy->GetLocked());
    EXPECT_EQ(Choose(D, 2, 1), (TChoices{{"Metric", "Imperial"}, "Metric"}));
    EXPECT_EQ(Cell(D, 1, 2), "Imperial");
    D.SetSelected(Copy->GetChild(3));
    EXPECT_EQ(Cell(D, 1, 11), "0.656");
    EXPECT_EQ(Cell(D, 2, 11), "ft");
    D.SetSelected(Copy->GetChild(6));
    EXPECT_EQ(Cell(D, 1, 1), "10.52");
    EXPECT_EQ(Cell(D, 2, 1), AreaDensityUnitText(usImperial));
    // What is held stays metric.
    EXPECT_EQ(Copy->GetChild(3)->GetValueUnits(), usMetric);
    EXPECT_FLOAT_EQ(static_cast<TVeskValueOfMaxGZ*>(Copy->GetChild(3))->RequiredGZ, 0.2f);
  });
}

TEST_F(TVeskStabilityCriteriaDialogTest, AValueTypedInFeetIsHeldInMetres) {
  TVeskCriterionBase* Section = AddUserSection();  // shown in imperial units
  Section->SetUnits(usImperial);
  auto* MaxGZ = static_cast<TVeskValueOfMaxGZ*>(Section->GetChild(1));
  Run([&](TDialog& D) {
    D.SetSelected(MaxGZ);
    EXPECT_EQ(Cell(D, 2, 11), "ft");
    Type(D, 11, "1.000");
    EXPECT_NEAR(MaxGZ->RequiredGZ, 0.304801f, 1e-6);
    EXPECT_EQ(Cell(D, 1, 11), "1.000");
    // Leaving the shown text as it is keeps the value held.
    MaxGZ->RequiredGZ = 0.2f;
    Type(D, 11, Cell(D, 1, 11));
    EXPECT_EQ(MaxGZ->RequiredGZ, 0.2f);
  });
}

// ---- typed values ------------------------------------------------------------------------------

TEST_F(TVeskStabilityCriteriaDialogTest, ACommaIsNoDecimalSeparator) {
  auto* Area = static_cast<TVeskAreaUnderGZCurve*>(AddUserSection()->GetChild(0));
  Run([&](TDialog& D) {
    D.SetSelected(Area);
    Type(D, 6, "1,5");  // the upper angle
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, "Invalid value");
    EXPECT_EQ(Messages.Shown[0].DlgType, mtError);
    EXPECT_EQ(Messages.Shown[0].Buttons, (TMsgDlgButtons{mbOK}));
    EXPECT_EQ(Area->UpperAngle, 35.0f);
    EXPECT_FALSE(List.Modified);
    Type(D, 6, "1.5");
    EXPECT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Area->UpperAngle, 1.5f);
    EXPECT_EQ(Cell(D, 1, 6), "1.5");
    EXPECT_TRUE(List.Modified);
    Messages.Answer(mrYes);  // close without saving
  });
}

TEST_F(TVeskStabilityCriteriaDialogTest, ValuesAreTakenOnlyWhileTheirRowsConditionHolds) {
  TVeskCriterionBase* Section = AddUserSection();
  auto* Area = static_cast<TVeskAreaUnderGZCurve*>(Section->GetChild(0));
  auto* Wind = static_cast<TVeskWindMoment*>(Section->GetChild(4));
  auto* Passengers = static_cast<TVeskPassengerCrowdingHeelingAngle*>(Section->GetChild(5));
  Run([&](TDialog& D) {
    D.SetSelected(Area);
    EXPECT_TRUE(Area->FixedRequiredArea);
    EXPECT_FALSE(D.GridAllowEditEvent(1, 13));  // lower limit: the required area is fixed
    EXPECT_TRUE(D.GridAllowEditEvent(1, 14));
    D.GridButtonPressed(1, 12);  // "varies with angle of max GZ"
    EXPECT_FALSE(Area->FixedRequiredArea);
    EXPECT_TRUE(D.GridAllowEditEvent(1, 13));
    EXPECT_FALSE(D.GridAllowEditEvent(0, 13));
    EXPECT_FALSE(D.GridAllowEditEvent(1, 11));  // a header

    D.SetSelected(Wind);
    EXPECT_FALSE(Wind->TestStaticHeel);
    D.GridButtonPressed(1, 18);  // deck immersion: only while the static heel is tested
    EXPECT_FALSE(Wind->TestDeckImmersion);
    D.GridButtonPressed(1, 16);
    D.GridButtonPressed(1, 18);
    EXPECT_TRUE(Wind->TestDeckImmersion);
    EXPECT_TRUE(D.GridAllowEditEvent(1, 19));
    Type(D, 2, "3");  // cosine power, an integer
    EXPECT_EQ(Wind->CosinePower, 3);
    Type(D, 2, "3.5");
    EXPECT_EQ(Wind->CosinePower, 3);
    EXPECT_EQ(Messages.Shown.size(), 1u);

    D.SetSelected(Passengers);
    EXPECT_TRUE(D.GridAllowEditEvent(1, 4));  // the location, half beam off
    EXPECT_EQ(Cell(D, 2, 2), MassUnitText(usMetric));
    Messages.Answer(mrYes);
  });
}

TEST_F(TVeskStabilityCriteriaDialogTest, ALockedCriterionTakesNoValueNoToggleAndOffersNoDropDown) {
  TVeskCriterionBase* Area = AllShips(0);  // locked through its set
  const TAreaUnderGZCurveFields Fields = *static_cast<TVeskAreaUnderGZCurve*>(Area);
  Run([&](TDialog& D) {
    D.SetSelected(Area);
    EXPECT_FALSE(D.GridAllowEditEvent(1, 6));
    D.GridSetEditText(1, 6, "33");
    D.GridButtonPressed(1, 2);
    D.GridButtonPressed(1, 12);
    TVeskCellInfo Operator;
    D.GridGetCellType(1, 17, Operator);
    EXPECT_EQ(Operator.CellType, ctRegular);
    EXPECT_EQ(Cell(D, 1, 17), "greater or equal");
    TVeskCellInfo Check;
    D.GridGetCellType(1, 2, Check);
    EXPECT_EQ(Check.CellType, ctCheckBox);
    EXPECT_EQ(Check.CellColor, -1);  // no window background
    QComboBox Combo;
    Combo.addItem("other");
    D.GridClickComboBox(1, 17, Combo);
  });
  EXPECT_TRUE(static_cast<const TAreaUnderGZCurveFields&>(*static_cast<TVeskAreaUnderGZCurve*>(Area)) == Fields);
  EXPECT_FALSE(List.Modified);
}

TEST_F(TVeskStabilityCriteriaDialogTest, UnlockedCheckBoxesAndDropDownsHaveTheWindowsBackground) {
  auto* Area = AddUserSection()->GetChild(0);
  Run([&](TDialog& D) {
    D.SetSelected(Area);
    D.Grid->SetCurrentCell(0, 1);
    for (int Row : {2, 17}) {
      TVeskCellInfo Info;
      D.GridGetCellType(1, Row, Info);
      EXPECT_EQ(Info.CellType, Row == 2 ? ctCheckBox : ctDropDown);
      EXPECT_EQ(Info.CellColor, static_cast<int32_t>(clWhite)) << Row;
    }
    const TChoices Shown = Choose(D, 17, 0);
    EXPECT_EQ(Shown.Texts.size(), 5u);
    EXPECT_EQ(Shown.Current, "greater");
    EXPECT_EQ(static_cast<TVeskAreaUnderGZCurve*>(Area)->Comparison, coLess);
    EXPECT_TRUE(List.Modified);
    Messages.Answer(mrYes);
  });
}

// ---- the editing run -----------------------------------------------------------------------------

TEST_F(TVeskStabilityCriteriaDialogTest, OKAfterAnUnsavedChangeReturnsFalseAndPutsTheListBack) {
  const std::vector<uint8_t> Backup = ListBytes();
  const std::vector<uint8_t> ModelBefore = Record();
  const bool Kept = RunEdit([&](TDialog& D) {
    D.NewSection->trigger();
    ASSERT_EQ(List.GetCount(), 1);  // under the selected root
    Messages.Answer(mrYes);
    Click(D, "OKButton");
  });
  EXPECT_FALSE(Kept);
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text,
            "The list with criteria has been modified.\r\nAre you sure you want to close without saving your "
            "modifications?");
  EXPECT_EQ(Messages.Shown[0].DlgType, mtWarning);
  EXPECT_EQ(Messages.Shown[0].Buttons, (TMsgDlgButtons{mbYes, mbNo}));
  EXPECT_EQ(ListBytes(), Backup);
  EXPECT_EQ(Record(), ModelBefore);
  EXPECT_FALSE(Model->GetFileChanged());
}

TEST_F(TVeskStabilityCriteriaDialogTest, ARenameAloneIsKeptWithOK) {
  const bool Kept = RunEdit([&](TDialog& D) {
    QTreeWidgetItem* Item = D.FindNode(Root());
    D.CriteriaTree->editItem(Item);
    QLineEdit* Editor = OpenEditor(*D.CriteriaTree);
    ASSERT_NE(Editor, nullptr);
    Editor->setText("Our criteria");
    Commit(*Editor);
    EXPECT_EQ(Item->text(0), "Our criteria");
    EXPECT_FALSE(List.Modified);
    Click(D, "OKButton");
  });
  EXPECT_TRUE(Kept);
  EXPECT_TRUE(Messages.Shown.empty());
  EXPECT_EQ(Root()->Description, "Our criteria");
}

TEST_F(TVeskStabilityCriteriaDialogTest, TextsStillBeingTypedAreTakenWhenTheWindowCloses) {
  auto* Area = static_cast<TVeskAreaUnderGZCurve*>(AddUserSection()->GetChild(0));
  const bool Kept = RunEdit([&](TDialog& D) {
    D.SetSelected(Area);
    D.Grid->SetCurrentCell(1, 6);
    D.Grid->edit(D.Grid->model()->index(6, 1));
    ASSERT_NE(OpenEditor(*D.Grid), nullptr);
    OpenEditor(*D.Grid)->setText("44");
    D.CriteriaTree->editItem(D.FindNode(Area));
    ASSERT_NE(OpenEditor(*D.CriteriaTree), nullptr);
    OpenEditor(*D.CriteriaTree)->setText("Area up to 44");
    Messages.Answer(mrNo);
    Click(D, "OKButton");
    EXPECT_EQ(Area->UpperAngle, 44.0f);
    EXPECT_EQ(Area->Description, "Area up to 44");
    EXPECT_TRUE(D.isVisible());
    Messages.Answer(mrYes);
    Click(D, "OKButton");
  });
  EXPECT_FALSE(Kept);
  EXPECT_EQ(Messages.Shown.size(), 2u);
  EXPECT_EQ(static_cast<TVeskAreaUnderGZCurve*>(List.GetSection(1)->GetChild(0))->UpperAngle, 35.0f);
}

TEST_F(TVeskStabilityCriteriaDialogTest, ClosingWhileChangesAreMarkedAsksAndNoKeepsTheWindowOpen) {
  const bool Kept = Run([&](TDialog& D) {
    D.NewSection->trigger();
    for (int Answer : {mrNo, mrNo}) Messages.Answer(Answer);
    Click(D, "OKButton");
    EXPECT_TRUE(D.isVisible());
    D.close();  // the close box
    EXPECT_TRUE(D.isVisible());
    Messages.Answer(mrYes);
    QTest::keyClick(&D, Qt::Key_Escape);
    EXPECT_FALSE(D.isVisible());
  });
  EXPECT_FALSE(Kept);
  EXPECT_EQ(Messages.Shown.size(), 3u);
}

// ---- the tree's commands ---------------------------------------------------------------------------

TEST_F(TVeskStabilityCriteriaDialogTest, WithNothingSelectedSectionAddsARoot) {
  Run([&](TDialog& D) {
    const QPoint Empty(20, D.CriteriaTree->viewport()->height() - 4);
    ASSERT_EQ(D.CriteriaTree->itemAt(Empty), nullptr);
    QTest::mouseClick(D.CriteriaTree->viewport(), Qt::LeftButton, {}, Empty);
    EXPECT_EQ(D.Selected, nullptr);
    EXPECT_TRUE(D.NewSection->isEnabled());
    for (QAction* Action : CriterionActions(D)) EXPECT_FALSE(Action->isEnabled()) << Action->objectName().toStdString();
    EXPECT_FALSE(D.Delete->isEnabled());
    EXPECT_FALSE(D.Copy->isEnabled());
    D.NewSection->trigger();
    ASSERT_EQ(List.GetCount(), 2);
    EXPECT_EQ(D.Selected, List.GetSection(1));
    EXPECT_EQ(D.CriteriaTree->topLevelItemCount(), 2);
    EXPECT_EQ(D.CriteriaTree->topLevelItem(1)->text(0), "<>");
    EXPECT_TRUE(D.CriteriaTree->IsEditingLabel());
    for (QAction* Action : CriterionActions(D)) EXPECT_TRUE(Action->isEnabled());
    EXPECT_TRUE(List.Modified);
    Messages.Answer(mrYes);
  });
}

TEST_F(TVeskStabilityCriteriaDialogTest, CopyingABuiltInSetGivesAnEditableLockedCopyUnderTheRoot) {
  Run([&](TDialog& D) {
    D.SetSelected(BuiltInSet(1));
    ASSERT_TRUE(D.Copy->isEnabled());
    EXPECT_FALSE(D.Delete->isEnabled());
    D.Copy->trigger();
    ASSERT_EQ(Root()->GetCount(), 2);
    auto* Copy = static_cast<TVeskCriterionSection*>(Root()->GetChild(1));
    EXPECT_EQ(D.Selected, Copy);
    EXPECT_EQ(Copy->Description, "Offshore supply vessels");
    EXPECT_TRUE(Copy->GetEditable());
    EXPECT_FALSE(Copy->HasNonEditable());
    EXPECT_TRUE(Copy->GetLocked());
    EXPECT_NE(Copy->GetID(), static_cast<TVeskCriterionSection*>(BuiltInSet(1))->GetID());
    EXPECT_EQ(Copy->Author, "");
    EXPECT_EQ(Copy->GetCount(), 6);
    QTreeWidgetItem* Item = D.FindNode(Copy);
    ASSERT_NE(Item, nullptr);
    EXPECT_EQ(Item->parent(), D.FindNode(Root()));
    EXPECT_EQ(TVeskCriteriaTree::ImageOf(Item), ciLocked);
    EXPECT_EQ(TVeskCriteriaTree::StateImageOf(Item), csCriteriaSet);
    EXPECT_EQ(TVeskCriteriaTree::ImageOf(Item->child(0)), ciLocked);
    EXPECT_TRUE(D.Delete->isEnabled());
    EXPECT_TRUE(List.Modified);
    Messages.Answer(mrYes);
  });
}

TEST_F(TVeskStabilityCriteriaDialogTest, ASectionHoldingBuiltInNodesIsNotDeleted) {
  Run([&](TDialog& D) {
    ASSERT_TRUE(D.Delete->isEnabled());  // the root itself is the user's
    D.Delete->trigger();
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, "This section contains items that can not be deleted");
    EXPECT_EQ(Messages.Shown[0].DlgType, mtInformation);
    EXPECT_EQ(List.GetCount(), 1);
    EXPECT_FALSE(List.Modified);
  });
}

TEST_F(TVeskStabilityCriteriaDialogTest, DeletingACriterionSelectsTheNextAndMarksTheList) {
  TVeskCriterionBase* Section = AddUserSection();
  Run([&](TDialog& D) {
    Click(D, Section->GetChild(2), chText);
    ASSERT_EQ(D.Selected, Section->GetChild(2));
    QTest::keyClick(D.CriteriaTree, Qt::Key_Delete);
    EXPECT_EQ(Section->GetCount(), 6);
    EXPECT_EQ(D.FindNode(Section)->childCount(), 6);
    EXPECT_NE(D.Selected, nullptr);
    EXPECT_EQ(D.DragSource, nullptr);
    EXPECT_TRUE(List.Modified);
    Messages.Answer(mrYes);
  });
}

// ---- pictures, locks and check marks ------------------------------------------------------------------

TEST_F(TVeskStabilityCriteriaDialogTest, ThePicturesTellBuiltInLockedAndUnlockedNodes) {
  TVeskCriterionBase* Section = AddUserSection();
  Run([&](TDialog& D) {
    const auto Image = [&](const TVeskCriterionBase* Node) { return TVeskCriteriaTree::ImageOf(D.FindNode(Node)); };
    const auto State = [&](const TVeskCriterionBase* Node) {
      return TVeskCriteriaTree::StateImageOf(D.FindNode(Node));
    };
    EXPECT_EQ(Image(Root()), ciUnlocked);
    EXPECT_EQ(State(Root()), csNone);
    EXPECT_EQ(Image(BuiltInSet(0)), ciBuiltIn);
    EXPECT_EQ(State(BuiltInSet(0)), csCriteriaSet);
    EXPECT_EQ(State(AllShips(0)), csUnchecked);
    EXPECT_EQ(State(AllShips(3)), csChecked);
    EXPECT_EQ(Image(Section->GetChild(0)), ciUnlocked);
    EXPECT_FALSE(CriteriaImagePixmap(ciLocked).isNull());
    EXPECT_EQ(CriteriaStatePixmap(csChecked).size(), QSize(13, 13));
  });
}

TEST_F(TVeskStabilityCriteriaDialogTest, ALockClickUnderALockedParentChangesAndMarksNothing) {
  TVeskCriterionBase* Section = AddUserSection();
  Section->SetLocked(true);
  TVeskCriterionBase* Criterion = Section->GetChild(1);
  Run([&](TDialog& D) {
    Click(D, Criterion, chImage);
    EXPECT_FALSE(Criterion->GetOwnLocked());
    EXPECT_FALSE(List.Modified);
    EXPECT_EQ(TVeskCriteriaTree::ImageOf(D.FindNode(Criterion)), ciLocked);
    Click(D, Section, chImage);
    EXPECT_FALSE(Section->GetLocked());
    EXPECT_EQ(TVeskCriteriaTree::ImageOf(D.FindNode(Criterion)), ciUnlocked);
    EXPECT_TRUE(List.Modified);
    Click(D, Criterion, chImage);
    EXPECT_TRUE(Criterion->GetOwnLocked());
    Messages.Answer(mrYes);
  });
}

TEST_F(TVeskStabilityCriteriaDialogTest, TheStatePictureTicksEvenABuiltInCriterion) {
  Run([&](TDialog& D) {
    ASSERT_FALSE(AllShips(0)->CheckMark);
    Click(D, AllShips(0), chStateImage);
    EXPECT_TRUE(AllShips(0)->CheckMark);
    EXPECT_EQ(TVeskCriteriaTree::StateImageOf(D.FindNode(AllShips(0))), csChecked);
    EXPECT_EQ(D.Selected, AllShips(0));
    EXPECT_TRUE(List.Modified);
    Click(D, AllShips(0), chImage);  // built-in: no lock change
    EXPECT_TRUE(BuiltInSet(0)->GetOwnLocked());
    EXPECT_FALSE(AllShips(0)->GetOwnLocked());
    Messages.Answer(mrYes);
  });
}

TEST_F(TVeskStabilityCriteriaDialogTest, BuiltInAndLockedLabelsAreNotEdited) {
  TVeskCriterionBase* Section = AddUserSection();
  Run([&](TDialog& D) {
    EXPECT_FALSE(D.CriteriaTreeEditing(D.FindNode(BuiltInSet(0))));
    EXPECT_TRUE(D.CriteriaTreeEditing(D.FindNode(Section)));
    Section->SetLocked(true);
    EXPECT_FALSE(D.CriteriaTreeEditing(D.FindNode(Section->GetChild(0))));
  });
}

// ---- dragging ---------------------------------------------------------------------------------------------

// A root R holding S1 (holding S1a), S2 (holding the criterion C), the empty S3,
// the locked L and the built-in B.
class TVeskStabilityCriteriaDragRules : public testing::Test {
protected:
  enum { R, S1, S1a, S2, C, S3, L, B };
  void SetUp() override {
    Node[R] = List.AddSection(nullptr);
    Node[S1] = List.AddSection(Node[R]);
    Node[S1a] = List.AddSection(Node[S1]);
    Node[S2] = List.AddSection(Node[R]);
    Node[C] = List.Add(Node[S2], std::make_unique<TVeskValueOfMaxGZ>(&List));
    Node[S3] = List.AddSection(Node[R]);
    Node[L] = List.AddSection(Node[R]);
    Node[L]->SetLocked(true);
    Node[B] = List.AddSection(Node[R]);
    Node[B]->SetEditable(false);
  }
  TVeskCriteriaList List;
  TVeskCriterionBase* Node[8] = {};
};

TEST_F(TVeskStabilityCriteriaDragRules, WhereANodeMayBeDropped) {
  const struct {
    int Source, Target;
    bool Accepted;
  } Cases[] = {
      {S1, S3, true},    {S1a, R, true},   {S1, S1, false}, {S1, S1a, false}, {R, S2, false},
      {S1, L, false},    {S1, B, false},   {B, S3, false},  {L, S3, false},   {C, S3, true},
      {C, S1a, true},    {C, S2, false},   {C, S1, false},  {C, L, false},    {S3, C, false},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(CanDrop(Node[Case.Source], Node[Case.Target]), Case.Accepted) << Case.Source << " -> " << Case.Target;
  EXPECT_FALSE(CanDrop(nullptr, Node[S3]));
  EXPECT_FALSE(CanDrop(Node[S1], nullptr));
  Node[S1a]->SetLocked(true);
  EXPECT_FALSE(CanDrag(Node[S1a]));
  EXPECT_TRUE(CanDrag(Node[S1]));
}

TEST_F(TVeskStabilityCriteriaDialogTest, ASectionDroppedOnItsOwnSubsectionStaysWhereItWas) {
  TVeskCriterionSection* Outer = List.AddSection(Root());
  TVeskCriterionSection* Inner = List.AddSection(Outer);
  List.Modified = false;
  Run([&](TDialog& D) {
    Click(D, Outer, chText);
    ASSERT_EQ(D.DragSource, Outer);
    const QPoint OnInner = D.CriteriaTree->PointOf(D.FindNode(Inner), chText);
    EXPECT_FALSE(D.CriteriaTreeDragOver(OnInner));
    D.CriteriaTreeDragDrop(OnInner);
    EXPECT_EQ(Outer->GetParent(), Root());
    EXPECT_EQ(D.FindNode(Outer)->parent(), D.FindNode(Root()));
    EXPECT_FALSE(List.Modified);
  });
}

TEST_F(TVeskStabilityCriteriaDialogTest, ACriterionDroppedOnASectionMovesThereAndTakesItsUnits) {
  TVeskCriterionBase* Section = AddUserSection();  // output in imperial units
  TVeskCriterionSection* Target = List.AddSection(Root());
  Target->SetUnits(usImperial);
  TVeskCriterionBase* Criterion = Section->GetChild(3);
  Criterion->SetUnits(usMetric);
  List.Modified = false;
  Run([&](TDialog& D) {
    Click(D, Criterion, chText);
    const QPoint OnTarget = D.CriteriaTree->PointOf(D.FindNode(Target), chText);
    ASSERT_TRUE(D.CriteriaTreeDragOver(OnTarget));
    D.CriteriaTreeDragDrop(OnTarget);
    EXPECT_EQ(Criterion->GetParent(), Target);
    EXPECT_EQ(Criterion->GetUnits(), usImperial);
    EXPECT_EQ(Section->GetCount(), 6);
    QTreeWidgetItem* Moved = D.FindNode(Criterion);
    EXPECT_EQ(Moved->parent(), D.FindNode(Target));
    EXPECT_TRUE(D.FindNode(Target)->isExpanded());
    EXPECT_EQ(TVeskCriteriaTree::StateImageOf(D.FindNode(Target)), csCriteriaSet);
    EXPECT_TRUE(List.Modified);
    Messages.Answer(mrYes);
  });
}

// ---- criteria files ----------------------------------------------------------------------------------------

TEST_F(TVeskStabilityCriteriaDialogTest, ATreeSavedAndOpenedAgainHasTheSameNodes) {
  AddUserSection();
  Model->GetPreferences().SetCriteriaDirectory(Folder.string());
  TScriptedFileDialogs Files;
  const std::string Path = (Folder / "our set.crt").string();
  TVeskCriteriaList Saved;
  const bool Kept = Run([&](TDialog& D) {
    Files.Answer(Path);
    D.FileSave->trigger();
    ASSERT_TRUE(std::filesystem::exists(Path));
    TVeskFileBuffer Buffer;
    List.SaveBinary(Buffer);
    ASSERT_TRUE(Saved.LoadBinary(Buffer));
    D.SetSelected(List.GetSection(1));
    D.Delete->trigger();
    D.NewSection->trigger();
    ASSERT_TRUE(List.Modified);
    Files.Answer(Path);
    D.FileOpen->trigger();
    EXPECT_FALSE(List.Modified);
    EXPECT_EQ(D.Selected, List.GetSection(0));
    ASSERT_EQ(D.CriteriaTree->topLevelItemCount(), 2);
    EXPECT_EQ(D.CriteriaTree->topLevelItem(1)->text(0), "Every kind");
    EXPECT_EQ(D.CriteriaTree->topLevelItem(1)->childCount(), 7);
    Click(D, "OKButton");
  });
  EXPECT_TRUE(Kept);
  ExpectSameLists(List, Saved);
  ASSERT_EQ(Files.Saved.size(), 1u);
  EXPECT_EQ(Files.Saved[0].InitialDir, Model->GetPreferences().GetCriteriaDirectory());
  EXPECT_EQ(Files.Saved[0].FileName, "criteria.crt");
  EXPECT_EQ(Files.Saved[0].Filter, "KORVAline stability criteria (*.crt)|*.crt");
  ASSERT_EQ(Files.Opened.size(), 1u);
  EXPECT_EQ(Files.Opened[0].InitialDir, Folder.string());
  EXPECT_EQ(Files.Opened[0].FileName, "our set.crt");
  EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(TVeskStabilityCriteriaDialogTest, OpeningAMissingFileKeepsTheTree) {
  TScriptedFileDialogs Files;
  Run([&](TDialog& D) {
    Files.Answer((Folder / "none.crt").string());
    D.FileOpen->trigger();
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, "Unable to open file!");
    EXPECT_EQ(D.CriteriaTree->topLevelItemCount(), 1);
    EXPECT_EQ(D.Selected, Root());
  });
}

TEST_F(TVeskStabilityCriteriaDialogTest, CancellingTheEditAfterOpeningAFilePutsBackTheFileName) {
  TScriptedFileDialogs Files;
  const std::string Path = (Folder / "other.crt").string();
  List.SaveToFile(Path);
  List.LoadDefaults();
  const bool Kept = RunEdit([&](TDialog& D) {
    D.NewSection->trigger();
    Files.Answer(Path);
    D.FileOpen->trigger();
    D.NewSection->trigger();
    Messages.Answer(mrYes);
    QTest::keyClick(&D, Qt::Key_Escape);
  });
  EXPECT_FALSE(Kept);
  EXPECT_EQ(List.GetFilename(), "criteria.crt");
  EXPECT_EQ(List.GetCount(), 1);
  EXPECT_FALSE(List.Modified);
}

}  // namespace
