// A reference picture of the program's own controls, made by our own code: the
// grid with every cell type under a fixed row, the progress bar with its times,
// a group box and a colour swatch.

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QTest>

#include "platform/qt/bitmap_image.h"
#include "platform/bitmap.h"
#include "platform/qt/bitmap_image.h"
#include "support/picture_compare.h"
#include "support/test_paths.h"
#include "ui/controls/color_swatch.h"
#include "ui/controls/group_box.h"
#include "ui/controls/progress_bar.h"
#include "ui/controls/string_grid.h"

namespace {

// Column 1 shows the cell types row by row; column 2 holds plain, read-only and
// coloured cells.
void FillGrid(TVeskStringGrid& Grid) {
  Grid.SetColCount(3);
  Grid.SetRowCount(8);
  Grid.SetFixedCols(0);
  Grid.SetColWidth(0, 90);
  Grid.SetColWidth(1, 150);
  Grid.SetColWidth(2, 110);
  const char* Heads[] = {"Cell type", "Looks", "Other cells"};
  const char* Types[] = {"", "Regular", "Button", "Check box", "Check box", "Empty", "Drop-down", "Header"};
  for (int Col = 0; Col < 3; ++Col) Grid.SetCell(Col, 0, Heads[Col]);
  for (int Row = 1; Row < 8; ++Row) {
    Grid.SetCell(0, Row, Types[Row]);
    Grid.SetCell(1, Row, Row == 5 ? "" : "Value " + std::to_string(Row));
    Grid.SetCell(2, Row, "12.50" + std::string(Row % 3 == 0 ? " t" : ""));
  }
  Grid.OnGetCellType = [](QObject*, int Col, int Row, TVeskCellInfo& Info) {
    if (Col == 1 && Row > 0) {
      const TVeskCellType Types[] = {ctRegular, ctRegular, ctButton, ctCheckBox, ctCheckBox, ctEmpty, ctDropDown, ctHeader};
      Info.CellType = Types[Row];
      Info.Checked = Row == 3;
      Info.Alignment = Row == 3 ? taCenter : taRightJustify;
    }
    if (Col == 2 && Row == 4) Info.CellColor = static_cast<int32_t>(RGBColor(255, 230, 150));
    if (Col == 2 && Row == 6) Info.FontStyle = fsBold | fsItalic;
  };
  Grid.OnAllowEditEvent = [](QObject*, int Col, int Row, bool& Allow) { Allow = !(Col == 2 && Row == 5); };
  Grid.SetCurrentCell(2, 2);
}

TEST(VeskComponents, ReferencePictureOfEveryCellTypeTheBarAndAGroupBox) {
  QWidget Window;
  Window.setFixedSize(380, 250);
  Window.setAutoFillBackground(true);
  auto* Grid = new TVeskStringGrid(&Window);
  Grid->setGeometry(10, 10, 360, 142);
  Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FillGrid(*Grid);

  auto* Bar = new TVeskProgressBar(&Window);
  Bar->setGeometry(10, 160, 360, 22);
  int64_t Now = 0;
  Bar->SetClock([&Now] { return Now; });
  Bar->SetPosition(0);
  Bar->SetPosition(1);
  Now = 10000;
  Bar->SetPosition(25);

  auto* Box = new TVeskGroupbox("Surface properties. ", &Window);
  Box->setGeometry(10, 190, 250, 52);
  auto* Label = new QLabel("Area: 12.5 m2", Box);
  Label->move(Box->contentsRect().topLeft() + QPoint(4, 0));

  auto* Swatch = new TVeskColorDialog(&Window);
  Swatch->setGeometry(270, 200, 100, 20);
  Swatch->SetColor(RGBColor(0, 128, 255));

  Window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
  QImage Image(Window.size(), QImage::Format_RGB32);
  Window.render(&Image);
  const Bitmap Picture = BitmapFromImage(Image);
  ExpectMatchesReference(Picture, TestDataDir() / "ui" / "controls.png", 40);
}

}  // namespace
