// The developed-plates viewer, offscreen through QTest and the modal-run seam:
// its window, the layout on the sheet, the grid, the mouse, turning, mirroring,
// hiding, the edits and their filters, and the export of the outlines.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <fstream>
#include <sstream>

#include "foundation/geometry_utils.h"
#include "foundation/user_strings.h"
#include "model/display.h"
#include "model/preferences.h"
#include "platform/recording_canvas.h"
#include "plates_viewer_fixture.h"
#include "tools/plates/plate_sheet.h"
#include "ui/controls/check_list_box.h"
#include "ui/controls/line_edit.h"

namespace {

std::string ReadFile(const std::filesystem::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::stringstream Text;
  Text << In.rdbuf();
  return Text.str();
}

// Typing into an edit and ending with Enter, as the user does.
void Type(TVeskLineEdit& Edit, const QString& Text) {
  Edit.setFocus();
  Edit.selectAll();
  QTest::keyClicks(&Edit, Text);
  QTest::keyClick(&Edit, Qt::Key_Return);
}

// What a frame draws, straight onto a recording canvas.
RecordingCanvas Frame(TVeskViewport& View) {
  RecordingCanvas Recorder(View.ClientWidth(), View.ClientHeight());
  View.SetDoubleBuffer(false);
  View.RenderToCanvas(Recorder, View.ClientWidth(), View.ClientHeight());
  View.SetDoubleBuffer(true);
  return Recorder;
}

TEST_F(PlatesViewerTest, TheWindowHasItsNamedPartsInOrder) {
  MakePlates(1);
  Open();
  EXPECT_EQ(Dialog->windowTitle().toStdString(), Userstring(214));
  QStringList Order;
  for (QAction* Action : Dialog->ToolBar1->actions())
    Order << (Action->isSeparator()         ? QString("|")
              : Action->objectName().isEmpty() ? Dialog->ToolBar1->widgetForAction(Action)->objectName()
                                               : Action->objectName());
  EXPECT_EQ(Order.join(' ').toStdString(),
            "RotateCCW90 RotateCCW5 RotateCCW1 | RotateCW1 RotateCW5 RotateCW90 | ZoomExtents ZoomIn ZoomOut | "
            "ShowFillColor ShowSubmergedArea ShowInteriorEdges ShowErrorEdges ToolButton13 ShowPartName ShowStations "
            "ShowButtocks ShowWaterlines ShowDiagonals | ExportTextFile | ToolButton22");
  const struct {
    QAction* Action;
    const char *Caption, *Hint;
  } Actions[] = {
      {Dialog->RotateCCW90, "-90", "Rotate part 90 degr. counter clockwise."},
      {Dialog->RotateCW1, "+1", "Rotate part 1 degr. clockwise."},
      {Dialog->ZoomExtents, "Extents", "Zoom all."},
      {Dialog->ShowSubmergedArea, "ShowSubmergedArea", "Show the submerged surface areas in a different color."},
      {Dialog->ShowDimensions, "ShowDimensions", "Show dimensions at grid intersections."},
      {Dialog->ShowDiagonals, "Diagonals", "Show diagonals on developed plates."},
  };
  for (const auto& [Action, Caption, Hint] : Actions) {
    EXPECT_EQ(Action->text(), Caption);
    EXPECT_EQ(Action->toolTip(), Hint);
  }
  EXPECT_EQ(Dialog->findChild<QToolButton*>("ToolButton13")->toolTip(), "Show dimensions of the unfolded plates.");
  EXPECT_EQ(Dialog->ToolButton22->toolTip(), "Close this window.");
  EXPECT_EQ(Dialog->ZoomExtents->shortcut(), QKeySequence("Ctrl+A"));
  EXPECT_EQ(Dialog->ZoomIn->shortcut(), QKeySequence("Ctrl+I"));
  EXPECT_EQ(Dialog->ZoomOut->shortcut(), QKeySequence("Ctrl+O"));
  for (const char* Name : {"Viewport", "Panel1", "ListBox", "Edit1", "Edit2", "Edit3", "CheckBox1", "_Label2",
                           "_Label4", "_Label6", "_Label7", "_Label8", "_Label9", "_Label13", "_Label14", "_Label16",
                           "_Label18"})
    EXPECT_NE(Dialog->findChild<QWidget*>(Name), nullptr) << Name;
  EXPECT_EQ(View().GetViewType(), fvPlan);
  EXPECT_EQ(View().GetColor(), clWhite);
  EXPECT_EQ(View().GetMargin(), 4.0f);
  EXPECT_FALSE(View().GetShowCoordinates());
}

TEST_F(PlatesViewerTest, OpeningChecksTheSwitchesAndShowsTheFirstPlate) {
  MakePlates(2);
  Model->GetDisplay().SetShowStations(false);
  Model->GetDisplay().SetShowInteriorEdges(true);
  Open();
  EXPECT_FALSE(Dialog->ShowStations->isChecked());
  EXPECT_TRUE(Dialog->ShowButtocks->isChecked());
  EXPECT_TRUE(Dialog->ShowInteriorEdges->isChecked());
  EXPECT_TRUE(Dialog->ShowFillColor->isChecked());
  EXPECT_FALSE(Dialog->ShowErrorEdges->isChecked());
  EXPECT_TRUE(Dialog->ShowDimensions->isChecked());
  EXPECT_TRUE(Dialog->ShowPartName->isChecked());
  EXPECT_TRUE(Dialog->ShowSubmergedArea->isEnabled());
  Dialog->ShowFillColor->trigger();
  EXPECT_FALSE(Dialog->ShowSubmergedArea->isEnabled());
  EXPECT_EQ(Dialog->_Label13->text(), "m");

  ASSERT_EQ(Dialog->ListBox->GetCount(), 2);
  EXPECT_EQ(Dialog->SelectedPatch(), Plate(0));
  EXPECT_EQ(List[List.Count() - 1], Plate(0)) << "the selected plate is drawn last";
  EXPECT_EQ(Dialog->_Label6->text().toStdString(), ": " + Plate(0)->Name);
  EXPECT_EQ(Dialog->_Label8->text(), ": 4.000");
  EXPECT_EQ(Dialog->_Label7->text(), ": 3.000");
  EXPECT_EQ(Dialog->_Label2->text(), ": 0.00000");
  EXPECT_EQ(Dialog->_Label16->text(), ": 0.000000");
  EXPECT_EQ(Dialog->_Label9->text(), QString::number(Plate(0)->NumberOfIterations));
  // Two 4 x 3 plates make a block 6.125 high: half the nice step of that.
  EXPECT_EQ(Dialog->Edit2->text(), "0.500");
  EXPECT_EQ(Dialog->Edit3->text(), "0.500");
}

TEST_F(PlatesViewerTest, ThreePlatesStandFirstAboveBelow) {
  MakePlates(3);
  Open();
  const std::pair<float, float> Expected[] = {{-3.0625f, -0.0625f}, {0.0625f, 3.0625f}, {-6.1875f, -3.1875f}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(BoxMin(*Plate(i)).X, 0, 1e-5) << i;
    EXPECT_NEAR(BoxMin(*Plate(i)).Y, Expected[i].first, 1e-5) << i;
    EXPECT_NEAR(BoxMax(*Plate(i)).Y, Expected[i].second, 1e-5) << i;
  }
}

TEST_F(PlatesViewerTest, LaterPlatesArePushedPastTheWholeBlock) {
  // Sizes that differ, so that the next plate's neighbour is not the block's edge.
  const float Heights[5] = {3, 1, 5, 0.5f, 2};
  for (int i = 0; i < 5; ++i) AddFlatPlate(8, Heights[i], 10.0f * i);
  Unroll();
  Open();
  float Top = BoxMax(*Plate(0)).Y, Bottom = BoxMin(*Plate(0)).Y;
  for (int i = 1; i < 5; ++i) {
    const T3DCoordinate Min = BoxMin(*Plate(i)), Max = BoxMax(*Plate(i));
    const float Gap = 0.025f * std::hypot(Max.X - Min.X, Max.Y - Min.Y);
    if (i % 2 == 1)
      EXPECT_NEAR(Min.Y, Top + Gap, 1e-5) << i;
    else
      EXPECT_NEAR(Max.Y, Bottom - Gap, 1e-5) << i;
    Top = std::max(Top, Max.Y);
    Bottom = std::min(Bottom, Min.Y);
  }
}

TEST_F(PlatesViewerTest, AGridTooDenseIsNotDrawnAndHidesTheDimensions) {
  MakePlates(2);
  Open();
  const RecordingCanvas Normal = Frame(View());
  EXPECT_GT(Normal.Count("SetPenColor(0xE1E1E1)"), 0);
  EXPECT_GT(Normal.Count("TextOut"), 10);
  const int CornerTexts = static_cast<int>(std::count_if(Normal.Calls.begin(), Normal.Calls.end(), [](const auto& C) {
    return C.find("\"(") != std::string::npos;
  }));
  EXPECT_EQ(CornerTexts, 8);

  Type(*Dialog->Edit2, "0.001");
  EXPECT_EQ(Dialog->XGridSpacing, 0.001f);
  EXPECT_EQ(Dialog->Edit2->text(), "0.001");
  const RecordingCanvas Dense = Frame(View());
  // The horizontal grid lines are still drawn; the vertical ones and every
  // dimension on the plates are not.
  int Vertical = 0, Horizontal = 0, Dimensions = 0;
  bool Grid = false;
  TPoint Pen;
  for (const std::string& Call : Dense.Calls) {
    int X, Y;
    if (Call.rfind("SetPenColor(", 0) == 0) Grid = Call == "SetPenColor(0xE1E1E1)";
    if (std::sscanf(Call.c_str(), "MoveTo(%d,%d)", &X, &Y) == 2) Pen = {X, Y};
    if (Grid && std::sscanf(Call.c_str(), "LineTo(%d,%d)", &X, &Y) == 2) (X == Pen.X ? Vertical : Horizontal)++;
    Dimensions += Call.rfind("TextOut", 0) == 0 && Call.find("\"(") != std::string::npos;
  }
  EXPECT_EQ(Vertical, 0);
  EXPECT_GT(Horizontal, 0);
  EXPECT_EQ(Dimensions, 0);
}

TEST_F(PlatesViewerTest, PressSelectsDragMovesAndReleaseRefits) {
  MakePlates(3);
  Open();
  TVeskDevelopedPatch& Second = *Plate(1);
  const QPoint From = OnOutline(Second);
  QTest::mousePress(Dialog->Viewport, Qt::LeftButton, {}, From);
  EXPECT_EQ(Dialog->SelectedPatch(), &Second);
  EXPECT_EQ(List[List.Count() - 1], &Second);

  const QPoint To = From + QPoint(40, 25);
  float U1, V1, U2, V2;
  View().ScreenToModel({From.x(), From.y()}, U1, V1);
  View().ScreenToModel({To.x(), To.y()}, U2, V2);
  const T2DCoordinate Before = Second.FGetTranslation();
  QTest::mouseMove(Dialog->Viewport, To);
  EXPECT_EQ(View().GetZoom(), 1.0f) << "a held plate does not zoom the view";
  EXPECT_NEAR(Second.FGetTranslation().X, Before.X + (U2 - U1), 1e-4);
  EXPECT_NEAR(Second.FGetTranslation().Y, Before.Y + (V2 - V1), 1e-4);

  QTest::mouseRelease(Dialog->Viewport, Qt::LeftButton, {}, To);
  T3DCoordinate Min, Max;
  PlatesBox(List, true, Min, Max);
  EXPECT_EQ(View().GetMin(), Min);
  EXPECT_EQ(View().GetMax(), Max);
}

TEST_F(PlatesViewerTest, PressingBesideThePlatesKeepsTheSelectionAndLetsTheViewZoom) {
  MakePlates(2);
  Open();
  TVeskDevelopedPatch* Selected = Dialog->SelectedPatch();
  const TPoint Far = View().ProjectToScreen(SetCoordinate(-50, -50, 0));
  const QPoint Beside(std::max(Far.X, 2), std::max(Far.Y, 2));
  QTest::mousePress(Dialog->Viewport, Qt::LeftButton, {}, Beside);
  QTest::mouseMove(Dialog->Viewport, Beside + QPoint(0, -20));
  QTest::mouseRelease(Dialog->Viewport, Qt::LeftButton, {}, Beside + QPoint(0, -20));
  EXPECT_EQ(Dialog->SelectedPatch(), Selected);
  EXPECT_GT(View().GetZoom(), 1.0f);
}

TEST_F(PlatesViewerTest, TurningByTheActionsAndByTheRotationEdit) {
  MakePlates(1);
  Open();
  TVeskDevelopedPatch& P = *Plate(0);
  const float Start = P.FGetRotation();
  Dialog->RotateCCW90->trigger();
  EXPECT_FLOAT_EQ(P.FGetRotation(), Start + 90);
  EXPECT_EQ(Dialog->Edit1->text().toStdString(), FormatFloatTrimmed(3, Start + 90));
  EXPECT_EQ(Dialog->_Label8->text(), ": 3.000") << "the figures follow the turn";
  Dialog->RotateCW5->trigger();
  EXPECT_FLOAT_EQ(P.FGetRotation(), Start + 85);

  // Typed: a new angle turns the plate; the same angle changes nothing at all.
  View().ZoomIn();
  Type(*Dialog->Edit1, "12.5");
  EXPECT_EQ(P.FGetRotation(), 12.5f);
  const T3DCoordinate Min = View().GetMin();
  const float Zoom = View().GetZoom();
  QApplication::processEvents();
  const int Frames = Dialog->Viewport->FrameCount();
  Type(*Dialog->Edit1, "12.5");
  QApplication::processEvents();
  EXPECT_EQ(Dialog->Viewport->FrameCount(), Frames);
  EXPECT_EQ(View().GetZoom(), Zoom);
  EXPECT_EQ(View().GetMin(), Min);
}

TEST_F(PlatesViewerTest, TextThatIsNoNumberIsRefusedAndTheValueKept) {
  MakePlates(1);
  Open();
  const float Spacing = Dialog->XGridSpacing;
  const QString Shown = Dialog->Edit2->text();
  for (const char* Text : {"-1", "1..2"}) {
    Messages.Shown.clear();
    Dialog->Edit2->setText(Text);  // pasted: the keys would not let these through
    QTest::keyClick(Dialog->Edit2, Qt::Key_Return);
    ASSERT_EQ(Messages.Shown.size(), 1u) << Text;
    EXPECT_EQ(Messages.Shown[0].Text, std::string("'") + Text + "' is not a valid floating point value");
    EXPECT_EQ(Dialog->XGridSpacing, Spacing);
    EXPECT_EQ(Dialog->Edit2->text(), Shown);
  }
  Messages.Shown.clear();
  const float Rotation = Plate(0)->FGetRotation();
  Dialog->Edit1->setText("abc");
  QTest::keyClick(Dialog->Edit1, Qt::Key_Return);
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, "'abc' is not a valid floating point value");
  EXPECT_EQ(Plate(0)->FGetRotation(), Rotation);

