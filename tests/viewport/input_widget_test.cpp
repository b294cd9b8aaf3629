// Mouse, wheel and keys on the viewport window (Qt offscreen): left drag zooms,
// right drag pans, middle drag rotates the perspective view, the owner may veto,
// the wheel zooms only with the focus, control keys fit and zoom, and a fast drag
// renders one frame per pass of the event loop.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>
#include <string>
#include <vector>

#include "viewport/widget/viewport_widget.h"

namespace {

class ViewportInput : public ::testing::Test {
protected:
  void SetUp() override {
    auto* Layout = new QVBoxLayout(&Window);
    Other = new QLineEdit(&Window);
    W = new TVeskViewportWidget(&Window);
    Layout->addWidget(Other);
    Layout->addWidget(W);
    W->setMinimumSize(200, 100);
    TVeskViewport& V = W->Viewport();
    V.OnRequestExtents = [](TVeskViewport*, T3DCoordinate& Min, T3DCoordinate& Max) {
      Min = T3DCoordinate{0, -2, 0};
      Max = T3DCoordinate{20, 2, 10};
    };
    V.OnRedraw = [this](TVeskViewport*) { ++Scenes; };
    V.OnMouseMove = [this](TVeskViewport*, TShiftState, int, int) { ++Moves; };
    V.OnMouseUp = [this](TVeskViewport* S, TMouseButton, TShiftState, int, int) {
      ++Ups;
      PanOrZoomAtUp = S->GetPanOrZoomActive();
    };
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    Window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    V.ZoomExtents();
    W->setFocus();
    QApplication::processEvents();
  }

  TVeskViewport& V() { return W->Viewport(); }

