#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/file_buffer.h"
#include "support/scripted_messages.h"
#include "viewport/viewport.h"
#include "viewport_fixture.h"

namespace {

const T3DCoordinate BoxMin{0, -2, 0}, BoxMax{10, 2, 3};

// A record written field by field, so that a test can spoil any one of them.
struct TRecord {
  T3DCoordinate Min = BoxMin, Max = BoxMax;
  int32_t ViewType = fvPerspective;
  float Angle = 33, Elevation = -12;
  int32_t Mode = vmShade;
  int32_t PanX = 12, PanY = -7;
  float Zoom = 2.5f;

  void Write(TVeskFileBuffer& B) const {
    B.WriteCoordinate(Min);
    B.WriteCoordinate(Max);
    B.WriteInt32(ViewType);
    B.WriteSingle(Angle);
    B.WriteSingle(Elevation);
    B.WriteInt32(Mode);
    B.WriteInt32(PanX);
    B.WriteInt32(PanY);
    B.WriteSingle(Zoom);
  }
};

void Load(TVeskViewport& V, const TRecord& R) {
  TVeskFileBuffer B;
  R.Write(B);
  B.ResetPosition();
  V.LoadSettings(B);
}

template <typename T>
T At(const TVeskFileBuffer& B, int Offset) {
  T V;
  std::memcpy(&V, B.Data() + Offset, sizeof V);
  return V;
}

}  // namespace

TEST(ViewportSettings, RecordIsFiftyTwoBytesInFieldOrder) {
  TVeskViewport V;
  FitBox(V, fvProfile, BoxMin, BoxMax);
  V.SetViewportMode(vmShadeZebra);
  V.ZoomIn();
  V.SetPan(-3, 9);
  TVeskFileBuffer B;
  V.SaveSettings(B);
  ASSERT_EQ(B.Count(), 52);
  EXPECT_EQ(At<float>(B, 0), 0);
  EXPECT_EQ(At<float>(B, 4), -2);
  EXPECT_EQ(At<float>(B, 8), 0);
  EXPECT_EQ(At<float>(B, 12), 10);
  EXPECT_EQ(At<float>(B, 16), 2);
  EXPECT_EQ(At<float>(B, 20), 3);
  EXPECT_EQ(At<int32_t>(B, 24), fvProfile);
  EXPECT_EQ(At<float>(B, 28), 90);
  EXPECT_EQ(At<float>(B, 32), 0);
  EXPECT_EQ(At<int32_t>(B, 36), vmShadeZebra);
  EXPECT_EQ(At<int32_t>(B, 40), -3);
  EXPECT_EQ(At<int32_t>(B, 44), 9);
  EXPECT_EQ(At<float>(B, 48), 1.02f);
}

TEST(ViewportSettings, LoadingOnAnotherViewportReproducesTheView) {
  TVeskViewport A;
  FitBox(A, fvPerspective, BoxMin, BoxMax);
  A.SetAngle(-61);
  A.SetElevation(14);
  A.SetViewportMode(vmShadeGauss);
  A.ZoomIn();
  A.SetPan(21, -4);
  TVeskFileBuffer B;
  A.SaveSettings(B);
  B.ResetPosition();

  TVeskViewport C;
  C.SetFrameSize(200, 100);
  TFakeScrollBar H, E;
  C.SetHorScrollbar(&H);
  C.SetVertScrollbar(&E);
  int BackgroundRequests = 0;
  C.OnRequestBackgroundImage = [&BackgroundRequests](TVeskViewport*) { ++BackgroundRequests; };
  C.LoadSettings(B);
  EXPECT_EQ(B.Position(), 52);
  EXPECT_EQ(C.GetMin(), A.GetMin());
  EXPECT_EQ(C.GetMax(), A.GetMax());
  EXPECT_EQ(C.GetViewType(), fvPerspective);
  EXPECT_EQ(C.GetAngle(), -61);
  EXPECT_EQ(C.GetElevation(), 14);
  EXPECT_EQ(C.GetViewportMode(), vmShadeGauss);
  EXPECT_EQ(C.GetPan(), (TPoint{21, -4}));
  EXPECT_EQ(C.GetZoom(), A.GetZoom());
  EXPECT_FLOAT_EQ(C.GetScale(), A.GetScale());
  EXPECT_EQ(C.ProjectToScreen(BoxMax), A.ProjectToScreen(BoxMax));
  EXPECT_EQ(H.Position, -61);
  EXPECT_EQ(E.Position, 14);
  EXPECT_EQ(BackgroundRequests, 1);
  C.SetHorScrollbar(nullptr);
  C.SetVertScrollbar(nullptr);
}

struct TBadRecordCase {
  const char* What;
  void (*Spoil)(TRecord&);
};

class BadSettingsRecords : public ::testing::TestWithParam<TBadRecordCase> {};

