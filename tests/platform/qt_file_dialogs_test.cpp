// Qt's save dialog shows the filter the request preselects and answers with the
// one the user leaves chosen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <functional>

#include "platform/qt/file_dialogs.h"
#include "support/test_paths.h"

namespace {

// Runs Steps on the file dialog as soon as it is open.
void WhenOpen(const std::function<void(QFileDialog&)>& Steps) {
  auto* Timer = new QTimer;
  Timer->setInterval(10);
  QObject::connect(Timer, &QTimer::timeout, [Timer, Steps] {
    auto* Dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!Dialog) return;
    Timer->stop();
    Timer->deleteLater();
    Steps(*Dialog);
  });
  Timer->start();
}

TEST(QtFileDialogs, TheFilterIndexGoesInAndComesBack) {
  const std::filesystem::path Folder = TestOutputDir() / "qt_file_dialogs";
  std::filesystem::create_directories(Folder);
  TQtFileDialogService Service;
  TFileDialogRequest Request;
  Request.InitialDir = Folder.string();
  Request.FileName = "hull.app";
  Request.Filter = "Multi body (*.hll)|*.hll|Single body (*.app)|*.app";
  Request.FilterIndex = 1;
  QString Shown;
  WhenOpen([&Shown](QFileDialog& Dialog) {
    Shown = Dialog.selectedNameFilter();
    Dialog.selectNameFilter("Multi body (*.hll)");
    Dialog.selectFile("hull.hll");
    static_cast<QDialog&>(Dialog).accept();
  });
  std::string Chosen;
  ASSERT_TRUE(Service.Save(Request, Chosen));
  EXPECT_EQ(Shown, "Single body (*.app)");
  EXPECT_EQ(Request.FilterIndex, 0);
  EXPECT_EQ(std::filesystem::path(Chosen).filename(), "hull.hll");
}

}  // namespace
