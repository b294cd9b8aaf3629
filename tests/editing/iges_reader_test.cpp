// The IGES reader on files written by DRAW (OCCT), on files built here record by
// record, and on damaged ones.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "editing/formats/iges_reader.h"
#include "support/scripted_messages.h"
#include "support/test_paths.h"

namespace {

constexpr char MetreGlobal[] =
    ",,4Htest,8Hfile.igs,4Htest,4Htest,32,308,15,308,15,,1.,6,1HM,1,0.01,15H20250101.000000,1E-07,10.,"
    "4Htest,,11,0,15H20250101.000000;";

struct TEntity {
  std::string Parameters;
  int Type = 126;
  int Use = 0;
};

// A file of 80-column records: data in columns 1-72, the section letter in 73 and
// the record number in 74-80.
class TIgesFile {
public:
  TIgesFile(const std::string& Global, const std::vector<TEntity>& Entities) {
    Add('S', "Built by the IGES reader test");
    for (size_t i = 0; i < Global.size(); i += 72) Add('G', Global.substr(i, 72));
    std::vector<int> Pointers, Counts;
    std::vector<std::string> Parameters;
    for (size_t e = 0; e < Entities.size(); ++e) {
      Pointers.push_back(static_cast<int>(Parameters.size()) + 1);
      const std::string& Text = Entities[e].Parameters;
      for (size_t i = 0; i < Text.size(); i += 64) Parameters.push_back(Fit(Text.substr(i, 64), 65) + Number(2 * e + 1, 7));
      Counts.push_back(static_cast<int>(Parameters.size()) + 1 - Pointers.back());
    }
    for (size_t e = 0; e < Entities.size(); ++e) {
      DirectoryLines.push_back(Lines + 1);
      const std::string Use = Entities[e].Use < 10 ? "0" + std::to_string(Entities[e].Use) : std::to_string(Entities[e].Use);
      Add('D', Number(Entities[e].Type, 8) + Number(Pointers[e], 8) + std::string(48, ' ') + "0000" + Use + "00");
      Add('D', Number(Entities[e].Type, 8) + Number(0, 8) + Number(0, 8) + Number(Counts[e], 8) + Number(0, 8));
    }
    for (const std::string& Record : Parameters) Add('P', Record);
    Add('T', "S      1G      1D      1P      1");
  }

  std::string Text;
  std::vector<int> DirectoryLines;

private:
  static std::string Fit(std::string Data, size_t Width) {
    Data.resize(Width, ' ');
    return Data;
  }
  static std::string Number(size_t Value, int Width) {
    char Buffer[32];
    std::snprintf(Buffer, sizeof Buffer, "%*zu", Width, Value);
    return Buffer;
  }
  void Add(char Section, const std::string& Data) {
    Text += Fit(Data, 72) + Section + Number(++Counts[static_cast<unsigned char>(Section)], 7) + "\n";
    ++Lines;
  }
  int Lines = 0;
  int Counts[256] = {};
};

// A curve with K + 1 control points of degree M; the parameters after the control
// points (range and normal) follow as DRAW writes them.
std::string Curve(int K, int M, const std::string& Knots, const std::string& Weights, const std::string& Points) {
  return "126," + std::to_string(K) + "," + std::to_string(M) + ",0,0,1,0," + Knots + "," + Weights + "," + Points +
         ",0.,1.,0.,0.,1.;";
}

const std::string Cubic = Curve(3, 3, "0.,0.,0.,0.,1.,1.,1.,1.", "1.,1.,1.,1.", "0.,0.,0.,1.,1.,0.,2.,1.,0.,3.,0.,0.");

struct TLoaded {
  std::unique_ptr<TVeskIGESList> List = std::make_unique<TVeskIGESList>();
  std::vector<std::string> Messages;
  TVeskIgesEntity_126& Curve(int Index) const { return dynamic_cast<TVeskIgesEntity_126&>(*List->GetEntity(Index)); }
};

TLoaded Load(const std::string& Bytes, TVeskUnitSystem Units = usMetric) {
  TScriptedMessages Messages;
  TLoaded Loaded;
  Loaded.List->ModelUnits = Units;
  Loaded.List->LoadFromBytes(Bytes);
  for (const TMessageRequest& Request : Messages.Shown) Loaded.Messages.push_back(Request.Text);
  return Loaded;
}

void ExpectPoint(const T3DCoordinate& P, double X, double Y, double Z, double Tolerance = 1e-6) {
  EXPECT_NEAR(P.X, X, Tolerance);
  EXPECT_NEAR(P.Y, Y, Tolerance);
  EXPECT_NEAR(P.Z, Z, Tolerance);
}

}  // namespace

