// The check list's reordering: the program's drop rule through the list's own
// drop event (Qt's internal move would land the entries elsewhere), with the
// tick and the object moving along.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>

#include <string>
#include <vector>

#include "ui/controls/check_list_box.h"

namespace {

class TVeskCheckListBoxTest : public ::testing::Test {
protected:
  void SetUp() override {
    List.resize(200, 200);
    for (int I = 0; I < 4; ++I) List.AddItem(std::string(1, char('A' + I)), &Objects[I], I == 0);
    List.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&List));
  }
  std::string Order() const {
    std::string Text;
    for (int I = 0; I < List.GetCount(); ++I) Text += List.GetItemText(I);
    return Text;
  }
  QPoint Centre(int Index) const { return List.visualItemRect(List.item(Index)).center(); }
  // Drags entry Dragged and drops it at Where, through the events the list gets
  // from a real drag (Qt delivers a drop only to a widget that accepted the drag).
  void DragAndDrop(int Dragged, const QPoint& Where) {
    List.SetItemIndex(Dragged);
    ASSERT_TRUE(List.DefaultStartDrag());
    QMimeData Data;
    Data.setData(TVeskCheckListBox::DragFormat(), QByteArray::number(Dragged));
    QDragEnterEvent Enter(Where, Qt::MoveAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(List.viewport(), &Enter);
    QDragMoveEvent Move(Where, Qt::MoveAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(List.viewport(), &Move);
    QDropEvent Drop(QPointF(Where), Qt::MoveAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(List.viewport(), &Drop);
  }

  TVeskCheckListBox List;
  int Objects[4] = {};
  std::vector<std::pair<int, int>> Moves;
};

TEST(TVeskCheckListBoxRule, WhereTheDraggedEntryLands) {
  EXPECT_EQ(CheckListDropIndex(4, 0, 1), 1);
  EXPECT_EQ(CheckListDropIndex(4, 0, 2), 1);
  EXPECT_EQ(CheckListDropIndex(4, 3, 1), 1);
  EXPECT_EQ(CheckListDropIndex(4, 1, -1), 3);
  EXPECT_EQ(CheckListDropIndex(4, 2, 2), 2);
}

struct TDropCase {
  int Dragged;
  int Target;  // -1: below the last entry
  const char* Order;
  int NewIndex;
};

class TVeskCheckListBoxDrops : public TVeskCheckListBoxTest, public ::testing::WithParamInterface<TDropCase> {};

TEST_P(TVeskCheckListBoxDrops, OfABCD) {
  const TDropCase& C = GetParam();
  List.OnAfterDragDrop = [this](QObject*, int Old, int New) { Moves.emplace_back(Old, New); };
  const QPoint Where = C.Target >= 0 ? Centre(C.Target) : QPoint(10, List.viewport()->height() - 3);
  DragAndDrop(C.Dragged, Where);
  EXPECT_EQ(Order(), C.Order);
  ASSERT_EQ(Moves.size(), 1u);
  EXPECT_EQ(Moves[0], std::make_pair(C.Dragged, C.NewIndex));
  // Text, object and tick travel together.
  for (int I = 0; I < 4; ++I) {
    const int Original = List.GetItemText(I)[0] - 'A';
    EXPECT_EQ(List.GetObject(I), &Objects[Original]);
    EXPECT_EQ(List.GetChecked(I), Original == 0);
  }
  EXPECT_EQ(List.GetDraggedIndex(), -1);
}

INSTANTIATE_TEST_SUITE_P(Drops, TVeskCheckListBoxDrops,
                         ::testing::Values(TDropCase{0, 1, "BACD", 1}, TDropCase{0, 2, "BACD", 1},
                                           TDropCase{3, 1, "ADBC", 1}, TDropCase{1, -1, "ACDB", 3}));

TEST_F(TVeskCheckListBoxTest, WithoutASelectionNoDragStarts) {
  List.setCurrentRow(-1);
  List.clearSelection();
  EXPECT_FALSE(List.DefaultStartDrag());
  EXPECT_EQ(List.GetDraggedIndex(), -1);
}

TEST_F(TVeskCheckListBoxTest, ADropFromElsewhereIsRefused) {
  QMimeData Data;
  Data.setText("B");
  QDragEnterEvent Enter(Centre(0), Qt::MoveAction, &Data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(List.viewport(), &Enter);
  EXPECT_FALSE(Enter.isAccepted());
  // Our own format, but no drag of ours under way.
  Data.setData(TVeskCheckListBox::DragFormat(), "1");
  QDragEnterEvent Foreign(Centre(0), Qt::MoveAction, &Data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(List.viewport(), &Foreign);
  EXPECT_FALSE(Foreign.isAccepted());
  QDropEvent Drop(QPointF(Centre(0)), Qt::MoveAction, &Data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(List.viewport(), &Drop);
  EXPECT_EQ(Order(), "ABCD");
}

TEST(TVeskCheckListBox, DraggingNearTheEdgesScrollsOneLine) {
  TVeskCheckListBox List;
  List.resize(100, 100);
  for (int I = 0; I < 50; ++I) List.AddItem("Layer " + std::to_string(I));
  List.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&List));
  QScrollBar* Bar = List.verticalScrollBar();
  Bar->setValue(10);
  List.DefaultDragOver(QPoint(10, 4));
  EXPECT_EQ(Bar->value(), 9);
  List.DefaultDragOver(QPoint(10, List.viewport()->height() - 5));
  EXPECT_EQ(Bar->value(), 10);
  List.DefaultDragOver(QPoint(10, 30));
  EXPECT_EQ(Bar->value(), 10);
}

TEST_F(TVeskCheckListBoxTest, TicksByTheUserAreReportedAndTicksInCodeAreNot) {
  std::vector<int> Clicked;
  List.OnClickCheck = [&](QObject*, int Index) { Clicked.push_back(Index); };
  List.SetChecked(2, true);
  EXPECT_TRUE(List.GetChecked(2));
  EXPECT_TRUE(Clicked.empty());
  List.item(1)->setCheckState(Qt::Checked);  // as a click on the box does
  EXPECT_EQ(Clicked, std::vector<int>{1});
}

}  // namespace
