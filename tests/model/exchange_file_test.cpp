// The exchange file as a whole: header and net written and read back, what a read
// takes and what it leaves, and hostile files of every kind.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "analysis/craft_analysis.h"
#include "foundation/file_buffer.h"
#include "foundation/user_strings.h"
#include "geometry/subdivision/surface.h"
#include "model/critical_point.h"
#include "model/exchange_file.h"
#include "model/model_file.h"
#include "model/project_settings.h"
#include "model_fixture.h"

namespace {

namespace fs = std::filesystem;
using TBytes = std::vector<uint8_t>;

TBytes FileBytes(const fs::path& File) {
  std::ifstream Stream(File, std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& File, const TBytes& Bytes) {
  std::ofstream Stream(File, std::ios::binary | std::ios::trunc);
  Stream.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
}

TBytes RecordBytes(TVeskCraft& Model) {
  TVeskFileBuffer Buffer;
  TVeskModelFile::WriteRecord(Model, Buffer, false);
  return TBytes(Buffer.Data(), Buffer.Data() + Buffer.Count());
}

TBytes ExchangeBytes(TVeskCraft& Model) {
  TVeskFileBuffer Buffer;
  WriteExchangeFile(Model, Buffer);
  return TBytes(Buffer.Data(), Buffer.Data() + Buffer.Count());
}

bool ReadBytes(TVeskCraft& Model, const TBytes& Bytes) {
  TVeskFileBuffer Buffer;
  Buffer.WriteBytes(Bytes.data(), static_cast<int>(Bytes.size()));
  return ReadExchangeFile(Model, Buffer);
}

TVeskCriticalPoint* AddCriticalPoint(TVeskCraft& Model, const std::string& Name, const T3DCoordinate& P, uint8_t Type) {
  auto* Point = TVeskCraftBase::Make<TVeskCriticalPoint>(&Model);
  Model.CriticalPoints.Add(Point);
  Point->SetName(Name);
  Point->SetPosition(P);
  Point->SetPointType(Type);
  return Point;
}

// A hull-like grid of two layers, particulars, a precision, two critical points.
void FillModel(TVeskCraft& Model) {
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  TVeskCoordinateGrid Grid(4, TVeskCoordinateArray(3));
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) Grid[i][j] = SetCoordinate(i * 2.0f, j * 0.8f, 0.2f * j * j + 0.05f * i);
  Surface.ImportGrid(Grid, 3, true, Surface.FGetActiveLayer(), 4);
  Surface.FGetLayer(0)->FSetName("Bottom");
  TVeskSubdivisionLayer* Deck = Surface.AddNewLayer();
  TVeskCoordinateArray Corners = {SetCoordinate(0, 1.6f, 0.8f), SetCoordinate(2, 1.6f, 0.85f), SetCoordinate(1, 2.4f, 1)};
  Surface.AddControlFace(Corners, 3);
  Deck->FSetSymmetric(false);
  Surface.FGetControlPoint(2)->FSetSelected(true);
  TVeskProjectSettings& Settings = Model.GetProjectSettings();
  Settings.SetProjectName("Exchange");
  Settings.SetDesigner("Designer");
  Settings.SetCreatedBy("Yard");
  Settings.SetComment("A comment");
  Settings.SetLength(6.0f);
  Settings.SetBeam(2.5f);
  Settings.SetDraft(0.4f);
  Settings.SetWaterDensity(1.0f);
  Settings.SetAppendageCoefficient(1.02f);
  Model.SetPrecision(fpHigh);
  AddCriticalPoint(Model, "Vent", SetCoordinate(2, 0.5f, 1.2f), 1);
  // A type of another program is kept as it was stored.
  AddCriticalPoint(Model, "Odd", SetCoordinate(3, -0.5f, 1.0f), 7);
}

class ExchangeFile : public testing::Test {
protected:
  void SetUp() override {
    UseEmptyConfigFolder();
    AttachAnalysis(Source);
    AttachAnalysis(Target);
    FillModel(Source);
    Folder = TestOutputDir() / "exchange" / testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(Folder);
    fs::create_directories(Folder);
  }

  // Target as a design with something of its own, saved and of an older version.
  void GiveTargetADesign() {
    TVeskCoordinateArray Corners = {SetCoordinate(0, 0, 0), SetCoordinate(1, 0, 0), SetCoordinate(1, 1, 0)};
    Target.GetSurface().AddControlFace(Corners, 3);
    AddCriticalPoint(Target, "Own", SetCoordinate(1, 1, 1), 0);
    Target.SetFileVersion(fv260);
    Target.SetFileChanged(false);
  }

