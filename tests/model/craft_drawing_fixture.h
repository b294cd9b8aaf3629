#pragma once
// A model with a small hull net and model views that work off-screen, the way a
// hull window connects its viewport to the model.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analysis/craft_analysis.h"
#include "geometry/subdivision/surface.h"
#include "item_fixture.h"
#include "model/craft.h"
#include "model/display.h"
#include "model/intersection.h"
#include "model/marker.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "model_fixture.h"
#include "platform/recording_canvas.h"
#include "viewport/viewport.h"

// One view of the model: fits the model's box (both sides in the body plan) and
// draws the model in OnRedraw. Counts the repaint requests it gets.
class TModelView : public TVeskViewportHost {
public:
  TModelView(TVeskCraft& Model, TVeskViewType View, int Width = 400, int Height = 300)
      : FModel(Model), FWidth(Width), FHeight(Height) {
    Viewport.SetFrameSize(Width, Height);
    Viewport.OnRequestExtents = [&Model](TVeskViewport* Sender, T3DCoordinate& Min, T3DCoordinate& Max) {
      Model.Extents(Min, Max);
      if (Sender->GetViewType() == fvBodyplan) Min.Y = -Max.Y;
    };
    Viewport.OnRedraw = [&Model](TVeskViewport* Sender) { Model.Draw(*Sender); };
    Viewport.SetViewType(View);
    Viewport.SetHost(this);
    Model.RegisterViewport(&Viewport);
    Refreshes = 0;
  }
  ~TModelView() override {
    FModel.UnregisterViewport(&Viewport);
    Viewport.SetHost(nullptr);
  }

  // The calls of one frame drawn straight onto a recording canvas.
  RecordingCanvas Record() {
    RecordingCanvas Target(FWidth, FHeight);
    Viewport.SetDrawingCanvas(&Target);
    FModel.Draw(Viewport);
    Viewport.SetDrawingCanvas(nullptr);
    return Target;
  }

  int ClientWidth() const override { return FWidth; }
  int ClientHeight() const override { return FHeight; }
  void Invalidate() override { ++Refreshes; }
  void Refresh() override { ++Refreshes; }
  void UpdateOverlay(const TRect&) override {}
  TPoint CursorPosition() const override { return TPoint{-1, -1}; }
  void SetViewportCursor(TVeskViewportCursor) override {}
  TVeskViewportCursor GetViewportCursor() const override { return crViewportCrosshair; }
  bool Focused() const override { return HasFocus; }
  void SetFocus() override { HasFocus = true; }

  TVeskViewport Viewport;
  int Refreshes = 0;
  bool HasFocus = false;

private:
  TVeskCraft& FModel;
  int FWidth, FHeight;
};

// Half a round-bilged hull, 10 long, 2 wide, 1.5 deep, as a 5 × 9 control net on
// the positive side; the keel at z = 0, the sheer at z = 1.5.
inline void AddSmallHull(TVeskSubdivisionSurface& Surface, int Rows = 5, int Columns = 9) {
  AddPatch(Surface, Rows, Columns, [](float U, float V) {
    const float X = V * 10, Z = U * 1.5f;
    const float Xi = 2 * V - 1, S = 1 - U;
    return SetCoordinate(X, (1 - 0.8f * Xi * Xi) * (1 - S * S * S), Z);
  });
}

inline TVeskIntersection* AddIntersection(TVeskCraft& Model, uint8_t Kind, float Distance) {
  auto* Item = new TVeskIntersection(&Model);
  Item->IntersectionType = Kind;
  switch (Kind) {
    case fiStation: Item->Plane = TVeskPlane{1, 0, 0, -Distance}; break;
    case fiButtock: Item->Plane = TVeskPlane{0, 1, 0, -Distance}; break;
    case fiWaterline: Item->Plane = TVeskPlane{0, 0, 1, -Distance}; break;
    default: {
      const float C = 0.70710678f;
      Item->Plane = TVeskPlane{0, C, C, -C * Distance};
    }
  }
  Model.IntersectionList(Kind)->Add(Item);
  return Item;
}

class CraftViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    UseEmptyConfigFolder();
    Model = std::make_unique<TVeskCraft>();
    // Undo snapshots store the whole model file, analysis data included.
    AttachAnalysis(*Model);
    // Colours of their own, so the recorded calls tell the elements apart.
    TVeskPreferences& P = Model->GetPreferences();
    P.GridColor = 0x101010;
    P.GridFontColor = 0x202020;
    P.StationColor = 0x303030;
    P.ButtockColor = 0x404040;
    P.WaterlineColor = 0x505050;
    P.DiagonalColor = 0x606060;
    P.MarkerColor = 0x707070;
    P.RegularPointColor = 0x808081;
  }
  void TearDown() override { Model.reset(); }

  // Index of the first call that starts with Prefix, -1 when none does.
  static int FirstCall(const RecordingCanvas& Canvas, const std::string& Prefix) {
    for (size_t I = 0; I < Canvas.Calls.size(); ++I)
      if (Canvas.Calls[I].rfind(Prefix, 0) == 0) return static_cast<int>(I);
    return -1;
  }
  static bool HasText(const RecordingCanvas& Canvas, const std::string& Text) {
    for (const std::string& Call : Canvas.Calls)
      if (Call.rfind("TextOut(", 0) == 0 && Call.find("\"" + Text + "\"") != std::string::npos) return true;
    return false;
  }

  TScriptedMessages Messages;
  std::unique_ptr<TVeskCraft> Model;
};
