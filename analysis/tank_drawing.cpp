// Tanks in the model's views: their compartments' meshes, sounding pipes and
// labels.

#include <algorithm>
#include <string>

#include "analysis/cog_symbol.h"
#include "analysis/tank.h"
#include "analysis/tank_list.h"
#include "model/preferences.h"
#include "viewport/shading.h"
#include "viewport/viewport.h"

namespace {

constexpr uint8_t Opaque = 255;
constexpr int SelectedPenWidth = 2;
constexpr int OpenEdgePenWidth = 2;
constexpr int PipePenWidth = 2;
// The numbers of a pipe's points stand this far to the right of them.
constexpr int PointLabelOffset = 3;

uint8_t TankAlpha(const TVeskTankCompartment& Compartment) {
  const TVeskTankList* list = Compartment.Owner ? Compartment.Owner->GetTankList() : nullptr;
  if (!list || !list->Display.ShowTransparent) return Opaque;
  return static_cast<uint8_t>(std::clamp(Compartment.Owner->GetPreferences().TankTransparency, 0, 255));
}

}  // namespace

void TVeskTankCompartment::DrawTank(TVeskViewport& Viewport, bool AllEdges) {
  if (!Built) Rebuild();
  const uint32_t color = GetColor();
  Mesh->Color = color;
  if (Viewport.GetViewportMode() != vmWireFrame) {
    Mesh->Alpha = TankAlpha(*this);
    Mesh->Draw(Viewport);
    return;
  }
  const bool selected = Tank && Tank->GetSelected();
  const bool closed = Mesh->FGetIsClosed();
  Mesh->EdgeColor = selected || closed ? color : clRed;
  Mesh->PenWidth = selected ? SelectedPenWidth : 1;
  Mesh->CreaseEdgesOnly = !AllEdges && !Error;
  Mesh->Draw(Viewport);
  if (closed || !Viewport.GetDrawingCanvas()) return;
  // The openings over whatever was drawn, so that they cannot be missed.
  Mesh->PenWidth = OpenEdgePenWidth;
  for (const TVeskPolyMeshEdge* edge : Mesh->Edges())
    if (edge->FGetNumberOfFaces() != 2) edge->DrawInColor(Viewport, clFuchsia);
}

void TVeskSoundingPipe::Draw(TVeskViewport& Viewport, bool ShowPoints) {
  if (!Tank || !Tank->Owner) return;
  const TVeskPreferences& preferences = Tank->Owner->GetPreferences();
  Curve.Color = Manual ? preferences.ManualSoundingPipes : preferences.AutoSoundingPipes;
  Curve.PenStyle = psSolid;
  Curve.PenWidth = PipePenWidth;
  Curve.Draw(Viewport);
  Canvas* canvas = Viewport.GetDrawingCanvas();
  if (!ShowPoints || !canvas) return;
  const int size = preferences.PointSize;
  for (int32_t i = 0; i < Curve.FGetNumberOfPoints(); ++i) {
    const TPoint p = Viewport.ProjectToScreen(Curve.FGetPoint(i));
    Viewport.SetPenColor(clBlack);
    Viewport.SetPenWidth(1);
    Viewport.SetBrushStyle(bsSolid);
    Viewport.SetBrushColor(Curve.FGetKnuckle(i) ? preferences.CornerPointColor : preferences.RegularPointColor);
    canvas->Rectangle(p.X - size, p.Y - size, p.X + size, p.Y + size);
    Viewport.SetBrushStyle(bsClear);
    canvas->TextOut(p.X + PointLabelOffset, p.Y, std::to_string(i + 1));
  }
}

void TVeskTank::DrawTank(TVeskViewport& Viewport, bool AllEdges) {
  for (TVeskTankCompartment* c : Compartments) c->DrawTank(Viewport, AllEdges);
  if (!TankList) return;
  if (TankList->Display.ShowSoundingPipes) SoundingPipe.Draw(Viewport, AllEdges);
  if (!TankList->Display.ShowTankNames || !Owner) return;
  const T3DCoordinate centre = GetCentroid();
  if (Viewport.GetViewportMode() != vmWireFrame && !Viewport.GetZBuffer().IsPointVisible(centre)) return;
  std::string label = GetDescription();
  if (std::any_of(Compartments.begin(), Compartments.end(), [](const TVeskTankCompartment* c) { return c->Error; }))
    label += " ERROR!!";
  const TVeskPreferences& preferences = Owner->GetPreferences();
  const TColor color = GetSelected() ? Owner->GetSelectColor() : preferences.HydrostaticsFontColor;
  DrawCenterOfGravitySymbol(Viewport, centre, label, preferences.PointSize, color);
}

void TVeskTankList::Draw(TVeskViewport& Viewport) {
  if (!Display.ShowTanks || Suspended) return;
  for (TVeskTank* tank : Tanks)
    if (tank->GetVisible()) tank->DrawTank(Viewport, false);
}