  void Send(QEvent::Type Type, Qt::MouseButton Button, Qt::MouseButtons Held, QPoint P) {
    QMouseEvent E(Type, QPointF(P), W->mapToGlobal(QPointF(P)), Button, Held, Qt::NoModifier);
    QApplication::sendEvent(W, &E);
  }
  void Press(Qt::MouseButtons Held, QPoint P) {
    const Qt::MouseButton B = (Held & Qt::LeftButton) ? Qt::LeftButton
                              : (Held & Qt::RightButton) ? Qt::RightButton
                                                         : Qt::MiddleButton;
    Send(QEvent::MouseButtonPress, B, Held, P);
  }
  void Move(Qt::MouseButtons Held, QPoint P) { Send(QEvent::MouseMove, Qt::NoButton, Held, P); }
  void Release(Qt::MouseButton B, QPoint P) { Send(QEvent::MouseButtonRelease, B, Qt::NoButton, P); }
  void Wheel(int Delta, QPoint P) {
    QWheelEvent E(QPointF(P), W->mapToGlobal(QPointF(P)), QPoint(), QPoint(0, Delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(W, &E);
  }

  QWidget Window;
  QLineEdit* Other = nullptr;
  TVeskViewportWidget* W = nullptr;
  int Scenes = 0, Moves = 0, Ups = 0;
  bool PanOrZoomAtUp = false;
};

}  // namespace

TEST_F(ViewportInput, ALeftDragZoomsOneStepPerEventWhateverTheDistance) {
  Press(Qt::LeftButton, QPoint(100, 90));
  Move(Qt::LeftButton, QPoint(100, -10));
  EXPECT_FLOAT_EQ(V().GetZoom(), 1.02f);
  for (int Y = -11; Y >= -110; --Y) Move(Qt::LeftButton, QPoint(100, Y));
  EXPECT_NEAR(V().GetZoom() / std::pow(1.02, 101), 1, 1e-4);
  Move(Qt::LeftButton, QPoint(100, 0));
  EXPECT_NEAR(V().GetZoom() / std::pow(1.02, 100), 1, 1e-4) << "moving down zooms out";
  Release(Qt::LeftButton, QPoint(100, 0));
  EXPECT_TRUE(PanOrZoomAtUp);
  EXPECT_FALSE(V().GetPanOrZoomActive());
}

TEST_F(ViewportInput, WithBothButtonsTheLeftOneWins) {
  const TPoint Pan = V().GetPan();
  Press(Qt::LeftButton | Qt::RightButton, QPoint(50, 50));
  Move(Qt::LeftButton | Qt::RightButton, QPoint(70, 40));
  EXPECT_FLOAT_EQ(V().GetZoom(), 1.02f);
  EXPECT_EQ(V().GetPan(), Pan);
}

TEST_F(ViewportInput, ARightDragPansWithTheMouse) {
  Press(Qt::RightButton, QPoint(50, 50));
  Move(Qt::RightButton, QPoint(62, 45));
  Move(Qt::RightButton, QPoint(70, 47));
  EXPECT_EQ(V().GetPan(), (TPoint{20, -3}));
  Release(Qt::RightButton, QPoint(70, 47));
  EXPECT_TRUE(PanOrZoomAtUp) << "the popup menu stays away after a pan";
}

TEST_F(ViewportInput, ARightClickReachesTheOwnerWithoutPanOrZoom) {
  Press(Qt::RightButton, QPoint(50, 50));
  Release(Qt::RightButton, QPoint(50, 50));
  EXPECT_EQ(Ups, 1);
  EXPECT_FALSE(PanOrZoomAtUp);
}

TEST_F(ViewportInput, TheOwnerMayVetoEveryStep) {
  V().OnAllowPanOrZoomRequest = [](bool& Allow) { Allow = false; };
  Press(Qt::RightButton, QPoint(50, 50));
  Move(Qt::RightButton, QPoint(80, 20));
  Press(Qt::LeftButton, QPoint(50, 50));
  Move(Qt::LeftButton, QPoint(50, 10));
  EXPECT_EQ(V().GetPan(), (TPoint{0, 0}));
  EXPECT_EQ(V().GetZoom(), 1.0f);
  EXPECT_FALSE(V().GetPanOrZoomActive());
}

TEST_F(ViewportInput, AMiddleDragRotatesThePerspectiveViewAQuarterDegreePerPixel) {
  V().SetAngle(20);
  V().SetElevation(20);
  Press(Qt::MiddleButton, QPoint(0, 50));
  EXPECT_EQ(W->GetViewportCursor(), crRotateViewport);
  Move(Qt::MiddleButton, QPoint(800, 50));
  EXPECT_FLOAT_EQ(V().GetAngle(), -140) << "20 + 200 = 220, brought into -180 .. 180";
  Move(Qt::MiddleButton, QPoint(800, 90));
  EXPECT_FLOAT_EQ(V().GetElevation(), 30);
  Release(Qt::MiddleButton, QPoint(800, 90));
  EXPECT_EQ(W->GetViewportCursor(), crViewportCrosshair);
}

TEST_F(ViewportInput, AMiddleDragInAParallelViewOnlyMovesTheMouse) {
  V().SetViewType(fvBodyplan);
  Moves = 0;
  Press(Qt::MiddleButton, QPoint(0, 50));
  Move(Qt::MiddleButton, QPoint(80, 60));
  EXPECT_EQ(V().GetAngle(), 0);
  EXPECT_EQ(V().GetElevation(), 0);
  EXPECT_EQ(Moves, 1);
  EXPECT_EQ(V().GetLastMousePosition(), (TPoint{80, 60}));
}

TEST_F(ViewportInput, TheWheelZoomsOnlyWithTheFocusAndInsideTheWindow) {
  ASSERT_TRUE(W->hasFocus());
  Wheel(120, QPoint(50, 50));
  EXPECT_FLOAT_EQ(V().GetZoom(), 1.1f);
  Wheel(-120, QPoint(50, 50));
  EXPECT_NEAR(V().GetZoom(), 1.0f, 1e-6);
  Wheel(120, QPoint(-5, 50));
  EXPECT_NEAR(V().GetZoom(), 1.0f, 1e-6) << "outside the client area";
  Other->setFocus();
  QApplication::processEvents();
  Wheel(120, QPoint(50, 50));
  EXPECT_NEAR(V().GetZoom(), 1.0f, 1e-6) << "another control has the focus";
}

TEST_F(ViewportInput, ControlKeysFitAndZoom) {
  QTest::keyClick(W, Qt::Key_I, Qt::ControlModifier);
  QTest::keyClick(W, Qt::Key_I, Qt::ControlModifier);
  EXPECT_FLOAT_EQ(V().GetZoom(), 1.02f * 1.02f);
  QTest::keyClick(W, Qt::Key_O, Qt::ControlModifier);
  EXPECT_NEAR(V().GetZoom(), 1.02f, 1e-6);
  V().SetPan(5, 7);
  QTest::keyClick(W, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(V().GetZoom(), 1.0f);
  EXPECT_EQ(V().GetPan(), (TPoint{0, 0}));
  QTest::keyClick(W, Qt::Key_I);
  EXPECT_EQ(V().GetZoom(), 1.0f) << "a plain letter is no command";
}

// Every step of a drag asks for a repaint; they are coalesced into one frame on
// the next pass of the event loop, so the view keeps up with the mouse.
TEST_F(ViewportInput, AFastDragRendersOneFramePerPass) {
  V().SetViewportMode(vmShade);
  QApplication::processEvents();
  const int Frames = W->FrameCount();
  Press(Qt::RightButton, QPoint(10, 10));
  for (int X = 11; X < 40; ++X) Move(Qt::RightButton, QPoint(X, 10));
  EXPECT_EQ(W->FrameCount(), Frames);
  QApplication::processEvents();
  EXPECT_EQ(W->FrameCount(), Frames + 1);
  EXPECT_EQ(V().GetPan(), (TPoint{29, 0}));
}

TEST_F(ViewportInput, KeysReachTheOwnerAsVirtualKeyCodes) {
  std::vector<int> Downs, Ups;
  std::string Typed;
  V().OnKeyDown = [&Downs](TVeskViewport*, uint16_t& Key, TShiftState) { Downs.push_back(Key); };
  V().OnKeyUp = [&Ups](TVeskViewport*, uint16_t& Key, TShiftState) { Ups.push_back(Key); };
  V().OnKeyPress = [&Typed](TVeskViewport*, char& Key) {
    Typed += Key;
    if (Key == 9) Key = 0;  // the owner swallows Ctrl+I
  };
  QTest::keyClick(W, Qt::Key_Left);
  QTest::keyClick(W, Qt::Key_Down);
  QTest::keyClick(W, Qt::Key_Plus, Qt::KeypadModifier);
  QTest::keyClick(W, Qt::Key_Minus);
  QTest::keyClick(W, Qt::Key_I, Qt::ControlModifier);
  EXPECT_EQ(Downs, (std::vector<int>{37, 40, 107, 189, 73}));
  EXPECT_EQ(Ups, (std::vector<int>{37, 40, 107, 189, 73}));
  EXPECT_EQ(Typed, std::string("+-\t"));
  EXPECT_EQ(V().GetZoom(), 1.0f);
}
