// Drawing, picking and DXF output of control curves.

#include <algorithm>
#include <cmath>

#include "foundation/geometry_utils.h"
#include "geometry/subdivision/control_curve.h"
#include "geometry/curves/spline.h"
#include "geometry/subdivision/surface.h"
#include "viewport/viewport.h"

namespace {

constexpr int32_t FarAway = 1000000;

T3DCoordinate WithSide(T3DCoordinate P, float Side) {
  P.Y *= Side;
  return P;
}

}  // namespace

void TVeskSubdivisionControlCurve::MirrorSpline() {
  for (int i = 0; i < Spline->FGetNumberOfPoints(); ++i) {
    T3DCoordinate p = Spline->FGetPoint(i);
    p.Y = -p.Y;
    Spline->FSetPoint(i, p);
  }
}

void TVeskSubdivisionControlCurve::Draw(TVeskViewport& Viewport) {
  if (Spline->FGetNumberOfPoints() <= 1) return;
  const TVeskSubdivisionSurface& s = *Owner;
  Spline->Color = FGetColor();
  Spline->ShowCurvature = FSelected && s.ShowCurvature;
  Spline->FSetFragments(Spline->ShowCurvature ? 600 : 250);
  Spline->CurvatureColor = s.CurvaturePlotColor;
  Spline->CurvatureScale = s.CurvatureScale;
  if (!s.ShowControlNet && FSelected) {
    // A selected curve shows the net it runs along.
    for (int i = 1; i < Points.Count(); ++i)
      if (const TVeskSubdivisionControlEdge* edge = s.ControlEdgeExists(Points[i - 1], Points[i])) edge->Draw(false, Viewport);
    for (const TVeskSubdivisionControlPoint* p : Points) p->Draw(Viewport);
  }
  if (Viewport.GetViewType() != fvBodyplan || s.DrawMirror) Spline->Draw(Viewport);
  else DrawBodyPlanSplit(Viewport);
  if (s.DrawMirror) {
    MirrorSpline();
    Spline->Draw(Viewport);
    MirrorSpline();
  }
}

void TVeskSubdivisionControlCurve::DrawBodyPlanSplit(TVeskViewport& Viewport) {
  Canvas* canvas = Viewport.GetDrawingCanvas();
  if (!canvas) return;
  const float split = Owner->SplitSectionLocation;
  TFloatArray parameters = {0, 1};
  TVeskIntersectionData crossings;
  if (Spline->IntersectPlane(SetPlane(1, 0, 0, -split), crossings))
    for (int i = 0; i < crossings.NumberOfIntersections; ++i) parameters.push_back(crossings.Parameters[i]);
  int32_t count = static_cast<int32_t>(parameters.size());
  SortFloatArray(parameters, count);

  const int fragments = Spline->FGetFragments();
  // Over a shaded picture the pieces are depth-tested lines, without the comb, as
  // the spline draws itself there.
  const bool shaded = Viewport.GetViewportMode() != vmWireFrame;
  const bool comb = Spline->ShowCurvature && !shaded;
  const TColor colour = FGetColor();
  for (int k = 1; k < count; ++k) {
    const float t1 = parameters[k - 1], t2 = parameters[k];
    const float side = Spline->Value((static_cast<long double>(t1) + t2) / 2).X >= split ? 1.0f : -1.0f;
    const int samples = std::max(static_cast<int>(std::nearbyint(fragments * (t2 - t1))), 10);
    std::vector<TPoint> line(samples), plot(samples);
    std::vector<T3DCoordinate> placed(samples);
    for (int h = 0; h < samples; ++h) {
      const long double t = t1 + (static_cast<long double>(t2) - t1) * h / (samples - 1);
      T3DCoordinate point, normal;
      const long double curvature = comb ? Spline->Curvature(t, point, normal) : 0;
      if (!comb) point = Spline->Value(t);
      placed[h] = WithSide(point, side);
      line[h] = Viewport.ProjectToScreen(placed[h]);
      if (!comb) continue;
      const long double reach = 2 * curvature * Spline->CurvatureScale;
      const T3DCoordinate& sample = placed[h];
      const T3DCoordinate n = WithSide(normal, side);
      plot[h] = Viewport.ProjectToScreen(SetCoordinate(static_cast<float>(sample.X - reach * n.X),
                                                       static_cast<float>(sample.Y - reach * n.Y),
                                                       static_cast<float>(sample.Z - reach * n.Z)));
    }
    if (shaded) {
      for (int h = 1; h < samples; ++h)
        Viewport.DrawDepthLine(1, placed[h - 1], placed[h], GetRValue(colour), GetGValue(colour), GetBValue(colour));
      continue;
    }
    if (comb) {
      Viewport.SetPenWidth(1);
      Viewport.SetPenColor(Spline->CurvatureColor);
      for (int h = 0; h < samples; ++h) {
        if ((h + 1) % 4 != 0 && h != 0 && h != samples - 1) continue;
        canvas->MoveTo(line[h].X, line[h].Y);
        canvas->LineTo(plot[h].X, plot[h].Y);
      }
      canvas->Polyline(plot.data(), samples);
    }
    Viewport.SetPenWidth(1);
    Viewport.SetPenColor(colour);
    Viewport.SetPenStyle(Spline->PenStyle);
    canvas->Polyline(line.data(), samples);
  }
}

int32_t TVeskSubdivisionControlCurve::DistanceToCursor(int32_t X, int32_t Y, TVeskViewport& Viewport) {
  const TVeskSubdivisionSurface& s = *Owner;
  if (Spline->FGetNumberOfPoints() <= 1) return FarAway;
  int32_t result = FarAway;
  if (Viewport.GetViewType() != fvBodyplan || s.DrawMirror) {
    result = Spline->DistanceToCursor(X, Y, Viewport);
  } else if (X >= 0 && X <= Viewport.ClientWidth() && Y >= 0 && Y <= Viewport.ClientHeight()) {
    const int fragments = std::max(Spline->FGetFragments(), 2);
    T3DCoordinate previous{};
    for (int i = 0; i < fragments; ++i) {
      T3DCoordinate p = Spline->Value(static_cast<long double>(i) / (fragments - 1));
      const bool aft = p.X < s.SplitSectionLocation;
      if (aft) p.Y = -p.Y;
      if (i > 0 && aft == (previous.X < s.SplitSectionLocation)) {
        const TPoint a = Viewport.ProjectToScreen(previous);
        const TPoint b = Viewport.ProjectToScreen(p);
        float t = 0;
        const float d = ScreenDistanceToSegment(a.X, a.Y, b.X, b.Y, X, Y, t);
        if (d < FarAway) result = std::min(result, static_cast<int32_t>(std::nearbyint(d)));
      }
      previous = p;
    }
  }
  if (s.DrawMirror) {
    MirrorSpline();
    result = std::min(result, Spline->DistanceToCursor(X, Y, Viewport));
    MirrorSpline();
  }
  return result;
}

void TVeskSubdivisionControlCurve::ExportDXF(std::vector<std::string>& Strings) {
  Spline->FSetFragments(Spline->FGetNumberOfPoints());
  Spline->ExportDXF(Strings, "Control_curves", Owner->DrawMirror);
}
