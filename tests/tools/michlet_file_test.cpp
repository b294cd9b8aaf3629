// The Michlet input file as its writer makes it: a golden file, the number
// formats, the hull blocks of the three configurations, names that hold control
// characters, and a write that fails leaving the previous file alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/file_buffer.h"
#include "support/file_size_limit.h"
#include "support/test_folder.h"
#include "support/test_paths.h"
#include "tools/michlet_file.h"

namespace {

std::string ReadFile(const std::filesystem::path& Name) {
  std::ifstream In(Name, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

// A small file with a value of every kind; five stations of five waterlines.
TVeskMichletFile Sample() {
  TVeskMichletFile File;
  File.ProjectName = "Test barge";
  File.FileName = "/boats/Barge.vsk";
  File.Designer = "A. Designer";
  File.Configuration = mcMonohullAsCatamaran;
  File.Gravity = 9.807f;
  File.WaterDensity = 1.025f;
  File.Viscosity = 1.1867f;
  File.WaterDepth = 10000;
  File.StartSpeed = 1;
  File.EndSpeed = 5;
  File.SpeedCount = 50;
  File.SkinFrictionMethod = 1;
  File.R0 = 15;
  File.R1 = 50;
  File.Beta = 22.5f;
  File.Nr = 100;
  File.NBeta = 100;
  File.X0 = 15;
  File.X1 = 50;
  File.Y0 = -28.87f;
  File.Y1 = 28.87f;
  File.Nx = 100;
  File.Ny = 100;
  File.Volume = 2.6667f;
  File.Length = 10;
  File.Draft = 0.6f;
  File.Distance = 4;
  File.Offsets = {{0, 0, 0, 0, 0},
                  {0, 0.106f, 0.183f, 0.227f, 0.244f},
                  {0, 0.141f, 0.244f, 0.302f, 0.325f},
                  {0, 0.106f, 0.183f, 0.227f, 0.244f},
                  {0, 0, 0, 0, 0}};
  return File;
}

// The value line after the comment line Comment (counting from Occurrence 0).
std::string ValueAfter(const std::vector<std::string>& Lines, const std::string& Comment, int Occurrence = 0) {
  for (size_t i = 0; i + 1 < Lines.size(); ++i)
    if (Lines[i] == Comment && Occurrence-- == 0) return Lines[i + 1];
  ADD_FAILURE() << "no line " << Comment;
  return "";
}

int CountOf(const std::vector<std::string>& Lines, const std::string& Line) {
  return static_cast<int>(std::count(Lines.begin(), Lines.end(), Line));
}

TEST(MichletFile, TheWholeFileIsTheGoldenOne) {
  const std::filesystem::path Golden = TestDataDir() / "tools" / "michlet_golden.mlt";
  const std::filesystem::path Written = FreshTestFolder("tools") / "golden.mlt";
  SaveMichletFile(Written, MichletFileLines(Sample()));
  if (std::getenv("KORVA_WRITE_REFERENCES")) std::filesystem::copy_file(Written, Golden,
                                                                       std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(ReadFile(Written), ReadFile(Golden));
}

TEST(MichletFile, NumbersAreWrittenAsMichletReadsThem) {
  TVeskMichletFile File = Sample();
  File.Configuration = mcMonohull;
  File.Volume = 12345.68f;
  const std::vector<std::string> Lines = MichletFileLines(File);
  EXPECT_EQ(ValueAfter(Lines, "# Gravitational Acceleration (m/sec/sec) (min 9.6, max 9.9)"), "9.807000");
  EXPECT_EQ(ValueAfter(Lines, "# Water Depth (metres) (max=10000.0)"), "10000.0");
  EXPECT_EQ(ValueAfter(Lines, "# Water Density (kg/cubic metre) (min 995.0, max 1030.0)"), "1025.00");
  EXPECT_EQ(ValueAfter(Lines, "# Water Kin. Viscosity (sq. m/sec * 10^-6) (min 0.8, max 1.31)"), "1.18670");
  EXPECT_EQ(ValueAfter(Lines, "# Minimum Speed (m/sec) (min 0.01, max 39.9)"), "0.514");
  EXPECT_EQ(ValueAfter(Lines, "# Maximum Speed (m/sec) (max 40.0)"), "2.572");
  EXPECT_EQ(ValueAfter(Lines, "# Displacement Volume (cubic metres)"), "12345.6800");
  EXPECT_EQ(ValueAfter(Lines, "# Length (metres)"), "10.0000");
  EXPECT_EQ(ValueAfter(Lines, "# Draft (metres)"), "0.6000");
  EXPECT_EQ(ValueAfter(Lines, "# Beta"), "22.500");
  EXPECT_EQ(ValueAfter(Lines, "# y0"), "-28.870");
  EXPECT_EQ(ValueAfter(Lines, "# Offsets"), "0.000,0.000,0.000,0.000,0.000");
}

TEST(MichletFile, AMonohullHasOneBlockAndItsDistanceIsZero) {
  TVeskMichletFile File = Sample();
  File.Configuration = mcMonohull;
  File.Distance = 0;
  const std::vector<std::string> Lines = MichletFileLines(File);
  EXPECT_EQ(ValueAfter(Lines, "# Number of Hulls (1, 2,..., or 5)"), "1");
  EXPECT_EQ(CountOf(Lines, "# Offsets"), 1);
  EXPECT_EQ(CountOf(Lines, "# ============================ SECOND HULL ============================="), 0);
  EXPECT_EQ(ValueAfter(Lines, "# Lateral Separation Distance (metres) (0.0 for a monohull)"), "0.000");
}

TEST(MichletFile, AMonohullSentAsCatamaranGivesBothHullsTheWholeVolume) {
  const std::vector<std::string> Lines = MichletFileLines(Sample());
  EXPECT_EQ(ValueAfter(Lines, "# Number of Hulls (1, 2,..., or 5)"), "2");
  EXPECT_EQ(CountOf(Lines, "# ============================ FIRST HULL =============================="), 1);
  EXPECT_EQ(CountOf(Lines, "# ============================ SECOND HULL ============================="), 1);
  for (int Hull : {0, 1}) {
    EXPECT_EQ(ValueAfter(Lines, "# Displacement Volume (cubic metres)", Hull), "2.6667");
    EXPECT_EQ(ValueAfter(Lines, "# Offsets", Hull), "0.000,0.000,0.000,0.000,0.000");
  }
  // The first hull carries the distance between the two.
  const std::string Separation = "# Lateral Separation Distance (metres) (0.0 for a monohull)";
  EXPECT_EQ(ValueAfter(Lines, Separation, 0), "4.000");
  EXPECT_EQ(ValueAfter(Lines, Separation, 1), "0.0");
}

TEST(MichletFile, ACatamaransHullsCarryHalfTheVolumeEach) {
  TVeskMichletFile File = Sample();
  File.Configuration = mcCatamaran;
  File.Volume = 5.3334f;
  const std::vector<std::string> Lines = MichletFileLines(File);
  EXPECT_EQ(ValueAfter(Lines, "# Number of Hulls (1, 2,..., or 5)"), "2");
  EXPECT_EQ(ValueAfter(Lines, "# Displacement Volume (cubic metres)", 0), "2.6667");
  EXPECT_EQ(ValueAfter(Lines, "# Displacement Volume (cubic metres)", 1), "2.6667");
}

TEST(MichletFile, ControlCharactersInNamesBecomeBlanks) {
  TVeskMichletFile File = Sample();
  File.ProjectName = "Two\r\nlines";
  File.FileName = "tab\there.vsk";
  File.Designer = std::string("bell\a") + char(127);
  const std::vector<std::string> Lines = MichletFileLines(File);
  EXPECT_EQ(Lines[2], "# Project  : Two  lines");
  EXPECT_EQ(Lines[3], "# File     : tab here.vsk");
  EXPECT_EQ(Lines[4], "# Designer : bell  ");
  // The names add no lines to the file.
  EXPECT_EQ(Lines.size(), MichletFileLines(Sample()).size());
}

TEST(MichletFile, EveryLineEndsWithCarriageReturnAndLineFeed) {
  const std::filesystem::path Written = FreshTestFolder("tools") / "ends.mlt";
  const std::vector<std::string> Lines = MichletFileLines(Sample());
  SaveMichletFile(Written, Lines);
  const std::string Text = ReadFile(Written);
  size_t Ends = 0;
  for (size_t i = 0; i < Text.size(); ++i)
    if (Text[i] == '\n') {
      ++Ends;
      EXPECT_EQ(Text[i - 1], '\r');
    }
  EXPECT_EQ(Ends, Lines.size());
  EXPECT_EQ(Text.substr(Text.size() - 2), "\r\n");
}

TEST(MichletFile, AFailedWriteLeavesThePreviousFile) {
  const std::filesystem::path Target = FreshTestFolder("tools") / "kept.mlt";
  {
    std::ofstream Out(Target, std::ios::binary);
    Out << "previous";
  }
  {
    TFileSizeLimit Limit(100);
    EXPECT_THROW(SaveMichletFile(Target, MichletFileLines(Sample())), EFileError);
  }
  EXPECT_EQ(ReadFile(Target), "previous");
}

}  // namespace
