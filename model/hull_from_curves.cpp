#include "model/hull_from_curves.h"

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/matrix.h"
#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "geometry/curves/spline.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/marker.h"
#include "model/project_settings.h"

namespace {


bool UsableCurve(const TVeskSpline* Curve) {
  if (!Curve || Curve->FGetNumberOfPoints() < 2) return false;
  for (int32_t i = 0; i < Curve->FGetNumberOfPoints(); ++i)
    if (!IsFiniteCoordinate(Curve->FGetPoint(i))) return false;
  for (int32_t i = 1; i < Curve->FGetNumberOfPoints(); ++i)
    if (Curve->FGetPoint(i) != Curve->FGetPoint(0)) return true;
  return false;
}

// Destroys the caller's curves however the loft ends.
class TCurveDisposal {
public:
  explicit TCurveDisposal(TFasterList<TVeskSpline>& Curves) : FCurves(Curves) {}
  ~TCurveDisposal() {
    for (TVeskSpline* Curve : FCurves) delete Curve;
    FCurves.Clear();
  }
  TCurveDisposal(const TCurveDisposal&) = delete;
  TCurveDisposal& operator=(const TCurveDisposal&) = delete;

private:
  TFasterList<TVeskSpline>& FCurves;
};

using TPointGrid = std::vector<std::vector<TVeskSubdivisionControlPoint*>>;  // [curve][sample]

// The control points whose crease line interpolates N samples of Curve.
std::vector<TVeskSubdivisionControlPoint*> CurveControlPoints(TVeskSubdivisionSurface& Surface, TVeskSpline& Curve,
                                                              const TVeskMatrix& Inverse, int N) {
  TVeskMatrix Q;
  Q.SetSize(3, N);
  for (int i = 0; i < N; ++i) {
    const T3DCoordinate P = Curve.Value(static_cast<long double>(i) / (N - 1));
    Q.SetValue(i, 0, P.X);
    Q.SetValue(i, 1, P.Y);
    Q.SetValue(i, 2, P.Z);
  }
  const std::unique_ptr<TVeskMatrix> C = Inverse.Multiply(Q);
  std::vector<TVeskSubdivisionControlPoint*> Row(N);
  for (int i = 0; i < N; ++i) {
    const float Y = C->GetValue(i, 1);
    Row[i] = Surface.AddControlPoint(SetCoordinate(C->GetValue(i, 0), Y < 0 ? 0.0f : Y, C->GetValue(i, 2)));
  }
  return Row;
}

// A face of the distinct points among Corners, when there are more than two.
void AddFace(TVeskSubdivisionSurface& Surface, std::initializer_list<TVeskSubdivisionControlPoint*> Corners,
             bool AdjustCrease, TVeskSubdivisionLayer* Layer) {
  TFasterList<TVeskSubdivisionControlPoint> Points;
  for (TVeskSubdivisionControlPoint* P : Corners)
    if (P && Points.IndexOf(P) < 0) Points.Add(P);
  if (Points.Count() > 2) Surface.AddControlFaceFromPointsOnLayer(Points, AdjustCrease, Layer);
}

void SetCrease(TVeskSubdivisionControlPoint* A, TVeskSubdivisionControlPoint* B) {
  if (TVeskSubdivisionEdge* Edge = TVeskSubdivisionSurface::EdgeExists(A, B)) Edge->FSetCrease(true);
}

// The hull is closed down to the centre plane along the first curve and at both
// ends, along the outline first-samples / first curve / last-samples.
void CloseHull(TVeskSubdivisionSurface& Surface, const TPointGrid& P, TVeskSubdivisionLayer* Layer) {
  const int M = static_cast<int>(P.size());
  const int N = static_cast<int>(P[0].size());
  std::vector<TVeskSubdivisionControlPoint*> Outline;
  for (int j = M - 1; j >= 1; --j) Outline.push_back(P[j][N - 1]);
  for (int i = N - 1; i >= 0; --i) Outline.push_back(P[0][i]);
  for (int j = 1; j < M; ++j) Outline.push_back(P[j][0]);
  std::vector<TVeskSubdivisionControlPoint*> Projection;
  for (TVeskSubdivisionControlPoint* Point : Outline) {
    const T3DCoordinate C = Point->FGetCoordinate();
    if (C.Y == 0) {
      Projection.push_back(Point);
      continue;
    }
    const T3DCoordinate OnCentre = SetCoordinate(C.X, 0, C.Z);
    TVeskSubdivisionControlPoint* Projected = Surface.AddControlPoint(OnCentre);
    if (Projected->FGetCoordinate().Y != 0) Projected->FSetCoordinate(OnCentre);
    Projection.push_back(Projected);
  }
  for (size_t k = 1; k < Outline.size(); ++k)
    AddFace(Surface, {Projection[k], Projection[k - 1], Outline[k - 1], Outline[k]}, false, Layer);
}

void DeleteLeftovers(TVeskSubdivisionSurface& Surface) {
  for (int i = Surface.FGetNumberOfLayers() - 1; i >= 0 && Surface.FGetNumberOfLayers() > 1; --i)
    if (Surface.FGetLayer(i)->FGetNumberOfFaces() == 0) Surface.FGetLayer(i)->Delete();
  if (!Surface.FGetActiveLayer() && Surface.FGetNumberOfLayers() > 0) Surface.FSetActiveLayer(Surface.FGetLayer(0));
  for (int i = Surface.FGetNumberOfControlPoints() - 1; i >= 0; --i) {
    TVeskSubdivisionControlPoint* Point = Surface.FGetControlPoint(i);
    if (Point && Point->FGetNumberOfFaces() == 0) Point->Delete();
  }
}

}  // namespace

