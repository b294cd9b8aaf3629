// The hull window on the offscreen platform: its popup and actions, the viewport
// events it hands to the model, and its record of the model file's window layout.

#include <QMenu>
#include <QMouseEvent>
#include <cmath>
#include <limits>

#include "analysis/craft_analysis.h"
#include "editing/edit.h"
#include "foundation/file_buffer.h"
#include "model/background_image.h"
#include "model/display.h"
#include "model/flowline.h"
#include "model/hull_window_layout.h"
#include "model/model_file.h"
#include "model/undo.h"
#include "main_form_fixture.h"
#include "viewport/widget/viewport_widget.h"

namespace {

// A frame whose client area is exactly Width x Height.
std::unique_ptr<QMdiArea> Frame(int Width, int Height) {
  auto Area = std::make_unique<QMdiArea>();
  Area->setFrameShape(QFrame::NoFrame);
  Area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Area->resize(Width, Height);
  Area->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(Area.get()));
  EXPECT_EQ(Area->viewport()->size(), QSize(Width, Height));
  return Area;
}

TVeskHullWindow* AddWindow(QMdiArea& Area) {
  auto* Window = new TVeskHullWindow(nullptr);
  Area.addSubWindow(Window);
  Window->show();
  return Window;
}

void Mouse(QWidget& Widget, QEvent::Type Type, QPoint At, Qt::MouseButton Button, Qt::MouseButtons Held,
           Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
  QMouseEvent Event(Type, At, Widget.mapToGlobal(At), Button, Held, Modifiers);
  QApplication::sendEvent(&Widget, &Event);
}

std::vector<TVeskViewType> ViewTypes(const TMainForm& F) {
  std::vector<TVeskViewType> Views;
  for (TVeskHullWindow* Window : F.HullWindows()) Views.push_back(Window->Viewport().GetViewType());
  return Views;
}

TEST(TVeskHullWindow, ThePopupHoldsThirtyActionsInItsMenus) {
  TVeskHullWindow Window(nullptr);
  ASSERT_EQ(HullWindowActions().size(), 30u);
  QStringList Entries;
  for (const QAction* Entry : Window.PopupMenu().actions()) Entries << Entry->text();
  EXPECT_EQ(Entries, QStringList({"Deselect all     Esc", "View", "Zoom", "Camera", "Mode", "Background image",
                                  "Print", "Save image", "Lights..."}));
  for (const THullActionSpec& Spec : HullWindowActions()) {
    QAction* A = Window.Action(Spec.Name);
    ASSERT_NE(A, nullptr) << Spec.Name;
    EXPECT_EQ(A->objectName().toStdString(), Spec.Name);
  }
  EXPECT_EQ(Window.Action("ViewBodyPlan")->shortcut(), QKeySequence("Ctrl+1"));
  EXPECT_EQ(Window.Action("ViewBodyPlan")->shortcutContext(), Qt::WidgetWithChildrenShortcut);
  EXPECT_EQ(Window.windowTitle().toStdString(), "Perspective view.");
}

TEST(TVeskHullWindow, ItsActionsFollowTheViewAndItsPicture) {
  TVeskHullWindow Window(nullptr);
  Window.UpdateActions();
  QMenu* Camera = Window.PopupMenu().findChild<QMenu*>("Camera");
  ASSERT_NE(Camera, nullptr);
  EXPECT_TRUE(Camera->isEnabled());
  EXPECT_TRUE(Window.Action("StandardLens")->isChecked());
  EXPECT_TRUE(Window.Action("ShowWireFrame")->isChecked());
  EXPECT_FALSE(Window.Action("ImportBackGround")->isEnabled());  // no picture in perspective
  Window.Action("ViewProfile")->trigger();
  EXPECT_EQ(Window.Viewport().GetViewType(), fvProfile);
  EXPECT_EQ(Window.windowTitle().toStdString(), "Profile view.");
  EXPECT_TRUE(Window.Action("ViewProfile")->isChecked());
  EXPECT_FALSE(Window.Action("ViewPerspective")->isChecked());
  EXPECT_FALSE(Camera->isEnabled());
  EXPECT_TRUE(Window.Action("ImportBackGround")->isEnabled());
  // Without a picture nothing can be done to one.
  for (const char* Name : {"Backgroundclear", "BackgroundOrigin", "BackgroundScale", "BackgroundTransparentColor",
                           "BackgroundVisible", "BackgroundTolerance", "BackgroundBlending", "BackgroundExport"})
    EXPECT_FALSE(Window.Action(Name)->isEnabled()) << Name;
  Window.Action("ShadeZebra")->trigger();
  EXPECT_EQ(Window.Viewport().GetViewportMode(), vmShadeZebra);
  EXPECT_TRUE(Window.Action("ShadeZebra")->isChecked());
  EXPECT_FALSE(Window.Action("ShowWireFrame")->isChecked());
}