  TScriptedMessages Messages;
  TVeskCraft Source, Target;
  fs::path Folder;
};

TEST_F(ExchangeFile, IsCompressedOnDiskAndStartsWithItsVersion) {
  ASSERT_TRUE(SaveExchangeFile(Source, Folder / "hull.txt"));
  const TBytes Bytes = FileBytes(Folder / "hull.vxe");
  ASSERT_GT(Bytes.size(), 6u);
  EXPECT_EQ(TBytes(Bytes.begin(), Bytes.begin() + 5), (TBytes{0x2F, 0x23, 0x24, 0x26, 0x2F}));
  TVeskFileBuffer Buffer;
  Buffer.LoadFromFile(Folder / "hull.vxe");
  ASSERT_TRUE(Buffer.Compressed());
  Buffer.Decompress();
  EXPECT_EQ(Buffer.Data()[0], 0x1D);
  EXPECT_EQ(TBytes(Buffer.Data(), Buffer.Data() + Buffer.Count()), ExchangeBytes(Source));
}

TEST_F(ExchangeFile, ReadTakesTheNetParticularsAndPrecisionAndAddsTheCriticalPoints) {
  GiveTargetADesign();
  ASSERT_TRUE(SaveExchangeFile(Source, Folder / "hull.vxe"));
  ASSERT_TRUE(LoadExchangeFile(Target, Folder / "hull.vxe"));
  EXPECT_TRUE(Messages.Shown.empty());
  std::string Problem;
  EXPECT_TRUE(Target.GetSurface().CheckConsistency(&Problem)) << Problem;

  TVeskFileBuffer SourceNet, TargetNet;
  Source.GetSurface().ExportVXE(SourceNet);
  Target.GetSurface().ExportVXE(TargetNet);
  EXPECT_EQ(TBytes(TargetNet.Data(), TargetNet.Data() + TargetNet.Count()),
            TBytes(SourceNet.Data(), SourceNet.Data() + SourceNet.Count()));
  EXPECT_EQ(Target.GetSurface().FGetLayer(1)->StoredName(), "Layer 1");
  EXPECT_EQ(Target.GetSurface().FGetNumberOfSelectedControlPoints(), 1);

  const TVeskMainParticulars Got = Target.GetProjectSettings().GetMainParticulars();
  const TVeskMainParticulars Sent = Source.GetProjectSettings().GetMainParticulars();
  EXPECT_EQ(Got.ProjectName, "Exchange");
  EXPECT_EQ(Got.Designer, Sent.Designer);
  EXPECT_EQ(Got.CreatedBy, Sent.CreatedBy);
  EXPECT_EQ(Got.Comment, Sent.Comment);
  EXPECT_EQ(Got.Length, 6.0f);
  EXPECT_EQ(Got.Beam, 2.5f);
  EXPECT_EQ(Got.Draft, 0.4f);
  EXPECT_EQ(Got.WaterDensity, 1.0f);
  EXPECT_EQ(Got.AppendageCoefficient, 1.02f);
  EXPECT_TRUE(Got.MainParticularsSet);
  EXPECT_EQ(Target.GetPrecision(), fpHigh);
  EXPECT_EQ(Target.GetSurface().FGetDesiredSubdivisionLevel(), fpHigh + 1);

  ASSERT_EQ(Target.GetCriticalPointCount(), 3);
  EXPECT_EQ(Target.GetCriticalPoint(0)->GetName(), "Own");
  EXPECT_EQ(Target.GetCriticalPoint(1)->GetName(), "Vent");
  EXPECT_EQ(Target.GetCriticalPoint(1)->GetPointType(), 1);
  EXPECT_EQ(Target.GetCriticalPoint(2)->GetPointType(), 7);
  EXPECT_EQ(Target.GetCriticalPoint(2)->GetPosition().Y, -0.5f);

  // The commands around the read decide about these.
  EXPECT_EQ(Target.GetFileVersion(), fv260);
  EXPECT_FALSE(Target.GetFileChanged());
  EXPECT_EQ(Target.GetActiveControlPoint(), nullptr);
}

TEST_F(ExchangeFile, ASecondWriteGivesTheSameBytes) {
  const TBytes First = ExchangeBytes(Source);
  EXPECT_EQ(ExchangeBytes(Source), First);
  ASSERT_TRUE(ReadBytes(Target, First));
  EXPECT_EQ(ExchangeBytes(Target), First);
}

TEST_F(ExchangeFile, UnitsComeAsStoredWithoutConvertingTheDesign) {
  TVeskMainParticulars Imperial = Source.GetProjectSettings().GetMainParticulars();
  Imperial.Units = usImperial;
  Source.GetProjectSettings().SetMainParticulars(Imperial);
  ASSERT_TRUE(ReadBytes(Target, ExchangeBytes(Source)));
  EXPECT_EQ(Target.GetProjectSettings().GetUnits(), usImperial);
  EXPECT_EQ(Target.GetProjectSettings().GetLength(), 6.0f);
  EXPECT_EQ(Target.GetSurface().FGetControlPoint(11)->FGetCoordinate().X,
            Source.GetSurface().FGetControlPoint(11)->FGetCoordinate().X);
}

TEST_F(ExchangeFile, UncompressedFileIsReadToo) {
  WriteFile(Folder / "plain.vxe", ExchangeBytes(Source));
  EXPECT_TRUE(LoadExchangeFile(Target, Folder / "plain.vxe"));
  EXPECT_EQ(Target.GetSurface().FGetNumberOfControlFaces(), Source.GetSurface().FGetNumberOfControlFaces());
}

TEST_F(ExchangeFile, NetTheFileCannotHoldIsToldAndNothingIsWritten) {
  WriteFile(Folder / "hull.vxe", {1, 2, 3});
  TVeskCoordinateArray Circle;
  for (int i = 0; i < 256; ++i) Circle.push_back(SetCoordinate(10 * std::cos(i * 0.0245f), 10 * std::sin(i * 0.0245f), 5));
  ASSERT_NE(Source.GetSurface().AddControlFace(Circle, 256), nullptr);
  EXPECT_FALSE(SaveExchangeFile(Source, Folder / "hull.vxe"));
  EXPECT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(FileBytes(Folder / "hull.vxe"), (TBytes{1, 2, 3}));
}

TEST_F(ExchangeFile, MissingFileIsTold) {
  EXPECT_FALSE(LoadExchangeFile(Target, Folder / "none.vxe"));
  EXPECT_EQ(Messages.Shown.size(), 1u);
}

// ---------------------------------------------------------------------------
// Hostile files

// The state a refused file must leave alone.
struct TModelState {
  explicit TModelState(TVeskCraft& Model)
      : Record(RecordBytes(Model)), Changed(Model.GetFileChanged()), Version(Model.GetFileVersion()),
        Precision(Model.GetPrecision()), CriticalPoints(Model.GetCriticalPointCount()),
        Particulars(Model.GetProjectSettings().GetMainParticulars()) {}
  bool operator==(const TModelState& Other) const {
    return Record == Other.Record && Changed == Other.Changed && Version == Other.Version &&
           Precision == Other.Precision && CriticalPoints == Other.CriticalPoints &&
           Particulars.ProjectName == Other.Particulars.ProjectName && Particulars.Units == Other.Particulars.Units;
  }
  TBytes Record;
  bool Changed;
  TVeskFileVersion Version;
  TVeskPrecisionType Precision;
  int CriticalPoints;
  TVeskMainParticulars Particulars;
};

// A file written field by field, with any field replaced.
struct THeaderFields {
  uint8_t Version = fv320;
  float Length = 5;
  int32_t Units = 0;
  int32_t Precision = 1;
  int32_t CriticalPoints = 1;
  float PointX = 1;
  bool CutNet = false;
};

TBytes HandWritten(TVeskCraft& Net, const THeaderFields& F) {
  TVeskFileBuffer B;
  B.WriteByte(F.Version);
  for (const char* Text : {"Name", "Designer", "Yard", "Comment"}) B.WriteString(Text);
  for (float V : {F.Length, 2.0f, 0.5f, 1.025f, 1.0f}) B.WriteSingle(V);
  B.WriteInt32(F.Units);
  B.WriteBoolean(true);
  B.WriteInt32(F.Precision);
  B.WriteInt32(F.CriticalPoints);
  B.WriteString("Point");
  B.WriteInt32(1);
  B.WriteBoolean(false);
  B.WriteCoordinate(SetCoordinate(F.PointX, 0, 0));
  TVeskFileBuffer Part;
  Net.GetSurface().ExportVXE(Part);
  B.WriteBytes(Part.Data(), F.CutNet ? Part.Count() / 2 : Part.Count());
  return TBytes(B.Data(), B.Data() + B.Count());
}

TEST_F(ExchangeFile, HandWrittenFileIsRead) {
  ASSERT_TRUE(ReadBytes(Target, HandWritten(Source, {})));
  EXPECT_EQ(Target.GetProjectSettings().GetLength(), 5.0f);
  EXPECT_EQ(Target.GetCriticalPointCount(), 1);
}

TEST_F(ExchangeFile, RefusedFileIsToldOnceAndChangesNothing) {
  const float NaN = std::numeric_limits<float>::quiet_NaN();
  struct TCase {
    const char* Name;
    THeaderFields Fields;
    std::string MessageStart;
  };
  const std::string Damaged = Userstring(192) + "!";
  const TCase Cases[] = {
      {"a later version", {.Version = 30}, Userstring(113)},
      {"the last byte value as version", {.Version = 255}, Userstring(113)},
      {"a length that is no number", {.Length = NaN}, Damaged},
      {"an infinite length", {.Length = std::numeric_limits<float>::infinity()}, Damaged},
      {"an unknown unit system", {.Units = 2}, Damaged},
      {"a negative unit system", {.Units = -1}, Damaged},
      {"an unknown precision", {.Precision = 4}, Damaged},
      {"a negative precision", {.Precision = -1}, Damaged},
      {"more critical points than bytes", {.CriticalPoints = 100000}, Damaged},
      {"a negative number of critical points", {.CriticalPoints = -1}, Damaged},
      {"a critical point that is no number", {.PointX = NaN}, Damaged},
      {"a net cut short", {.CutNet = true}, Damaged},
  };
  GiveTargetADesign();
  Target.SetFileChanged(true);
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Messages.Shown.clear();
    const TModelState Before(Target);
    EXPECT_FALSE(ReadBytes(Target, HandWritten(Source, Case.Fields)));
    EXPECT_TRUE(TModelState(Target) == Before);
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text.rfind(Case.MessageStart, 0), 0u) << Messages.Shown[0].Text;
  }
}

