// A viewport window whose owner throws from its drawing or its mouse and key
// handlers: the user is told, the window stays usable, the program goes on.

#include <gtest/gtest.h>

#include <QTest>

#include <stdexcept>

#include "support/scripted_messages.h"
#include "viewport/widget/viewport_widget.h"

namespace {

class ThrowingOwner : public ::testing::Test {
protected:
  void SetUp() override {
    W.resize(200, 100);
    TVeskViewport& V = W.Viewport();
    V.OnRequestExtents = [](TVeskViewport*, T3DCoordinate& Min, T3DCoordinate& Max) {
      Min = T3DCoordinate{0, 0, 0};
      Max = T3DCoordinate{20, 0, 10};
    };
    V.OnRedraw = [this](TVeskViewport* Sender) {
      ++Scenes;
      Sender->SetPenColor(clRed);
      if (Throw) throw std::runtime_error("The scene could not be drawn.");
    };
    V.SetViewType(fvProfile);
    W.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&W));
    V.ZoomExtents();
  }

  TScriptedMessages Messages;
  TVeskViewportWidget W;
  int Scenes = 0;
  bool Throw = false;
};

}  // namespace

TEST_F(ThrowingOwner, APaintThatThrowsIsToldOnceAndTheNextFrameIsDrawn) {
  Throw = true;
  W.Viewport().Invalidate();
  W.repaint();
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, "The scene could not be drawn.");
  // The frame that failed is not drawn again for every repaint.
  W.repaint();
  EXPECT_EQ(Messages.Shown.size(), 1u);
  // The viewport let go of the canvas of the failed frame.
  EXPECT_EQ(W.Viewport().GetDrawingCanvas(), nullptr);

  Throw = false;
  const int Before = Scenes;
  W.Viewport().Invalidate();
  W.repaint();
  EXPECT_EQ(Scenes, Before + 1);
  EXPECT_EQ(Messages.Shown.size(), 1u);
}

TEST_F(ThrowingOwner, MouseAndKeyHandlersThatThrowAreToldAndInputGoesOn) {
  int Moves = 0;
  W.Viewport().OnMouseDown = [](TVeskViewport*, TMouseButton, TShiftState, int, int) {
    throw std::runtime_error("The point could not be picked.");
  };
  W.Viewport().OnMouseMove = [&Moves](TVeskViewport*, TShiftState, int, int) { ++Moves; };
  W.Viewport().OnKeyUp = [](TVeskViewport*, uint16_t&, TShiftState) { throw std::logic_error("No such key."); };
  QTest::mousePress(&W, Qt::LeftButton, {}, QPoint(50, 50));
  QTest::mouseRelease(&W, Qt::LeftButton, {}, QPoint(50, 50));
  QTest::keyClick(&W, Qt::Key_Left);
  QTest::mouseMove(&W, QPoint(60, 40));
  ASSERT_EQ(Messages.Shown.size(), 2u);
  EXPECT_EQ(Messages.Shown[0].Text, "The point could not be picked.");
  EXPECT_EQ(Messages.Shown[1].Text, "No such key.");
  EXPECT_GT(Moves, 0);
}