TEST(IgesReader, DrawFilesInMetresAndMillimetresGiveTheSameCurves) {
  for (const char* Name : {"curves_m.igs", "curves_mm.igs"}) {
    SCOPED_TRACE(Name);
    std::string Bytes;
    ASSERT_TRUE(ReadFileBytes(TestDataDir() / "editing" / Name, Bytes));
    TLoaded Loaded = Load(Bytes);
    EXPECT_TRUE(Loaded.Messages.empty());
    ASSERT_EQ(Loaded.List->Count(), 2);
    EXPECT_EQ(Loaded.Curve(0).GetDegree(), 3);
    EXPECT_EQ(Loaded.Curve(0).GetCount(), 4);
    ExpectPoint(Loaded.Curve(0).GetPoint(0.5L), 1.5, 0.75, 0);
    ExpectPoint(Loaded.Curve(1).GetPoint(0.5L), 1, 2.0 / 3, 0);
    ExpectPoint(Loaded.Curve(1).GetPoint(1), 2, 0, 0);

    TLoaded Imperial = Load(Bytes, usImperial);
    ExpectPoint(Imperial.Curve(0).GetPoint(0.5L), 1.5 / 0.304801, 0.75 / 0.304801, 0, 1e-5);
  }
}

TEST(IgesReader, DelimitersComeFromTheStartOfTheGlobalSection) {
  struct TCase {
    std::string Start;
    char Parameter, Record;
  };
  const TCase Cases[] = {
      {",,", ',', ';'}, {"1H,,1H;,", ',', ';'}, {"1H//1H;/", '/', ';'}, {",1H:,", ',', ':'}, {"1H,,,", ',', ';'}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Start);
    TLoaded Loaded = Load(TIgesFile(Case.Start + "4Htest;", {}).Text);
    EXPECT_EQ(Loaded.List->GetParameterDelimiter(), Case.Parameter);
    EXPECT_EQ(Loaded.List->GetRecordDelimiter(), Case.Record);
    EXPECT_TRUE(Loaded.Messages.empty());
  }
  for (const char* Start : {"1H", "X,,", "2H,,,"}) {
    TLoaded Loaded = Load(TIgesFile(Start, {{Cubic}}).Text);
    EXPECT_EQ(Loaded.List->Count(), 0) << Start;
    EXPECT_EQ(Loaded.Messages, std::vector<std::string>{"Invalid parameter delimiter!"}) << Start;
  }
}

TEST(IgesReader, RecordsAreEightyColumnsWhateverTheLines) {
  TIgesFile File(MetreGlobal, {{Cubic}});
  // Two records in one line, CR LF line ends, and a line of 160 characters.
  std::string Joined;
  for (size_t Start = 0; Start < File.Text.size();) {
    const size_t End = File.Text.find('\n', Start);
    Joined += File.Text.substr(Start, End - Start);
    if ((Start / 81) % 2 == 1) Joined += "\r\n";
    Start = End + 1;
  }
  TLoaded Loaded = Load(Joined);
  EXPECT_EQ(Loaded.List->Count(), 1);
  EXPECT_TRUE(Loaded.Messages.empty());
  EXPECT_EQ(Loaded.List->DirectorySection().size(), 2u);
}

TEST(IgesReader, OtherEntitiesAndParameterSpaceCurvesAreSkipped) {
  TLoaded Lines = Load(TIgesFile(MetreGlobal, {{"110,0.,0.,0.,1.,1.,1.;", 110}}).Text);
  EXPECT_EQ(Lines.List->Count(), 0);
  EXPECT_TRUE(Lines.Messages.empty());
  TLoaded OnSurface = Load(TIgesFile(MetreGlobal, {{Cubic, 126, 5}, {Cubic}}).Text);
  EXPECT_EQ(OnSurface.List->Count(), 1);
}

