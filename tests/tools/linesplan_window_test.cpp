// The lines plan window offscreen: its actions (captions, states, order, keys),
// binding and unbinding the model, the model's redraw and zoom reaching it, the
// DXF command through the file dialog with a failed write, printing (to a PDF
// file read back by poppler), the bitmap, and the main window's action that
// opens it.

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolBar>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "editing/edit.h"
#include "hardchine_plates.h"
#include "linesplan_fixture.h"
#include "foundation/user_strings.h"
#include "model/preferences.h"
#include "platform/qt/modal_run.h"
#include "platform/qt/printer.h"
#include "support/file_size_limit.h"
#include "support/independent_reader.h"
#include "support/picture_compare.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_input_query.h"
#include "support/scripted_messages.h"
#include "support/scripted_printer.h"
#include "support/scripted_viewport_dialogs.h"
#include "support/test_folder.h"
#include "tools/linesplan/dxf_export.h"
#include "tools/linesplan/form.h"
#include "tools/linesplan/frame.h"
#include "ui/main_form_fixture.h"
#include "viewport/widget/viewport_widget.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& Name) {
  std::ifstream In(Name, std::ios::binary);
  std::stringstream Text;
  Text << In.rdbuf();
  return Text.str();
}

// A shown lines plan window bound to the box.
class LinesplanWindow : public testing::Test {
protected:
  void SetUp() override {
    Model = MakeBoxCraft();
    Form = std::make_unique<TVeskLinesplanForm>();
    Frame = Form->LinesplanFrame;
    Frame->SetShip(Model.get());
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    Frame->View().ZoomExtents();
  }
  void TearDown() override { Form.reset(); }

  TScriptedMessages Messages;
  std::unique_ptr<TVeskCraft> Model;
  std::unique_ptr<TVeskLinesplanForm> Form;
  TVeskLinesplanFrame* Frame = nullptr;
};

TEST_F(LinesplanWindow, ActionsAsTheFrameDefinesThem) {
  struct TCase {
    QAction* Action;
    const char* Caption;
    const char* Hint;
    const char* Category;
    bool Checkable, Checked;
    const char* Key;
  };
  const TCase Cases[] = {
      {Frame->ZoomExtents, "Extents", "Zoom all.", "Zoom", false, false, "Ctrl+A"},
      {Frame->ZoomIn, "ZoomIn", "Zoom in", "Zoom", false, false, "Ctrl+I"},
      {Frame->ZoomOut, "Zoom out", "Zoom out.", "Zoom", false, false, "Ctrl+O"},
      {Frame->ShowFillColor, "Solid", "Show plates with fillcolor.", "Visibility", true, true, ""},
      {Frame->UseLights, "Use lights", "Use lights in solid color drawing mode.", "Visibility", true, true, ""},
      {Frame->ShowMonochrome, "Monochrome", "Draw the linesplan in black and white only.", "Visibility", true, false, ""},
      {Frame->MirrorPlanView, "MirrorPlanView", "Show both sides of the ship in plan view.", "Visibility", true, false,
       ""},
      {Frame->SaveBitmap, "Save bitmap", "Save the linesplan as a bitmap.", "Export", false, false, ""},
      {Frame->ExportDXF, "DXF", "Export the formatted linesplan to a DXF file.", "Export", false, false, ""},
      {Frame->Print, "Print", "Send the linesplan to the printer.", "Export", false, false, ""},
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(C.Action->text(), C.Caption);
    EXPECT_EQ(C.Action->toolTip(), C.Hint);
    EXPECT_EQ(C.Action->property("Category").toString(), C.Category) << C.Caption;
    EXPECT_EQ(C.Action->isCheckable(), C.Checkable) << C.Caption;
    EXPECT_EQ(C.Action->isChecked(), C.Checked) << C.Caption;
    EXPECT_EQ(C.Action->shortcut().toString(), C.Key) << C.Caption;
    EXPECT_TRUE(C.Action->isEnabled()) << C.Caption;
  }
  QStringList Order;
  for (QAction* A : Frame->ToolBar1->actions()) Order << (A->isSeparator() ? "|" : A->objectName());
  EXPECT_EQ(Order.join(" "), "ZoomExtents ZoomIn ZoomOut | ShowFillColor UseLights ShowMonochrome MirrorPlanView | "
                             "SaveBitmap ExportDXF Print");
  const TVeskViewport& V = Frame->View();
  EXPECT_EQ(V.GetViewType(), fvPlan);
  EXPECT_EQ(V.GetColor(), clWhite);
  EXPECT_FLOAT_EQ(V.GetMargin(), 1.0f);
  EXPECT_EQ(V.GetViewportMode(), vmWireFrame);
  EXPECT_EQ(Form->windowTitle(), "Linesplan.");
  EXPECT_EQ(Form->size(), QSize(828, 621));
}

