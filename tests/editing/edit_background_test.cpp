// The background-picture commands of a view, with a recording background link.

#include "edit_fixture.h"
#include "model/background_image.h"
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