bool DecodesWhole(const fs::path& File, const TBytes& Plain) {
  TVeskFileBuffer Buffer;
  Buffer.LoadFromFile(File);
  try {
    Buffer.Decompress();
  } catch (const std::exception&) {
    return false;
  }
  return TBytes(Buffer.Data(), Buffer.Data() + Buffer.Count()) == Plain;
}

TEST_F(ExchangeFile, EveryPrefixIsRefusedOnceAndChangesNothing) {
  GiveTargetADesign();
  const TBytes Plain = ExchangeBytes(Source);
  for (size_t n = 0; n < Plain.size(); ++n) {
    Messages.Shown.clear();
    const TModelState Before(Target);
    EXPECT_FALSE(ReadBytes(Target, TBytes(Plain.begin(), Plain.begin() + n))) << n;
    EXPECT_TRUE(TModelState(Target) == Before) << n;
    EXPECT_EQ(Messages.Shown.size(), 1u) << n;
  }
  ASSERT_TRUE(SaveExchangeFile(Source, Folder / "whole.vxe"));
  const TBytes Packed = FileBytes(Folder / "whole.vxe");
  for (size_t n = 0; n < Packed.size(); ++n) {
    Messages.Shown.clear();
    WriteFile(Folder / "prefix.vxe", TBytes(Packed.begin(), Packed.begin() + n));
    // The last byte of the stream may hold only padding bits.
    if (n + 1 == Packed.size() && DecodesWhole(Folder / "prefix.vxe", Plain)) continue;
    const TModelState Before(Target);
    EXPECT_FALSE(LoadExchangeFile(Target, Folder / "prefix.vxe")) << n;
    EXPECT_TRUE(TModelState(Target) == Before) << n;
    EXPECT_EQ(Messages.Shown.size(), 1u) << n;
  }
}

