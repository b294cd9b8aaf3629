#include <cmath>
#include <string>
#include <vector>

#include "foundation/geometry_utils.h"
#include "geometry/curves/curve.h"
#include "viewport/viewport.h"

namespace {

constexpr int32_t NotPicked = 1000000;

}  // namespace

void TVeskCurve::Draw(TVeskViewport& Viewport) {
  if (!Build) Rebuild();
  TFloatArray parameters;
  SampleParameters(parameters);
  DrawCurve(parameters, Viewport);
}

void TVeskCurve::DrawCurve(const TFloatArray& Parameters, TVeskViewport& Viewport) {
  TVeskEntity::Draw(Viewport);
  if (Parameters.empty()) return;
  if (Viewport.GetViewportMode() != vmWireFrame) {
    DrawDepthTested(Parameters, Viewport);
    return;
  }
  Canvas* canvas = Viewport.GetDrawingCanvas();
  if (!canvas) return;
  const int count = static_cast<int>(Parameters.size());
  std::vector<TPoint> screen(Parameters.size());
  for (int i = 0; i < count; ++i) screen[i] = Viewport.ProjectToScreen(Value(Parameters[i]));

  if (ShowCurvature) {
    // The plot lies on the outer side of the bend, its distance proportional to
    // the curvature; every fourth sample and both ends get a whisker.
    std::vector<TPoint> plot(Parameters.size());
    Viewport.SetPenWidth(1);
    Viewport.SetPenColor(CurvatureColor);
    for (int i = 0; i < count; ++i) {
      T3DCoordinate P, N;
      const long double k = Curvature(Parameters[i], P, N);
      const long double f = k * 2 * CurvatureScale;
      plot[i] = Viewport.ProjectToScreen({static_cast<float>(P.X - f * N.X), static_cast<float>(P.Y - f * N.Y),
                                          static_cast<float>(P.Z - f * N.Z)});
      if (i == 0 || i == count - 1 || (i + 1) % 4 == 0) {
        canvas->MoveTo(screen[i].X, screen[i].Y);
        canvas->LineTo(plot[i].X, plot[i].Y);
      }
    }
    canvas->Polyline(plot.data(), count);
  }

  Viewport.SetPenWidth(LineWidth);
  Viewport.SetPenColor(Color);
  Viewport.SetPenStyle(PenStyle);
  canvas->Polyline(screen.data(), count);

  if (ShowPoints) {
    Viewport.SetFontName("small fonts");
    Viewport.SetFontSize(7);
    Viewport.SetFontColor(clBlack);
    Viewport.SetBrushStyle(bsClear);
    for (int32_t i = 0; i < NumberOfPoints; ++i) {
      const TPoint P = Viewport.ProjectToScreen(Points[i]);
      canvas->Ellipse(P.X - 2, P.Y - 2, P.X + 2, P.Y + 2);
      canvas->TextOut(P.X + 4, P.Y, std::to_string(i + 1));
    }
  }
}

// Shaded views: depth-tested segments against the shaded picture, without the
// curvature plot and the labels.
void TVeskCurve::DrawDepthTested(const TFloatArray& Parameters, TVeskViewport& Viewport) {
  T3DCoordinate previous = Value(Parameters[0]);
  for (size_t i = 1; i < Parameters.size(); ++i) {
    const T3DCoordinate P = Value(Parameters[i]);
    Viewport.DrawDepthLine(LineWidth, previous, P, GetRValue(Color), GetGValue(Color), GetBValue(Color));
    previous = P;
  }
}

int32_t TVeskCurve::DistanceToCursor(int32_t X, int32_t Y, TVeskViewport& Viewport) {
  if (X < 0 || X > Viewport.ClientWidth() || Y < 0 || Y > Viewport.ClientHeight() || NumberOfPoints == 0)
    return NotPicked;
  if (NumberOfPoints == 1) {
    const TPoint P = Viewport.ProjectToScreen(Points[0]);
    if (P.X < 0 || P.X > ScreenWidth() || P.Y < 0 || P.Y > ScreenHeight()) return NotPicked;
    return static_cast<int32_t>(std::nearbyint(std::hypot(static_cast<double>(P.X - X), static_cast<double>(P.Y - Y))));
  }
  TFloatArray parameters;
  SampleParameters(parameters);
  int32_t best = NotPicked;
  TPoint previous = Viewport.ProjectToScreen(Value(parameters.empty() ? 0 : parameters[0]));
  for (size_t i = 1; i < parameters.size(); ++i) {
    const TPoint P = Viewport.ProjectToScreen(Value(parameters[i]));
    float t = 0;
    const float d = ScreenDistanceToSegment(previous.X, previous.Y, P.X, P.Y, X, Y, t);
    const long double rounded = std::nearbyint(static_cast<long double>(d));
    if (rounded < best) best = static_cast<int32_t>(rounded);
    previous = P;
  }
  return best;
}