  // An emptied spacing is left alone; zero leaves that grid out.
  Dialog->Edit3->clear();
  QTest::keyClick(Dialog->Edit3, Qt::Key_Return);
  EXPECT_EQ(Dialog->YGridSpacing, Spacing);
  Type(*Dialog->Edit3, "0");
  EXPECT_EQ(Dialog->YGridSpacing, 0);
  EXPECT_EQ(Dialog->Edit3->text(), "0.000");
}

TEST_F(PlatesViewerTest, TheEditsLetOnlyTheirCharactersThrough) {
  MakePlates(1);
  Open();
  Dialog->Edit1->clear();
  Dialog->Edit1->setFocus();
  QTest::keyClicks(Dialog->Edit1, "a-1x2.5e");
  EXPECT_EQ(Dialog->Edit1->text(), "-12.5");
  Dialog->Edit2->clear();
  Dialog->Edit2->setFocus();
  QTest::keyClicks(Dialog->Edit2, "-1,5.25");
  EXPECT_EQ(Dialog->Edit2->text(), "15.25");
  QTest::keyClick(Dialog->Edit2, Qt::Key_Backspace);
  EXPECT_EQ(Dialog->Edit2->text(), "15.2");
}

TEST_F(PlatesViewerTest, AHiddenPlateStaysSelectedButIsNeitherDrawnNorHit) {
  MakePlates(2);
  Open();
  TVeskDevelopedPatch& P = *Dialog->SelectedPatch();
  View().ZoomOut();  // so that hiding only repaints and the plate stays where it is on screen
  const float Zoom = View().GetZoom();
  const QPoint On = OnOutline(P);
  Dialog->ListBox->item(Dialog->ListBox->GetItemIndex())->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(P.Visible);
  EXPECT_EQ(Dialog->SelectedPatch(), &P);
  const std::string Name = "\"" + P.Name + "\"";
  for (const std::string& Call : Frame(View()).Calls) EXPECT_EQ(Call.find(Name), std::string::npos) << Call;
  QTest::mousePress(Dialog->Viewport, Qt::LeftButton, {}, On);
  QTest::mouseMove(Dialog->Viewport, On + QPoint(0, -20));
  QTest::mouseRelease(Dialog->Viewport, Qt::LeftButton, {}, On + QPoint(0, -20));
  EXPECT_GT(View().GetZoom(), Zoom) << "nothing held: the drag zoomed";
}