TEST_F(ExchangeFile, CorruptCompressionAndRandomBytesAreRefused) {
  GiveTargetADesign();
  ASSERT_TRUE(SaveExchangeFile(Source, Folder / "whole.vxe"));
  const TBytes Packed = FileBytes(Folder / "whole.vxe");
  std::mt19937 Random(22);
  std::vector<TBytes> Inputs;
  for (int i = 0; i < 40; ++i) {
    TBytes Corrupt = Packed;
    // The stream's stored size (the four bytes after the marker) stays: a size of
    // gigabytes would be decoded, slowly, before it could be refused.
    for (int k = 0; k < 3; ++k) Corrupt[9 + Random() % (Corrupt.size() - 9)] ^= static_cast<uint8_t>(1 + Random() % 255);
    Inputs.push_back(Corrupt);
    TBytes Noise(1 + Random() % 400);
    for (uint8_t& B : Noise) B = static_cast<uint8_t>(Random());
    Inputs.push_back(Noise);
  }
  for (size_t i = 0; i < Inputs.size(); ++i) {
    Messages.Shown.clear();
    WriteFile(Folder / "bad.vxe", Inputs[i]);
    const TModelState Before(Target);
    if (LoadExchangeFile(Target, Folder / "bad.vxe")) {
      // A change the stream survives is a sound file of its own.
      std::string Problem;
      EXPECT_TRUE(Target.GetSurface().CheckConsistency(&Problem)) << Problem;
      continue;
    }
    EXPECT_TRUE(TModelState(Target) == Before) << i;
    EXPECT_EQ(Messages.Shown.size(), 1u) << i;
  }
}

}  // namespace