std::unique_ptr<TVeskMatrix> CreaseInterpolationInverse(int N) {
  TVeskMatrix A;
  A.SetSize(N, N);
  A.SetValue(0, 0, 1);
  A.SetValue(N - 1, N - 1, 1);
  for (int i = 1; i < N - 1; ++i) {
    A.SetValue(i, i - 1, 1.0f / 6);
    A.SetValue(i, i, 2.0f / 3);
    A.SetValue(i, i + 1, 1.0f / 6);
  }
  return A.Invert();
}

std::string LoftProblem(int32_t N, const TFasterList<TVeskSpline>& Curves) {
  if (N < 3) return "A hull can only be made with at least 3 points per curve.";
  int Usable = 0;
  for (const TVeskSpline* Curve : Curves) {
    if (!UsableCurve(Curve)) return "A curve without two distinct points cannot be lofted.";
    ++Usable;
  }
  if (Usable < 2) return "A hull can only be made from at least 2 curves.";
  return {};
}

void TVeskCraft::LoftStations(int32_t N, TFasterList<TVeskSpline>& Curves) {
  TCurveDisposal Disposal(Curves);
  const std::string Problem = LoftProblem(N, Curves);
  if (!Problem.empty()) {
    ShowMessageDialog(Problem, mtError, TMsgDlgButtons{mbOK});
    return;
  }
  const std::unique_ptr<TVeskMatrix> Inverse = CreaseInterpolationInverse(N);
  if (!Inverse) {
    ShowMessageDialog("The interpolation of the curves failed.", mtError, TMsgDlgButtons{mbOK});
    return;
  }
  TVeskSubdivisionSurface& Surface = *FSurface;
  const int M = Curves.Count();
  // Whatever happens below, the model ends with sizes that fit its net.
  struct TFinish {
    TVeskCraft& Model;
    ~TFinish() {
      T3DCoordinate Min, Max;
      Model.Extents(Min, Max);
      TVeskProjectSettings& Settings = Model.GetProjectSettings();
      Settings.SetBeam(2 * Max.Y);
      Settings.SetLength(Max.X - Min.X);
      Settings.SetDraft(1.0f);
      Model.SetBuild(false);
      Model.SetPrecision(fpHigh);
      Model.ZoomExtents();
      Model.SetFileChanged(true);
    }
  } Finish{*this};

  std::vector<TVeskSubdivisionLayer*> Strakes(M - 1);
  for (int j = 1; j < M; ++j) {
    TVeskSubdivisionLayer* Layer = j - 1 < Surface.FGetNumberOfLayers() ? Surface.FGetLayer(j - 1) : Surface.AddNewLayer();
    Layer->FSetName(Userstring(186) + " " + std::to_string(j));
    Layer->FSetDevelopable(true);
    Strakes[j - 1] = Layer;
  }
  TVeskSubdivisionLayer* Closing = Surface.AddNewLayer();
  Closing->FSetName(Userstring(187));
  Surface.FSetActiveLayer(Closing);

  TPointGrid P(M);
  for (int j = 0; j < M; ++j) {
    P[j] = CurveControlPoints(Surface, *Curves[j], *Inverse, N);
    auto* Marker = TVeskCraftBase::Make<TVeskMarker>(this);
    for (int32_t i = 0; i < Curves[j]->FGetNumberOfPoints(); ++i) {
      Marker->GetCurve().Add(Curves[j]->FGetPoint(i));
      Marker->GetCurve().FSetKnuckle(i, Curves[j]->FGetKnuckle(i));
    }
    Markers.Add(Marker);
  }
  for (int j = 1; j < M; ++j)
    for (int i = 1; i < N; ++i) AddFace(Surface, {P[j][i], P[j][i - 1], P[j - 1][i - 1], P[j - 1][i]}, true, Strakes[j - 1]);
  for (int j = 0; j < M; ++j)
    for (int i = 1; i < N; ++i) SetCrease(P[j][i - 1], P[j][i]);
  for (int j = 0; j < M; ++j) {
    auto* Curve = new TVeskSubdivisionControlCurve(&Surface);
    Surface.AddControlCurve(Curve);
    for (TVeskSubdivisionControlPoint* Point : P[j]) Curve->AddPoint(Point);
    Curve->AttachToEdges();
  }
  CloseHull(Surface, P, Closing);
  for (int j = 1; j < M; ++j) SetCrease(P[j - 1][N - 1], P[j][N - 1]);
  DeleteLeftovers(Surface);
}
