// The string grid: the fixed-row gradient sampled from a rendered picture, the
// cell types as painted, the owner's texts and edits, the button, check-box and
// drop-down clicks, and inserting and deleting rows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <string>
#include <vector>

#include "platform/qt/canvas.h"
#include "ui/controls/gradient.h"
#include "ui/controls/string_grid.h"

namespace {

class TVeskStringGridTest : public ::testing::Test {
protected:
  void SetUp() override {
    Grid.resize(400, 200);
    Grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Grid));
  }
  // The viewport as painted, in viewport pixels.
  QImage Render() {
    QImage Image(Grid.viewport()->size(), QImage::Format_RGB32);
    Grid.viewport()->render(&Image);
    return Image;
  }
  TColor Pixel(const QImage& Image, int X, int Y) { return FromQColor(Image.pixelColor(X, Y)); }
  void Click(int Col, int Row, QPoint Offset = {}) {
    const QRect Cell = Grid.CellRect(Col, Row);
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, Qt::NoModifier, Offset.isNull() ? Cell.center() : Cell.topLeft() + Offset);
  }
  std::string Column(int Col) {
    std::string Text;
    for (int Row = 0; Row < Grid.GetRowCount(); ++Row) Text += Grid.GetCell(Col, Row) + "|";
    return Text;
  }

  TVeskStringGrid Grid;
};

TEST(TVeskStringGridGradient, FadesToSixtyPercentHalvesToEven) {
  EXPECT_EQ(GradientColor(RGBColor(36, 166, 52), 0, 16), RGBColor(36, 166, 52));
  EXPECT_EQ(GradientColor(RGBColor(36, 166, 52), 8, 16), RGBColor(29, 133, 42));
  EXPECT_EQ(GradientColor(RGBColor(36, 166, 52), 16, 16), RGBColor(22, 100, 31));
  EXPECT_EQ(GradientColor(RGBColor(36, 166, 52), 3, 0), RGBColor(36, 166, 52));
}

TEST_F(TVeskStringGridTest, ANewGridAndItsFixedCellGradient) {
  EXPECT_EQ(Grid.GetColCount(), 5);
  EXPECT_EQ(Grid.GetRowCount(), 5);
  EXPECT_EQ(Grid.GetFixedRows(), 1);
  EXPECT_EQ(Grid.GetFixedCols(), 1);
  EXPECT_EQ(Grid.GetFixedColor(), 3450404u);
  const QRect Fixed = Grid.CellRect(1, 0);
  ASSERT_EQ(Fixed.height(), 16);
  const QImage Image = Render();
  EXPECT_EQ(Pixel(Image, Fixed.left() + 2, Fixed.top() + 8), RGBColor(29, 133, 42));
  EXPECT_EQ(Pixel(Image, Fixed.left() + 2, Fixed.top()), RGBColor(36, 166, 52));
  EXPECT_EQ(Pixel(Image, Fixed.left() + 2, Fixed.bottom() + 1), clBlack) << "the fixed line below";
}

TEST_F(TVeskStringGridTest, SeveralFixedRowsShareOneGradient) {
  Grid.SetFixedRows(2);
  const QRect Top = Grid.CellRect(1, 0), Second = Grid.CellRect(1, 1);
  const int Height = Second.bottom() - Top.top() + 1;
  const QImage Image = Render();
  EXPECT_EQ(Pixel(Image, Second.left() + 2, Second.top()),
            GradientColor(Grid.GetFixedColor(), Second.top() - Top.top(), Height));
}

