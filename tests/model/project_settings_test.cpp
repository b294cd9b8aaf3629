#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/file_buffer.h"
#include "foundation/html_escape.h"
#include "foundation/jpeg_image.h"
#include "geometry/subdivision/surface.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "model/read_error.h"
#include "model_fixture.h"

namespace {

using ProjectSettingsTest = ModelTest;

void FillSettings(TVeskProjectSettings& P) {
  P.SetProjectName("Trawler");
  P.SetDesigner("Ann");
  P.SetComment("first try");
  P.SetCreatedBy("KORVAline");
  P.SetLength(20);
  P.SetBeam(6);
  P.SetDraft(2);
  P.SetWaterDensity(1.0f);
  P.SetAppendageCoefficient(1.02f);
  P.SetShellThickness(0.01f);
  P.SetDefaultSplitSection(false);
  P.SetSplitSectionLocation(9);
  P.SetDisableSurfaceCheck(true);
  P.SetSavePreview(false);
  P.SetShadeUnderwater(false);
  P.SetUnderwaterColor(0x00AABB);
  P.SetCoefficientBasis(1);
  P.SetSimplifyIntersections(true);
  P.SetStartDraft(0.5f);
  P.SetEndDraft(2.5f);
  P.SetDraftStep(0.25f);
  P.SetTrim(0.1f);
  P.SetStabilityMethod(1);
  P.SetStrengthInterval(2);
  P.MidDraftMark = TVeskDraftMark{true, 10, 0.02f};
}

TVeskFileBuffer Saved(TVeskCraft& Model, TVeskFileVersion Version) {
  Model.SetFileVersion(Version);
  TVeskFileBuffer Buffer;
  Buffer.SetVersion(Version);
  Model.GetProjectSettings().SaveBinary(Buffer);
  Buffer.ResetPosition();
  return Buffer;
}

TEST_F(ProjectSettingsTest, DefaultsAndSplitSection) {
  const TVeskProjectSettings& P = Model->GetProjectSettings();
  EXPECT_FLOAT_EQ(P.GetSplitSectionLocation(), 0.5f);
  EXPECT_FLOAT_EQ(P.GetWaterDensity(), 1.025f);
  EXPECT_EQ(P.GetUnits(), usMetric);
  EXPECT_EQ(P.GetUnderwaterColor(), Model->GetPreferences().UnderWaterColor);
  EXPECT_EQ(P.Values().CrossCurveHeelAngles.size(), 10u);
  Model->GetProjectSettings().SetLength(20);
  EXPECT_FLOAT_EQ(P.GetSplitSectionLocation(), 10.0f);
  EXPECT_TRUE(P.GetMainParticularsSet());
}

TEST_F(ProjectSettingsTest, SettersCompareWithTolerance) {
  TVeskProjectSettings& P = Model->GetProjectSettings();
  P.SetLength(1.000001f);
  P.SetWaterDensity(1.0250005f);
  P.SetLength(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FALSE(Model->GetFileChanged());
  EXPECT_FALSE(P.GetMainParticularsSet());
  EXPECT_FLOAT_EQ(P.GetLength(), 1.0f);
  P.SetWaterDensity(1.026f);
  EXPECT_TRUE(Model->GetFileChanged());
  EXPECT_FALSE(P.GetMainParticularsSet());
}

TEST_F(ProjectSettingsTest, SimplifyIntersectionsInvalidatesHydrostaticsWithoutChangingTheFile) {
  TFakeHydrostaticCalc Calc;
  Model->RegisterHydrostaticCalc(&Calc);
  Model->GetProjectSettings().SetSimplifyIntersections(true);
  EXPECT_EQ(Calc.Invalidations, 1);
  EXPECT_FALSE(Model->GetFileChanged());
  Model->GetProjectSettings().SetCoefficientBasis(1);
  EXPECT_EQ(Calc.Invalidations, 2);
  EXPECT_TRUE(Model->GetFileChanged());
  Model->UnregisterHydrostaticCalc(&Calc);
}

TEST_F(ProjectSettingsTest, RoundTripAtTheCurrentVersion) {
  FillSettings(Model->GetProjectSettings());
  TVeskFileBuffer Buffer = Saved(*Model, fv320);
  Model->Clear();
  Model->GetProjectSettings().LoadBinary(Buffer);
  EXPECT_EQ(Buffer.Position(), Buffer.Count());
  const TVeskProjectSettings& P = Model->GetProjectSettings();
  EXPECT_EQ(P.GetProjectName(), "Trawler");
  EXPECT_EQ(P.GetDesigner(), "Ann");
  EXPECT_EQ(P.GetComment(), "first try");
  EXPECT_EQ(P.GetCreatedBy(), "KORVAline");
  EXPECT_FLOAT_EQ(P.GetLength(), 20);
  EXPECT_FLOAT_EQ(P.GetBeam(), 6);
  EXPECT_FLOAT_EQ(P.GetDraft(), 2);
  EXPECT_FLOAT_EQ(P.GetWaterDensity(), 1.0f);
  EXPECT_FLOAT_EQ(P.GetShellThickness(), 0.01f);
  EXPECT_FLOAT_EQ(P.GetSplitSectionLocation(), 9);
  EXPECT_TRUE(P.GetDisableSurfaceCheck());
  EXPECT_FALSE(P.GetSavePreview());
  EXPECT_EQ(P.GetUnderwaterColor(), 0x00AABBu);
  EXPECT_EQ(P.GetCoefficientBasis(), 1);
  EXPECT_TRUE(P.GetSimplifyIntersections());
  EXPECT_FLOAT_EQ(P.GetDraftStep(), 0.25f);
  EXPECT_EQ(P.GetStabilityMethod(), 1);
  EXPECT_FLOAT_EQ(P.GetStrengthInterval(), 2);
  EXPECT_EQ(P.MidDraftMark, (TVeskDraftMark{true, 10, 0.02f}));
}

TEST_F(ProjectSettingsTest, OlderVersionsStoreLessAndReadDefaults) {
  FillSettings(Model->GetProjectSettings());
  EXPECT_EQ(Saved(*Model, fv110).Count(), 0);

  TVeskFileBuffer Old = Saved(*Model, fv200);
  Model->Clear();
  Model->GetProjectSettings().LoadBinary(Old);
  EXPECT_EQ(Old.Position(), Old.Count());
  const TVeskProjectSettings& P = Model->GetProjectSettings();
  EXPECT_EQ(P.GetComment(), "first try");     // field 15
  EXPECT_TRUE(P.GetDisableSurfaceCheck());    // field 14
  EXPECT_TRUE(P.GetSavePreview());            // fields of later versions: defaults
  EXPECT_EQ(P.GetCoefficientBasis(), 0);
  EXPECT_FALSE(P.GetSimplifyIntersections());
  EXPECT_EQ(P.Values().CrossCurveHeelAngles.size(), 10u);
  EXPECT_FLOAT_EQ(P.GetShellThickness(), 0);
  EXPECT_EQ(P.MidDraftMark, TVeskDraftMark());

  // fv160 has no surface-check flag yet, fv150 no midship location.
  Model->GetProjectSettings().SetDefaultSplitSection(false);
  Model->GetProjectSettings().SetSplitSectionLocation(3);
  Model->GetProjectSettings().SetDisableSurfaceCheck(true);
  TVeskFileBuffer V160 = Saved(*Model, fv160);
  TVeskFileBuffer V150 = Saved(*Model, fv150);
  EXPECT_EQ(V160.Count(), V150.Count() + 5);
  Model->GetProjectSettings().LoadBinary(V160);
  EXPECT_FALSE(Model->GetProjectSettings().GetDisableSurfaceCheck());
  EXPECT_FLOAT_EQ(Model->GetProjectSettings().GetSplitSectionLocation(), 3);
}

TEST_F(ProjectSettingsTest, PreviewPictureTravelsWithTheRecord) {
  const uint32_t Pixels[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  const TJpegImage Preview = TJpegImage::Encode(Pixels, 2, 2, 2, 90);
  Model->SetFileVersion(fv320);
  TVeskFileBuffer Buffer;
  Buffer.SetVersion(fv320);
  Model->GetProjectSettings().SaveBinary(Buffer, &Preview);
  Buffer.ResetPosition();
  TJpegImage Received;
  Model->GetProjectSettings().LoadBinary(Buffer, &Received);
  EXPECT_EQ(Received.Stream(), Preview.Stream());
  EXPECT_EQ(Buffer.Position(), Buffer.Count());
}

TEST_F(ProjectSettingsTest, ImperialDensityIsStoredInPoundsPerCubicFoot) {
  Model->GetProjectSettings().SetUnits(usImperial);
  TVeskFileBuffer Buffer = Saved(*Model, fv320);
  // Field 7 follows two empty strings (8 bytes), three Singles and a Boolean.
  float Stored = 0;
  TVeskFileBuffer Copy = Buffer;
  Copy.ResetPosition();
  std::string Skip;
  Copy.ReadString(Skip);
  Copy.ReadString(Skip);
  float F = 0;
  for (int i = 0; i < 3; ++i) Copy.ReadSingle(F);
  bool B = false;
  Copy.ReadBoolean(B);
  Copy.ReadSingle(Stored);
  EXPECT_NEAR(Stored, 63.99f, 0.01f);
  Model->GetProjectSettings().LoadBinary(Buffer);
  EXPECT_NEAR(Model->GetProjectSettings().GetWaterDensity(), 1.025f, 1e-6f);
}

// Offsets of fields in a fv320 record with empty texts and SavePreview off.
TVeskFileBuffer Patched(TVeskCraft& Model, int Offset, const void* Bytes, int Length) {
  Model.GetProjectSettings().SetSavePreview(false);
  TVeskFileBuffer Buffer = Saved(Model, fv320);
  TVeskFileBuffer Result;
  Result.SetVersion(fv320);
  Result.WriteBytes(Buffer.Data(), Offset);
  Result.WriteBytes(Bytes, Length);
  Result.WriteBytes(Buffer.Data() + Offset + Length, Buffer.Count() - Offset - Length);
  Result.ResetPosition();
  Result.SetShowErrors(false);
  return Result;
}

constexpr int LengthOffset = 8;  // after two empty strings
constexpr int UnitsOffset = 8 + 12 + 1 + 4 + 4 + 1 + 4;

TEST_F(ProjectSettingsTest, HostileRecordsFailAndKeepTheSettings) {
  const float NaN = std::numeric_limits<float>::quiet_NaN();
  const int32_t BadUnits = 7, Huge = 0x7FFFFFFF;
  std::vector<TVeskFileBuffer> Cases;
  Cases.push_back(Patched(*Model, LengthOffset, &NaN, 4));
  Cases.push_back(Patched(*Model, UnitsOffset, &BadUnits, 4));
  Cases.push_back(Patched(*Model, 0, &Huge, 4));  // a string longer than the file
  TVeskFileBuffer Short = Saved(*Model, fv320);
  TVeskFileBuffer Cut;
  Cut.SetVersion(fv320);
  Cut.WriteBytes(Short.Data(), Short.Count() - 3);
  Cut.ResetPosition();
  Cut.SetShowErrors(false);
  Cases.push_back(Cut);
  Model->GetProjectSettings().SetProjectName("kept");
  for (TVeskFileBuffer& Buffer : Cases) {
    EXPECT_THROW(Model->GetProjectSettings().LoadBinary(Buffer), ECraftReadError);
    EXPECT_EQ(Model->GetProjectSettings().GetProjectName(), "kept");
  }
}

// Criteria are read by the analysis layer; a model without it cannot read on past them.
TEST_F(ProjectSettingsTest, StoredCriteriaNeedTheAnalysisReader) {
  TVeskFileBuffer Buffer = Saved(*Model, fv320);
  TVeskFileBuffer WithCriteria;
  WithCriteria.SetVersion(fv320);
  WithCriteria.WriteBytes(Buffer.Data(), Buffer.Count() - 1);
  WithCriteria.WriteBoolean(true);
  WithCriteria.WriteString("CRITERIONSECTION");
  WithCriteria.ResetPosition();
  EXPECT_THROW(Model->GetProjectSettings().LoadBinary(WithCriteria), ECraftReadError);
}

TEST_F(ProjectSettingsTest, StoredReservedSelectorZeroReadsAsOne) {
  TVeskFileBuffer Buffer = Saved(*Model, fv311);
  // The selector is the Int32 eight bytes before the last two Singles of fv311.
  std::vector<uint8_t> Bytes(Buffer.Data(), Buffer.Data() + Buffer.Count());
  const size_t Selector = Bytes.size() - 8 - 4;
  ASSERT_EQ(Bytes[Selector], 1);
  Bytes[Selector] = 0;
  TVeskFileBuffer Patched;
  Patched.SetVersion(fv311);
  Patched.WriteBytes(Bytes.data(), static_cast<int>(Bytes.size()));
  Patched.ResetPosition();
  Model->GetProjectSettings().LoadBinary(Patched);
  EXPECT_EQ(Model->GetProjectSettings().Values().ReservedSelector, 1);
}

TEST_F(ProjectSettingsTest, MetricToImperialConvertsTheWholeModel) {
  TVeskSubdivisionSurface& Surface = Model->GetSurface();
  TVeskSubdivisionControlPoint* Bow = Surface.AddControlPoint(SetCoordinate(10, 2, 1));
  TVeskSubdivisionControlPoint* Locked = Surface.AddControlPoint(SetCoordinate(0, 1, 3));
  Locked->FSetLocked(true);
  Surface.FGetLayer(0)->Thickness = 10;  // mm
  Surface.FGetLayer(0)->SpecificWeight = 7.85f;
  TVeskProjectSettings& P = Model->GetProjectSettings();
  P.SetLength(10);
  P.SetStartDraft(1);
  P.ForwardDraftMark = TVeskDraftMark{true, 9, 0.01f};

  P.SetUnits(usImperial);
  const float F = 3.2808398950131235f;
  EXPECT_EQ(P.GetUnits(), usImperial);
  EXPECT_NEAR(Bow->FGetCoordinate().X, 10 * F, 1e-4f);
  EXPECT_NEAR(Bow->FGetCoordinate().Y, 2 * F, 1e-5f);
  EXPECT_NEAR(Locked->FGetCoordinate().Z, 3 * F, 1e-5f);
  EXPECT_TRUE(Locked->FGetLocked());
  EXPECT_NEAR(P.GetLength(), 32.81f, 0.01f);
  EXPECT_NEAR(P.ForwardDraftMark.Location, 9 * F, 1e-4f);
  EXPECT_NEAR(Surface.FGetLayer(0)->Thickness, 0.3937f, 1e-4f);
  EXPECT_NEAR(Surface.FGetLayer(0)->SpecificWeight, ConvertDensity(usMetric, usImperial, 7.85f), 1e-3f);
  EXPECT_NEAR(P.GetStartDraft(), ConvertLength(usMetric, usImperial, 1), 1e-5f);
  EXPECT_FLOAT_EQ(P.GetWaterDensity(), 1.025f);
  EXPECT_TRUE(Model->GetFileChanged());

  P.SetUnits(usImperial);  // no second conversion
  EXPECT_NEAR(P.GetLength(), 32.81f, 0.01f);
  P.SetUnits(usMetric);
  EXPECT_NEAR(Bow->FGetCoordinate().X, 10 * F * 0.3048f, 1e-4f);
  EXPECT_NEAR(Surface.FGetLayer(0)->Thickness, 10.0f, 1e-3f);
}

TEST_F(ProjectSettingsTest, ReportHeaderShowsUserTextsAsText) {
  TVeskProjectSettings& P = Model->GetProjectSettings();
  P.SetProjectName("<script>alert(1)</script>");
  P.SetDesigner("Smith & Sons");
  P.SetComment("a \"fast\" hull");
  std::vector<std::string> Lines;
  P.WriteReportHeader(Lines);
  std::string All;
  for (const std::string& L : Lines) All += L + "\n";
  EXPECT_EQ(All.find("<script>"), std::string::npos);
  EXPECT_NE(All.find("<h3><u>&lt;script&gt;alert(1)&lt;/script&gt;</u></h3>"), std::string::npos);
  EXPECT_NE(All.find("Smith &amp; Sons"), std::string::npos);
  EXPECT_NE(All.find("a &quot;fast&quot; hull"), std::string::npos);
  EXPECT_NE(All.find("Design length"), std::string::npos);
  EXPECT_EQ(Lines.back(), "<hr STYLE=\"color: #000000;\">");
}

TEST(HtmlEscape, EscapesMarkupCharactersOnly) {
  EXPECT_EQ(HTMLEscape("plain text 1.5 m"), "plain text 1.5 m");
  EXPECT_EQ(HTMLEscape("<a href='x'>&</a>"), "&lt;a href=&#39;x&#39;&gt;&amp;&lt;/a&gt;");
  EXPECT_EQ(HTMLEscape("\xC3\xA9t\xC3\xA9"), "\xC3\xA9t\xC3\xA9");
}

}  // namespace
