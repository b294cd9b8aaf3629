// The main window's design hydrostatics action on the ship example, offscreen:
// enabled with faces, it shows the report with its curve picture. The pages of the
// report are left as pictures in the test output folder, to be looked at.

#include <QImage>

#include "foundation/user_strings.h"
#include "main_form_fixture.h"
#include "model/project_settings.h"
#include "platform/canvas_factory.h"
#include "platform/qt/bitmap_image.h"
#include "support/scripted_report_window.h"

namespace {

TEST_F(TMainFormTest, DesignHydrostaticsShowsTheReportOfTheShip) {
  TMainForm& F = StartWith(ExampleFile("ship"));
  ASSERT_TRUE(F.Model().GetProjectSettings().GetMainParticularsSet());
  F.UpdateActions();
  ASSERT_TRUE(F.Action("DesignHydrostatics")->isEnabled());
  TScriptedReportWindow Window;
  Window.Inspect = [](TPageList& Pages, TVeskHTMLViewer&) {
    ASSERT_FALSE(Pages.empty());
    std::filesystem::create_directories(TestOutputDir());
    for (size_t I = 0; I < Pages.size(); ++I) {
      Bitmap Page(600, 838);
      {
        const std::unique_ptr<Canvas> Canvas = CreateBitmapCanvas(Page);
        Pages[I]->Play(*Canvas, TRect{0, 0, Page.Width(), Page.Height()});
      }
      const std::string Name = "ship_design_hydrostatics_page" + std::to_string(I + 1) + ".png";
      ImageView(Page).save(QString::fromStdString((TestOutputDir() / Name).string()));
    }
  };
  Trigger("DesignHydrostatics");
  ASSERT_EQ(Window.Shown.size(), 1u);
  EXPECT_EQ(Window.Shown[0].Title, Userstring(352));
  EXPECT_EQ(Window.Shown[0].Pictures, 1u) << "the sectional area curve";
  EXPECT_TRUE(Messages.Shown.empty());
  EXPECT_FALSE(F.Model().GetFileChanged()) << "a report changes nothing";
}

TEST_F(TMainFormTest, DesignHydrostaticsNeedsFaces) {
  TMainForm& F = Start();
  F.UpdateActions();
  EXPECT_FALSE(F.Action("DesignHydrostatics")->isEnabled());
}

}  // namespace
