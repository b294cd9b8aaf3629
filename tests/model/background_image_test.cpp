#include <gtest/gtest.h>

#include <limits>

#include "foundation/file_buffer.h"
#include "model/background_image.h"
#include "model/read_error.h"
#include "model_fixture.h"
#include "viewport/viewport.h"

namespace {

// Remembers what the model gave each viewport and answers with fixed settings.
class TRecordingLink : public TVeskBackgroundImageLink {
public:
  struct TAssignment {
    TVeskViewport* Viewport;
    bool HadPicture;
    TVeskBackgroundSettings Settings;
    bool NoRepaint;
  };
  void AssignData(TVeskViewport& Viewport, const TJpegImage* Picture, const TVeskBackgroundSettings& Settings,
                  bool NoRepaint) override {
    Assignments.push_back({&Viewport, Picture != nullptr, Settings, NoRepaint});
  }
  bool GetSettings(const TVeskViewport&, TVeskBackgroundSettings& Settings) const override {
    Settings = FromViewport;
    return true;
  }
  std::vector<TAssignment> Assignments;
  TVeskBackgroundSettings FromViewport;
};

TJpegImage SmallPicture(int Quality) {
  const uint32_t Pixels[6] = {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, 0x000000};
  return TJpegImage::Encode(Pixels, 3, 2, 3, Quality);
}

class BackgroundImageTest : public ModelTest {
protected:
  void SetUp() override {
    ModelTest::SetUp();
    Model->SetBackgroundImageLink(&Link);
    for (TVeskViewport* V : {&Profile1, &Profile2, &Plan}) Model->RegisterViewport(V);
    Profile1.SetViewType(fvProfile);
    Profile2.SetViewType(fvProfile);
    Plan.SetViewType(fvPlan);
    Record = new TVeskBackgroundImageData(Model.get());
    Model->BackgroundImages.Add(Record);
  }
  void TearDown() override {
    for (TVeskViewport* V : {&Profile1, &Profile2, &Plan}) Model->UnregisterViewport(V);
    Model->SetBackgroundImageLink(nullptr);
    ModelTest::TearDown();
  }

