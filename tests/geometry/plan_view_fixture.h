#pragma once
// A plan view of the square 0 .. 10 on a 200 x 200 frame whose drawing goes to a
// recorder, for the tests of what geometry draws; Page stands for a printed page.

#include <gtest/gtest.h>

#include "foundation/geometry_utils.h"
#include "platform/recording_canvas.h"
#include "viewport/viewport.h"

class TPlanViewTest : public testing::Test {
protected:
  void SetUp() override {
    Viewport.SetFrameSize(200, 200);
    Viewport.OnRequestExtents = [](TVeskViewport*, T3DCoordinate& A, T3DCoordinate& B) {
      A = {0, 0, 0};
      B = {10, 10, 0};
    };
    Viewport.SetViewType(fvPlan);
    Viewport.ZoomExtents();
    Viewport.SetDrawingCanvas(&Recorder);
    SetScreenSize(1920, 1080);
  }
  void TearDown() override {
    Viewport.SetPrinting(false);
    Viewport.SetDrawingCanvas(nullptr);
  }

  // Shaded drawing on a printed page goes to the canvas, where it can be counted.
  void PrintOnPage() {
    Viewport.SetDrawingCanvas(&Page);
    Viewport.SetPrinting(true);
  }

  TVeskViewport Viewport;
  RecordingCanvas Recorder;
  RecordingCanvas Page{200, 200, true};
};