TEST_F(LinesplanWindow, StatesFollowTheSwitchesAndTheDiagonals) {
  Frame->ShowMonochrome->trigger();
  EXPECT_TRUE(Frame->ShowMonochrome->isChecked());
  EXPECT_FALSE(Frame->ShowFillColor->isEnabled());
  EXPECT_FALSE(Frame->UseLights->isEnabled());
  Frame->ShowMonochrome->trigger();
  Frame->ShowFillColor->trigger();
  EXPECT_TRUE(Frame->ShowFillColor->isEnabled());
  EXPECT_FALSE(Frame->UseLights->isEnabled()) << "lights only with the fill";
  Frame->ShowFillColor->trigger();
  EXPECT_TRUE(Frame->UseLights->isEnabled());

  // The mirror changes the sheet's height: the view is fitted anew.
  const float Bottom = Frame->Layout().SheetMin.Y;
  Frame->View().ZoomIn();
  Frame->MirrorPlanView->trigger();
  EXPECT_FLOAT_EQ(Frame->View().GetZoom(), 1.0f);
  EXPECT_NEAR(Frame->Layout().SheetMin.Y, Bottom - 2, 1e-4f);

  AddDiagonal(*Model, 2);
  Frame->SetShip(Model.get());
  EXPECT_FALSE(Frame->MirrorPlanView->isEnabled());
  for (QAction* Output : {Frame->ExportDXF, Frame->Print, Frame->SaveBitmap}) EXPECT_TRUE(Output->isEnabled());
}

TEST_F(LinesplanWindow, TheModelsRedrawAndZoomReachTheFrame) {
  EXPECT_EQ(Model->LinesplanViewport, &Frame->View());
  EXPECT_NEAR(Frame->Layout().ModelBoxMax.X, 10, 1e-4f);
  // A longer model shows its new layout after the model's zoom to extents.
  AddStation(*Model, 5);
  const int Frames = Frame->Viewport->FrameCount();
  Model->Redraw();
  QCoreApplication::processEvents();  // repaints are coalesced
  EXPECT_GT(Frame->Viewport->FrameCount(), Frames);
  EXPECT_EQ(Frame->Layout().ModelBoxMax.X, 10) << "a repaint keeps the layout";
  Frame->View().ZoomIn();
  TVeskSubdivisionSurface& S = Model->GetSurface();
  for (int i = 0; i < S.FGetNumberOfControlPoints(); ++i) {
    TVeskSubdivisionControlPoint* P = S.FGetControlPoint(i);
    T3DCoordinate C = P->FGetCoordinate();
    C.X *= 2;
    P->FSetCoordinate(C);
  }
  Model->SetBuild(false);
  Model->ZoomExtents();
  EXPECT_NEAR(Frame->Layout().ModelBoxMax.X, 20, 1e-3f);
  EXPECT_FLOAT_EQ(Frame->View().GetZoom(), 1.0f);
}

TEST_F(LinesplanWindow, ItsKeysBelongToTheFrame) {
  Frame->ToolBar1->setFocus();
  Frame->View().ZoomIn();
  ASSERT_GT(Frame->View().GetZoom(), 1.0f);
  QTest::keyClick(Frame->ToolBar1, Qt::Key_A, Qt::ControlModifier);
  EXPECT_FLOAT_EQ(Frame->View().GetZoom(), 1.0f);
  QTest::keyClick(Frame->Viewport, Qt::Key_I, Qt::ControlModifier);
  EXPECT_GT(Frame->View().GetZoom(), 1.0f);
}