TEST(TVeskHullWindow, ItsPlaceIsStoredAsFractionsOfTheFrame) {
  const auto Large = Frame(1000, 500);
  TVeskHullWindow* Window = AddWindow(*Large);
  Window->setGeometry(250, 100, 500, 250);
  Window->Viewport().SetViewType(fvPlan);
  TVeskFileBuffer Buffer;
  Window->SaveBinary(Buffer);
  ASSERT_EQ(Buffer.Count(), HullWindowRecordSize);
  Buffer.ResetPosition();
  THullWindowPlacement Placement;
  ASSERT_TRUE(ReadHullWindowPlacement(Buffer, Placement));
  EXPECT_FLOAT_EQ(Placement.Top, 0.2f);
  EXPECT_FLOAT_EQ(Placement.Left, 0.25f);
  EXPECT_FLOAT_EQ(Placement.Height, 0.5f);
  EXPECT_FLOAT_EQ(Placement.Width, 0.5f);

  const auto Small = Frame(800, 400);
  TVeskHullWindow* Other = AddWindow(*Small);
  Buffer.ResetPosition();
  EXPECT_TRUE(Other->LoadBinary(Buffer));
  EXPECT_EQ(Other->geometry(), QRect(200, 80, 400, 200));
  EXPECT_EQ(Other->Viewport().GetViewType(), fvPlan);
  EXPECT_EQ(Other->windowTitle().toStdString(), "Plan view.");
}

TEST(TVeskHullWindow, AMaximizedWindowComesBackMaximized) {
  const auto Area = Frame(900, 600);
  TVeskHullWindow* Window = AddWindow(*Area);
  Window->showMaximized();
  TVeskFileBuffer Buffer;
  Window->SaveBinary(Buffer);
  TVeskHullWindow* Other = AddWindow(*Area);
  Buffer.ResetPosition();
  EXPECT_TRUE(Other->LoadBinary(Buffer));
  EXPECT_TRUE(Other->isMaximized());
}

// The picture of a view as the model hands it over, and fixed settings back.
class TLastAssignment : public TVeskBackgroundImageLink {
public:
  void AssignData(TVeskViewport&, const TJpegImage* Picture, const TVeskBackgroundSettings& Given,
                  bool Quiet) override {
    ++Assigned;
    HadPicture = Picture != nullptr;
    Settings = Given;
    NoRepaint = Quiet;
  }
  bool GetSettings(const TVeskViewport&, TVeskBackgroundSettings& Current) const override {
    Current = FromViewport;
    return true;
  }
  int Assigned = 0;
  bool HadPicture = false, NoRepaint = false;
  TVeskBackgroundSettings Settings, FromViewport;
};

TEST(TVeskHullWindow, RequestingAndChangingThePictureUseTheViewTypesLastRecord) {
  TScriptedMessages Messages;
  UseEmptyConfigFolder();
  TVeskCraft Model;
  AttachAnalysis(Model);
  TLastAssignment Link;
  Model.SetBackgroundImageLink(&Link);
  const auto Add = [&](TVeskViewType View, int Origin) {
    auto* Record = new TVeskBackgroundImageData(&Model);
    Record->ViewType = View;
    Record->Origin = TPoint{Origin, Origin};
    Model.BackgroundImages.Add(Record);
    return Record;
  };
  TVeskBackgroundImageData* First = Add(fvProfile, 1);
  Add(fvPlan, 5);
  TVeskBackgroundImageData* Last = Add(fvProfile, 2);
  {
    TVeskHullWindow Window(nullptr);
    Window.SetVeskCraft(&Model);
    Window.Viewport().SetViewType(fvProfile);
    ASSERT_GT(Link.Assigned, 0);
    EXPECT_EQ(Link.Settings.Origin, (TPoint{2, 2}));
    EXPECT_EQ(Link.Settings.ShowInView, fvProfile);
    EXPECT_TRUE(Link.NoRepaint);
    // The user moved the picture: one undo entry, and the last record takes it.
    Link.FromViewport = Last->Settings();
    Link.FromViewport.Origin = TPoint{9, 9};
    Window.Viewport().OnChangeBackground(&Window.Viewport());
    ASSERT_EQ(Model.GetUndoCount(), 1);
    EXPECT_EQ(Model.GetUndoObject(0)->GetUndoText(), "Background image settings");
    EXPECT_EQ(Last->Origin, (TPoint{9, 9}));
    EXPECT_EQ(First->Origin, (TPoint{1, 1}));
    // A view type without a record asks nothing of a viewport without a picture.
    const int Before = Link.Assigned;
    Window.Viewport().SetViewType(fvBodyplan);
    EXPECT_EQ(Link.Assigned, Before);
    Window.SetVeskCraft(nullptr);
  }
  Model.SetBackgroundImageLink(nullptr);
}

