// The example designs through the exports of this folder's neighbours: their layers
// as patches and point grids, their surface as Wavefront OBJ read by another
// program (assimp), and the exchange file there and back.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "analysis/craft_analysis.h"
#include "foundation/file_buffer.h"
#include "geometry/subdivision/surface.h"
#include "model/display.h"
#include "model/exchange_file.h"
#include "model/model_file.h"
#include "example_fixture.h"
#include "model_fixture.h"
#include "support/obj_checks.h"
#include "support/patch_checks.h"

namespace {

namespace fs = std::filesystem;

class ExampleExports : public testing::TestWithParam<const char*> {
protected:
  void SetUp() override {
    OpenExample(Model, GetParam());
    if (HasFatalFailure()) return;
    Folder = TestOutputDir() / "example-exports" / GetParam();
    fs::create_directories(Folder);
  }

  TScriptedMessages Messages;
  TVeskCraft Model;
  fs::path Folder;
};

TEST_P(ExampleExports, EveryLayerSplitsIntoPatchesThatGridsCover) {
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  int Grids = 0;
  for (TVeskSubdivisionLayer* Layer : Surface.Layers()) {
    TFasterList<TVeskSubdivisionLayer> One;
    One.Add(Layer);
    int32_t Count = 0;
    TVeskFaceArray Patches;
    Surface.ExtractPatches(One, Count, Patches);
    int Cells = 0;
    for (const TVeskFaceGrid& Patch : Patches) {
      ExpectRectangularPatch(Patch);
      Cells += Patch.Rows * Patch.Columns;
      if (Patch.Faces[0][0]->FGetNumberOfPoints() != 4) continue;
      int32_t Columns = 0, Rows = 0;
      TVeskSubdivisionGrid Grid;
      ASSERT_TRUE(Surface.BuildPatchGrid(Patch, Columns, Grid, Rows)) << Layer->FGetName();
      ExpectGridOverPatch(Patch, Grid, Columns, Rows);
      ++Grids;
    }
    EXPECT_EQ(Cells, Layer->FGetVisible() ? Layer->FGetNumberOfFaces() : 0) << Layer->FGetName();
  }
  EXPECT_GT(Grids, 0);
  EXPECT_TRUE(Messages.Shown.empty());
}

// One run of the assimp command-line tool; its output, and whether it exited with 0.
bool RunAssimp(const std::string& Arguments, std::string& Output) {
  FILE* Pipe = popen(("assimp info " + Arguments + " 2>&1").c_str(), "r");
  if (!Pipe) return false;
  char Chunk[4096];
  for (size_t n; (n = fread(Chunk, 1, sizeof Chunk, Pipe)) > 0;) Output.append(Chunk, n);
  return pclose(Pipe) == 0;
}

long Figure(const std::string& Output, const std::string& Label) {
  std::smatch Match;
  const std::regex Pattern(Label + R"(:\s+(\d+))");
  return std::regex_search(Output, Match, Pattern) ? std::stol(Match[1]) : -1;
}

std::vector<double> Point(const std::string& Output, const std::string& Label) {
  std::smatch Match;
  const std::regex Pattern(Label + R"(\s+\(([-\d.e+]+) ([-\d.e+]+) ([-\d.e+]+)\))");
  if (!std::regex_search(Output, Match, Pattern)) return {};
  return {std::stod(Match[1]), std::stod(Match[2]), std::stod(Match[3])};
}

// The vertex texts the faces use, and their box.
struct TUsed {
  std::set<std::string> Vertices;
  std::vector<double> Min{1e30, 1e30, 1e30}, Max{-1e30, -1e30, -1e30};
};

TUsed UsedVertices(const TObjContents& Obj) {
  TUsed Used;
  for (const auto& Face : Obj.Faces)
    for (int n : Face) {
      const std::string& Text = Obj.Vertices[n - 1];
      Used.Vertices.insert(Text);
      double V[3];
      std::sscanf(Text.c_str(), "%lf %lf %lf", &V[0], &V[1], &V[2]);
      for (int k = 0; k < 3; ++k) {
        Used.Min[k] = std::min(Used.Min[k], V[k]);
        Used.Max[k] = std::max(Used.Max[k], V[k]);
      }
    }
  return Used;
}

TEST_P(ExampleExports, ObjFilesReadInAnotherProgram) {
  if (std::system("assimp version >/dev/null 2>&1") != 0) GTEST_SKIP() << "assimp (assimp-utils) is not installed";
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  for (bool ControlNet : {false, true})
    for (bool Mirror : {false, true}) {
      SCOPED_TRACE(std::string(ControlNet ? "control net" : "refined") + (Mirror ? ", both sides" : ", one side"));
      Surface.DrawMirror = Mirror;
      std::vector<std::string> Lines;
      Surface.ExportObj(ControlNet, Lines);
      ExpectObjMeansSurface(Surface, ControlNet, Lines);
      const fs::path File = Folder / (std::string(ControlNet ? "net" : "mesh") + (Mirror ? "_both" : "") + ".obj");
      {
        std::ofstream Out(File, std::ios::binary | std::ios::trunc);
        for (const std::string& Line : Lines) Out << Line << "\r\n";
      }
      const TObjContents Obj = ReadObj(Lines);
      std::string Raw, Processed;
      ASSERT_TRUE(RunAssimp("\"" + File.string() + "\" -r", Raw)) << Raw;
      EXPECT_EQ(Figure(Raw, "Faces"), static_cast<long>(Obj.Faces.size()));
      ASSERT_TRUE(RunAssimp("\"" + File.string() + "\"", Processed)) << Processed;
      const TUsed Used = UsedVertices(Obj);
      EXPECT_EQ(Figure(Processed, "Vertices"), static_cast<long>(Used.Vertices.size()));
      const std::vector<double> Min = Point(Processed, "Minimum point"), Max = Point(Processed, "Maximum point");
      ASSERT_EQ(Min.size(), 3u) << Processed;
      ASSERT_EQ(Max.size(), 3u) << Processed;
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(Min[k], Used.Min[k], 1e-4);
        EXPECT_NEAR(Max[k], Used.Max[k], 1e-4);
      }
    }
}

TEST_P(ExampleExports, ExchangeFileThereAndBack) {
  ASSERT_TRUE(SaveExchangeFile(Model, Folder / "hull.vxe"));
  TVeskCraft Again;
  AttachAnalysis(Again);
  ASSERT_TRUE(LoadExchangeFile(Again, Folder / "hull.vxe"));
  std::string Problem;
  EXPECT_TRUE(Again.GetSurface().CheckConsistency(&Problem)) << Problem;
  TVeskFileBuffer Sent, Got;
  Model.GetSurface().ExportVXE(Sent);
  Again.GetSurface().ExportVXE(Got);
  EXPECT_EQ(std::vector<uint8_t>(Got.Data(), Got.Data() + Got.Count()),
            std::vector<uint8_t>(Sent.Data(), Sent.Data() + Sent.Count()));
  Again.Rebuild();
  EXPECT_EQ(Again.GetSurface().FGetNumberOfFaces(), Model.GetSurface().FGetNumberOfFaces());
  EXPECT_TRUE(Messages.Shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleExports, testing::Values("yacht", "hardchine", "ship"));

}  // namespace
