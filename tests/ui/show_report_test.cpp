// ShowReport with the real report window, offscreen: the zoom chosen there is the
// one the next report opens with, and the pictures go with the report.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>

#include "analysis/craft_analysis.h"
#include "editing/edit.h"
#include "model/craft.h"
#include "model/model_fixture.h"
#include "model/preferences.h"
#include "platform/qt/modal_run.h"
#include "reports/viewer/report_viewer.h"
#include "support/scripted_messages.h"

namespace {

class ShowReport : public ::testing::Test {
protected:
  void SetUp() override {
    UseEmptyConfigFolder();
    Model = std::make_unique<TVeskCraft>();
    AttachAnalysis(*Model);
    Edit = std::make_unique<TVeskEdit>(*Model);
    InstallReportViewer();
  }
  void TearDown() override {
    SetReportWindowService(nullptr);
    Edit.reset();
    Model.reset();
  }

  // Shows a report with one picture; While runs in the open window, which is then closed.
  void Show(const std::function<void(TVeskReportViewer&)>& While) {
    TVeskReportPictures Pictures;
    Pictures.push_back(std::make_unique<Bitmap>(40, 20));
    const TScopedModalRunner Runner([&](QDialog& Dialog) {
      auto& Window = dynamic_cast<TVeskReportViewer&>(Dialog);
      Window.show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&Window));
      While(Window);
      Window.accept();
      return Window.result();
    });
    Edit->ShowReport({"<html>", "<body>", "<H2>Report.</H2>",
                      R"(<img border=0 src="curve 1.jpg" alt="curve" width="40" height="20">)", "</body>", "</html>"},
                     "Report", std::move(Pictures));
  }

  TScriptedMessages Messages;
  std::unique_ptr<TVeskCraft> Model;
  std::unique_ptr<TVeskEdit> Edit;
};

TEST_F(ShowReport, TheZoomChosenIsKeptForTheNextReport) {
  Show([](TVeskReportViewer& Window) {
    const int Index = Window.ComboBox1->findText("120%");
    ASSERT_EQ(Index, 7);
    Window.ComboBox1->setCurrentIndex(Index);
  });
  EXPECT_EQ(Model->GetPreferences().HTMLReportZoomIndex, 7);
  std::string Opened;
  Show([&](TVeskReportViewer& Window) { Opened = Window.ComboBox1->currentText().toStdString(); });
  EXPECT_EQ(Opened, "120%");
  EXPECT_TRUE(Messages.Shown.empty());
}

}  // namespace
