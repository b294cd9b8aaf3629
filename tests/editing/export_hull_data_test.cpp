// The exports to other programs' text formats: Archimedes, GHS, offsets,
// coordinates and STL.

#include <cmath>

#include "analysis/hull_fixtures.h"
#include "editing/formats/hull_data_export.h"
#include "foundation/geometry_utils.h"
#include "export_fixture.h"
#include "geometry/curves/spline.h"
#include "support/external_tool.h"

namespace {

class HullDataExport : public ExportTest {
protected:
  // A box barge 10 x 4 x 2 on one side with a station amidships.
  void MakeBarge() {
    BuildBox(*Model, 10, 4, 2, true);
    SetMainParticulars(10, 4, 1);
    Model->GetProjectSettings().SetProjectName("A & <B>\r\nyard");
    ASSERT_NE(Edit->AddIntersection(fiStation, 5), nullptr);
    Model->SetFileChanged(false);
  }
  std::string Exported(const std::string& Name, int FilterIndex = -1) {
    FileDialogs.Answer(File(Name), FilterIndex);
    return File(Name);
  }
};

TEST_F(HullDataExport, MultiBodyFramesAreWholeFramesAndTheFileIsWellFormedXml) {
  ASSERT_TRUE(GermanLocale) << "locale de_DE.UTF-8 is not installed";
  MakeBarge();
  const std::string Name = Exported("barge.hll");
  Edit->ExportArchimedes();
  ASSERT_EQ(FileDialogs.Saved.size(), 1u);
  EXPECT_EQ(FileDialogs.Saved[0].FileName, "New model.hll");
  EXPECT_EQ(FileDialogs.Saved[0].FilterIndex, 0);
  const std::vector<std::string> Lines = CrLfLines(Name);
  ExpectLines(Lines, {{0, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>"},
                      {3, "A &amp; &lt;B&gt;  yard"},
                      {5, "<DENSITY> 1.025 </DENSITY>"},
                      {7, "<FP> 10.0 </FP>"},
                      {8, "<FWD_DRAUGHT_MARK> 1.0 </FWD_DRAUGHT_MARK>"}});
  const TToolRun Xml = RunPython(
      "import sys, xml.etree.ElementTree as E\n"
      "h = E.parse(sys.argv[1]).getroot()\n"
      "s = h.find('APPENDAGE/SECTION')\n"
      "print(h.find('HULL_NAME').text.strip()); print(s.find('YCOORD').text.strip())\n"
      "print(s.find('OFFSET_COUNT').text.strip(), len(s.find('OFFSETS').text.split()) // 2)\n",
      {Name});
  EXPECT_EQ(Xml.ExitCode, 0) << Xml.Output;
  EXPECT_EQ(Xml.Output.substr(0, Xml.Output.find('\n')), "A & <B>  yard");
  EXPECT_NE(Xml.Output.find("\n5.0000\n"), std::string::npos) << Xml.Output;
}

TEST_F(HullDataExport, AFrameOfFivePointsIsElevenSamplesAndTwentyOneOffsetsFromTheMirroredTop) {
  TVeskSections Sections;
  Sections.push_back(std::make_unique<TVeskSpline>());
  for (const T3DCoordinate& P : {SetCoordinate(3, 0, 0), SetCoordinate(3, 1, 0.2f), SetCoordinate(3, 1.5f, 1),
                                 SetCoordinate(3, 1.6f, 2), SetCoordinate(3, 0, 2)})
    Sections[0]->Add(P);
  TVeskTextLines Lines;
  WriteArchimedesMultiBody(*Model, Sections, Lines);
  const auto Count = std::find(Lines.begin(), Lines.end(), "<OFFSET_COUNT> 21 </OFFSET_COUNT>");
  ASSERT_NE(Count, Lines.end());
  ASSERT_EQ(*(Count + 1), "<OFFSETS>");
  EXPECT_EQ(*(Count + 2), "0.0 2.0");  // the top of the mirrored side: y = 0 there
  EXPECT_EQ(*(Count + 12), "0.0 0.0");  // the keel, once
  EXPECT_EQ(*(Count + 22), "0.0 2.0");
  EXPECT_EQ(*(Count + 23), "</OFFSETS>");
  EXPECT_EQ(*(Count - 1), "<YCOORD> 3.0000 </YCOORD>");
}

TEST_F(HullDataExport, SingleBodyFileHasNoCarriageReturnAndItsOwnPoints) {
  ASSERT_TRUE(GermanLocale);
  MakeBarge();
  FileDialogs.Answer(File("barge.hll"), 1);  // the single-body filter: its extension wins
  Edit->ExportArchimedes();
  const std::string Text = ReadFile(File("barge.app"));
  ASSERT_FALSE(Text.empty());
  EXPECT_EQ(Text.find('\r'), std::string::npos);
  std::istringstream Stream(Text);
  std::vector<std::string> Lines;
  for (std::string Line; std::getline(Stream, Line);) Lines.push_back(Line);
  for (int I = 0; I < 10; ++I) EXPECT_EQ(Lines[I].size(), 63u) << I;
  EXPECT_EQ(Lines[4], "**" + std::string(59, ' ') + "**");
  EXPECT_EQ(Lines[10], "APPENDAGE_NAME");
  EXPECT_EQ(Lines[13], "0.0");
  EXPECT_EQ(Lines.back(), "***END_OF_FILE***");
  EXPECT_FALSE(std::filesystem::exists(File("barge.hll")));
}

TEST_F(HullDataExport, GHSIsInFeetAndItsNameLosesItsBlanksButNotTheFolders) {
  ASSERT_TRUE(GermanLocale);
  MakeBarge();
  Model->SetFilename(File("My Boat.vsk"));
  std::filesystem::create_directories(Folder / "with blanks");
  FileDialogs.Answer((Folder / "with blanks" / "My Boat.GF").string());
  Edit->ExportGHS();
  ASSERT_EQ(FileDialogs.Saved.size(), 1u);
  EXPECT_EQ(FileDialogs.Saved[0].FileName, "MyBoat.GF");
  const std::vector<std::string> Lines = CrLfLines(Folder / "with blanks" / "MyBoat.GF");
  ExpectLines(Lines, {{0, "A & <B>  yard"}, {1, "L:32.808"}, {2, "W:13.123"}, {6, "P:M"},
                      {7, "\\Generated with KORVAline"}, {8, "\\"}, {10, "HULL"}, {11, "1"}});
  EXPECT_EQ(Lines[12].substr(0, 9), "-16.4041,");  // x = 5 m, negated
  EXPECT_EQ(Lines.back(), "****");
  EXPECT_EQ(Entries(), std::vector<std::string>{"with blanks"});
}

TEST_F(HullDataExport, GHSCutsTheProjectNameAtFiftyEightCharactersNotBytes) {
  MakeBarge();
  std::string Name;
  for (int I = 0; I < 60; ++I) Name += "\xC3\xA4";  // "ä"
  Model->GetProjectSettings().SetProjectName(Name);
  FileDialogs.Answer(File("n.gf"));
  Edit->ExportGHS();
  const std::vector<std::string> Lines = CrLfLines(File("n.gf"));
  ASSERT_FALSE(Lines.empty());
  EXPECT_EQ(Lines[0], Name.substr(0, 116));
}

TEST_F(HullDataExport, MissingMainParticularsStopArchimedesGHSAndMichlet) {
  BuildBox(*Model, 10, 4, 2, true);
  Edit->AddIntersection(fiStation, 5);
  for (auto Command : {&TVeskEdit::ExportArchimedes, &TVeskEdit::ExportGHS, &TVeskEdit::ExportMichlet}) {
    Messages.Shown.clear();
    (Edit.get()->*Command)();
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, Userstring(96) + "!");
  }
  EXPECT_TRUE(FileDialogs.Saved.empty());
}

TEST_F(HullDataExport, OffsetsWithoutWaterlinesAreTheHeaderStationsAndEmptyContourRows) {
  ASSERT_TRUE(GermanLocale);
  MakeBarge();
  Edit->AddIntersection(fiStation, 2.5f);
  FileDialogs.Answer(File("offsets"));
  Edit->ExportOffsets();
  const std::vector<std::string> Lines = CrLfLines(File("offsets.txt"));
  ASSERT_EQ(Lines.size(), 10u + 2 + 2 + 1);
  EXPECT_EQ(Lines[0], "0 // Number of waterlines");
  EXPECT_EQ(Lines[1], "2 // Number of stations");
  EXPECT_EQ(Lines[7], "10.000 // Length");
  EXPECT_EQ(Lines[9], "1.000 // Draft");
  EXPECT_EQ(Lines[10], std::string(8, ' '));
  EXPECT_EQ(Lines[11], std::string(8, ' '));
  // In the order of the stations: x, deck z, deck y, keel z, in 8-character fields.
  EXPECT_EQ(Lines[12], "2.500    2.000    0.000    0.000   ");
  EXPECT_EQ(Lines[13], "5.000    2.000    0.000    0.000   ");
  EXPECT_EQ(Lines[14], std::string(8, ' '));
}

TEST_F(HullDataExport, AStationThatMissesAWaterlineHasZeroThere) {
  MakeBarge();
  Edit->AddIntersection(fiWaterline, 1);
  Edit->AddIntersection(fiWaterline, 3);  // above the deck: no curve, not a column
  TVeskIntersection* High = Edit->AddIntersection(fiWaterline, 1.5f);
  ASSERT_NE(High, nullptr);
  TVeskTextLines Lines;
  WriteOffsets(*Model, Lines);
  ASSERT_EQ(Lines.size(), 10u + 4);
  EXPECT_EQ(Lines[0], "2 // Number of waterlines");
  EXPECT_EQ(Lines[10], std::string(8, ' ') + " 1.000    1.500   ");
  EXPECT_EQ(Lines[11], std::string(8, ' ') + " 0.000    0.000   ");  // the box's ends are not on the centre line
  EXPECT_EQ(Lines[12].substr(0, 26), "5.000    2.000    2.000   ");
}

TEST_F(HullDataExport, AForcedExtensionThatNamesAnotherFileAsksFirst) {
  MakeQuads(1, 1);
  { std::ofstream(File("hull.stl")) << "keep"; }
  for (const int Answer : {mrNo, mrYes}) {
    Messages.Answer(Answer);
    FileDialogs.Answer(File("hull.txt"));
    Edit->ExportSTL();
    ASSERT_FALSE(Messages.Shown.empty());
    EXPECT_NE(Messages.Shown.back().Text.find(File("hull.stl")), std::string::npos);
    EXPECT_EQ(ReadFile(File("hull.stl")) == "keep", Answer == mrNo);
  }
  EXPECT_FALSE(std::filesystem::exists(File("hull.txt")));
}

TEST_F(HullDataExport, CoordinatesAreTheRefinedPointsInFixedColumns) {
  MakeQuads(1, 1);
  FileDialogs.Answer(File("points"));
  Edit->ExportCoordinates();
  EXPECT_EQ(FileDialogs.Saved.at(0).FileName, "New model");
  const std::vector<std::string> Lines = CrLfLines(File("points.txt"));
  ASSERT_EQ(static_cast<int>(Lines.size()), Surface().FGetNumberOfPoints());
  ASSERT_FALSE(Lines.empty());
  EXPECT_EQ(Lines[0].size(), 38u);
  EXPECT_EQ(Lines[0].substr(0, 12), "    1.000000");
}

TEST_F(HullDataExport, AQuadIsTwoFacetsOfAFanFromItsFirstPoint) {
  MakeQuads(1, 1);
  Surface().Rebuild();
  const TVeskSubdivisionFace* Child = Surface().FGetControlFace(0)->Children[0];
  ASSERT_EQ(Child->FGetNumberOfPoints(), 4);
  TVeskTextLines Lines;
  WriteSTL(Surface(), Lines);
  auto Vertex = [&](int I) {
    const T3DCoordinate& P = Child->Points[I]->FGetCoordinate();
    return "      vertex " + FormatFloatTrimmed(4, P.X) + " " + FormatFloatTrimmed(4, P.Y) + " " +
           FormatFloatTrimmed(4, P.Z);
  };
  ASSERT_GT(Lines.size(), 15u);
  EXPECT_EQ(Lines[0], "solid");
  EXPECT_EQ(Lines[2], "    outer loop");
  EXPECT_EQ((std::vector<std::string>{Lines[3], Lines[4], Lines[5]}),
            (std::vector<std::string>{Vertex(0), Vertex(1), Vertex(2)}));
  EXPECT_EQ((std::vector<std::string>{Lines[10], Lines[11], Lines[12]}),
            (std::vector<std::string>{Vertex(0), Vertex(2), Vertex(3)}));
  EXPECT_EQ(Lines.back(), "endsolid");
}

}  // namespace
