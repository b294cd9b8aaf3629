// The exchange file, part file, marker file, Wavefront OBJ and Michlet exports.

#include <cmath>
#include <numbers>
#include <regex>

#include "analysis/hull_fixtures.h"
#include "editing/formats/marker_sources.h"
#include "export_fixture.h"
#include "model/part_file.h"
#include "foundation/lzh_compression.h"
#include "geometry/curves/spline.h"
#include "model/marker.h"
#include "support/external_tool.h"

namespace {

using TBytes = std::vector<uint8_t>;

TBytes Bytes(const std::string& Text) { return TBytes(Text.begin(), Text.end()); }

class ExchangeExport : public ExportTest {
protected:
  struct TState {
    std::vector<uint8_t> Record;
    bool Changed;
    TVeskFileVersion Version;
    int Undo;
    bool operator==(const TState&) const = default;
  };
  // The faces of a part file as the part reader reads them; -1 when it refuses it.
  int PartFaces(const std::string& Name) const {
    TVeskFileBuffer Buffer;
    Buffer.LoadFromFile(File(Name));
    TVeskPartFile Part;
    return ReadPartFile(Buffer, Part) ? Part.Surface->FGetNumberOfControlFaces() : -1;
  }
  TState State() const {
    return {Record(), Model->GetFileChanged(), Model->GetFileVersion(), Model->GetUndoCount()};
  }
};

TEST_F(ExchangeExport, TheExchangeFileIsCompressedAtTheCurrentVersionAndTheModelKeepsItsOwn) {
  MakeQuads(1, 2);
  Model->SetFileVersion(fv300);
  Model->SetFileChanged(false);
  const TState Before = State();
  FileDialogs.Answer(File("hull.VXE"));  // a right extension in another case is kept
  Edit->ExportVXE();
  EXPECT_EQ(FileDialogs.Saved.at(0).FileName, "New model.vxe");
  const std::string Text = ReadFile(File("hull.VXE"));
  ASSERT_GT(Text.size(), 6u);
  EXPECT_EQ(Text.substr(0, 5), "/#$&/");
  TVeskFileBuffer Buffer;
  Buffer.LoadFromFile(File("hull.VXE"));
  Buffer.Decompress();
  ASSERT_GT(Buffer.Count(), 0);
  EXPECT_EQ(Buffer.Data()[0], 0x1D);
  EXPECT_TRUE(State() == Before);
  EXPECT_EQ(Entries(), std::vector<std::string>{"hull.VXE"});
}

TEST_F(ExchangeExport, MarkersGoUnderTheNameAsChosenAndAnEmptyListIsFiveBytes) {
  FileDialogs.Answer(File("marks"));
  Edit->ExportMarkers();
  EXPECT_EQ(FileDialogs.Saved.at(0).FileName, "New model.mrk");
  EXPECT_EQ(Bytes(ReadFile(File("marks"))), (TBytes{0x1D, 0, 0, 0, 0}));

  auto* Marker = new TVeskMarker(Model.get());
  Marker->GetCurve().Add(SetCoordinate(1, 2, 3));
  Marker->GetCurve().Add(SetCoordinate(4, 5, 6));
  Edit->AddMarker(Marker);
  Model->SetFileChanged(false);
  const TState Before = State();
  FileDialogs.Answer(File("one.mrk"));
  Edit->ExportMarkers();
  EXPECT_TRUE(State() == Before);
  Messages.Answer(mrNo);  // keep the marker there is
  Edit->ImportMarkers(TVeskMarkerSource::Marker, ReadFile(File("one.mrk")));
  EXPECT_EQ(Model->GetMarkerCount(), 2);
}

TEST_F(ExchangeExport, APartWithoutSelectedFacesAndACancelledLayerDialogWritesNothing) {
  MakeQuads(1, 2);
  Dialogs.LayerSelections.push_back({{}, false});
  Edit->ExportPart();
  EXPECT_EQ(Dialogs.LayerSelectionModes, std::vector<TVeskSelectLayersMode>{slmFaces});
  EXPECT_TRUE(FileDialogs.Saved.empty());
  EXPECT_EQ(Model->GetSelectedControlFaceCount(), 0);
  EXPECT_TRUE(Entries().empty());
}

TEST_F(ExchangeExport, APartOfTheLayersChosenInTheDialogLeavesTheirFacesDeselected) {
  MakeQuads(1, 2);
  TScriptedEditDialogs::TLayerTicks Ticks;
  Ticks.Selection.Faces.Add(Surface().FGetControlFace(0));
  Ticks.Selection.Faces.Add(Surface().FGetControlFace(1));
  Dialogs.LayerSelections.push_back(Ticks);
  FileDialogs.Answer(File("layers.part"));
  Edit->ExportPart();
  EXPECT_EQ(Model->GetSelectedControlFaceCount(), 0);
  EXPECT_EQ(PartFaces("layers.part"), 2);
}

TEST_F(ExchangeExport, APartOfTheSelectedFacesLeavesThemDeselected) {
  MakeQuads(1, 2);
  Surface().FGetControlFace(0)->FSetSelected(true);
  FileDialogs.Answer(File("piece"));
  Edit->ExportPart();
  EXPECT_TRUE(Dialogs.LayerSelectionModes.empty());
  EXPECT_EQ(FileDialogs.Saved.at(0).FileName, "New model.part");
  EXPECT_EQ(Model->GetSelectedControlFaceCount(), 0);
  EXPECT_EQ(PartFaces("piece.part"), 1);
}

TEST_F(ExchangeExport, ObjVerticesAreFixedPointTextUnderAnyLocale) {
  ASSERT_TRUE(GermanLocale);
  Surface().AddControlPoint(SetCoordinate(10, 1.25f, 0));
  FileDialogs.Answer(File("net.obj"), 1);
  Edit->ExportObj();
  const std::vector<std::string> Lines = CrLfLines(File("net.obj"));
  EXPECT_NE(std::find(Lines.begin(), Lines.end(), "v 1.2500 0.0000 10.0000"), Lines.end());
}

TEST_F(ExchangeExport, AnIndependentReaderCountsOurFacesAndTheirCorners) {
  BuildWigley(*Model, 20, 2, 1.25f, true, 9, 5);
  for (const bool ControlNet : {false, true})
    for (const TVeskModelView View : {mvPort, mvBoth}) {
      SCOPED_TRACE(std::to_string(ControlNet) + " " + std::to_string(View));
      Model->GetDisplay().SetModelView(View);
      const std::string Name = File("hull" + std::to_string(ControlNet) + std::to_string(View) + ".obj");
      FileDialogs.Answer(Name, ControlNet ? 1 : 0);
      Edit->ExportObj();
      int Faces = 0, Corners = 0;
      for (const std::string& Line : CrLfLines(Name)) {
        if (Line.rfind("f ", 0) != 0) continue;
        ++Faces;
        Corners += static_cast<int>(std::count(Line.begin(), Line.end(), ' '));
      }
      ASSERT_GT(Faces, 0);
      const TToolRun Info = RunTool("/usr/bin/assimp", {"info", Name, "-r"});
      EXPECT_EQ(Info.ExitCode, 0) << Info.Output;
      std::smatch Match;
      ASSERT_TRUE(std::regex_search(Info.Output, Match, std::regex(R"(\nFaces:\s+(\d+))"))) << Info.Output;
      EXPECT_EQ(std::stoi(Match[1]), Faces);
      ASSERT_TRUE(std::regex_search(Info.Output, Match, std::regex(R"(\nVertices:\s+(\d+))"))) << Info.Output;
      EXPECT_EQ(std::stoi(Match[1]), Corners);
    }
}

class MichletExport : public ExportTest {
protected:
  void SetUp() override {
    ExportTest::SetUp();
    BuildWigley(*Model, 20, 2, 1.25f, true, 9, 5);
    SetMainParticulars(20, 2, 1.25f);
    Model->SetFileChanged(false);
  }
};

TEST_F(MichletExport, TheDialogIsPresetAndTheFileNamedWithoutMovingTheExportFolder) {
  Dialogs.MichletAnswers.push_back(true);
  std::filesystem::create_directories(Folder / "elsewhere");
  FileDialogs.Answer((Folder / "elsewhere" / "run").string());
  Edit->ExportMichlet();
  ASSERT_EQ(Dialogs.PresetMichlets.size(), 1u);
  const TVeskMichletValues& V = Dialogs.PresetMichlets[0];
  EXPECT_EQ(V.StationCount, 31);
  EXPECT_EQ(V.WaterlineCount, 21);
  EXPECT_FLOAT_EQ(V.Length, 20);
  EXPECT_FLOAT_EQ(V.Draft, 1.25f);
  EXPECT_FLOAT_EQ(V.R0, 30);
  EXPECT_FLOAT_EQ(V.R1, 100);
  EXPECT_FLOAT_EQ(V.X1, 100);
  EXPECT_NEAR(V.Y0, -100 * std::tan(std::numbers::pi / 6), 1e-4);
  EXPECT_FLOAT_EQ(V.Y1, -V.Y0);
  EXPECT_EQ(Dialogs.MichletFiles, std::vector<std::string>{(Folder / "elsewhere" / "run.mlt").string()});
  EXPECT_EQ(FileDialogs.Saved.at(0).FileName, "New model.mlt");
  EXPECT_EQ(FileDialogs.Saved.at(0).Filter, "Michlet input file (*.mlt)|*.mlt");
  EXPECT_EQ(Model->GetPreferences().GetExportDirectory(), Folder.string());
}

TEST_F(MichletExport, AnImperialModelIsWrittenAsItsMetricCopyAndComesBackAsItWas) {
  Model->GetProjectSettings().SetUnits(usImperial);
  Surface().FGetControlFace(3)->FlipNormal();  // the silent check turns it back on the copy
  Model->SetBuild(false);
  Model->SetFileChanged(false);
  const std::vector<uint8_t> Before = Record();
  const int Undo = Model->GetUndoCount();
  const float Feet = Model->GetProjectSettings().GetLength();
  Dialogs.MichletAnswers.push_back(true);
  FileDialogs.Answer(File("imperial"));
  Edit->ExportMichlet();
  ASSERT_EQ(Dialogs.PresetMichlets.size(), 1u);
  EXPECT_NEAR(Dialogs.PresetMichlets[0].Length, Feet * 0.3048, 0.01);
  EXPECT_EQ(Model->GetProjectSettings().GetUnits(), usImperial);
  EXPECT_EQ(Record(), Before);
  EXPECT_EQ(Model->GetUndoCount(), Undo);
  EXPECT_FALSE(Model->GetFileChanged());
}

TEST_F(MichletExport, AFailedWriteIsToldAndTheImperialModelStillComesBack) {
  Model->GetProjectSettings().SetUnits(usImperial);
  Model->SetFileChanged(false);
  const std::vector<uint8_t> Before = Record();
  Dialogs.MichletAnswers.push_back(true);
  Dialogs.MichletFails = true;
  FileDialogs.Answer(File("never"));
  Edit->ExportMichlet();
  EXPECT_EQ(LastMessage(), Userstring(97));
  EXPECT_EQ(Record(), Before);
}

}  // namespace
