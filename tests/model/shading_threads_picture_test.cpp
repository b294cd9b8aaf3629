// The example designs shaded by several threads look exactly as when one thread
// shades them: every shaded mode, every view type, the same bytes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "example_fixture.h"
#include "viewport/viewport.h"

namespace {

constexpr int PictureW = 640, PictureH = 420;

std::vector<uint32_t> Picture(TVeskCraft& Model, TVeskViewType View, TVeskViewportmode Mode, int Threads) {
  TVeskViewport Viewport;
  Viewport.SetShadingThreads(Threads);
  Viewport.SetFrameSize(PictureW, PictureH);
  Viewport.OnRequestExtents = [&Model](TVeskViewport* Sender, T3DCoordinate& Min, T3DCoordinate& Max) {
    Model.Extents(Min, Max);
    if (Sender->GetViewType() == fvBodyplan) Min.Y = -Max.Y;
  };
  Viewport.OnRedraw = [&Model](TVeskViewport* Sender) { Model.Draw(*Sender); };
  Viewport.SetViewType(View);
  if (View == fvPerspective) {
    Viewport.SetAngle(30);
    Viewport.SetElevation(15);
  }
  Viewport.SetViewportMode(Mode);
  Model.RegisterViewport(&Viewport);
  Viewport.ZoomExtents();
  const Bitmap Frame = Viewport.RenderToBitmap(PictureW, PictureH);
  Model.UnregisterViewport(&Viewport);
  std::vector<uint32_t> Pixels;
  for (int Y = 0; Y < Frame.Height(); ++Y) Pixels.insert(Pixels.end(), Frame.ScanLine(Y), Frame.ScanLine(Y) + Frame.Width());
  return Pixels;
}

class ShadedExample : public testing::TestWithParam<std::string> {
protected:
  void SetUp() override {
    OpenExample(Model, GetParam());
  }

  TScriptedMessages Messages;
  TVeskCraft Model;
};

TEST_P(ShadedExample, LooksTheSameOnEveryThreadCount) {
  for (TVeskViewportmode Mode : {vmShade, vmShadeGauss, vmShadeDevelopable, vmShadeZebra})
    for (TVeskViewType View : {fvBodyplan, fvProfile, fvPlan, fvPerspective}) {
      const std::vector<uint32_t> One = Picture(Model, View, Mode, 1);
      const std::vector<uint32_t> Many = Picture(Model, View, Mode, 5);
      ASSERT_EQ(One.size(), Many.size());
      size_t Different = 0, Drawn = 0;
      for (size_t I = 0; I < One.size(); ++I) {
        Different += One[I] != Many[I];
        Drawn += One[I] != One[0];
      }
      EXPECT_EQ(Different, 0u) << "mode " << Mode << ", view " << View;
      EXPECT_GT(Drawn, One.size() / 20) << "mode " << Mode << ", view " << View;
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, ShadedExample, testing::Values("yacht", "hardchine", "ship"),
                         [](const testing::TestParamInfo<std::string>& Info) { return Info.param; });

}  // namespace
