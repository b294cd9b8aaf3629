// The main window's export actions: on the yacht, with what each needs, the action
// is enabled and triggering it writes its file where the user chose.

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "editing/edit.h"
#include "geometry/curves/spline.h"
#include "geometry/subdivision/face.h"
#include "main_form_fixture.h"
#include "model/display.h"
#include "model/marker.h"
#include "support/cancelling_edit_dialogs.h"

namespace {

namespace fs = std::filesystem;

// The 2D DXF dialog writes into Folder; the Michlet dialog asks for its file and
// writes a line there, as the real one writes the whole file.
class TExportDialogs final : public TCancellingEditDialogs {
public:
  fs::path Folder;
  bool ExecuteDXFExport2D(TVeskDXFExport2DValues& Values) override {
    Values.ExportDirectory = Folder.string();
    Values.Units = duMillimeters;
    Values.SegmentLength = 50;
    return true;
  }
  bool ExecuteMichletOutput(TVeskCraft&, const TVeskMichletValues&, const TVeskAskFileName& AskFileName) override {
    const std::string Name = AskFileName();
    if (!Name.empty()) std::ofstream(Name) << "# Michlet\r\n";
    return true;
  }
};

struct TExportCase {
  const char* Action;
  // The name the user types; empty for the 2D export, which asks no file name.
  const char* Typed;
  // What is written.
  const char* Written;
  int FilterIndex = -1;
  std::function<void(TMainForm&)> Prepare = [](TMainForm&) {};
};

class TMainFormExports : public TMainFormTest, public testing::WithParamInterface<TExportCase> {};

TEST_P(TMainFormExports, TheActionIsEnabledAndWritesItsFile) {
  TMainForm& F = StartWith(ExampleFile("yacht"));
  const fs::path Folder = ConfigFolder / "exports";
  fs::create_directories(Folder);
  TExportDialogs Dialogs;
  Dialogs.Folder = Folder;
  F.SetEditDialogs(&Dialogs);
  ASSERT_NO_FATAL_FAILURE(GetParam().Prepare(F));
  F.Model().SetFileChanged(false);
  Settle();
  F.UpdateActions();
  if (*GetParam().Typed) Files.Answer((Folder / GetParam().Typed).string(), GetParam().FilterIndex);
  ASSERT_TRUE(F.Action(GetParam().Action)->isEnabled());
  Trigger(GetParam().Action);
  EXPECT_TRUE(fs::exists(Folder / GetParam().Written)) << GetParam().Written;
  EXPECT_GT(fs::file_size(Folder / GetParam().Written), 0u);
  EXPECT_TRUE(Messages.Shown.empty()) << Messages.Shown.front().Text;
  F.SetEditDialogs(nullptr);
}

void AddMarker(TMainForm& F) {
  auto* Marker = new TVeskMarker(&F.Model());
  Marker->GetCurve().Add({1, 0, 0});
  Marker->GetCurve().Add({2, 1, 0});
  F.Edit().AddMarker(Marker);
}

INSTANTIATE_TEST_SUITE_P(
    Exports, TMainFormExports,
    testing::Values(
        TExportCase{"ExportPart", "piece", "piece.part", -1,
                    [](TMainForm& F) { F.Model().GetSurface().FGetControlFace(0)->FSetSelected(true); }},
        TExportCase{"ExportVXE", "hull", "hull.vxe"}, TExportCase{"ExportDXFFaces", "mesh", "mesh.dxf"},
        TExportCase{"ExportDXF2DPolylines", "", "stations.dxf"},
        TExportCase{"ExportDXF3DPolylines", "lines", "lines.dxf"}, TExportCase{"ExportObj", "hull", "hull.obj"},
        TExportCase{"ExportSTL", "hull", "hull.stl"}, TExportCase{"ExportOffsets", "offsets", "offsets.txt"},
        TExportCase{"ExportCoordinates", "points", "points.txt"},
        TExportCase{"ExportMarkers", "marks.mrk", "marks.mrk", -1, AddMarker},
        TExportCase{"ExportMichlet", "run", "run.mlt"}, TExportCase{"ExportArchimedes", "hull", "hull.hll"},
        TExportCase{"ExportGHS", "my hull", "myhull.GF"}),
    [](const testing::TestParamInfo<TExportCase>& Info) { return std::string(Info.param.Action); });

}  // namespace
