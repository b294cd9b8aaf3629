// The lines plan of the example ship drawn headless, filled with lights and in
// monochrome, against reference pictures made by our own code.

#include <gtest/gtest.h>

#include <QAction>

#include <memory>

#include "linesplan_fixture.h"
#include "support/picture_compare.h"
#include "support/scripted_messages.h"
#include "tools/linesplan/form.h"
#include "tools/linesplan/frame.h"
#include "viewport/widget/viewport_widget.h"

namespace {

constexpr int PictureW = 1000, PictureH = 750;

// The frame's sheet rendered at a size of its own, whatever the window's layout
// gives the view.
Bitmap RenderSheet(TVeskLinesplanFrame& Frame) {
  TVeskViewport& View = Frame.View();
  View.SetHost(nullptr);
  View.SetFrameSize(PictureW, PictureH);
  View.ZoomExtents();
  Bitmap Picture = View.RenderToBitmap(PictureW, PictureH);
  View.SetHost(Frame.Viewport);
  return Picture;
}

class LinesplanPicture : public testing::Test {
protected:
  void SetUp() override {
    Model = LoadExample("ship");
    ASSERT_GT(Model->GetStationCount(), 0);
    Frame = Form.LinesplanFrame;
    Frame->SetShip(Model.get());
  }
  void Check(const char* Reference) {
    const Bitmap Actual = RenderSheet(*Frame);
    ASSERT_EQ(Actual.Width(), PictureW);
    EXPECT_GT(DifferentPixels(Actual, Bitmap(PictureW, PictureH, clWhite)), PictureW * PictureH / 50)
        << "the lines plan hardly shows";
    ExpectMatchesReference(Actual, TestDataDir() / "tools" / Reference, PictureW * PictureH / 400);
    EXPECT_TRUE(Messages.Shown.empty());
  }

  TScriptedMessages Messages;
  std::unique_ptr<TVeskCraft> Model;
  TVeskLinesplanForm Form;
  TVeskLinesplanFrame* Frame = nullptr;
};

TEST_F(LinesplanPicture, ShipFilledWithLights) { Check("linesplan_ship.png"); }

TEST_F(LinesplanPicture, ShipInMonochrome) {
  Frame->ShowMonochrome->trigger();
  Check("linesplan_ship_monochrome.png");
}

}  // namespace