TEST(IgesReader, CurveProbes) {
  // Knots 0 .. 10 are scaled to 0 .. 1; the curve runs from its first control point
  // to its last.
  TLoaded Scaled = Load(TIgesFile(MetreGlobal, {{Curve(3, 3, "0.,0.,0.,0.,10.,10.,10.,10.", "1.,1.,1.,1.",
                                                        "0.,0.,0.,1.,1.,0.,2.,1.,0.,3.,0.,0.")}})
                            .Text);
  TVeskIgesEntity_126& Cubic = Scaled.Curve(0);
  ExpectPoint(Cubic.GetPoint(0), 0, 0, 0);
  ExpectPoint(Cubic.GetPoint(1), 3, 0, 0);
  EXPECT_EQ(Cubic.GetKnots(), (std::vector<float>{0, 0, 0, 0, 1, 1, 1, 1}));
  EXPECT_EQ(Cubic.FindSpan(0.5L), 3);

  // Two control points declared with degree 3 make a line (on the first four knots).
  TLoaded Lowered = Load(TIgesFile(MetreGlobal, {{Curve(1, 3, "0.,0.,1.,1.,1.,1.", "1.,1.", "0.,0.,0.,2.,4.,0.")}}).Text);
  Lowered.Curve(0).NormalizeKnots();
  EXPECT_EQ(Lowered.Curve(0).GetDegree(), 1);
  ExpectPoint(Lowered.Curve(0).GetPoint(0.25L), 0.5, 1, 0);

  // Interior knots, and exponents written with D.
  TLoaded Spans = Load(TIgesFile(MetreGlobal, {{Curve(4, 3, "0.,0.,0.,0.,0.5,1.,1.,1.,1.", "1.,1.,1.,1.,1.",
                                                       "0.,0.,0.,1.D0,1.,0.,2.,1.,0.,3.,0.,0.,0.4D1,0.,0.")}})
                           .Text);
  TVeskIgesEntity_126& Spline = Spans.Curve(0);
  EXPECT_EQ(Spline.GetControlPoints()[4].X, 4);
  Spline.NormalizeKnots();
  EXPECT_EQ(Spline.FindSpan(0.25L), 3);
  EXPECT_EQ(Spline.FindSpan(0.5L), 4);
  EXPECT_EQ(Spline.FindSpan(1), 4);
  const std::vector<long double> Basis = Spline.BasisFunctions(3, 0.25L);
  long double Sum = 0;
  for (long double N : Basis) Sum += N;
  EXPECT_NEAR(static_cast<double>(Sum), 1.0, 1e-12);
  ExpectPoint(Spline.GetPoint(1), 4, 0, 0);
}

TEST(IgesReader, UnitsOfTheGlobalSection) {
  struct TCase {
    std::string Flag, Name;
    TVeskUnitSystem Model;
    double Scale;
  };
  const TCase Cases[] = {
      {"6", "1HM", usMetric, 1},          {"2", "2HMM", usMetric, 0.001},     {"1", "2HIN", usMetric, 0.0254},
      {"3", "4HINCH", usMetric, 0.0254},  {"3", "2Hcm", usMetric, 0.01},      {"4", "2HFT", usImperial, 1},
      {"4", "2HFT", usMetric, 0.3048},  {"6", "1HM", usImperial, 1 / 0.304801},
      {"10", "2HCM", usMetric, 0.01},     {"99", "1HM", usMetric, 1},         {"", "", usMetric, 1},
      {"3", "5HFURLS", usMetric, 1},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Flag + " " + Case.Name);
    // The file name holds a comma and a semicolon, which a Hollerith string keeps.
    const std::string Global = ",,4Htest,8Hf,;e.igs,4Htest,4Htest,32,308,15,308,15,,1.," + Case.Flag + "," +
                               Case.Name + ",1,0.01,15H20250101.000000;";
    TLoaded Loaded = Load(TIgesFile(Global, {{Cubic}}).Text, Case.Model);
    EXPECT_NEAR(static_cast<double>(Loaded.List->GetUnitScale()), Case.Scale, 1e-12);
    ASSERT_EQ(Loaded.List->Count(), 1);
    EXPECT_NEAR(Loaded.Curve(0).GetControlPoints()[3].X, 3 * Case.Scale, 1e-5);
  }
}

TEST(IgesReader, DamagedCurvesAreSkippedAndToldOnce) {
  const std::string Points = "0.,0.,0.,1.,1.,0.,2.,1.,0.,3.,0.,0.";
  const std::string Knots = "0.,0.,0.,0.,1.,1.,1.,1.";
  std::string BadReals = "126,3,3,0,0,1,0";
  for (int i = 0; i < 100000; ++i) BadReals += ",x";
  struct TCase {
    const char* What;
    std::string Parameters;
  };
  const TCase Cases[] = {
      {"count of 2^31 - 1", "126,2147483647,3,0,0,1,0," + Knots},
      {"degree of 2^31 - 1", "126,3,2147483647,0,0,1,0," + Knots},
      {"negative count", "126,-2,3,0,0,1,0," + Knots},
      {"too few parameters", Curve(3, 3, Knots, "1.,1.,1.,1.", "0.,0.,0.").substr(0, 60)},
      {"falling knots", Curve(3, 3, "0.,0.,0.,1.,0.,1.,1.,1.", "1.,1.,1.,1.", Points)},
      {"a knot that is no number", Curve(3, 3, "0.,0.,0.,0.,nan,1.,1.,1.", "1.,1.,1.,1.", Points)},
      {"a weight of 0", Curve(3, 3, Knots, "1.,0.,1.,1.", Points)},
      {"a negative weight", Curve(3, 3, Knots, "1.,-1.,1.,1.", Points)},
      {"a coordinate beyond 1e9", Curve(3, 3, Knots, "1.,1.,1.,1.", "0.,0.,0.,1.,1.,0.,2.,1.,0.,3.,2.D9,0.")},
      {"not a curve", "110,0.,0.,0.,1.,1.,1.;"},
      {"100,000 bad reals", BadReals},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    TIgesFile File(MetreGlobal, {{Case.Parameters}, {Case.Parameters}, {Cubic}});
    TLoaded Loaded = Load(File.Text);
    EXPECT_EQ(Loaded.List->Count(), 1);
    EXPECT_EQ(Loaded.Messages, std::vector<std::string>{"Invalid curve in line " + std::to_string(File.DirectoryLines[0])});
  }
}

