// Every export writes safely: a write that fails half way, or a folder that does
// not exist, keeps an existing file byte for byte, leaves no temporary file and is
// told; and no export changes the model.

#include <functional>

#include "analysis/hull_fixtures.h"
#include "export_fixture.h"
#include "geometry/curves/spline.h"
#include "model/marker.h"
#include "support/file_size_limit.h"

namespace {

struct TExportCase {
  const char* Name;
  void (TVeskEdit::*Command)();
  // The file it writes, as the user names it.
  const char* Target;
  int FilterIndex = -1;
  // The message of a failed write, when it is not user text 97.
  const char* Failure = nullptr;
};

const TExportCase Cases[] = {
    {"Archimedes", &TVeskEdit::ExportArchimedes, "hull.hll"},
    {"ArchimedesSingleBody", &TVeskEdit::ExportArchimedes, "hull.app", 1},
    {"GHS", &TVeskEdit::ExportGHS, "hull.GF"},
    {"Offsets", &TVeskEdit::ExportOffsets, "offsets.txt"},
    {"Coordinates", &TVeskEdit::ExportCoordinates, "points.txt"},
    {"STL", &TVeskEdit::ExportSTL, "hull.stl"},
    {"DXF2D", &TVeskEdit::ExportDXF2DPolylines, "stations.dxf"},
    {"DXF3D", &TVeskEdit::ExportDXF3DPolylines, "lines.dxf"},
    {"DXFFaces", &TVeskEdit::ExportDXFFaces, "faces.dxf", -1, "Could not access "},
    {"VXE", &TVeskEdit::ExportVXE, "hull.vxe"},
    {"Part", &TVeskEdit::ExportPart, "hull.part"},
    {"Markers", &TVeskEdit::ExportMarkers, "hull.mrk"},
    {"Obj", &TVeskEdit::ExportObj, "hull.obj"},
    {"ObjControlNet", &TVeskEdit::ExportObj, "net.obj", 1},
};

class SafeExport : public ExportTest, public testing::WithParamInterface<TExportCase> {
protected:
  void SetUp() override {
    ExportTest::SetUp();
    BuildBox(*Model, 10, 4, 2, true);
    SetMainParticulars(10, 4, 1);
    for (float X : {2.5f, 5.0f, 7.5f}) Edit->AddIntersection(fiStation, X);
    Edit->AddIntersection(fiWaterline, 1);
    Edit->AddIntersection(fiButtock, 1);
    auto* Marker = new TVeskMarker(Model.get());
    for (int I = 0; I < 20; ++I) Marker->GetCurve().Add(SetCoordinate(float(I), 1, 1));
    Edit->AddMarker(Marker);
    CheckModelQuietly();
    Model->SetFileChanged(false);
    Model->ClearUndo();
  }
  // The net is made consistent first, so that the exports that check it find
  // nothing to correct.
  void CheckModelQuietly() { Edit->CheckModel(false); }
  void Run(const std::filesystem::path& Target) {
    const TExportCase& Case = GetParam();
    if (Case.Command == &TVeskEdit::ExportPart) Surface().FGetControlFace(0)->FSetSelected(true);
    if (Case.Command == &TVeskEdit::ExportMichlet) Dialogs.MichletAnswers.push_back(true);
    TVeskDXFExport2DValues Values;
    Values.ExportDirectory = Target.parent_path().string();
    Dialogs.DXFExports.push_back(Values);
    FileDialogs.Answer(Target.string(), Case.FilterIndex);
    (Edit.get()->*Case.Command)();
  }
  std::string Failure(const std::filesystem::path& Target) const {
    return GetParam().Failure ? GetParam().Failure + Target.string() : Userstring(97);
  }
};

TEST_P(SafeExport, AWriteFailingHalfWayKeepsTheFileThereWas) {
  const std::filesystem::path Target = Folder / GetParam().Target;
  { std::ofstream(Target, std::ios::binary) << "previous"; }
  {
    TFileSizeLimit Limit(64);
    Run(Target);
  }
  EXPECT_EQ(ReadFile(Target), "previous");
  EXPECT_EQ(Entries(), std::vector<std::string>{GetParam().Target});
  EXPECT_EQ(LastMessage(), Failure(Target));
}

TEST_P(SafeExport, AMissingFolderIsToldAndNothingIsWritten) {
  const std::filesystem::path Target = Folder / "missing" / GetParam().Target;
  Run(Target);
  EXPECT_TRUE(Entries().empty());
  EXPECT_EQ(LastMessage(), Failure(Target));
}

// The Michlet file is written by its dialog (the tools' writer, tested there);
// the command around it must leave the model alone all the same.
class UnchangedByExport : public SafeExport {};

TEST_P(UnchangedByExport, TheModelIsAsItWas) {
  const std::vector<uint8_t> Before = Record();
  const TVeskFileVersion Version = Model->GetFileVersion();
  Run(Folder / GetParam().Target);  // the part's face is selected for it, and deselected by it
  EXPECT_EQ(Record(), Before);
  EXPECT_FALSE(Model->GetFileChanged());
  EXPECT_EQ(Model->GetFileVersion(), Version);
  EXPECT_EQ(Model->GetUndoCount(), 0);
  EXPECT_TRUE(Messages.Shown.empty()) << Messages.Shown.front().Text;
}

std::string CaseName(const testing::TestParamInfo<TExportCase>& Info) { return Info.param.Name; }

INSTANTIATE_TEST_SUITE_P(Exports, SafeExport, testing::ValuesIn(Cases), CaseName);
INSTANTIATE_TEST_SUITE_P(Exports, UnchangedByExport,
                         testing::Values(Cases[0], Cases[1], Cases[2], Cases[3], Cases[4], Cases[5], Cases[6],
                                         Cases[7], Cases[8], Cases[9], Cases[10], Cases[11], Cases[12], Cases[13],
                                         TExportCase{"Michlet", &TVeskEdit::ExportMichlet, "hull.mlt"}),
                         CaseName);

}  // namespace
