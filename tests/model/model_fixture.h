#pragma once
// A fresh model per test, with its own configuration folder (so the preferences
// file of the machine is never read or written) and a scripted message service.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/craft.h"
#include "support/scripted_messages.h"
#include "support/test_paths.h"

// Points the configuration folder at an empty folder of its own for the test.
inline std::filesystem::path UseEmptyConfigFolder() {
  const testing::TestInfo* Info = testing::UnitTest::GetInstance()->current_test_info();
  std::string Name = std::string(Info->test_suite_name()) + "." + Info->name();
  for (char& C : Name)
    if (C == '/') C = '_';
  const std::filesystem::path Folder = TestOutputDir() / "model-config" / Name;
  std::filesystem::remove_all(Folder);
  std::filesystem::create_directories(Folder);
  setenv("XDG_CONFIG_HOME", Folder.c_str(), 1);
  return Folder;
}

// Writes down every model event as "<event>:<sender>" with sender "model",
// "display", "preferences" or "other".
struct TEventRecorder {
  std::vector<std::string> Events;

  void Attach(TVeskCraft& Model) {
    const auto Hook = [this, &Model](const char* Name) {
      return [this, &Model, Name](void* Sender) { Events.push_back(std::string(Name) + ":" + SenderName(Model, Sender)); };
    };
    Model.OnFileChanged = Hook("FileChanged");
    Model.OnUpdateGeometryInfo = Hook("GeometryInfo");
    Model.OnUpdateUndoData = Hook("UndoData");
    Model.OnUpdateRecentFileList = Hook("RecentFiles");
    Model.OnChangeCursorIncrement = Hook("CursorIncrement");
  }
  static void Detach(TVeskCraft& Model) {
    Model.OnFileChanged = nullptr;
    Model.OnUpdateGeometryInfo = nullptr;
    Model.OnUpdateUndoData = nullptr;
    Model.OnUpdateRecentFileList = nullptr;
    Model.OnChangeCursorIncrement = nullptr;
  }
  static std::string SenderName(TVeskCraft& Model, void* Sender);
};

#include "model/display.h"
#include "model/preferences.h"

inline std::string TEventRecorder::SenderName(TVeskCraft& Model, void* Sender) {
  if (Sender == &Model) return "model";
  if (Sender == &Model.GetDisplay()) return "display";
  if (Sender == &Model.GetPreferences()) return "preferences";
  return "other";
}

class ModelTest : public testing::Test {
protected:
  void SetUp() override {
    ConfigFolder = UseEmptyConfigFolder();
    Model = std::make_unique<TVeskCraft>();
  }
  void TearDown() override {
    if (Model) TEventRecorder::Detach(*Model);
    Model.reset();
  }

  std::filesystem::path ConfigFolder;
  TScriptedMessages Messages;
  std::unique_ptr<TVeskCraft> Model;
};

#include "model/hydrostatic_calc_link.h"

// A hydrostatic calculation that only remembers what the model told it.
class TFakeHydrostaticCalc : public TVeskHydrostaticCalcBase {
public:
  void SetCalculated(bool Value) override {
    Calculated = Value;
    if (!Value) ++Invalidations;
  }
  float GetDraft() const override { return Draft; }
  void SetDraft(float Value) override { Draft = Value; }
  float GetTrim() const override { return Trim; }
  void SetTrim(float Value) override { Trim = Value; }

  bool Calculated = true;
  int Invalidations = 0;
  float Draft = 0, Trim = 0;
};