TEST_F(LinesplanWindow, ClosingUnbindsTheModel) {
  Form->close();
  EXPECT_EQ(Model->LinesplanViewport, nullptr);
  EXPECT_EQ(Frame->GetShip(), nullptr);
  Model->Redraw();  // reaches no window any more
  Form.release()->deleteLater();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(LinesplanWindow, ExportDxfThroughTheFileDialog) {
  const fs::path Folder = FreshTestFolder("tools");
  Model->GetPreferences().SetExportDirectory(Folder.string());
  Model->SetFilename((Folder / "barge.v2.vsk").string());
  TScriptedFileDialogs Files;
  Files.Answer((Folder / "plan.txt").string());
  Frame->ExportDXF->trigger();
  ASSERT_EQ(Files.Saved.size(), 1u);
  EXPECT_EQ(Files.Saved[0].FileName, "barge");
  EXPECT_EQ(Files.Saved[0].InitialDir, Folder.string());
  EXPECT_EQ(Files.Saved[0].Filter, "Autocad dxf file (*.dxf)|*.dxf");
  EXPECT_TRUE(Files.Saved[0].OverwritePrompt);
  const fs::path Written = Folder / "plan.dxf";
  ASSERT_TRUE(fs::exists(Written));
  EXPECT_FALSE(fs::exists(Folder / "plan.txt"));
  std::string Expected;
  for (const std::string& Line : LinesplanDxf(*Model, Frame->Layout(), false).Lines) Expected += Line + "\r\n";
  EXPECT_TRUE(ReadFile(Written) == Expected);
  EXPECT_TRUE(Messages.Shown.empty());

  // A write that fails is reported and leaves the file written before.
  Files.Answer(Written.string());
  AddStation(*Model, 5);
  {
    const TFileSizeLimit Full(1000);
    Frame->ExportDXF->trigger();
  }
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].DlgType, mtError);
  EXPECT_TRUE(ReadFile(Written) == Expected);
  // Cancel writes nothing.
  Files.Cancel();
  fs::remove(Written);
  Frame->ExportDXF->trigger();
  EXPECT_FALSE(fs::exists(Written));
}

// Printing: the orientation follows the window's shape, the print dialog decides,
// the scale is asked, and the job carries the lines plan's title.
TEST_F(LinesplanWindow, PrintAsksTheDialogAndTheScale) {
  TScriptedPrinter Printer;
  TScriptedInputQuery Queries;
  Printer.Orientation = TPrinterOrientation::Portrait;
  Printer.Ranges.Cancel();
  Frame->Print->trigger();
  EXPECT_EQ(Printer.Orientation, TPrinterOrientation::Landscape) << "the window is wider than high";
  EXPECT_EQ(Printer.Asked.size(), 1u);
  EXPECT_TRUE(Printer.JobTitles.empty()) << "cancelled in the print dialog";
  EXPECT_TRUE(Queries.Asked.empty());

  AddStation(*Model, 3);
  Printer.Ranges.Answer({1, 1});
  Queries.Answer("200");
  Frame->Print->trigger();
  ASSERT_EQ(Queries.Asked.size(), 1u);
  EXPECT_EQ(Queries.Asked[0].Caption, Userstring(193));
  ASSERT_EQ(Printer.JobTitles, std::vector<std::string>{Userstring(246)});
  ASSERT_EQ(Printer.Sheets.size(), 1u);
  // On paper the curves are sampled finely and the view comes back as it was.
  int Fine = 0;
  for (const std::string& Call : Printer.Sheets[0])
    Fine += Call.rfind("Polyline(", 0) == 0 && std::count(Call.begin(), Call.end(), '(') == 1252;
  EXPECT_GT(Fine, 0);
  EXPECT_FALSE(Frame->View().GetPrinting());
  EXPECT_TRUE(Messages.Shown.empty());

  // Portrait for a window higher than wide.
  Form->resize(400, 800);
  QCoreApplication::processEvents();
  Printer.Ranges.Cancel();
  Frame->Print->trigger();
  EXPECT_EQ(Printer.Orientation, TPrinterOrientation::Portrait);
}

// To the PDF printer: one landscape page, looked at as a picture.
TEST_F(LinesplanWindow, PrintToPdf) {
  const fs::path Pdf = TestOutputDir() / "linesplan_box.pdf";
  fs::remove(Pdf);
  TQtPrinterService Printer;
  SetPrinterService(&Printer);
  Printer.SetOutputFile(Pdf.string());
  TScriptedInputQuery Queries;
  Queries.Answer("100");
  // The print dialog of a file printer: confirmed as it stands.
  const TScopedModalRunner Confirm([](QDialog&) { return static_cast<int>(QDialog::Accepted); });
  Frame->PrintExecute();
  SetPrinterService(nullptr);
  ASSERT_TRUE(fs::exists(Pdf));
  const std::string Info = CommandOutput("pdfinfo \"" + Pdf.string() + "\"");
  EXPECT_NE(Info.find("Pages:           1\n"), std::string::npos) << Info;
  float W = 0, H = 0;
  const size_t At = Info.find("Page size:");
  ASSERT_NE(At, std::string::npos);
  std::sscanf(Info.c_str() + At, "Page size: %f x %f", &W, &H);
  EXPECT_GT(W, H) << Info;
  const fs::path Picture = TestOutputDir() / "linesplan_box_pdf";
  EXPECT_EQ(std::system(("pdftoppm -r 40 -png -singlefile \"" + Pdf.string() + "\" \"" + Picture.string() + "\"").c_str()), 0);
  EXPECT_TRUE(fs::exists(Picture.string() + ".png"));
  EXPECT_TRUE(Messages.Shown.empty());
}