TEST_F(TVeskStringGridTest, WithoutCellTypesEveryCellIsTextAndAnEmptyCellOnlyTheGridColour) {
  Grid.SetCell(2, 2, "Draft");
  QImage Image = Render();
  const QRect Cell = Grid.CellRect(2, 2);
  bool Ink = false;
  for (int X = Cell.left(); X < Cell.right(); ++X)
    for (int Y = Cell.top(); Y < Cell.bottom(); ++Y) Ink |= Pixel(Image, X, Y) != clWhite;
  EXPECT_TRUE(Ink) << "the text is drawn";

  Grid.OnGetCellType = [](QObject*, int Col, int Row, TVeskCellInfo& Info) {
    if (Col == 2 && Row == 2) Info.CellType = ctEmpty;
  };
  Grid.viewport()->update();
  Image = Render();
  for (int X = Cell.left() - 1; X <= Cell.right() + 1; ++X)
    for (int Y = Cell.top() - 1; Y <= Cell.bottom() + 1; ++Y) ASSERT_EQ(Pixel(Image, X, Y), clWhite) << X << "," << Y;
}

TEST_F(TVeskStringGridTest, ReadOnlyAndOwnColouredCells) {
  Grid.OnAllowEditEvent = [](QObject*, int Col, int, bool& Allow) { Allow = Col != 3; };
  Grid.OnGetCellType = [](QObject*, int Col, int Row, TVeskCellInfo& Info) {
    if (Col == 4 && Row == 3) Info.CellColor = static_cast<int32_t>(clYellow);
  };
  Grid.clearSelection();
  Grid.SetCurrentCell(1, 4);
  Grid.clearSelection();
  const QImage Image = Render();
  EXPECT_EQ(Pixel(Image, Grid.CellRect(3, 2).center().x(), Grid.CellRect(3, 2).top() + 1), clSilver);
  EXPECT_EQ(Pixel(Image, Grid.CellRect(2, 2).center().x(), Grid.CellRect(2, 2).top() + 1), clWhite);
  EXPECT_EQ(Pixel(Image, Grid.CellRect(4, 3).center().x(), Grid.CellRect(4, 3).top() + 1), clYellow);
}

