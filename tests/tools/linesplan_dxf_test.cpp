// The lines plan as a DXF file: the entities of a model without sections, the
// numbers of the profile's base line, a small model byte for byte against a
// checked file, the proposed names, layer names DXF accepts, the curves' own
// sampling left alone, and the files of the example ship and the empty model read
// back by an independent reader (ezdxf).

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "foundation/safe_write.h"
#include "geometry/curves/spline.h"
#include "model/preferences.h"
#include "linesplan_fixture.h"
#include "platform/language_fixture.h"
#include "support/independent_reader.h"
#include "support/test_paths.h"
#include "tools/linesplan/dxf_export.h"

namespace fs = std::filesystem;

namespace {

// The entities of one kind, as (layer, first line index).
int Entities(const std::vector<std::string>& Lines, const std::string& Kind) {
  int Count = 0;
  for (size_t i = 0; i + 1 < Lines.size(); i += 2) Count += Lines[i] == "0" && Lines[i + 1] == Kind;
  return Count;
}

std::string ReadFile(const fs::path& Name) {
  std::ifstream In(Name, std::ios::binary);
  std::stringstream Text;
  Text << In.rdbuf();
  return Text.str();
}


TLinesplanDxf Export(TVeskCraft& Model, bool Mirror = false) {
  return LinesplanDxf(Model, LayoutLinesplan(Model, Mirror), Mirror);
}

TEST(LinesplanDxf, ModelWithoutSectionsOrCreases) {
  auto Model = MakeHullCraft();
  const TLinesplanDxf Dxf = Export(*Model);
  EXPECT_EQ(Entities(Dxf.Lines, "LINE"), 9);
  EXPECT_EQ(Entities(Dxf.Lines, "POLYLINE"), 0);
  EXPECT_EQ(Dxf.Lines.size(), 134u);
  const std::map<std::string, int> Expected{{"Base", 3}, {"DWL", 3}, {"Center", 3}};
  EXPECT_EQ(Dxf.EntityCounts, Expected);
  const std::vector<std::string> Head(Dxf.Lines.begin(), Dxf.Lines.begin() + 4);
  const std::vector<std::string> Tail(Dxf.Lines.end() - 4, Dxf.Lines.end());
  EXPECT_EQ(Head, (std::vector<std::string>{"0", "SECTION", "2", "ENTITIES"}));
  EXPECT_EQ(Tail, (std::vector<std::string>{"0", "ENDSEC", "0", "EOF"}));
}

TEST(LinesplanDxf, ProfileBaseLineOfTheBox) {
  auto Model = MakeBoxCraft();
  Model->GetPreferences().GridColor = clSilver;
  const TLinesplanDxf Dxf = Export(*Model);
  const std::vector<std::string> First(Dxf.Lines.begin() + 4, Dxf.Lines.begin() + 18);
  EXPECT_EQ(First, (std::vector<std::string>{"0", "LINE", "8", "Base", "62", "9", "10", "-0.25", "20", "0.0", "11",
                                             "10.25", "21", "0.0"}));
  // The design waterline in red at the draft 1.5.
  const std::vector<std::string> Second(Dxf.Lines.begin() + 18, Dxf.Lines.begin() + 32);
  EXPECT_EQ(Second, (std::vector<std::string>{"0", "LINE", "8", "DWL", "62", "1", "10", "-0.25", "20", "1.5", "11",
                                              "10.25", "21", "1.5"}));
}

TEST(LinesplanDxf, StationsAndMirrorByTheirViews) {
  auto Model = MakeBoxCraft();
  AddStation(*Model, 5);  // the split section
  AddStation(*Model, 2);
  AddButtock(*Model, 1);
  AddWaterline(*Model, 1);
  const TLinesplanDxf Plain = Export(*Model);
  // The station at the split in both body plans, the other in the aft one; both sides.
  EXPECT_EQ(Plain.EntityCounts.at("stations"), 2 * 2 + 2);
  EXPECT_EQ(Plain.EntityCounts.at("stationgrid"), 4);
  EXPECT_EQ(Plain.EntityCounts.at("buttockgrid"), 2 * 2 + 1);
  EXPECT_EQ(Plain.EntityCounts.at("waterlines"), 1);
  EXPECT_EQ(Plain.EntityCounts.at("wlgrid"), 3);
  const TLinesplanDxf Mirrored = Export(*Model, true);
  EXPECT_EQ(Mirrored.EntityCounts.at("buttockgrid"), 2 * 2 + 2);
  EXPECT_EQ(Mirrored.EntityCounts.at("waterlines"), 2);
  TVeskPointChains Creases;
  Model->GetSurface().ExtractCreaseLines(Creases);
  ASSERT_FALSE(Creases.empty());
  EXPECT_EQ(Mirrored.EntityCounts.at("Knuckle_lines") - Plain.EntityCounts.at("Knuckle_lines"),
            static_cast<int>(Creases.size()))
      << "each crease line mirrored in the plan";
  // With a diagonal the plan has no mirror, whatever the switch says.
  AddDiagonal(*Model, 2);
  const TLinesplanDxf WithDiagonal = Export(*Model, true);
  EXPECT_EQ(WithDiagonal.EntityCounts.at("buttockgrid"), 2 * 2 + 1);
  EXPECT_EQ(WithDiagonal.EntityCounts.at("Diagonals"), Model->GetDiagonal(0)->GetCount());
  EXPECT_EQ(WithDiagonal.EntityCounts.at("diagonalgrid"), 4 * Model->GetDiagonal(0)->GetCount());
}

// The quad, one section of each kind: the file as checked by hand (layout
// P1 = (-0.3 + s + 1, -1.4) with m = 0.4, s = (4 - 4 - 1.2) / 3 = -0.4 ...).
TEST(LinesplanDxf, QuadMatchesItsCheckedFile) {
  auto Model = MakeQuadCraft();
  const TLinesplanDxf Dxf = Export(*Model);
  const fs::path Written = TestOutputDir() / "linesplan_quad.dxf";
  SafeWriteLines(Written, Dxf.Lines);
  const fs::path Golden = TestDataDir() / "tools" / "linesplan_quad.dxf";
  if (std::getenv("KORVA_WRITE_REFERENCES")) fs::copy_file(Written, Golden, fs::copy_options::overwrite_existing);
  EXPECT_TRUE(ReadFile(Written) == ReadFile(Golden)) << "compare " << Written << " with " << Golden;
}

// A diagonal plane of a damaged file that meets the centre plane nowhere gives
// its developed curve but no trace, and no number in the file is infinite.
TEST(LinesplanDxf, DiagonalWithoutHeightHasNoTrace) {
  auto Model = MakeBoxCraft();
  AddSection(*Model, fiDiagonal, SetPlane(0, 1, 0, -1));
  const TLinesplanDxf Dxf = Export(*Model);
  EXPECT_EQ(Dxf.EntityCounts.count("diagonalgrid"), 0u);
  EXPECT_GT(Dxf.EntityCounts.at("Diagonals"), 0);
  for (const std::string& Line : Dxf.Lines) {
    EXPECT_EQ(Line.find("inf"), std::string::npos);
    EXPECT_EQ(Line.find("nan"), std::string::npos);
  }
}

TEST(LinesplanDxf, ProposedFileNames) {
  EXPECT_EQ(LinesplanDxfFileName("/models/boat.v2.vsk"), "boat");
  EXPECT_EQ(LinesplanDxfFileName("/models/boat.vsk"), "boat_Linesplan");
  EXPECT_EQ(LinesplanBitmapPath("/export", "/models/boat.v2.vsk"), fs::path("/export/boat.v2_Linesplan.bmp"));
}

TEST(LinesplanDxf, LayerNamesWithoutForbiddenCharacters) {
  EXPECT_EQ(LinesplanLayerName("Base"), "Base");
  EXPECT_EQ(LinesplanLayerName("a<b>c/d\\e\"f:g;h?i*j|k=l`m\tn\x01o"), "a_b_c_d_e_f_g_h_i_j_k_l_m_n_o");
  EXPECT_EQ(LinesplanLayerName("Linie, Basis"), "Linie, Basis");
}

// The layers of base line, design waterline and centreline carry the texts of the
// current language, with what DXF forbids in names replaced.
TEST(LinesplanDxf, LayerNamesInTheCurrentLanguage) {
  const TCurrentLanguage Dutch("Nederlands", {{"User", {{"User0184", "Basis"}, {"User0185", "KWL: ontwerp"},
                                                        {"User0245", "Hart"}}}});
  ASSERT_NE(Dutch.Language, nullptr);
  auto Model = MakeHullCraft();
  const std::map<std::string, int> Expected{{"Basis", 3}, {"KWL_ ontwerp", 3}, {"Hart", 3}};
  EXPECT_EQ(Export(*Model).EntityCounts, Expected);
}

TEST(LinesplanDxf, CurvesKeepTheirFragmentCounts) {
  auto Model = MakeBoxCraft();
  AddStation(*Model, 3)->Rebuild();
  AddButtock(*Model, 1)->Rebuild();
  for (TVeskIntersection* S : {Model->GetStation(0), Model->GetButtock(0)})
    for (TVeskSpline* Curve : S->Items) Curve->FSetFragments(37);
  Export(*Model);
  for (TVeskIntersection* S : {Model->GetStation(0), Model->GetButtock(0)})
    for (TVeskSpline* Curve : S->Items) EXPECT_EQ(Curve->FGetFragments(), 37);
}

// An independent reader: ezdxf's audit finds no errors, and its entities per layer
// and the extent of their points are those of our writer and our layout.
void ExpectEzdxfReads(TVeskCraft& Model, const std::string& Name) {
  const TLinesplanLayout Layout = LayoutLinesplan(Model, false);
  const TLinesplanDxf Dxf = LinesplanDxf(Model, Layout, false);
  const fs::path File = TestOutputDir() / (Name + ".dxf"), Counts = TestOutputDir() / (Name + "_counts.json");
  SafeWriteLines(File, Dxf.Lines);
  {
    std::ofstream Out(Counts);
    Out << "{";
    bool First = true;
    for (const auto& [Layer, Count] : Dxf.EntityCounts) {
      Out << (First ? "" : ", ") << "\"" << Layer << "\": " << Count;
      First = false;
    }
    Out << "}";
  }
  const std::string Audit = CommandOutput("/usr/bin/python3 -m ezdxf audit \"" + File.string() + "\" 2>&1");
  EXPECT_NE(Audit.find("No errors found"), std::string::npos) << Audit;
  std::ostringstream Check;
  Check << "/usr/bin/python3 \"" << (TestDataDir() / "tools" / "check_linesplan_dxf.py").string() << "\" \""
        << File.string() << "\" \"" << Counts.string() << "\" " << Layout.SheetMin.X << " " << Layout.SheetMin.Y << " "
        << Layout.SheetMax.X << " " << Layout.SheetMax.Y << " 2>&1";
  const std::string Result = CommandOutput(Check.str() + "; echo status=$?");
  EXPECT_NE(Result.find("status=0"), std::string::npos) << Check.str() << "\n" << Result;
}

TEST(LinesplanDxf, ExampleShipReadByEzdxf) {
  auto Model = LoadExample("ship");
  ASSERT_GT(Model->GetStationCount(), 0);
  ExpectEzdxfReads(*Model, "linesplan_ship");
}

TEST(LinesplanDxf, EmptyModelReadByEzdxf) {
  auto Model = MakeHullCraft();
  ExpectEzdxfReads(*Model, "linesplan_empty");
}

}  // namespace
