// The hull window's picture commands, triggered as the popup menu triggers them:
// printing, saving the view, the lights and the background picture's visibility,
// tolerance, blending and saving.

#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include "analysis/craft_analysis.h"
#include "model/craft.h"
#include "model/preferences.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_input_query.h"
#include "support/scripted_messages.h"
#include "support/scripted_printer.h"
#include "support/scripted_viewport_dialogs.h"
#include "model/model_fixture.h"
#include "ui/hull_window.h"
#include "viewport/background_image.h"

namespace {

class HullWindowPicturesTest : public ::testing::Test {
protected:
  void SetUp() override {
    UseEmptyConfigFolder();
    Model = std::make_unique<TVeskCraft>();
    AttachAnalysis(*Model);
    Window = std::make_unique<TVeskHullWindow>(nullptr);
    Window->resize(440, 285);
    Window->SetVeskCraft(Model.get());
    Window->Viewport().SetViewType(fvProfile);
  }
  void TearDown() override {
    Window->SetVeskCraft(nullptr);
    Window.reset();
    Model.reset();
  }
  // A profile picture in the window's view.
  void GivePicture() {
    Bitmap B(16, 16, clRed);
    Picture = B.EncodeJpeg(90);
    TVeskBackgroundSettings S;
    S.ShowInView = fvProfile;
    Window->Viewport().GetBackgroundImage().AssignData(&Picture, S, true);
    Window->UpdateActions();
  }
  void Trigger(const char* Name) {
    QAction* A = Window->Action(Name);
    ASSERT_NE(A, nullptr) << Name;
    ASSERT_TRUE(A->isEnabled()) << Name;
    A->trigger();
  }

  TScriptedMessages Messages;
  std::unique_ptr<TVeskCraft> Model;
  std::unique_ptr<TVeskHullWindow> Window;
  TJpegImage Picture;
};

}  // namespace

TEST_F(HullWindowPicturesTest, PrintAsksForTheScaleInParallelViewsAndNamesTheDocument) {
  TScriptedPrinter Printer;
  TScriptedInputQuery Query;
  Printer.Ranges.Answer({1, 1});
  Query.Answer("50");
  Trigger("Print");
  ASSERT_EQ(Printer.Asked.size(), 1u) << "the print dialog";
  EXPECT_EQ(Query.Asked.size(), 1u);
  EXPECT_EQ(Printer.JobTitles, std::vector<std::string>{"KORVAline Profile view."});
  EXPECT_EQ(Printer.Orientation, TPrinterOrientation::Landscape) << "the view is wider than high";
  // The perspective view prints at the fitting scale; a cancelled dialog prints nothing.
  Window->Viewport().SetViewType(fvPerspective);
  Printer.Ranges.Answer({1, 1});
  Trigger("Print");
  EXPECT_EQ(Query.Asked.size(), 1u);
  EXPECT_EQ(Printer.JobTitles.size(), 2u);
  Printer.Ranges.Cancel();
  Trigger("Print");
  EXPECT_EQ(Printer.JobTitles.size(), 2u);
  Window->Viewport().SetViewportMode(vmShade);
  Window->UpdateActions();
  EXPECT_FALSE(Window->Action("Print")->isEnabled());
}

TEST_F(HullWindowPicturesTest, SaveImageProposesTheModelsNameInTheExportFolder) {
  TScriptedViewportDialogs Dialogs;
  Model->GetPreferences().SetExportDirectory("/tmp");
  Trigger("SaveAsBitmap");
  ASSERT_EQ(Dialogs.Proposed.size(), 1u);
  const std::string Expected =
      (std::filesystem::path("/tmp") / std::filesystem::path(Model->GetFilename()).filename())
          .replace_extension(".bmp")
          .string();
  EXPECT_EQ(Dialogs.Proposed[0].FileName, Expected);
  EXPECT_EQ(Dialogs.Proposed[0].Width, Window->Viewport().ClientWidth());
}

TEST_F(HullWindowPicturesTest, LightsOpenTheLightingDialog) {
  TScriptedViewportDialogs Dialogs;
  int Opened = 0;
  Dialogs.Lights = [&](TVeskViewport& V) {
    Opened += &V == &Window->Viewport();
    return true;
  };
  Trigger("EditLights");
  EXPECT_EQ(Opened, 1);
}

TEST_F(HullWindowPicturesTest, ThePicturesVisibilityToleranceBlendingAndSave) {
  GivePicture();
  TVeskBackgroundImage& Image = Window->Viewport().GetBackgroundImage();
  Trigger("BackgroundVisible");
  EXPECT_FALSE(Image.GetVisible());
  Window->UpdateActions();
  EXPECT_FALSE(Window->Action("BackgroundVisible")->isChecked());
  EXPECT_FALSE(Window->Action("BackgroundBlending")->isEnabled()) << "a hidden picture is not edited";
  Trigger("BackgroundVisible");
  EXPECT_TRUE(Image.GetVisible());

  Image.SetTransparent(true);
  Window->UpdateActions();
  TScriptedInputQuery Query;
  const struct {
    const char* Typed;
    int Tolerance;
    bool Refused;
  } Cases[] = {{"300", 255, false}, {"-4", 0, false}, {"17", 17, false}, {"abc", 17, true}, {"2.5", 17, true}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Typed);
    Messages.Shown.clear();
    Query.Answer(Case.Typed);
    Trigger("BackgroundTolerance");
    EXPECT_EQ(Image.GetTolerance(), Case.Tolerance);
    ASSERT_EQ(Messages.Shown.size(), Case.Refused ? 1u : 0u);
    if (Case.Refused) {
      EXPECT_EQ(Messages.Shown[0].Text, "Invalid value!");
    }
  }
  EXPECT_EQ(Query.Asked[0].Caption, "Transparency tolerance");
  EXPECT_EQ(Query.Asked[0].Prompt, "Set tolerance (0-255)");
  EXPECT_EQ(Query.Asked[2].Proposed, "0");

  TScriptedViewportDialogs Dialogs;
  int Blended = 0;
  Dialogs.Blending = [&](TVeskViewport&) { return ++Blended > 0; };
  Trigger("BackgroundBlending");
  EXPECT_EQ(Blended, 1);

  TScriptedFileDialogs Files;
  Trigger("BackgroundExport");
  ASSERT_EQ(Files.Saved.size(), 1u);
  EXPECT_EQ(Files.Saved[0].FileName, "image.jpg");
}