TEST_F(TVeskStringGridTest, TheOwnersTextsAndEditsGoThroughItsEvents) {
  std::vector<std::string> Stored;
  Grid.OnGetCellText = [](QObject*, int Col, int Row, std::string& Text) {
    Text = "r" + std::to_string(Row) + "c" + std::to_string(Col);
  };
  Grid.OnSetEditText = [&](QObject*, int Col, int Row, const std::string& Text) {
    Stored.push_back(std::to_string(Col) + "," + std::to_string(Row) + "=" + Text);
  };
  EXPECT_EQ(Grid.model()->data(Grid.model()->index(2, 3), Qt::DisplayRole).toString(), "r2c3");
  EXPECT_EQ(Grid.model()->data(Grid.model()->index(2, 3), Qt::EditRole).toString(), "r2c3");
  Grid.SetCurrentCell(3, 2);
  QTest::keyClick(Grid.viewport(), Qt::Key_F2);
  auto* Editor = Grid.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(Editor, nullptr);
  EXPECT_EQ(Editor->text(), "r2c3");
  Editor->setText("7.5");
  QTest::keyClick(Editor, Qt::Key_Return);
  QApplication::processEvents();  // the delegate commits after the editor had the key
  EXPECT_EQ(Stored, std::vector<std::string>{"3,2=7.5"});
  EXPECT_EQ(Grid.GetCell(3, 2), "") << "the owner keeps the value";

  Grid.OnGetCellText = nullptr;
  Grid.SetCurrentCell(2, 3);
  QTest::keyClicks(Grid.viewport(), "x");  // typing starts editing
  Editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(Editor, nullptr);
  QTest::keyClick(Editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(Grid.GetCell(2, 3), "x");
}

TEST_F(TVeskStringGridTest, CellsThatMayNotBeEditedIgnoreF2AndCharacters) {
  Grid.OnAllowEditEvent = [](QObject*, int Col, int, bool& Allow) { Allow = Col != 2; };
  Grid.SetCurrentCell(2, 2);
  QTest::keyClick(Grid.viewport(), Qt::Key_F2);
  QTest::keyClicks(Grid.viewport(), "5");
  EXPECT_FALSE(Grid.IsEditingCell());
  EXPECT_EQ(Grid.GetCell(2, 2), "");
  EXPECT_EQ(Grid.GetCol(), 2) << "no jump by first letter";
  EXPECT_FALSE(Grid.model()->flags(Grid.model()->index(0, 2)) & Qt::ItemIsSelectable) << "fixed";
}

TEST_F(TVeskStringGridTest, UpAndDownWhileEditingCommitAndMove) {
  Grid.SetCurrentCell(2, 2);
  QTest::keyClicks(Grid.viewport(), "4");
  auto* Editor = Grid.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(Editor, nullptr);
  QTest::keyClick(Editor, Qt::Key_Down);
  EXPECT_EQ(Grid.GetCell(2, 2), "4");
  EXPECT_EQ(Grid.GetRow(), 3);
  EXPECT_FALSE(Grid.IsEditingCell());
}

TEST_F(TVeskStringGridTest, ButtonAndCheckBoxClicksInsideTheirSquare) {
  std::vector<std::string> Pressed;
  Grid.OnGetCellType = [](QObject*, int Col, int, TVeskCellInfo& Info) {
    if (Col == 2) Info.CellType = ctButton, Info.Alignment = taRightJustify;
    if (Col == 3) Info.CellType = ctCheckBox, Info.Alignment = taCenter;
  };
  Grid.OnButtonPressed = [&](QObject*, int Col, int Row) { Pressed.push_back(std::to_string(Col) + "," + std::to_string(Row)); };
  const QRect Button = Grid.ButtonSquare(Grid.CellRect(2, 2), taRightJustify);
  EXPECT_EQ(Button.width(), 14);
  EXPECT_EQ(Button.right(), Grid.CellRect(2, 2).right() - 4);
  QTest::mouseClick(Grid.viewport(), Qt::LeftButton, Qt::NoModifier, Button.center());
  Click(2, 2, QPoint(3, 8));  // left of the square
  QTest::mouseClick(Grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                    Grid.ButtonSquare(Grid.CellRect(3, 1), taCenter).center());
  EXPECT_EQ(Pressed, (std::vector<std::string>{"2,2", "3,1"}));
}

TEST_F(TVeskStringGridTest, TheDropDownButtonOpensTheInPlaceList) {
  std::vector<std::string> Calls;
  Grid.OnGetCellType = [](QObject*, int Col, int, TVeskCellInfo& Info) {
    if (Col == 2) Info.CellType = ctDropDown;
  };
  Grid.OnBeforeShowComboBox = [&](QObject*, int Col, int Row, QComboBox* Combo) {
    Calls.push_back("before " + std::to_string(Col) + "," + std::to_string(Row));
    Combo->clear();
    Combo->addItems({"Meters", "Feet"});
  };
  Grid.OnClickComboBox = [&](QObject*, int, int, QComboBox* Combo) {
    Calls.push_back("click " + Combo->currentText().toStdString());
  };
  QComboBox* Combo = Grid.GetComboBox();
  EXPECT_FALSE(Combo->isVisible());
  Click(2, 3);  // the text part: no list
  EXPECT_TRUE(Calls.empty());
  QTest::mouseClick(Grid.viewport(), Qt::LeftButton, Qt::NoModifier, Grid.DropDownButton(Grid.CellRect(2, 3)).center());
  ASSERT_EQ(Calls, std::vector<std::string>{"before 2,3"});
  EXPECT_TRUE(Combo->isVisible());
  EXPECT_EQ(Combo->geometry(), Grid.CellRect(2, 3));
  Combo->setCurrentIndex(1);
  emit Combo->activated(1);
  Combo->hidePopup();
  EXPECT_EQ(Calls.back(), "click Feet");
  EXPECT_FALSE(Combo->isVisible());
}

TEST_F(TVeskStringGridTest, InsertCopiesTheRowDownAndTheOwnerFillsIt) {
  Grid.SetAllowInsert(true);
  for (int Row = 1; Row < 5; ++Row) Grid.SetCell(1, Row, "row" + std::to_string(Row));
  std::vector<int> Inserted;
  Grid.OnInsertRow = [&](QObject*, int Row) {
    Inserted.push_back(Row);
    Grid.SetCell(1, Row, "new");
  };
  Grid.SetCurrentCell(1, 2);
  QTest::keyClick(Grid.viewport(), Qt::Key_Insert);
  EXPECT_EQ(Grid.GetRowCount(), 6);
  EXPECT_EQ(Inserted, std::vector<int>{2});
  EXPECT_EQ(Column(1), "|row1|new|row2|row3|row4|");

  Grid.OnAllowInsertEvent = [](QObject*, int, int, bool& Allow) { Allow = false; };
  QTest::keyClick(Grid.viewport(), Qt::Key_Insert);
  EXPECT_EQ(Grid.GetRowCount(), 6) << "refused";
}

TEST_F(TVeskStringGridTest, DeleteTellsTheOwnerFirstAndKeepsTheCurrentRowInside) {
  Grid.SetAllowInsert(true);
  for (int Row = 1; Row < 5; ++Row) Grid.SetCell(1, Row, "row" + std::to_string(Row));
  std::vector<std::string> Deleted;
  Grid.OnDeleteRow = [&](QObject*, int Row) { Deleted.push_back(Grid.GetCell(1, Row)); };
  Grid.SetCurrentCell(1, 4);
  QTest::keyClick(Grid.viewport(), Qt::Key_Delete);
  EXPECT_EQ(Deleted, std::vector<std::string>{"row4"});
  EXPECT_EQ(Column(1), "|row1|row2|row3|");
  EXPECT_EQ(Grid.GetRow(), 3) << "past the end: the last row";
  Grid.SetCurrentCell(1, 1);
  QTest::keyClick(Grid.viewport(), Qt::Key_Delete);
  EXPECT_EQ(Column(1), "|row2|row3|");

  Grid.OnAllowDeleteEvent = [](QObject*, int, int, bool& Allow) { Allow = false; };
  QTest::keyClick(Grid.viewport(), Qt::Key_Delete);
  EXPECT_EQ(Column(1), "|row2|row3|") << "refused";
  EXPECT_EQ(Deleted.size(), 2u);
}

TEST_F(TVeskStringGridTest, InsertOnAGridOfOneRowGivesTwoRowsWithOneFixed) {
  Grid.SetRowCount(1);
  EXPECT_EQ(Grid.GetFixedRows(), 0);
  Grid.SetAllowInsert(true);
  Grid.SetCurrentCell(1, 0);
  std::vector<int> Inserted;
  Grid.OnInsertRow = [&](QObject*, int Row) { Inserted.push_back(Row); };
  QTest::keyClick(Grid.viewport(), Qt::Key_Insert);
  EXPECT_EQ(Grid.GetRowCount(), 2);
  EXPECT_EQ(Grid.GetFixedRows(), 1);
  EXPECT_EQ(Inserted, std::vector<int>{1});
  EXPECT_EQ(Grid.GetRow(), 1);
}

TEST_F(TVeskStringGridTest, TheLastRowsStayAndLoseTheirFixedCount) {
  Grid.SetRowCount(2);
  Grid.SetAllowInsert(true);
  Grid.SetCell(1, 1, "only");
  Grid.SetCurrentCell(1, 1);
  QTest::keyClick(Grid.viewport(), Qt::Key_Delete);
  EXPECT_EQ(Grid.GetRowCount(), 1);
  EXPECT_EQ(Grid.GetFixedRows(), 0);
  Grid.SetCell(1, 0, "last");
  Grid.SetCurrentCell(1, 0);
  QTest::keyClick(Grid.viewport(), Qt::Key_Delete);
  EXPECT_EQ(Grid.GetRowCount(), 1) << "a grid keeps one row";
  EXPECT_EQ(Grid.GetCell(1, 0), "") << "emptied";
}

}  // namespace