TEST_F(PlatesViewerTest, TheMirrorBoxFlipsTheSelectedPlateInPlace) {
  MakePlates(2);
  Open();
  TVeskDevelopedPatch& P = *Dialog->SelectedPatch();
  const T3DCoordinate Min = BoxMin(P), Max = BoxMax(P);
  Dialog->CheckBox1->click();
  EXPECT_TRUE(P.FGetMirror());
  EXPECT_NEAR(BoxMin(P).Y, Min.Y, 1e-4);
  EXPECT_NEAR(BoxMax(P).Y, Max.Y, 1e-4);
}

TEST_F(PlatesViewerTest, TheExportWritesTheVisibleOutlinesAndRemembersTheFolder) {
  MakePlates(2);
  Model->SetFilename((Folder / "Boat.vsk").string());
  Model->GetPreferences().SetExportDirectory(Folder.string());
  const std::vector<uint8_t> Before = Record();
  Open();
  Plate(1)->Visible = false;
  const std::filesystem::path Out = Folder / "out";
  std::filesystem::create_directories(Out);
  FileDialogs.Answer((Out / "plates.dat").string());
  Dialog->ExportTextFile->trigger();

  ASSERT_EQ(FileDialogs.Saved.size(), 1u);
  EXPECT_EQ(FileDialogs.Saved[0].FileName, "Boat_developments.txt");
  EXPECT_EQ(FileDialogs.Saved[0].Filter, "Coordinates to text file (*.txt)|*.txt");
  EXPECT_TRUE(FileDialogs.Saved[0].OverwritePrompt);
  EXPECT_FALSE(std::filesystem::exists(Out / "plates.dat"));
  const std::string Text = ReadFile(Out / "plates.txt");
  EXPECT_EQ(Text.rfind("\r\nBoundary coordinates for: " + Plate(0)->Name + "\r\n", 0), 0u) << Text;
  EXPECT_NE(Text.find("\r\n0.000 "), std::string::npos) << Text;
  EXPECT_EQ(Text.find(Plate(1)->Name), std::string::npos);
  EXPECT_TRUE(std::filesystem::equivalent(Model->GetPreferences().GetExportDirectory(), Out));
  EXPECT_TRUE(Messages.Shown.empty());

  // The next export starts in that folder; an extension of another case stays.
  FileDialogs.Answer((Out / "plates.TXT").string());
  Dialog->ExportTextFile->trigger();
  EXPECT_TRUE(std::filesystem::equivalent(FileDialogs.Saved[1].InitialDir, Out));
  EXPECT_TRUE(std::filesystem::exists(Out / "plates.TXT"));
  EXPECT_EQ(Record(), Before);
}

