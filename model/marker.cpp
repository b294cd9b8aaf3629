#include "model/marker.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/file_buffer.h"
#include "foundation/geometry_utils.h"
#include "model/craft.h"
#include "model/display.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "model/read_error.h"
#include "viewport/viewport.h"

namespace {

constexpr int32_t NotPicked = 1000000;

// The parameters 0, 1 and the crossings with the split plane, ascending.
TFloatArray SplitParameters(TVeskSpline& Curve, float Split) {
  TFloatArray Parameters{0.0f, 1.0f};
  TVeskIntersectionData Crossings;
  if (Curve.IntersectPlane(SetPlane(1, 0, 0, -Split), Crossings)) {
    for (int32_t i = 0; i < Crossings.NumberOfIntersections; ++i) Parameters.push_back(Crossings.Parameters[i]);
    int32_t Count = static_cast<int32_t>(Parameters.size());
    SortFloatArray(Parameters, Count);
    Parameters.resize(Count);
  }
  return Parameters;
}

T3DCoordinate Signed(T3DCoordinate P, float Sign) {
  P.Y *= Sign;
  return P;
}

}  // namespace

TVeskMarker::TVeskMarker(TVeskCraft* Owner) : TVeskCraftBase(Owner), FCurve(std::make_unique<TVeskSpline>()) {}

TVeskMarker::~TVeskMarker() { Clear(); }

TColor TVeskMarker::GetColor() const {
  const TVeskPreferences& Preferences = GetOwner()->GetPreferences();
  return GetSelected() ? Preferences.SelectColor : Preferences.MarkerColor;
}

TFasterList<TVeskCraftBase>* TVeskMarker::GetSelectionList() const { return &GetOwner()->SelectedMarkers; }
TFasterList<TVeskCraftBase>* TVeskMarker::GetOwnerList() const { return &GetOwner()->Markers; }

void TVeskMarker::Clear() { Visible = true; }

void TVeskMarker::Draw(TVeskViewport& Viewport) {
  if (!Visible) return;
  const TVeskCraft& Model = *GetOwner();
  const TVeskDisplay& Display = Model.GetDisplay();
  FCurve->Color = GetColor();
  FCurve->FSetFragments(250);
  const int R = Model.GetPreferences().PointSize - 1;
  const float Split = Model.GetProjectSettings().GetSplitSectionLocation();
  const bool Split1Side = Viewport.GetViewType() == fvBodyplan && Display.GetModelView() != mvBoth;
  if (!Split1Side) {
    FCurve->Draw(Viewport);
    if (Display.GetShowMarkerPoints()) DrawPointCrosses(*FCurve, Viewport, R, Split, false);
    return;
  }
  DrawSplitCurve(*FCurve, Viewport, Split, FCurve->Color, FCurve->ShowCurvature, FCurve->CurvatureScale);
  if (Display.GetShowMarkerPoints()) DrawPointCrosses(*FCurve, Viewport, R, Split, true);
}

int32_t TVeskMarker::DistanceToCursor(int32_t X, int32_t Y, TVeskViewport& Viewport) const {
  const TVeskCraft& Model = *GetOwner();
  return MarkerCurveDistance(*FCurve, X, Y, Viewport, Model.GetProjectSettings().GetSplitSectionLocation(),
                             Model.GetDisplay().GetModelView() == mvBoth);
}

void TVeskMarker::Extents(T3DCoordinate& Min, T3DCoordinate& Max) const { FCurve->Extents(Min, Max); }

void TVeskMarker::LoadBinary(TVeskFileBuffer& Buffer) {
  bool StoredVisible = true;
  bool Selected = false;
  Buffer.ReadBoolean(StoredVisible);
  if (Buffer.Version() >= fv260) Buffer.ReadBoolean(Selected);
  CheckRecord(Buffer, true, "marker");
  TVeskSpline Curve;
  const bool Sound = Curve.ReadRecord(Buffer);
  CheckRecord(Buffer, Sound, "marker");
  FCurve->Assign(Curve);
  Visible = true;
  if (Selected && !GetSelected()) GetSelectionList()->AddSorted(this);
}

void TVeskMarker::SaveBinary(TVeskFileBuffer& Buffer) const {
  Buffer.WriteBoolean(Visible);
  if (Buffer.Version() >= fv260) Buffer.WriteBoolean(GetSelected());
  FCurve->SaveBinary(Buffer);
}

void TVeskMarker::Rotate(float SinX, float CosX, float SinY, float CosY, float SinZ, float CosZ) {
  for (int32_t i = 0; i < FCurve->FGetNumberOfPoints(); ++i)
    FCurve->FSetPoint(i, RotatePoint(FCurve->FGetPoint(i), SinX, CosX, SinY, CosY, SinZ, CosZ));
}

void TVeskMarker::Scale(const T3DCoordinate& Factors) {
  for (int32_t i = 0; i < FCurve->FGetNumberOfPoints(); ++i) {
    const T3DCoordinate P = FCurve->FGetPoint(i);
    FCurve->FSetPoint(i, SetCoordinate(P.X * Factors.X, P.Y * Factors.Y, P.Z * Factors.Z));
  }
}

void TVeskMarker::Move(const T3DCoordinate& Offset) {
  for (int32_t i = 0; i < FCurve->FGetNumberOfPoints(); ++i)
    FCurve->FSetPoint(i, AddVector(FCurve->FGetPoint(i), Offset));
}

TMirroredCurve::TMirroredCurve(TVeskSpline& Curve) : FCurve(Curve) { Flip(); }
TMirroredCurve::~TMirroredCurve() { Flip(); }

