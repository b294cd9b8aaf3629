// The background-picture commands of a view, with a recording background link.

#include <fstream>
#include <iterator>
#include <utility>

#include "edit_fixture.h"
#include "model/background_image.h"
#include "model/preferences.h"
#include "platform/bitmap.h"
#include "viewport/viewport.h"

namespace {

class TClearingLink final : public TVeskBackgroundImageLink {
public:
  void AssignData(TVeskViewport& Viewport, const TJpegImage* Picture, const TVeskBackgroundSettings&,
                  bool) override {
    if (!Picture) Cleared.push_back(&Viewport);
  }
  bool GetSettings(const TVeskViewport&, TVeskBackgroundSettings&) const override { return true; }
  std::vector<TVeskViewport*> Cleared;
};

class BackgroundTest : public EditTest {
protected:
  void SetUp() override {
    EditTest::SetUp();
    Model->SetBackgroundImageLink(&Link);
    for (TVeskViewport* V : {&Profile1, &Profile2, &Plan}) Model->RegisterViewport(V);
    Profile1.SetViewType(fvProfile);
    Profile2.SetViewType(fvProfile);
    Plan.SetViewType(fvPlan);
    for (TVeskViewType ViewType : {fvProfile, fvPlan}) {
      auto* Record = new TVeskBackgroundImageData(Model.get());
      Record->ViewType = ViewType;
      Model->BackgroundImages.Add(Record);
    }
    Model->SetFileChanged(false);
  }
  void TearDown() override {
    for (TVeskViewport* V : {&Profile1, &Profile2, &Plan}) Model->UnregisterViewport(V);
    Model->SetBackgroundImageLink(nullptr);
    EditTest::TearDown();
  }

  TClearingLink Link;
  TVeskViewport Profile1, Profile2, Plan;
};

}  // namespace

TEST_F(BackgroundTest, ClearAsksAndClearsEveryViewOfTheType) {
  Messages.Answer(mrNo);
  Edit->BackgroundClear(Profile1);
  EXPECT_EQ(LastMessage(), Userstring(68));
  EXPECT_EQ(Model->GetBackgroundImageCount(), 2);
  EXPECT_TRUE(Link.Cleared.empty());

  Messages.Answer(mrYes);
  Edit->BackgroundClear(Profile2);
  ASSERT_EQ(Model->GetBackgroundImageCount(), 1);
  EXPECT_EQ(Model->GetBackgroundImage(0)->ViewType, fvPlan);
  EXPECT_EQ(Link.Cleared, (std::vector<TVeskViewport*>{&Profile1, &Profile2}));
  EXPECT_TRUE(Model->GetFileChanged());
}

// ---- importing a picture ----------------------------------------------------------------

