#pragma once
// The hard-chine example as the user has it when developing its plates: read from
// examples/, its bottom and topsides made developable, and drawn once, so that its
// surface has the colours, the waterline and the point size the plates use.

#include <gtest/gtest.h>

#include "analysis/craft_analysis.h"
#include "editing/edit.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/model_file.h"
#include "support/scripted_messages.h"
#include "support/test_folder.h"
#include "support/test_paths.h"
#include "tools/tool_windows.h"
#include "ui/dialogs/qt_edit_dialogs.h"
#include "viewport/viewport.h"

// The design tools' windows, installed for one test as the program installs them.
class TInstalledToolWindows {
public:
  TInstalledToolWindows() { InstallToolWindows(); }
  ~TInstalledToolWindows() { SetToolWindows(nullptr); }
  TInstalledToolWindows(const TInstalledToolWindows&) = delete;
  TInstalledToolWindows& operator=(const TInstalledToolWindows&) = delete;
};

inline void LoadDevelopableHardChine(TVeskCraft& Model) {
  Model.Clear();
  const auto File = TestDataDir().parent_path().parent_path() / "examples" / "hardchine.vsk";
  ASSERT_TRUE(TVeskModelFile::Load(Model, File)) << File;
  int Developable = 0;
  for (TVeskSubdivisionLayer* Layer : Model.GetSurface().Layers())
    if (Layer->FGetName() == "Bottom" || Layer->FGetName() == "Topsides") {
      Layer->FSetDevelopable(true);
      ++Developable;
    }
  ASSERT_EQ(Developable, 2);
  ASSERT_GT(Model.GetStationCount(), 0);
  TVeskViewport Scratch;
  Model.Draw(Scratch);
}

// The example with its command object and the program's dialogs, the tools' windows
// among them, in a folder of the test's own; Load reads it.
class THardChinePlates {
public:
  THardChinePlates() {
    FreshTestFolder("tools");
    AttachAnalysis(Model);
    Edit.Dialogs = &Dialogs;
  }
  void Load() { LoadDevelopableHardChine(Model); }

  TScriptedMessages Messages;
  TVeskCraft Model;
  TVeskEdit Edit{Model};
  const TInstalledToolWindows Windows;
  TQtEditDialogs Dialogs;
};
