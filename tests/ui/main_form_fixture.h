#pragma once
// A main window per test, on the offscreen platform, with an empty configuration
// folder of its own and every question to the user scripted.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "geometry/subdivision/point.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/model_fixture.h"
#include "support/scripted_color_chooser.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_input_query.h"
#include "support/scripted_messages.h"
#include "support/test_paths.h"
#include "ui/hull_window.h"
#include "ui/main_form.h"

inline std::filesystem::path ExampleFile(const char* Stem) {
  return TestDataDir().parent_path().parent_path() / "examples" / (std::string(Stem) + ".vsk");
}

class TMainFormTest : public ::testing::Test {
protected:
  void SetUp() override { ConfigFolder = UseEmptyConfigFolder(); }
  void TearDown() override {
    // Closing asks nothing more and writes the preferences like a normal end.
    if (Form) Form->Model().SetFileChanged(false);
    Form.reset();
  }

  // Made, shown (which runs the start) and given the size of a first start.
  TMainForm& Start(std::vector<std::string> Arguments = {}) {
    Form.reset();
    Form = std::make_unique<TMainForm>(std::move(Arguments));
    Form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    return *Form;
  }
  TMainForm& StartWith(const std::filesystem::path& File) { return Start({File.string()}); }

  // A copy of an example under another name in the test's own folder.
  std::filesystem::path CopyOfExample(const char* Stem, const std::string& Name) {
    const std::filesystem::path Folder = ConfigFolder / "models";
    std::filesystem::create_directories(Folder);
    const std::filesystem::path Copy = Folder / Name;
    std::filesystem::copy_file(ExampleFile(Stem), Copy, std::filesystem::copy_options::overwrite_existing);
    return Copy;
  }

  void Trigger(const char* Name) {
    QAction* A = Form->Action(Name);
    ASSERT_NE(A, nullptr) << Name;
    A->trigger();
  }

  // Pending work of the event loop (the coalesced refresh after a selection).
  static void Settle() { QCoreApplication::processEvents(); }

  std::filesystem::path ConfigFolder;
  TScriptedMessages Messages;
  TScriptedFileDialogs Files;
  TScriptedInputQuery Queries;
  TScriptedColorChooser Colors;
  std::unique_ptr<TMainForm> Form;
};
