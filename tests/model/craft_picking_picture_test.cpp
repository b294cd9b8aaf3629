// Picking on a window that paints its frames through the Qt canvas: repaint
// requests during a drag are coalesced into frames.

#include <QApplication>

#include "craft_picking_fixture.h"
#include "viewport/widget/viewport_widget.h"

// On screen the window turns any number of repaint requests of one pass of the
// event loop into one frame.
TEST_F(CraftPickingTest, ADragOnScreenRendersOneFramePerEventLoopPass) {
  TVeskViewportWidget Widget;
  Widget.resize(400, 300);
  TVeskViewport& Viewport = Widget.Viewport();
  Viewport.SetViewType(fvProfile);
  Viewport.OnRequestExtents = [this](TVeskViewport*, T3DCoordinate& Min, T3DCoordinate& Max) { Model->Extents(Min, Max); };
  Viewport.OnRedraw = [this](TVeskViewport* Sender) { Model->Draw(*Sender); };
  Model->RegisterViewport(&Viewport);
  Widget.show();
  for (int Pass = 0; Pass < 100 && Widget.FrameCount() == 0; ++Pass) QApplication::processEvents();
  ASSERT_GT(Widget.FrameCount(), 0);
  const TPoint S = Viewport.ProjectToScreen(Point(Middle)->FGetCoordinate());
  Press(S.X, S.Y, 0, &Viewport);
  QApplication::processEvents();
  const int Before = Widget.FrameCount();
  for (int I = 3; I < 43; ++I) Move(S.X + I, S.Y, &Viewport);
  QApplication::processEvents();
  EXPECT_LE(Widget.FrameCount() - Before, 2);
  EXPECT_GE(Widget.FrameCount() - Before, 1);
  Model->UnregisterViewport(&Viewport);
}