TEST_P(BadSettingsRecords, GiveTheDefaultView) {
  TRecord R;
  R.ViewType = fvProfile;
  GetParam().Spoil(R);
  TVeskViewport V;
  FitBox(V, fvPlan, BoxMin, BoxMax);
  V.ZoomIn();
  Load(V, R);
  EXPECT_EQ(V.GetViewType(), fvPerspective);
  EXPECT_EQ(V.GetAngle(), 20);
  EXPECT_EQ(V.GetElevation(), 20);
  EXPECT_EQ(V.GetViewportMode(), vmWireFrame);
  EXPECT_EQ(V.GetZoom(), 1);
  EXPECT_EQ(V.GetPan(), (TPoint{0, 0}));
  EXPECT_EQ(V.GetMax(), BoxMax);  // the owner's extents, not the record's box
  EXPECT_GT(V.GetScale(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadSettingsRecords,
    ::testing::Values(
        TBadRecordCase{"view type", [](TRecord& R) { R.ViewType = 4; }},
        TBadRecordCase{"negative view type", [](TRecord& R) { R.ViewType = -1; }},
        TBadRecordCase{"view type in high bytes", [](TRecord& R) { R.ViewType = 0x100; }},
        TBadRecordCase{"mode", [](TRecord& R) { R.Mode = 6; }},
        TBadRecordCase{"nan angle", [](TRecord& R) { R.Angle = std::numeric_limits<float>::quiet_NaN(); }},
        TBadRecordCase{"infinite elevation", [](TRecord& R) { R.Elevation = -std::numeric_limits<float>::infinity(); }},
        TBadRecordCase{"huge angle", [](TRecord& R) { R.Angle = 1e30f; }},
        TBadRecordCase{"zero zoom", [](TRecord& R) { R.Zoom = 0; }},
        TBadRecordCase{"negative zoom", [](TRecord& R) { R.Zoom = -1; }},
        TBadRecordCase{"absurd zoom", [](TRecord& R) { R.Zoom = 1e20f; }},
        TBadRecordCase{"nan zoom", [](TRecord& R) { R.Zoom = std::numeric_limits<float>::quiet_NaN(); }},
        TBadRecordCase{"absurd pan", [](TRecord& R) { R.PanX = 2000000000; }},
        TBadRecordCase{"lowest pan", [](TRecord& R) { R.PanY = std::numeric_limits<int32_t>::min(); }},
        TBadRecordCase{"nan in the box", [](TRecord& R) { R.Max.Y = std::numeric_limits<float>::quiet_NaN(); }},
        TBadRecordCase{"infinite box", [](TRecord& R) { R.Min.X = -std::numeric_limits<float>::infinity(); }},
        TBadRecordCase{"inverted box", [](TRecord& R) { R.Min.Z = 50; }}),
    [](const ::testing::TestParamInfo<TBadRecordCase>& Info) {
      std::string Name = Info.param.What;
      for (char& C : Name)
        if (!std::isalnum(static_cast<unsigned char>(C))) C = '_';
      return Name;
    });

TEST(ViewportSettings, AShortRecordIsReportedOnceAndGivesTheDefaults) {
  TScriptedMessages Messages;
  TVeskFileBuffer B;
  B.WriteCoordinate(BoxMin);
  B.WriteInt32(fvBodyplan);
  B.ResetPosition();
  TVeskViewport V;
  FitBox(V, fvPlan, BoxMin, BoxMax);
  V.LoadSettings(B);
  EXPECT_TRUE(B.ReadError());
  EXPECT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(V.GetViewType(), fvPerspective);
  EXPECT_EQ(V.GetZoom(), 1);
}

// Cut anywhere, a record is told to the user once and gives the default view.
TEST(ViewportSettings, AShortRecordIsReportedOnceWhereverItEnds) {
  TVeskFileBuffer Whole;
  TRecord().Write(Whole);
  for (int Length = 0; Length < Whole.Count(); ++Length) {
    TScriptedMessages Messages;
    TVeskFileBuffer B;
    B.WriteBytes(Whole.Data(), Length);
    B.ResetPosition();
    TVeskViewport V;
    FitBox(V, fvPlan, BoxMin, BoxMax);
    V.LoadSettings(B);
    EXPECT_TRUE(B.ReadError()) << Length;
    EXPECT_EQ(Messages.Shown.size(), 1u) << Length << " bytes";
    EXPECT_EQ(V.GetViewType(), fvPerspective) << Length;
  }
}

TEST(ViewportSettings, ABodyPlanRecordKeepsItsPresetAngles) {
  // Written by a body-plan view, read into a perspective view turned elsewhere.
  TVeskViewport Source;
  Source.SetFrameSize(200, 100);
  FitBox(Source, fvBodyplan, BoxMin, BoxMax);
  Source.ZoomIn();
  Source.SetPan(12, -7);
  TVeskFileBuffer B;
  Source.SaveSettings(B);
  B.ResetPosition();
  TVeskViewport V;
  V.SetFrameSize(200, 100);
  FitBox(V, fvPerspective, BoxMin, BoxMax);
  V.SetAngle(-61);
  V.SetElevation(14);
  V.LoadSettings(B);
  EXPECT_EQ(V.GetViewType(), fvBodyplan);
  EXPECT_EQ(V.GetAngle(), 0);
  EXPECT_EQ(V.GetElevation(), 0);
  EXPECT_EQ(V.GetZoom(), Source.GetZoom());
  EXPECT_EQ(V.GetPan(), (TPoint{12, -7}));
  // Seen from ahead: the same picture as the view that wrote the record.
  for (const T3DCoordinate& P : {BoxMin, BoxMax, T3DCoordinate{5, 1, 2}})
    EXPECT_EQ(V.ProjectToScreen(P), Source.ProjectToScreen(P));
}
