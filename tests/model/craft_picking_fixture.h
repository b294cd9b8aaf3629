#pragma once
// A small hull in a profile view, with the mouse and key operations of the model
// as a hull window calls them.

#include <memory>

#include "craft_drawing_fixture.h"

class CraftPickingTest : public CraftViewTest {
protected:
  void SetUp() override {
    CraftViewTest::SetUp();
    AddSmallHull(Model->GetSurface());
    Model->GetSurface().Rebuild();
    View = std::make_unique<TModelView>(*Model, fvProfile);
  }
  void TearDown() override {
    View.reset();
    CraftViewTest::TearDown();
  }

  TVeskSubdivisionControlPoint* Point(int Index) const { return Model->GetSurface().FGetControlPoint(Index); }
  TPoint Screen(const TVeskSubdivisionControlPoint* P) const {
    return View->Viewport.ProjectToScreen(P->FGetCoordinate());
  }
  bool Press(int X, int Y, TShiftState Shift = 0, TVeskViewport* Viewport = nullptr) {
    bool Picked = true;
    Model->MouseDown(Viewport ? *Viewport : View->Viewport, mbLeft, Picked, X, Y, Shift);
    return Picked;
  }
  void Move(int X, int Y, TVeskViewport* Viewport = nullptr) {
    Model->MouseMove(Viewport ? *Viewport : View->Viewport, ssLeft, X, Y);
  }
  void Release(int X, int Y) { Model->MouseUp(View->Viewport, mbLeft, 0, X, Y); }
  void Key(uint16_t Code) { Model->KeyUp(View->Viewport, Code, 0); }

  std::unique_ptr<TModelView> View;
};

// A point in the middle of the net: 5 rows of 9, row 2, column 4.
inline constexpr int Middle = 2 * 9 + 4;
