#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QScrollBar>
#include <QTest>

#include "platform/qt/bitmap_image.h"
#include "platform/qt/canvas.h"
#include "platform/qt/cursors.h"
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

  TVeskViewportWidget W;
  int Scenes = 0;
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