TEST_F(PlatesViewerTest, AnotherExistingFileIsAskedAboutFirst) {
  MakePlates(1);
  Open();
  {
    std::ofstream Old(Folder / "plates.txt");
    Old << "old";
  }
  FileDialogs.Answer((Folder / "plates.dat").string());
  Dialog->ExportTextFile->trigger();  // the question is answered No
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].DlgType, mtConfirmation);
  EXPECT_EQ(ReadFile(Folder / "plates.txt"), "old");
  Messages.Answer(mrYes);
  FileDialogs.Answer((Folder / "plates.dat").string());
  Dialog->ExportTextFile->trigger();
  EXPECT_NE(ReadFile(Folder / "plates.txt"), "old");
  FileDialogs.Cancel();
  Dialog->ExportTextFile->trigger();
  EXPECT_EQ(FileDialogs.Saved.size(), 3u);
}

TEST_F(PlatesViewerTest, TheCloseButtonEndsTheRun) {
  MakePlates(1);
  Dialog = std::make_unique<TVeskExpanedplatesDialog>();
  const TScopedModalRunner Runner([](QDialog& Shown) {
    Shown.show();
    QTest::mouseClick(Shown.findChild<QToolButton*>("ToolButton22"), Qt::LeftButton);
    EXPECT_FALSE(Shown.isVisible());
    return Shown.result();
  });
  EXPECT_FALSE(Dialog->Execute(*Model, List));
}

}  // namespace
