#include "viewport/demo/box_scene.h"

#include <array>

namespace {

const T3DCoordinate BoxMin{0, -2, 0};
const T3DCoordinate BoxMax{10, 2, 3};
const T3DCoordinate Bow{12, 0, 1.5f};

void Line(TVeskViewport& Viewport, const T3DCoordinate& A, const T3DCoordinate& B) {
  const TPoint P = Viewport.ProjectToScreen(A), Q = Viewport.ProjectToScreen(B);
  Canvas* C = Viewport.GetDrawingCanvas();
  C->MoveTo(P.X, P.Y);
  C->LineTo(Q.X, Q.Y);
}

void DrawScene(TVeskViewport& Viewport) {
  const float X0 = BoxMin.X, X1 = BoxMax.X, Y0 = BoxMin.Y, Y1 = BoxMax.Y, Z0 = BoxMin.Z, Z1 = BoxMax.Z;
  const std::array<T3DCoordinate, 4> Bottom{{{X0, Y0, Z0}, {X1, Y0, Z0}, {X1, Y1, Z0}, {X0, Y1, Z0}}};
  const std::array<T3DCoordinate, 4> Top{{{X0, Y0, Z1}, {X1, Y0, Z1}, {X1, Y1, Z1}, {X0, Y1, Z1}}};

  std::array<TPoint, 4> Deck;
  for (size_t I = 0; I < Top.size(); ++I) Deck[I] = Viewport.ProjectToScreen(Top[I]);
  Viewport.SetPenStyle(psClear);
  Viewport.SetBrushColor(RGBColor(255, 240, 170));
  Viewport.SetBrushStyle(bsSolid);
  Viewport.GetDrawingCanvas()->Polygon(Deck.data(), static_cast<int>(Deck.size()));
  Viewport.SetPenStyle(psSolid);

  Viewport.SetPenWidth(1);
  for (size_t I = 0; I < 4; ++I) {
    const size_t J = (I + 1) % 4;
    Viewport.SetPenColor(clBlue);
    Line(Viewport, Bottom[I], Bottom[J]);
    Viewport.SetPenColor(clRed);
    Line(Viewport, Top[I], Top[J]);
    Viewport.SetPenColor(clGreen);
    Line(Viewport, Bottom[I], Top[I]);
  }
  Viewport.SetPenColor(clBlack);
  Viewport.SetPenWidth(2);
  for (const T3DCoordinate& Corner : {Bottom[1], Bottom[2], Top[1], Top[2]}) Line(Viewport, Corner, Bow);
}

}  // namespace

void AttachBoxScene(TVeskViewport& Viewport) {
  Viewport.OnRequestExtents = [](TVeskViewport*, T3DCoordinate& Min, T3DCoordinate& Max) {
    Min = BoxMin;
    Max = T3DCoordinate{Bow.X, BoxMax.Y, BoxMax.Z};
  };
  Viewport.OnRedraw = [](TVeskViewport* Sender) { DrawScene(*Sender); };
}

Bitmap RenderBoxView(TVeskViewType ViewType, int Width, int Height) {
  TVeskViewport Viewport;
  AttachBoxScene(Viewport);
  Viewport.SetColor(clWhite);
  Viewport.SetMargin(5);
  Viewport.SetFrameSize(Width, Height);
  Viewport.SetViewType(ViewType);
  Viewport.ZoomExtents();
  return Viewport.RenderToBitmap(Width, Height);
}

std::string ViewTypeName(TVeskViewType ViewType) {
  switch (ViewType) {
    case fvBodyplan: return "bodyplan";
    case fvProfile: return "profile";
    case fvPlan: return "plan";
    default: return "perspective";
  }
}
