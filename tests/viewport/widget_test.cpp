#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QScrollBar>
#include <QTest>

#include <stdexcept>

#include "platform/qt/bitmap_image.h"
#include "platform/qt/canvas.h"
#include "platform/qt/cursors.h"
#include "support/scripted_messages.h"
#include "viewport/widget/viewport_widget.h"

namespace {

// A shown viewport window on a profile box with the read-out switched on.
class ViewportWindow : public ::testing::Test {
protected:
  void SetUp() override {
    // Keep the cursor off the window, so that frames end without a read-out.
    W.setGeometry(100, 100, 200, 100);
    QCursor::setPos(10, 10);
    TVeskViewport& V = W.Viewport();
    V.OnRequestExtents = [](TVeskViewport*, T3DCoordinate& Min, T3DCoordinate& Max) {
      Min = T3DCoordinate{0, 0, 0};
      Max = T3DCoordinate{20, 0, 10};
    };
    V.OnRedraw = [this](TVeskViewport* Sender) {
      ++Scenes;
      if (Throw) throw std::runtime_error("The scene could not be drawn.");
      Sender->SetPenColor(clRed);
      const TPoint A = Sender->ProjectToScreen(T3DCoordinate{0, 0, 0});
      const TPoint B = Sender->ProjectToScreen(T3DCoordinate{20, 0, 10});
      Sender->GetDrawingCanvas()->MoveTo(A.X, A.Y);
      Sender->GetDrawingCanvas()->LineTo(B.X, B.Y);
    };
    V.SetColor(clWhite);
    V.SetViewType(fvProfile);
    V.SetShowCoordinates(true);
    W.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&W));
    W.Viewport().ZoomExtents();
    W.repaint();
  }

  QImage Grab() { return W.grab().toImage().convertToFormat(QImage::Format_RGB32); }

  TScriptedMessages Messages;
  TVeskViewportWidget W;
  int Scenes = 0;
  bool Throw = false;  // the owner's drawing fails
};

}  // namespace

TEST_F(ViewportWindow, ShowsTheRenderedFrame) {
  const QImage Shown = Grab();
  const Bitmap& Frame = W.Viewport().GetPanelBitmap();
  ASSERT_EQ(Frame.Width(), 200);
  EXPECT_EQ(BitmapFromImage(Shown), Frame);
  EXPECT_GT(Scenes, 0);
}

TEST_F(ViewportWindow, MouseMovesShowTheReadoutWithoutRenderingAgain) {
  const int Frames = W.FrameCount();
  const int ScenesBefore = Scenes;
  QTest::mouseMove(&W, QPoint(60, 50));
  QTest::mouseMove(&W, QPoint(80, 60));
  W.repaint();
  EXPECT_EQ(W.FrameCount(), Frames);
  EXPECT_EQ(Scenes, ScenesBefore);
  ASSERT_NE(W.Viewport().GetCoordinateReadout(), nullptr);
  const TRect R = W.Viewport().GetCoordinateReadoutRect();
  const QImage Shown = Grab();
  // Over white the box is white lightened: still white inside, darker on its edge.
  EXPECT_EQ(FromQColor(Shown.pixelColor(R.Left, R.Top + 2)), clGray);
}

TEST_F(ViewportWindow, LeavingRestoresThePixelsUnderTheReadoutExactly) {
  const Bitmap Before = BitmapFromImage(Grab());
  W.Viewport().MouseMove(0, 60, 50);
  W.repaint();
  EXPECT_NE(BitmapFromImage(Grab()), Before);
  QEvent Leave(QEvent::Leave);
  QApplication::sendEvent(&W, &Leave);
  W.repaint();
  EXPECT_EQ(W.Viewport().GetCoordinateReadout(), nullptr);
  EXPECT_EQ(BitmapFromImage(Grab()), Before);
}

TEST_F(ViewportWindow, ResizeFitsTheBoxToTheNewSize) {
  const float Scale = W.Viewport().GetScale();
  W.resize(400, 200);
  W.repaint();
  EXPECT_FLOAT_EQ(W.Viewport().GetScale(), 2 * Scale);
  EXPECT_EQ(W.Viewport().GetPanelBitmap().Width(), 400);
}