  TRecordingLink Link;
  TVeskViewport Profile1, Profile2, Plan;
  TVeskBackgroundImageData* Record = nullptr;
};

TEST_F(BackgroundImageTest, DefaultsOfANewRecord) {
  EXPECT_EQ(Record->ViewType, fvPerspective);
  EXPECT_TRUE(Record->Image.Empty());
  EXPECT_EQ(Record->Quality, 100);
  EXPECT_FLOAT_EQ(Record->Scale, 10.0f);
  EXPECT_EQ(Record->Alpha, 255);
  EXPECT_EQ(Record->Tolerance, 3);
  EXPECT_TRUE(Record->Visible);
}

TEST_F(BackgroundImageTest, RecordRoundTripKeepsPictureAndQuality) {
  Record->ViewType = fvProfile;
  Record->Image = SmallPicture(80);
  Record->Quality = 80;
  Record->Origin = TPoint{12, -3};
  Record->Scale = 0.02f;
  Record->Transparent = true;
  Record->Alpha = 128;
  Record->TransparentColor = 0xFFFFFF;
  Record->Visible = false;
  Record->Tolerance = 9;
  TVeskFileBuffer Buffer;
  Record->SaveBinary(Buffer);
  Buffer.ResetPosition();
  TVeskBackgroundImageData Copy(Model.get());
  Copy.LoadBinary(Buffer);
  EXPECT_EQ(Buffer.Position(), Buffer.Count());
  EXPECT_EQ(Copy.ViewType, fvProfile);
  EXPECT_EQ(Copy.Image.Stream(), Record->Image.Stream());
  EXPECT_EQ(Copy.Quality, 80);
  EXPECT_EQ(Copy.Settings(), Record->Settings());
  EXPECT_FALSE(Copy.Visible);
}

TEST_F(BackgroundImageTest, AssignGoesToEveryViewportOfItsViewType) {
  Record->ViewType = fvProfile;
  Record->Image = SmallPicture(90);
  Record->AssignToViewports();
  ASSERT_EQ(Link.Assignments.size(), 2u);
  EXPECT_EQ(Link.Assignments[0].Viewport, &Profile1);
  EXPECT_EQ(Link.Assignments[1].Viewport, &Profile2);
  EXPECT_TRUE(Link.Assignments[0].HadPicture);
  EXPECT_FALSE(Link.Assignments[0].NoRepaint);
  EXPECT_FALSE(Model->GetFileChanged());
}

TEST_F(BackgroundImageTest, UpdateFromViewportPassesTheSettingsToTheOthersOnly) {
  Record->ViewType = fvProfile;
  Link.FromViewport.Origin = TPoint{5, 6};
  Link.FromViewport.Scale = 0.5f;
  Link.FromViewport.Alpha = 100;
  Link.FromViewport.Tolerance = 12;
  Record->UpdateFromViewport(Profile1);
  EXPECT_EQ(Record->Origin, (TPoint{5, 6}));
  EXPECT_FLOAT_EQ(Record->Scale, 0.5f);
  EXPECT_EQ(Record->Alpha, 100);
  ASSERT_EQ(Link.Assignments.size(), 1u);
  EXPECT_EQ(Link.Assignments[0].Viewport, &Profile2);
  EXPECT_EQ(Link.Assignments[0].Settings.Tolerance, 12);
  EXPECT_TRUE(Model->GetFileChanged());
}

TEST_F(BackgroundImageTest, ClearingTheModelResetsEveryViewportBackground) {
  Model->Clear();
  EXPECT_EQ(Model->GetBackgroundImageCount(), 0);
  ASSERT_EQ(Link.Assignments.size(), 3u);
  for (const TRecordingLink::TAssignment& A : Link.Assignments) {
    EXPECT_FALSE(A.HadPicture);
    EXPECT_TRUE(A.NoRepaint);
    EXPECT_EQ(A.Settings, TVeskBackgroundSettings());
  }
  Record = nullptr;
}

struct HostileCase {
  const char* Name;
  int32_t ViewType, Quality, Alpha, Tolerance;
  float Scale;
  bool BrokenPicture;
};

class BackgroundHostileTest : public ModelTest, public testing::WithParamInterface<HostileCase> {};

TEST_P(BackgroundHostileTest, FailsCleanlyAndKeepsTheRecord) {
  const HostileCase C = GetParam();
  TVeskFileBuffer Buffer;
  Buffer.WriteInt32(C.ViewType);
  Buffer.WriteBoolean(true);
  Buffer.WriteInt32(C.Quality);
  Buffer.WriteInt32(0);
  Buffer.WriteInt32(0);
  Buffer.WriteSingle(C.Scale);
  Buffer.WriteInt32(C.Alpha);
  Buffer.WriteBoolean(false);
  Buffer.WriteInt32(0);
  Buffer.WriteInt32(C.Tolerance);
  if (C.BrokenPicture) {
    const uint8_t Junk[8] = {0xFF, 0xD8, 1, 2, 3, 4, 5, 6};
    Buffer.WriteInt32(3);
    Buffer.WriteInt32(2);
    Buffer.WriteInt32(8);
    Buffer.WriteBytes(Junk, 8);
  } else {
    Buffer.WriteJpeg(SmallPicture(75));
  }
  Buffer.ResetPosition();
  TVeskBackgroundImageData Data(Model.get());
  Data.ViewType = fvPlan;
  EXPECT_THROW(Data.LoadBinary(Buffer), ECraftReadError) << C.Name;
  EXPECT_EQ(Data.ViewType, fvPlan);
  EXPECT_TRUE(Data.Image.Empty());
}

INSTANTIATE_TEST_SUITE_P(
    Records, BackgroundHostileTest,
    testing::Values(HostileCase{"view type", 9, 100, 255, 3, 1, false}, HostileCase{"quality", 1, 300, 255, 3, 1, false},
                    HostileCase{"alpha", 1, 100, -1, 3, 1, false}, HostileCase{"tolerance", 1, 100, 255, 256, 1, false},
                    HostileCase{"nan scale", 1, 100, 255, 3, std::numeric_limits<float>::quiet_NaN(), false},
                    HostileCase{"zero scale", 1, 100, 255, 3, 0, false},
                    HostileCase{"picture", 1, 100, 255, 3, 1, true}),
    [](const testing::TestParamInfo<HostileCase>& Info) {
      std::string Name = Info.param.Name;
      for (char& Ch : Name)
        if (Ch == ' ') Ch = '_';
      return Name;
    });

}  // namespace