TEST_F(TMainFormTest, ThreeWindowsAreStoredActiveLastAndReopenIntoAFrameOfOne) {
  TMainForm& F = Start();
  F.Edit().FileOpen(ExampleFile("yacht").string());
  for (int i = 0; i < 3; ++i) F.NewWindow();
  std::vector<TVeskHullWindow*> W = F.HullWindows();
  ASSERT_EQ(W.size(), 3u);
  W[0]->Viewport().SetViewType(fvProfile);   // A
  W[1]->Viewport().SetViewType(fvPlan);      // B, the active one
  W[2]->Viewport().SetViewType(fvBodyplan);  // C
  F.MdiArea().setActiveSubWindow(W[1]);
  const std::filesystem::path File = ConfigFolder / "three.vsk";
  ASSERT_TRUE(TVeskModelFile::Save(F.Model(), File));
  const std::vector<THullWindowRecord>& Records = F.Model().HullWindowRecords;
  ASSERT_EQ(Records.size(), 3u);
  TVeskFileBuffer Section;
  WriteHullWindowSection(Section, Records);
  EXPECT_EQ(Section.Count(), 220);
  const auto ViewOf = [](const THullWindowRecord& R) { return R[HullWindowPlacementSize + 24]; };
  EXPECT_EQ(ViewOf(Records[0]), fvProfile);
  EXPECT_EQ(ViewOf(Records[1]), fvBodyplan);
  EXPECT_EQ(ViewOf(Records[2]), fvPlan);

  TMainForm& G = Start();
  G.NewWindow();
  TVeskHullWindow* Reused = G.HullWindows().front();
  ASSERT_TRUE(G.Edit().FileOpen(File.string()));
  ASSERT_EQ(G.HullWindows().size(), 3u);
  EXPECT_EQ(G.HullWindows().front(), Reused);
  EXPECT_EQ(ViewTypes(G), (std::vector<TVeskViewType>{fvProfile, fvBodyplan, fvPlan}));
  EXPECT_EQ(G.MdiArea().activeSubWindow(), G.HullWindows().back());
  EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(TMainFormTest, ALayoutOfTwoClosesTheLastTwoOfFourWindows) {
  TMainForm& F = StartWith(ExampleFile("yacht"));
  F.HullWindows()[2]->close();
  F.HullWindows()[2]->close();
  ASSERT_EQ(F.HullWindows().size(), 2u);
  const std::filesystem::path File = ConfigFolder / "two.vsk";
  ASSERT_TRUE(TVeskModelFile::Save(F.Model(), File));

  TMainForm& G = StartWith(ExampleFile("yacht"));
  std::vector<TVeskHullWindow*> Four = G.HullWindows();
  ASSERT_EQ(Four.size(), 4u);
  ASSERT_TRUE(G.Edit().FileOpen(File.string()));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const std::vector<TVeskHullWindow*> Two = G.HullWindows();
  EXPECT_EQ(Two, (std::vector<TVeskHullWindow*>{Four[0], Four[1]}));
  EXPECT_EQ(G.MdiArea().subWindowList().size(), 2);
}

// A model file with the layout section given byte for byte.
std::filesystem::path FileWithLayout(const std::filesystem::path& Folder, const std::string& Name,
                                     const std::function<void(TVeskFileBuffer&)>& Section) {
  TVeskCraft Model;
  AttachAnalysis(Model);
  TVeskFileBuffer Buffer;
  TVeskModelFile::WriteRecord(Model, Buffer, false);
  Section(Buffer);
  const std::filesystem::path File = Folder / Name;
  Buffer.SaveToFile(File);
  return File;
}

void WriteRecords(TVeskFileBuffer& Buffer, int Count, const THullWindowPlacement& Placement) {
  for (int i = 0; i < Count; ++i) {
    WriteHullWindowPlacement(Buffer, Placement);
    TVeskViewport View;
    View.SaveSettings(Buffer);
  }
}

TEST_F(TMainFormTest, HostileLayoutsGiveOnlyRecordsThatFitAndUsableWindows) {
  const float NaN = std::numeric_limits<float>::quiet_NaN();
  const THullWindowPlacement Sound{hwsNormal, 0.1f, 0.1f, 0.4f, 0.4f};
  const struct {
    const char* Name;
    std::function<void(TVeskFileBuffer&)> Section;
    size_t Windows;
  } Cases[] = {
      {"million.vsk", [&](TVeskFileBuffer& B) { B.WriteInt32(1000000); WriteRecords(B, 3, Sound); }, 3},
      {"nan.vsk", [&](TVeskFileBuffer& B) { B.WriteInt32(2); WriteRecords(B, 2, {hwsNormal, NaN, NaN, NaN, NaN}); }, 2},
      {"state7.vsk", [&](TVeskFileBuffer& B) { B.WriteInt32(1); WriteRecords(B, 1, {7, 0.1f, 0.1f, 0.4f, 0.4f}); }, 1},
      {"tiny.vsk", [&](TVeskFileBuffer& B) { B.WriteInt32(1); WriteRecords(B, 1, {hwsNormal, 0, 0, 1e-7f, 1e-7f}); }, 1},
      {"short.vsk",
       [&](TVeskFileBuffer& B) {
         B.WriteInt32(5);
         WriteRecords(B, 1, Sound);
         B.WriteInt32(0);  // the start of a second record
       },
       1},
      {"forty.vsk", [&](TVeskFileBuffer& B) { B.WriteInt32(40); WriteRecords(B, 40, Sound); }, 16},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TMainForm& F = Start();
    ASSERT_TRUE(F.Edit().FileOpen(FileWithLayout(ConfigFolder, Case.Name, Case.Section).string()));
    EXPECT_EQ(F.HullWindows().size(), Case.Windows);
    for (const TVeskHullWindow* Window : F.HullWindows()) {
      EXPECT_GE(Window->width(), MinHullWindowWidth);
      EXPECT_GE(Window->height(), MinHullWindowHeight);
      EXPECT_TRUE(F.MdiArea().viewport()->rect().intersects(Window->geometry()));
    }
    EXPECT_TRUE(Messages.Shown.empty());
  }
}

TEST_F(TMainFormTest, AltClickInAParallelViewStartsAFlowLineMirroredInTheBodyPlan) {
  TMainForm& F = StartWith(ExampleFile("yacht"));
  TVeskCraft& M = F.Model();
  M.GetDisplay().SetModelView(mvBoth);
  TVeskHullWindow& Body = *F.HullWindows()[0];
  TVeskViewport& View = Body.Viewport();
  View.ZoomExtents();
  const TPoint Left = View.ProjectToScreen(SetCoordinate(3, 0.6f, 0.25f));
  float U = 0, V = 0;
  View.ScreenToModel(Left, U, V);
  ASSERT_NE(U, 0.0f);
  const QPoint At(Left.X, Left.Y);
  const int Before = M.GetFlowlineCount();
  QTest::mouseClick(&Body.ViewportWidget(), Qt::LeftButton, Qt::AltModifier, At);
  ASSERT_EQ(M.GetFlowlineCount(), Before + 1);
  EXPECT_FLOAT_EQ(M.GetFlowline(Before)->StartPoint.X, std::fabs(U));
  EXPECT_FLOAT_EQ(M.GetFlowline(Before)->StartPoint.Y, V);
  EXPECT_TRUE(F.Action("ShowFlowlines")->isEnabled());  // the frame refreshed its actions
  // In the perspective view Alt+click starts none.
  TVeskHullWindow& Perspective = *F.HullWindows()[3];
  QTest::mouseClick(&Perspective.ViewportWidget(), Qt::LeftButton, Qt::AltModifier,
                    Perspective.ViewportWidget().rect().center());
  EXPECT_EQ(M.GetFlowlineCount(), Before + 1);
}

TEST_F(TMainFormTest, ARightClickOpensThePopupButARightDragThatPansDoesNot) {
  TMainForm& F = StartWith(ExampleFile("yacht"));
  TVeskHullWindow& Plan = *F.HullWindows()[2];
  Plan.Action("ShowFlatShade")->trigger();
  QWidget& View = Plan.ViewportWidget();
  const QPoint At = View.rect().center();
  Mouse(View, QEvent::MouseButtonPress, At, Qt::RightButton, Qt::RightButton);
  Mouse(View, QEvent::MouseButtonRelease, At, Qt::RightButton, Qt::NoButton);
  EXPECT_TRUE(Plan.PopupMenu().isVisible());
  Plan.PopupMenu().hide();
  const TPoint PanBefore = Plan.Viewport().GetPan();
  Mouse(View, QEvent::MouseButtonPress, At, Qt::RightButton, Qt::RightButton);
  Mouse(View, QEvent::MouseMove, At + QPoint(30, 10), Qt::NoButton, Qt::RightButton);
  Mouse(View, QEvent::MouseButtonRelease, At + QPoint(30, 10), Qt::RightButton, Qt::NoButton);
  EXPECT_FALSE(Plan.PopupMenu().isVisible());
  EXPECT_NE(Plan.Viewport().GetPan().X, PanBefore.X);
}

TEST_F(TMainFormTest, EachOfFourWindowsAnswersItsOwnViewKeys) {
  TMainForm& F = StartWith(ExampleFile("yacht"));
  TVeskHullWindow& Perspective = *F.HullWindows()[3];
  F.MdiArea().setActiveSubWindow(&Perspective);
  Perspective.ViewportWidget().setFocus();
  QTest::keyClick(&Perspective.ViewportWidget(), Qt::Key_1, Qt::ControlModifier);
  EXPECT_EQ(ViewTypes(F), (std::vector<TVeskViewType>{fvBodyplan, fvProfile, fvPlan, fvBodyplan}));
  QTest::keyClick(&Perspective.ViewportWidget(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(Perspective.Viewport().GetViewportMode(), vmShade);
  EXPECT_EQ(F.HullWindows()[0]->Viewport().GetViewportMode(), vmWireFrame);
}

TEST_F(TMainFormTest, TheWindowMenuListsTheChildWindows) {
  TMainForm& F = StartWith(ExampleFile("yacht"));
  F.MdiArea().setActiveSubWindow(F.HullWindows()[3]);
  emit F.WindowMenu().aboutToShow();
  QStringList Entries;
  QList<QAction*> Listed;
  for (QAction* Entry : F.WindowMenu().actions()) {
    if (Entry->isSeparator() || Entry->objectName() != "") continue;
    Entries << Entry->text();
    Listed << Entry;
  }
  EXPECT_EQ(Entries,
            QStringList({"1 Bodyplan view.", "2 Profile view.", "3 Plan view.", "4 Perspective view."}));
  ASSERT_EQ(Listed.size(), 4);
  EXPECT_TRUE(Listed[3]->isChecked());
  Listed[1]->trigger();
  EXPECT_EQ(F.MdiArea().activeSubWindow(), F.HullWindows()[1]);
  // Shown again, the list is made anew and not appended.
  emit F.WindowMenu().aboutToShow();
  EXPECT_EQ(F.WindowMenu().actions().size(), 4 + 4);  // three actions, the separator, four windows
}

TEST_F(TMainFormTest, LeavingAWindowWithTheMouseKeepsItActive) {
  TMainForm& F = StartWith(ExampleFile("yacht"));
  TVeskHullWindow& Profile = *F.HullWindows()[1];
  F.MdiArea().setActiveSubWindow(&Profile);
  QEvent Leave(QEvent::Leave);
  QApplication::sendEvent(&Profile.ViewportWidget(), &Leave);
  EXPECT_EQ(F.MdiArea().activeSubWindow(), &Profile);
  EXPECT_FALSE(Profile.GetAllowPanOrZoom());
}

}  // namespace
