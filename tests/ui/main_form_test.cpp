// The main window on the offscreen platform, driven by QTest: start-up with and
// without a file, caption and status bar, the actions and their keys, undo,
// the layer box, recent files and the window placement across a restart.

#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QLocale>
#include <clocale>
#include <fstream>
#include <map>
#include <set>

#include "editing/edit.h"
#include "foundation/user_strings.h"
#include "geometry/subdivision/face.h"
#include "geometry/subdivision/layer.h"
#include "model/display.h"
#include "model/preferences.h"
#include "model/undo.h"
#include "main_form_fixture.h"
#include "ui/control_point_form.h"
#include "ui/controls/num_input.h"
#include "ui/program.h"
#include "ui/status_texts.h"
#include "viewport/widget/viewport_widget.h"

namespace {

std::string Text(const QLabel& Label) { return Label.text().toStdString(); }

void SelectPoints(TVeskCraft& Model, std::initializer_list<int> Indices) {
  for (int i : Indices) Model.GetSurface().FGetControlPoint(i)->FSetSelected(true);
}

TEST_F(TMainFormTest, StartsWithoutAFileWithNoHullWindowAndAllItsActions) {
  TMainForm& F = Start();
  EXPECT_EQ(F.windowTitle().toStdString(), "KORVAline: New model.vsk (not modified)");
  EXPECT_TRUE(F.ChildWindows().empty());
  for (const char* Name : {"NewWindow", "LoadFile", "SelectAll", "ExitProgram"})
    EXPECT_TRUE(F.Action(Name)->isEnabled()) << Name;
  // Every action of the table is there once, found by its name, with its caption.
  std::map<std::string, int> Found;
  for (const QAction* A : F.findChildren<QAction*>()) ++Found[A->objectName().toStdString()];
  for (const TMainActionSpec& Spec : MainActions()) {
    EXPECT_EQ(Found[Spec.Name], 1) << Spec.Name;
    EXPECT_FALSE(F.Action(Spec.Name)->text().isEmpty()) << Spec.Name;
  }
  EXPECT_EQ(F.Action("NewModel")->shortcuts(), QKeySequence::listFromString("Ctrl+N; Ctrl+P"));
  EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(TMainFormTest, StartsWithAModelFileOfAnyExtensionCaseInFourTiledWindows) {
  TMainForm& F = StartWith(CopyOfExample("yacht", "Boat.VSK"));
  const std::vector<TVeskHullWindow*> Windows = F.HullWindows();
  ASSERT_EQ(Windows.size(), 4u);
  const TVeskViewType Views[] = {fvBodyplan, fvProfile, fvPlan, fvPerspective};
  const char* Captions[] = {"Bodyplan view.", "Profile view.", "Plan view.", "Perspective view."};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(Windows[i]->Viewport().GetViewType(), Views[i]);
    EXPECT_EQ(Windows[i]->windowTitle().toStdString(), Captions[i]);
  }
  // Qt's 2 x 2 grid, the first window at the top left, the next to its right.
  const QRect A = Windows[0]->geometry(), B = Windows[1]->geometry(), C = Windows[2]->geometry();
  EXPECT_EQ(A.top(), B.top());
  EXPECT_LT(A.left(), B.left());
  EXPECT_EQ(A.left(), C.left());
  EXPECT_LT(A.top(), C.top());
  EXPECT_EQ(F.windowTitle().toStdString(), "KORVAline: Boat.vsk (not modified)");
  const TVeskSubdivisionSurface& S = F.Model().GetSurface();
  EXPECT_EQ(Text(F.GeometryPanel()),
            GeometryInfoText(S.FGetNumberOfControlFaces(), S.FGetNumberOfControlEdges(),
                             S.FGetNumberOfControlPoints(), S.FGetNumberOfControlCurves()));
  EXPECT_GT(S.FGetNumberOfControlFaces(), 0);
  EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(TMainFormTest, RefusesAFileThatIsNoModelFile) {
  const std::filesystem::path Other = ConfigFolder / "x.txt";
  std::ofstream(Other) << "not a hull\n";
  TMainForm& F = StartWith(Other);
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, "Unable to open file! " + Other.string());
  EXPECT_TRUE(F.ChildWindows().empty());
  EXPECT_EQ(F.windowTitle().toStdString(), "KORVAline: New model.vsk (not modified)");
}

TEST_F(TMainFormTest, StatusBarTexts) {
  EXPECT_EQ(UndoMemoryText(1048575), "Undo memory : 1023 Kb.");
  EXPECT_EQ(UndoMemoryText(1048576), "Undo memory : 1.0 Mb.");
  EXPECT_EQ(UndoMemoryText(1572864), "Undo memory : 1.5 Mb.");
  EXPECT_EQ(IncrementText(0.1f), "Incr. distance: 0.10");
  EXPECT_EQ(IncrementText(0.12345f), "Incr. distance: 0.12345");
  EXPECT_EQ(GeometryInfoText(4, 4, 4, 0), "4 faces, 4 edges, 4 points, 0 curves");
  TMainForm& F = Start();
  EXPECT_EQ(Text(F.IncrementPanel()), "Incr. distance: 0.10");
  F.Model().GetDisplay().SetCursorIncrement(0.12345f);
  EXPECT_EQ(Text(F.IncrementPanel()), "Incr. distance: 0.12345");
  EXPECT_EQ(Text(F.UndoMemoryPanel()), "Undo memory : 0 Kb.");
}

TEST_F(TMainFormTest, AClickOnTheIncrementAsksForANewOneThroughTheInputQuery) {
  TMainForm& F = Start();
  QTest::mouseClick(&F.IncrementPanel(), Qt::LeftButton);
  EXPECT_TRUE(Queries.Asked.empty());  // nothing to move without points
  F.Edit().FileOpen(ExampleFile("yacht").string());
  Queries.Answer("0.25");
  QTest::mouseClick(&F.GeometryPanel(), Qt::LeftButton);
  ASSERT_EQ(Queries.Asked.size(), 1u);
  EXPECT_EQ(Queries.Asked[0].Caption, "");
  EXPECT_EQ(Queries.Asked[0].Prompt, "New increment distance:");
  EXPECT_EQ(Queries.Asked[0].Proposed, "0.10");
  EXPECT_FLOAT_EQ(F.Model().GetDisplay().GetCursorIncrement(), 0.25f);
  EXPECT_EQ(Text(F.IncrementPanel()), "Incr. distance: 0.250");  // short texts get a "0"
  Queries.Answer("0,5");  // no number with "." as its point: dropped without a word
  QTest::mouseClick(&F.IncrementPanel(), Qt::LeftButton);
  EXPECT_FLOAT_EQ(F.Model().GetDisplay().GetCursorIncrement(), 0.25f);
  EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(TMainFormTest, ADisabledActionDoesNotFireFromItsShortcut) {
  TMainForm& F = Start();
  ASSERT_FALSE(F.Action("FileSaveas")->isEnabled());
  F.Action("FileSaveas")->setShortcut(QKeySequence("Ctrl+Shift+S"));
  QTest::keyClick(&F, Qt::Key_S, Qt::ControlModifier);
  QTest::keyClick(&F, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(Files.Saved.empty());
  // The same keys once the model has something to save ask for a name.
  F.Model().SetFileChanged(true);
  F.UpdateActions();
  QTest::keyClick(&F, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Files.Saved.size(), 1u);
}

// Within one window two enabled actions never answer the same key.
void ExpectDistinctKeys(const QList<QAction*>& Actions, const char* Window) {
  std::map<QString, QString> Owners;
  for (const QAction* A : Actions) {
    if (!A->isEnabled()) continue;
    for (const QKeySequence& Key : A->shortcuts()) {
      const auto [Known, New] = Owners.emplace(Key.toString(), A->objectName());
      EXPECT_TRUE(New) << Window << ": " << Key.toString().toStdString() << " of " << A->objectName().toStdString()
                       << " and " << Known->second.toStdString();
    }
  }
}

TEST_F(TMainFormTest, NoTwoActiveActionsOfOneWindowShareAKey) {
  TMainForm& F = StartWith(ExampleFile("yacht"));
  SelectPoints(F.Model(), {0, 1, 2});
  F.UpdateActions();
  QList<QAction*> Main;
  for (const TMainActionSpec& Spec : MainActions()) Main.push_back(F.Action(Spec.Name));
  ExpectDistinctKeys(Main, "main window");
  TVeskHullWindow& Hull = *F.HullWindows().front();
  QList<QAction*> Own;
  for (const THullActionSpec& Spec : HullWindowActions()) Own.push_back(Hull.Action(Spec.Name));
  ExpectDistinctKeys(Own, "hull window");
}

TEST_F(TMainFormTest, CtrlAFitsTheViewWithTheFocusInItAndSelectsAllElsewhere) {
  TMainForm& F = StartWith(ExampleFile("yacht"));
  TVeskHullWindow& Profile = *F.HullWindows()[1];
  TVeskViewport& View = Profile.Viewport();
  View.ZoomIn();
  View.ZoomIn();
  ASSERT_NE(View.GetZoom(), 1.0f);
  F.MdiArea().setActiveSubWindow(&Profile);
  Profile.ViewportWidget().setFocus();
  QTest::keyClick(&Profile.ViewportWidget(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(View.GetZoom(), 1.0f);
  EXPECT_EQ(F.Model().GetSelectedItemCount(), 0);
  // Ctrl+I zooms in once, Ctrl+O out once.
  QTest::keyClick(&Profile.ViewportWidget(), Qt::Key_I, Qt::ControlModifier);
  const float In = View.GetZoom();
  EXPECT_GT(In, 1.0f);
  QTest::keyClick(&Profile.ViewportWidget(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_FLOAT_EQ(View.GetZoom(), 1.0f);
  // Elsewhere in the main window the same key selects everything.
  F.LayerBox().setFocus();
  QTest::keyClick(&F.LayerBox(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(F.Model().GetSelectedControlPointCount(), F.Model().GetSurface().FGetNumberOfControlPoints());
  EXPECT_TRUE(F.Action("DeselectAll")->isEnabled());
}

TEST_F(TMainFormTest, TheUndoCaptionNamesTheEntryUndoGoesTo) {
  TMainForm& F = StartWith(ExampleFile("yacht"));
  const auto Caption = [&] { return F.Action("Undo")->text().toStdString(); };
  EXPECT_EQ(Caption(), "Undo");
  EXPECT_FALSE(F.Action("Undo")->isEnabled());
  SelectPoints(F.Model(), {3, 4});
  Settle();
  Trigger("PointsLock");
  EXPECT_EQ(Caption(), "Undo lock points");
  Trigger("PointsUnlock");
  EXPECT_EQ(Caption(), "Undo unlock points");
  EXPECT_FALSE(F.Action("Redo")->isEnabled());
  Trigger("Undo");
  EXPECT_EQ(Caption(), "Undo lock points");
  EXPECT_TRUE(F.Action("Redo")->isEnabled());
  Trigger("Undo");
  EXPECT_EQ(Caption(), "Undo");
  EXPECT_FALSE(F.Action("Undo")->isEnabled());
  Trigger("Redo");
  EXPECT_EQ(Caption(), "Undo lock points");
  Trigger("ClearUndo");
  EXPECT_EQ(Caption(), "Undo");
  EXPECT_FALSE(F.Action("Redo")->isEnabled());
}

TEST_F(TMainFormTest, ChoosingALayerForThreeSelectedFacesIsOneUndoEntry) {
  TMainForm& F = StartWith(ExampleFile("yacht"));
  TVeskCraft& M = F.Model();
  ASSERT_GE(M.GetLayerCount(), 2);
  F.Edit().DeselectAll();
  TVeskSubdivisionLayer* Target = M.GetLayer(1);
  TVeskSubdivisionLayer* Source = M.GetLayer(0);
  ASSERT_GE(Source->FGetNumberOfFaces(), 3);
  std::vector<TVeskSubdivisionControlFace*> Faces;
  for (int i = 0; i < 3; ++i) Faces.push_back(Source->FGetFace(i));
  for (TVeskSubdivisionControlFace* Face : Faces) Face->FSetSelected(true);
  Settle();
  const int Before = M.GetUndoCount();
  emit F.LayerBox().activated(1);
  EXPECT_EQ(M.GetUndoCount(), Before + 1);
  EXPECT_EQ(M.GetUndoObject(M.GetUndoCount() - 1)->GetUndoText(), "change layer");
  for (TVeskSubdivisionControlFace* Face : Faces) EXPECT_EQ(Face->FGetLayer(), Target);
  EXPECT_EQ(F.LayerBox().currentIndex(), 1);
  EXPECT_TRUE(M.GetFileChanged());
  // With nothing selected the same choice only makes the layer the active one.
  F.Edit().DeselectAll();
  emit F.LayerBox().activated(0);
  EXPECT_EQ(M.GetActiveLayer(), Source);
  EXPECT_EQ(M.GetUndoCount(), Before + 1);
}

TEST_F(TMainFormTest, FacesOfTwoLayersShowNoLayerInTheBox) {
  TMainForm& F = StartWith(ExampleFile("yacht"));
  TVeskCraft& M = F.Model();
  M.GetLayer(0)->FGetFace(0)->FSetSelected(true);
  M.GetLayer(1)->FGetFace(0)->FSetSelected(true);
  Settle();
  EXPECT_EQ(F.LayerBox().currentIndex(), -1);
  F.Edit().DeselectAll();
  M.GetLayer(1)->FGetFace(0)->FSetSelected(true);
  Settle();
  EXPECT_EQ(F.LayerBox().currentIndex(), 1);
}

TEST_F(TMainFormTest, ActiveLayerColourIsAnUndoEntry) {
  TMainForm& F = Start();
  TVeskSubdivisionLayer* Layer = F.Model().GetActiveLayer();
  Colors.Answer(0x00336699);
  Trigger("ActiveLayerColor");
  EXPECT_EQ(Layer->FGetColor(), 0x00336699u);
  ASSERT_EQ(F.Model().GetUndoCount(), 1);
  EXPECT_EQ(F.Model().GetUndoObject(0)->GetUndoText(), "layer properties");
  EXPECT_EQ(F.LayerSwatch().palette().color(QPalette::Window), QColor(0x99, 0x66, 0x33));
  Colors.Cancel();
  Trigger("ActiveLayerColor");
  EXPECT_EQ(F.Model().GetUndoCount(), 1);
}

TEST_F(TMainFormTest, DelInAFieldOfTheControlPointFormEditsTheNumber) {
  TMainForm& F = StartWith(ExampleFile("yacht"));
  TVeskCraft& M = F.Model();
  TVeskSubdivisionControlPoint* Point = M.GetSurface().FGetControlPoint(5);
  Point->FSetSelected(true);
  M.SetActiveControlPoint(Point);
  Settle();
  TVeskControlPointForm& Form = F.ControlPointForm();
  ASSERT_TRUE(Form.isVisible());
  Form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
  TVeskNumInput& X = Form.Field(0);
  X.setFocus();
  X.setCursorPosition(0);
  const QString Before = X.text();
  const int Points = M.GetSurface().FGetNumberOfControlPoints();
  QTest::keyClick(&X, Qt::Key_Delete);
  EXPECT_EQ(X.text(), Before.mid(1));
  EXPECT_EQ(M.GetSurface().FGetNumberOfControlPoints(), Points);
  EXPECT_TRUE(Messages.Shown.empty());  // no question about deleting
  // The action itself, with the form active, passes the key on as well.
  X.setCursorPosition(0);
  const QString Now = X.text();
  Trigger("Delete");
  EXPECT_EQ(X.text(), Now.mid(1));
  EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(TMainFormTest, AThrowingCommandShowsItsMessageAndTheProgramGoesOn) {
  TMainForm& F = StartWith(ExampleFile("yacht"));
  TVeskCraft& M = F.Model();
  SelectPoints(M, {0, 1, 2, 3});
  Settle();
  const int Points = M.GetSurface().FGetNumberOfControlPoints();
  const int Entries = M.GetUndoCount();
  ASSERT_TRUE(F.Action("PointCollapse")->isEnabled());
  TVeskProvisionalUndo::ChangeTestHook = [] { throw std::runtime_error("The change failed."); };
  Trigger("PointCollapse");
  TVeskProvisionalUndo::ChangeTestHook = nullptr;
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, "The change failed.");
  EXPECT_EQ(M.GetSurface().FGetNumberOfControlPoints(), Points);
  EXPECT_EQ(M.GetUndoCount(), Entries);
  EXPECT_TRUE(F.isVisible());
  // The window goes on: its next command works.
  Trigger("SelectAll");
  EXPECT_EQ(M.GetSelectedControlPointCount(), Points);
  EXPECT_TRUE(F.Action("DeselectAll")->isEnabled());
}

TEST_F(TMainFormTest, QuittingAChangedModelAsksAndNoKeepsTheProgram) {
  TMainForm& F = Start();
  EXPECT_TRUE(F.close());  // unchanged: no question
  EXPECT_TRUE(Messages.Shown.empty());
  Start();
  Form->Model().SetFileChanged(true);
  Messages.Answer(mrNo);
  EXPECT_FALSE(Form->close());
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, "The current model has been changed!\r\nAre you sure you want to quit?");
  EXPECT_TRUE(Form->isVisible());
  Messages.Answer(mrYes);
  EXPECT_TRUE(Form->close());
}

TEST_F(TMainFormTest, CloseFileClosesTheWindowsOnlyWhenTheModelWasCleared) {
  TMainForm& F = StartWith(ExampleFile("yacht"));
  F.Model().SetFileChanged(true);
  Messages.Answer(mrCancel);
  Trigger("CloseFile");
  EXPECT_EQ(F.ChildWindows().size(), 4u);
  F.Model().SetFileChanged(false);
  Trigger("CloseFile");
  EXPECT_TRUE(F.ChildWindows().empty());
  EXPECT_EQ(F.Model().GetSurface().FGetNumberOfControlPoints(), 0);
  EXPECT_FALSE(F.Action("CloseFile")->isEnabled());
  EXPECT_FALSE(F.Action("TileWindow")->isEnabled());
}

TEST_F(TMainFormTest, TheToolbarsMenuHidesAndShowsItsBar) {
  TMainForm& F = Start();
  QAction* Layers = nullptr;
  QStringList Captions;
  for (QAction* Entry : F.ToolbarsMenu().actions()) {
    Captions << Entry->text();
    if (Entry->text() == "Layers") Layers = Entry;
  }
  EXPECT_EQ(Captions, QStringList({"Files", "Layers", "Hullform edit", "Hullform display options", "Tank display",
                                   "View toolbar"}));
  ASSERT_NE(Layers, nullptr);
  EXPECT_TRUE(Layers->isChecked());
  Layers->trigger();
  EXPECT_TRUE(F.ToolBar("LayerToolbar")->isHidden());
  EXPECT_FALSE(Layers->isChecked());
  Layers->trigger();
  EXPECT_FALSE(F.ToolBar("LayerToolbar")->isHidden());
  EXPECT_TRUE(Layers->isChecked());
}

TEST_F(TMainFormTest, RecentFilesAndThePlacementSurviveARestart) {
  const std::filesystem::path Boat = CopyOfExample("yacht", "R&D boat.vsk");
  {
    TMainForm& F = StartWith(Boat);
    F.setGeometry(40, 50, 700, 480);
    F.ToolBar("TankDisplayToolbar")->hide();
    ASSERT_TRUE(F.close());
  }
  TMainForm& F = Start();
  EXPECT_EQ(F.geometry(), QRect(40, 50, 700, 480));
  EXPECT_TRUE(F.ToolBar("TankDisplayToolbar")->isHidden());
  EXPECT_FALSE(F.ToolBar("FileToolbar")->isHidden());
  ASSERT_EQ(F.RecentFilesMenu().actions().size(), 1);
  QAction* Entry = F.RecentFilesMenu().actions().front();
  const std::string Stem = (Boat.parent_path() / "R&D boat").string();
  EXPECT_EQ(Entry->text().toStdString(), QString::fromStdString(Stem).replace("&", "&&").toStdString());
  EXPECT_EQ(Entry->data().toString().toStdString(), Boat.string());
  EXPECT_TRUE(F.RecentFilesMenu().menuAction()->isEnabled());
  Entry->trigger();
  EXPECT_EQ(F.HullWindows().size(), 4u);
  EXPECT_EQ(F.windowTitle().toStdString(), "KORVAline: R&D boat.vsk (not modified)");
  EXPECT_GT(F.Model().GetSurface().FGetNumberOfControlFaces(), 0);
}

TEST_F(TMainFormTest, ThePreviewPictureIsTheMainWindow) {
  TMainForm& F = Start();
  ASSERT_TRUE(F.Model().CapturePreview);
  const Bitmap Picture = F.Model().CapturePreview();
  EXPECT_EQ(Picture.Width(), F.width());
  EXPECT_EQ(Picture.Height(), F.height());
}

TEST(TVeskApplication, NumbersUseAPointWhateverTheLocale) {
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  UseNeutralNumberFormat();
  EXPECT_STREQ(std::localeconv()->decimal_point, ".");
  EXPECT_EQ(QLocale().decimalPoint(), ".");
  EXPECT_EQ(QString::number(1.5), "1.5");
  std::setlocale(LC_ALL, "C");
}

TEST_F(TMainFormTest, ThePlacementIsHeldToTheScreen) {
  TVeskCraft Settings;
  Settings.GetPreferences().MainWindow = TVeskWindowPlacement{-500, 90000, 100000, 100000, 0};
  Settings.GetPreferences().ToolBars = {TVeskToolBarPlacement{"ViewToolbar", true, 900, 900, 100, 30, false}};
  Settings.GetPreferences().Save();
  TMainForm& F = Start();
  const QRect Screen = F.screen()->availableGeometry();
  EXPECT_TRUE(Screen.contains(F.frameGeometry()));
  EXPECT_FALSE(F.ToolBar("ViewToolbar")->isFloating());
  EXPECT_FALSE(F.ToolBar("ViewToolbar")->isHidden());
}

}  // namespace