TEST(IgesReader, CurvesWithoutLengthAndBadDegrees) {
  TLoaded Equal = Load(TIgesFile(MetreGlobal, {{Curve(3, 3, "2.,2.,2.,2.,2.,2.,2.,2.", "1.,1.,1.,1.",
                                                        "0.,0.,0.,1.,1.,0.,2.,1.,0.,3.,0.,0.")}})
                           .Text);
  EXPECT_EQ(Equal.List->Count(), 0);
  EXPECT_TRUE(Equal.Messages.empty());

  auto Repeat = [](const std::string& Value, int Count) {
    std::string Text = Value;
    for (int i = 1; i < Count; ++i) Text += "," + Value;
    return Text;
  };
  // Degree 0, and degree 100 with enough control points.
  for (const std::string& Parameters :
       {Curve(1, 0, "0.,0.5,1.", "1.,1.", "0.,0.,0.,1.,0.,0."),
        Curve(100, 100, Repeat("0.", 101) + "," + Repeat("1.", 101), Repeat("1.", 101), Repeat("1.,2.,3.", 101))}) {
    TLoaded Loaded = Load(TIgesFile(MetreGlobal, {{Parameters}}).Text);
    ASSERT_EQ(Loaded.List->Count(), 1);
    try {
      Loaded.Curve(0).NormalizeKnots();
      ADD_FAILURE() << "degree " << Loaded.Curve(0).GetDegree() << " accepted";
    } catch (const EImportError& Error) {
      EXPECT_STREQ(Error.what(), "Invalid degree.");
    }
  }
}

TEST(IgesReader, FileProbes) {
  // Records of an unknown section are told once, with the first line.
  TIgesFile File(MetreGlobal, {{Cubic}});
  std::string Bytes = File.Text;
  Bytes.insert(0, std::string(72, ' ') + "X      1\n" + std::string(72, ' ') + "Y      2\n");
  TLoaded Loaded = Load(Bytes);
  EXPECT_EQ(Loaded.List->Count(), 1);
  EXPECT_EQ(Loaded.Messages, std::vector<std::string>{"Invalid character in line 1"});

  // A line of a megabyte is 13,108 records of an unknown section, told once.
  TLoaded Long = Load(std::string(1 << 20, 'x') + "\n" + File.Text);
  EXPECT_EQ(Long.List->Count(), 1);
  EXPECT_EQ(Long.Messages, std::vector<std::string>{"Invalid character in line 1"});

  // A directory entry whose parameters lie beyond the section, or that points into
  // another curve's records.
  std::string Shifted = File.Text;
  const size_t Pointer = Shifted.find("     126       1");
  Shifted.replace(Pointer, 16, "     126    9999");
  EXPECT_EQ(Load(Shifted).List->Count(), 0);

  TScriptedMessages Messages;
  TVeskIGESList List;
  List.LoadFromFile((TestOutputDir() / "no such file.igs").string());
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, "File " + (TestOutputDir() / "no such file.igs").string() + " does not exist.");
}

TEST(IgesReader, OverlappingParameterRecordsAreReadOnce) {
  TIgesFile File(MetreGlobal, {{Cubic}, {Cubic}});
  std::string Bytes = File.Text;
  // The second entry points at the first one's records.
  const size_t Second = Bytes.find("     126       3");
  ASSERT_NE(Second, std::string::npos);
  Bytes.replace(Second, 16, "     126       1");
  TLoaded Loaded = Load(Bytes);
  EXPECT_EQ(Loaded.List->Count(), 1);
  EXPECT_EQ(Loaded.Messages.size(), 1u);
}