void TMirroredCurve::Flip() {
  for (int32_t i = 0; i < FCurve.FGetNumberOfPoints(); ++i) {
    T3DCoordinate P = FCurve.FGetPoint(i);
    P.Y = -P.Y;
    FCurve.FSetPoint(i, P);
  }
}

// ---- one-sided body plan -------------------------------------------------------------

void DrawSplitCurve(TVeskSpline& Curve, TVeskViewport& Viewport, float Split, TColor Color, bool Curvature,
                    float CurvatureScale) {
  Canvas* Target = Viewport.GetDrawingCanvas();
  if (!Target || Curve.FGetNumberOfPoints() < 2) return;
  const TFloatArray Parameters = SplitParameters(Curve, Split);
  for (size_t p = 1; p < Parameters.size(); ++p) {
    const float T0 = Parameters[p - 1], T1 = Parameters[p];
    const float Sign = Split > Curve.Value(0.5L * (T0 + T1)).X ? -1.0f : 1.0f;
    const int N = std::max(10, static_cast<int>(std::nearbyint(Curve.FGetFragments() * (T1 - T0))));
    std::vector<TPoint> Line(N), Plot(N);
    for (int j = 0; j < N; ++j) {
      const long double T = T0 + (T1 - T0) * static_cast<long double>(j) / (N - 1);
      if (!Curvature) {
        Line[j] = Viewport.ProjectToScreen(Signed(Curve.Value(T), Sign));
        continue;
      }
      T3DCoordinate P, Normal;
      const long double K = Curve.Curvature(T, P, Normal);
      P = Signed(P, Sign);
      Normal = Signed(Normal, Sign);
      const long double F = K * 2 * CurvatureScale;
      Line[j] = Viewport.ProjectToScreen(P);
      Plot[j] = Viewport.ProjectToScreen(SetCoordinate(static_cast<float>(P.X - F * Normal.X),
                                                       static_cast<float>(P.Y - F * Normal.Y),
                                                       static_cast<float>(P.Z - F * Normal.Z)));
    }
    if (Curvature) {
      Viewport.SetPenWidth(1);
      Viewport.SetPenColor(Curve.CurvatureColor);
      Viewport.SetPenStyle(psSolid);
      for (int j = 0; j < N; ++j) {
        if (j != 0 && j != N - 1 && (j + 1) % 4 != 0) continue;
        Target->MoveTo(Line[j].X, Line[j].Y);
        Target->LineTo(Plot[j].X, Plot[j].Y);
      }
      Target->Polyline(Plot.data(), N);
    }
    Viewport.SetPenWidth(1);
    Viewport.SetPenColor(Color);
    Viewport.SetPenStyle(Curve.PenStyle);
    Target->Polyline(Line.data(), N);
  }
}

void DrawPointCrosses(const TVeskSpline& Curve, TVeskViewport& Viewport, int R, float Split, bool UseSplit) {
  Canvas* Target = Viewport.GetDrawingCanvas();
  if (!Target) return;
  Viewport.SetPenWidth(1);
  Viewport.SetPenStyle(psSolid);
  Viewport.SetPenColor(Curve.Color);
  for (int32_t i = 0; i < Curve.FGetNumberOfPoints(); ++i) {
    T3DCoordinate P = Curve.FGetPoint(i);
    if (UseSplit && P.X < Split) P.Y = -P.Y;
    const TPoint S = Viewport.ProjectToScreen(P);
    Target->MoveTo(S.X - R, S.Y - R);
    Target->LineTo(S.X + R, S.Y + R);
    Target->MoveTo(S.X - R, S.Y + R);
    Target->LineTo(S.X + R, S.Y - R);
  }
}

int32_t MarkerCurveDistance(TVeskSpline& Curve, int32_t X, int32_t Y, TVeskViewport& Viewport, float Split,
                            bool BothSides) {
  if (Viewport.GetViewType() != fvBodyplan || BothSides) {
    int32_t Result = Curve.DistanceToCursor(X, Y, Viewport);
    if (BothSides) {
      TMirroredCurve Mirror(Curve);
      Result = std::min(Result, Curve.DistanceToCursor(X, Y, Viewport));
    }
    return Result;
  }
  int32_t Result = NotPicked;
  if (X < 0 || Y < 0 || X > Viewport.ClientWidth() || Y > Viewport.ClientHeight()) return Result;
  if (Curve.FGetNumberOfPoints() < 2) return Result;
  const int32_t Fragments = Curve.FGetFragments();
  T3DCoordinate Previous{};
  TPoint PreviousScreen{};
  for (int32_t q = 1; q <= Fragments; ++q) {
    T3DCoordinate P = Curve.Value(static_cast<long double>(q - 1) / (Fragments - 1));
    const float X0 = P.X;
    if (Split > P.X) P.Y = -P.Y;
    const TPoint S = Viewport.ProjectToScreen(P);
    if (q > 1) {
      const bool Aft = Split > Previous.X && Split > X0;
      const bool Forward = Split < Previous.X && Split < X0;
      if (Aft || Forward) {
        float T = 0;
        const float D = ScreenDistanceToSegment(PreviousScreen.X, PreviousScreen.Y, S.X, S.Y, X, Y, T);
        Result = std::min(Result, static_cast<int32_t>(std::min(1e6f, std::nearbyint(D))));
      }
    }
    Previous = SetCoordinate(X0, P.Y, P.Z);
    PreviousScreen = S;
  }
  return Result;
}