// Repaints are coalesced: two zoom steps render one frame on the next pass.
TEST_F(ViewportWindow, ZoomRendersANewFrame) {
  const int Frames = W.FrameCount();
  W.Viewport().ZoomIn();
  W.Viewport().ZoomIn();
  EXPECT_EQ(W.FrameCount(), Frames);
  QApplication::processEvents();
  EXPECT_EQ(W.FrameCount(), Frames + 1);
}

TEST_F(ViewportWindow, ClicksTakeTheFocusAndReachTheOwner) {
  int Downs = 0, Ups = 0;
  W.Viewport().OnMouseDown = [&Downs](TVeskViewport*, TMouseButton B, TShiftState S, int X, int Y) {
    Downs += B == mbLeft && (S & ssLeft) && X == 30 && Y == 40;
  };
  W.Viewport().OnMouseUp = [&Ups](TVeskViewport*, TMouseButton B, TShiftState, int, int) { Ups += B == mbLeft; };
  QTest::mouseClick(&W, Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
  EXPECT_EQ(Downs, 1);
  EXPECT_EQ(Ups, 1);
  EXPECT_EQ(W.Viewport().GetLastMousePosition(), (TPoint{30, 40}));
}

// An owner that throws is told through the message seam; the window stays usable
// and the program goes on.
TEST_F(ViewportWindow, APaintThatThrowsIsToldOnceAndTheNextFrameIsDrawn) {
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

TEST_F(ViewportWindow, MouseAndKeyHandlersThatThrowAreToldAndInputGoesOn) {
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

TEST_F(ViewportWindow, ScrollBarsTurnThePerspectiveView) {
  QScrollBar Horizontal(Qt::Horizontal), Vertical(Qt::Vertical);
  W.BindScrollBars(&Horizontal, &Vertical);
  EXPECT_EQ(Horizontal.minimum(), -180);
  EXPECT_EQ(Horizontal.value(), 90);
  EXPECT_TRUE(Horizontal.isHidden());
  W.Viewport().SetViewType(fvPerspective);
  EXPECT_FALSE(Horizontal.isHidden());
  Horizontal.setValue(-33);
  Vertical.setValue(50);
  EXPECT_EQ(W.Viewport().GetAngle(), -33);
  EXPECT_EQ(W.Viewport().GetElevation(), 50);
  W.BindScrollBars(nullptr, nullptr);
  Horizontal.setValue(10);
  EXPECT_EQ(W.Viewport().GetAngle(), -33);
}

TEST_F(ViewportWindow, CursorsFollowTheViewportsRequest) {
  W.SetViewportCursor(crPanViewport);
  EXPECT_EQ(W.GetViewportCursor(), crPanViewport);
  EXPECT_EQ(W.cursor().shape(), Qt::BitmapCursor);
  W.Viewport().MouseLeave();
  EXPECT_EQ(W.GetViewportCursor(), crViewportCrosshair);
  EXPECT_EQ(W.cursor().shape(), Qt::CrossCursor);
}

TEST(Cursors, TheFiveNamedCursorsAreOwnPictures) {
  const char* Names[] = {"ROTATEVIEWPORT", "PANVIEWPORT", "SETORIGIN", "SETSCALE", "TRANSPARENTCOLOR"};
  for (int I = 0; I < 5; ++I) {
    EXPECT_EQ(CursorNumber(Names[I]), I + 1);
    const QCursor C = NamedCursor(Names[I]);
    EXPECT_EQ(C.shape(), Qt::BitmapCursor) << Names[I];
    EXPECT_FALSE(C.pixmap().isNull()) << Names[I];
  }
  EXPECT_EQ(CursorNumber("rotateviewport"), 0);
  EXPECT_EQ(ScreenCursor(0).shape(), Qt::CrossCursor);
  EXPECT_EQ(ScreenCursor(6).shape(), Qt::CrossCursor);
  EXPECT_NE(ScreenCursor(1).pixmap().toImage(), ScreenCursor(2).pixmap().toImage());
}