namespace {

class TRecordingLink final : public TVeskBackgroundImageLink {
public:
  void AssignData(TVeskViewport& Viewport, const TJpegImage* Picture, const TVeskBackgroundSettings& Settings,
                  bool) override {
    if (Picture) Assigned.push_back({&Viewport, Settings});
  }
  bool GetSettings(const TVeskViewport&, TVeskBackgroundSettings&) const override { return true; }
  std::vector<std::pair<TVeskViewport*, TVeskBackgroundSettings>> Assigned;
};

std::vector<uint8_t> FileBytes(const std::filesystem::path& Name) {
  std::ifstream In(Name, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& Name, const std::vector<uint8_t>& Bytes) {
  std::ofstream(Name, std::ios::binary).write(reinterpret_cast<const char*>(Bytes.data()), Bytes.size());
}

TJpegImage SmallJpeg(int Width, int Height) {
  std::vector<uint32_t> Pixels(static_cast<size_t>(Width) * Height, 0x00336699u);
  return TJpegImage::Encode(Pixels.data(), Width, Height, Width, 75);
}

class ImportTest : public EditTest {
protected:
  void SetUp() override {
    EditTest::SetUp();
    Model->SetBackgroundImageLink(&Link);
    Model->RegisterViewport(&View);
    View.SetViewType(fvProfile);
    View.SetFrameSize(400, 300);
    Model->SetFileChanged(false);
  }
  void TearDown() override {
    Model->UnregisterViewport(&View);
    Model->SetBackgroundImageLink(nullptr);
    EditTest::TearDown();
  }
  std::string Bmp(const std::string& Name, int Width, int Height) {
    Bitmap(Width, Height, 0x0000FF).SaveToBmp(File(Name));
    return File(Name);
  }
  std::string Jpeg(const std::string& Name, int Width, int Height) {
    WriteBytes(File(Name), SmallJpeg(Width, Height).Stream());
    return File(Name);
  }
  void AddRecord(TVeskViewType ViewType, float Scale) {
    auto* Record = new TVeskBackgroundImageData(Model.get());
    Record->ViewType = ViewType;
    Record->Scale = Scale;
    Model->BackgroundImages.Add(Record);
    Model->SetFileChanged(false);
  }
  void Import(const std::string& FileName) {
    FileDialogs.Answer(FileName);
    Edit->ImportBackground(View);
  }

  TRecordingLink Link;
  TVeskViewport View;
};

}  // namespace

TEST_F(ImportTest, BitmapBecomesANewRecordFittedToTheView) {
  Import(Bmp("Lines.bmp", 40, 20));
  ASSERT_EQ(FileDialogs.Opened.size(), 1u);
  EXPECT_EQ(FileDialogs.Opened[0].Filter,
            "All files (*.jpg;*.bmp)|*.jpg; *.bmp|Jpeg images (*.jpg)|*.jpg|Bitmap files (*.bmp)|*.bmp|");
  ASSERT_EQ(Model->GetBackgroundImageCount(), 1);
  const TVeskBackgroundImageData& Record = *Model->GetBackgroundImage(0);
  EXPECT_EQ(Record.ViewType, fvProfile);
  EXPECT_EQ(Record.Image.Width(), 40);
  EXPECT_EQ(Record.Image.Height(), 20);
  EXPECT_EQ(Record.Quality, 100);
  EXPECT_EQ(Record.Origin, (TPoint{0, 20}));
  // The picture's width reaches from the model origin to the right edge.
  const TPoint Origin = View.ProjectToScreen(T3DCoordinate{0, 0, 0});
  float U = 0, V = 0;
  View.ScreenToModel(TPoint{View.ClientWidth(), Origin.Y}, U, V);
  EXPECT_FLOAT_EQ(Record.Scale, U / 40);
  EXPECT_TRUE(Model->GetFileChanged());
  EXPECT_TRUE(std::filesystem::equivalent(Model->GetPreferences().GetImportDirectory(), Folder));
  ASSERT_EQ(Link.Assigned.size(), 1u);
  EXPECT_EQ(Link.Assigned[0].first, &View);
}

TEST_F(ImportTest, JpegStreamIsKeptAsItIs) {
  const std::string Name = Jpeg("Scan.JPG", 16, 8);
  Import(Name);
  ASSERT_EQ(Model->GetBackgroundImageCount(), 1);
  EXPECT_EQ(Model->GetBackgroundImage(0)->Image.Stream(), FileBytes(Name));
}

TEST_F(ImportTest, SecondPictureTakesTheScaleOfTheOneBefore) {
  AddRecord(fvPlan, 0.25f);
  Import(Bmp("Profile.bmp", 10, 10));
  ASSERT_EQ(Model->GetBackgroundImageCount(), 2);
  EXPECT_FLOAT_EQ(Model->GetBackgroundImage(1)->Scale, 0.25f);
}

TEST_F(ImportTest, ReplacingAsksFirst) {
  AddRecord(fvProfile, 3.0f);
  const std::vector<uint8_t> Before = Record();
  Messages.Answer(mrNo);
  Import(Bmp("New.bmp", 10, 10));
  EXPECT_EQ(LastMessage(), Userstring(69) + "\r\n" + Userstring(70));
  EXPECT_TRUE(FileDialogs.Opened.empty());
  EXPECT_EQ(Record(), Before);

  Messages.Answer(mrYes);
  Edit->ImportBackground(View);  // the file name scripted above is still unused
  ASSERT_EQ(Model->GetBackgroundImageCount(), 1);
  EXPECT_EQ(Model->GetBackgroundImage(0)->Image.Width(), 10);
  // The only record: fitted again, not its own old scale.
  EXPECT_NE(Model->GetBackgroundImage(0)->Scale, 3.0f);
}

TEST_F(ImportTest, CancelledDialogChangesNothing) {
  FileDialogs.Cancel();
  Edit->ImportBackground(View);
  EXPECT_EQ(Model->GetBackgroundImageCount(), 0);
  EXPECT_FALSE(Model->GetFileChanged());
}

// A BMP header declaring a picture of Width x Height, 24 bits, without pixels.
static std::vector<uint8_t> BmpHeader(int32_t Width, int32_t Height) {
  std::vector<uint8_t> H(54, 0);
  auto Put = [&](size_t At, uint32_t V, int Bytes) {
    for (int i = 0; i < Bytes; ++i) H[At + i] = static_cast<uint8_t>(V >> (8 * i));
  };
  H[0] = 'B', H[1] = 'M';
  Put(2, 54, 4), Put(10, 54, 4), Put(14, 40, 4);
  Put(18, static_cast<uint32_t>(Width), 4), Put(22, static_cast<uint32_t>(Height), 4);
  Put(26, 1, 2), Put(28, 24, 2);
  return H;
}

// A small JPEG whose frame header claims Width x Height.
static std::vector<uint8_t> JpegClaiming(int Width, int Height) {
  std::vector<uint8_t> S = SmallJpeg(8, 8).Stream();
  for (size_t i = 0; i + 8 < S.size(); ++i)
    if (S[i] == 0xFF && S[i + 1] == 0xC0) {
      S[i + 5] = static_cast<uint8_t>(Height >> 8), S[i + 6] = static_cast<uint8_t>(Height);
      S[i + 7] = static_cast<uint8_t>(Width >> 8), S[i + 8] = static_cast<uint8_t>(Width);
      break;
    }
  return S;
}

TEST_F(ImportTest, UnreadablePicturesAreToldAndChangeNothing) {
  const std::vector<uint8_t> Garbage(300, 0x5A);
  std::vector<uint8_t> Truncated = FileBytes(Bmp("Whole.bmp", 30, 30));
  Truncated.resize(Truncated.size() / 3);
  const struct {
    const char* Name;
    std::vector<uint8_t> Bytes;
  } Cases[] = {
      {"garbage.jpg", Garbage},
      {"garbage.bmp", Garbage},
      {"empty.bmp", {}},
      {"truncated.bmp", Truncated},
      {"huge.bmp", BmpHeader(100000, 100000)},
      {"negative.bmp", BmpHeader(-5, 10)},
      {"huge.jpg", JpegClaiming(60000, 60000)},
      {"jpeg-named.bmp", SmallJpeg(8, 8).Stream()},
  };
  const std::vector<uint8_t> Before = Record();
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    WriteBytes(File(Case.Name), Case.Bytes);
    Messages.Shown.clear();
    Import(File(Case.Name));
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].DlgType, mtError);
    EXPECT_NE(LastMessage().find(Case.Name), std::string::npos);
    EXPECT_EQ(Model->GetBackgroundImageCount(), 0);
    EXPECT_FALSE(Model->GetFileChanged());
    EXPECT_EQ(Record(), Before);
    EXPECT_TRUE(Link.Assigned.empty());
  }
  Messages.Shown.clear();
  Import(File("missing.jpg"));
  EXPECT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Model->GetBackgroundImageCount(), 0);
}
