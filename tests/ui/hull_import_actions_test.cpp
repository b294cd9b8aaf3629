// The main window's import actions: on the yacht, each action is enabled and,
// given its file by the scripted open dialog, runs its import as one undo entry.

#include <filesystem>
#include <string>

#include "editing/edit.h"
#include "foundation/user_strings.h"
#include "main_form_fixture.h"
#include "model/exchange_file.h"
#include "model/part_file.h"
#include "model/undo.h"

namespace {

struct TImportAction {
  const char* Action;
  // The file in tests/data/editing/hull, or empty for one the test writes.
  const char* Fixture;
  // The undo entry it leaves: a user text, or 0 for the wave elevations.
  int UndoText;
};

class TMainFormImports : public TMainFormTest, public testing::WithParamInterface<TImportAction> {};

TEST_P(TMainFormImports, TheActionIsEnabledAndImportsTheFileChosen) {
  TMainForm& F = StartWith(ExampleFile("yacht"));
  TVeskCraft& M = F.Model();
  const std::filesystem::path Folder = ConfigFolder / "imports";
  std::filesystem::create_directories(Folder);
  std::string File = (TestDataDir() / "editing" / "hull" / GetParam().Fixture).string();
  if (std::string(GetParam().Action) == "ImportVXE") {
    File = (Folder / "yacht.vxe").string();
    ASSERT_TRUE(SaveExchangeFile(M, File));
  } else if (std::string(GetParam().Action) == "ImportPart") {
    File = (Folder / "yacht.part").string();
    ExportPart(M, M.GetSurface().ControlFaces(), File);
  }
  M.ClearUndo();
  M.SetFileChanged(false);
  Settle();
  F.UpdateActions();
  ASSERT_TRUE(F.Action(GetParam().Action)->isEnabled());
  Files.Answer(File);
  Trigger(GetParam().Action);
  ASSERT_EQ(Files.Opened.size(), 1u);
  ASSERT_EQ(M.GetUndoCount(), 1);
  EXPECT_EQ(M.GetUndoObject(0)->GetUndoText(),
            GetParam().UndoText ? Userstring(GetParam().UndoText) : std::string("import Michlet waves"));
  EXPECT_TRUE(M.GetFileChanged());
  EXPECT_GT(M.GetSurface().FGetNumberOfControlFaces(), 0);
  for (const TMessageRequest& Shown : Messages.Shown) EXPECT_NE(Shown.DlgType, mtError) << Shown.Text;
}

INSTANTIATE_TEST_SUITE_P(Imports, TMainFormImports,
                         testing::Values(TImportAction{"ImportCarene", "carene.xyz", 105},
                                         TImportAction{"ImportChines", "chines.txt", 107},
                                         TImportAction{"ImportHullFile", "hull.hul", 110},
                                         TImportAction{"ImportVXE", "", 109},
                                         TImportAction{"ImportVRML", "cube.wrl", 125},
                                         TImportAction{"ImportPart", "", 112},
                                         TImportAction{"ImportSurface", "surface.txt", 136},
                                         TImportAction{"ImportMichletWaves", "waves.mlt", 0},
                                         TImportAction{"ImportPolyCad", "polycad.geo", 118},
                                         TImportAction{"ImportOffsets", "offsets.txt", 136}),
                         [](const testing::TestParamInfo<TImportAction>& Info) { return std::string(Info.param.Action); });

}  // namespace