// The bitmap: the name proposed from the export folder and the model, the size
// the user chose.
TEST_F(LinesplanWindow, SaveBitmapAtTheChosenSize) {
  const fs::path Folder = FreshTestFolder("tools");
  Model->GetPreferences().SetExportDirectory(Folder.string());
  Model->SetFilename((Folder / "boat.v2.vsk").string());
  TScriptedViewportDialogs Dialogs;
  Dialogs.Answer(TImageAnswer{1200, 700, (Folder / "sheet.png").string()});
  Frame->SaveBitmap->trigger();
  ASSERT_EQ(Dialogs.Proposed.size(), 1u);
  EXPECT_EQ(Dialogs.Proposed[0].FileName, (Folder / "boat.v2_Linesplan.bmp").string());
  const QImage Saved(QString::fromStdString((Folder / "sheet.bmp").string()));
  ASSERT_FALSE(Saved.isNull());
  EXPECT_EQ(Saved.size(), QSize(1200, 700));
  EXPECT_TRUE(HasContent(Saved));
  Dialogs.Cancel();
  fs::remove(Folder / "sheet.bmp");
  Frame->SaveBitmap->trigger();
  EXPECT_FALSE(fs::exists(Folder / "sheet.bmp"));
}

// The main window's action opens one lines plan window in a child window, bound to
// the model; closing it unbinds the model.
class LinesplanAction : public TMainFormTest {
protected:
  const TInstalledToolWindows Windows;
};

TEST_F(LinesplanAction, OpensOneWindowBoundToTheModel) {
  TMainForm& F = Start();
  BuildBox(F.Model(), 10, 4, 3, true);
  F.UpdateActions();
  EXPECT_FALSE(F.Action("ShowLinesplan")->isEnabled()) << "the main particulars are not set";
  F.ShowLinesplan();
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, Userstring(96));
  EXPECT_EQ(F.LinesplanWindow(), nullptr);

  SetParticulars(F.Model(), 10, 4, 1.5f);
  F.UpdateActions();
  ASSERT_TRUE(F.Action("ShowLinesplan")->isEnabled());
  const size_t Children = F.ChildWindows().size();
  Trigger("ShowLinesplan");
  QMdiSubWindow* Child = F.LinesplanWindow();
  ASSERT_NE(Child, nullptr);
  EXPECT_EQ(F.ChildWindows().size(), Children + 1);
  auto* Form = qobject_cast<TVeskLinesplanForm*>(Child->widget());
  ASSERT_NE(Form, nullptr);
  EXPECT_EQ(F.Model().LinesplanViewport, &Form->LinesplanFrame->View());
  EXPECT_EQ(Child->size(), QSize(828, 621));
  EXPECT_NEAR(Form->LinesplanFrame->Layout().ModelBoxMax.X, 10, 1e-4f) << "fitted when opened";

  // Again: the same window comes to the front.
  F.MdiArea().setActiveSubWindow(F.ChildWindows().front());
  Trigger("ShowLinesplan");
  EXPECT_EQ(F.ChildWindows().size(), Children + 1);
  EXPECT_EQ(F.MdiArea().activeSubWindow(), Child);

  // Ctrl+A inside the lines plan fits it and selects nothing.
  Form->LinesplanFrame->ToolBar1->setFocus();
  Form->LinesplanFrame->View().ZoomIn();
  QTest::keyClick(Form->LinesplanFrame->ToolBar1, Qt::Key_A, Qt::ControlModifier);
  EXPECT_FLOAT_EQ(Form->LinesplanFrame->View().GetZoom(), 1.0f);
  EXPECT_EQ(F.Model().GetSurface().FGetNumberOfSelectedControlPoints(), 0);

  Child->close();
  EXPECT_EQ(F.Model().LinesplanViewport, nullptr);
  EXPECT_EQ(F.LinesplanWindow(), nullptr);
  Settle();
}

TEST_F(LinesplanAction, MainWindowClosesWithTheLinesplanOpen) {
  TMainForm& F = Start();
  BuildBox(F.Model(), 10, 4, 3, true);
  SetParticulars(F.Model(), 10, 4, 1.5f);
  F.UpdateActions();
  Trigger("ShowLinesplan");
  ASSERT_NE(F.LinesplanWindow(), nullptr);
  F.Model().SetFileChanged(false);
  Form.reset();  // the window goes before the model
}

}  // namespace
