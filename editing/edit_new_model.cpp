// Geometry from parameters: a new parametric hull grown from the parent form, and
// the cylinder and box primitives added to the model.

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "editing/edit.h"
#include "foundation/matrix.h"
#include "foundation/user_strings.h"
#include "foundation/vector_math.h"
#include "geometry/curves/spline.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/intersection.h"
#include "model/project_settings.h"
#include "model/undo.h"
#include "platform/busy_cursor.h"

namespace {

// The parent form: seven sections of five points, x, y and z as fractions of the
// length, the beam and the draft. Sections 1 to 6 run from the centre line up to
// the sheer; section 7 is the stem profile on the centre line.
constexpr int ParentSections = 7;
constexpr int ParentSectionPoints = 5;
constexpr float ParentForm[ParentSections][ParentSectionPoints][3] = {
    {{0, 0, 1.56754f}, {0, 0.0528f, 1.5917f}, {0, 0.22171f, 1.77284f}, {0, 0.28506f, 2.64108f},
     {0, 0.29135f, 3.48932f}},
    {{0.2088f, 0, 0.49656f}, {0.20881f, 0.18796f, 0.53622f}, {0.2088f, 0.337f, 0.9784f},
     {0.2088f, 0.45607f, 2.05422f}, {0.20882f, 0.47184f, 3.4428f}},
    {{0.41765f, 0, 0}, {0.41765f, 0.23565f, 0.07524f}, {0.41765f, 0.41555f, 0.67735f},
     {0.41765f, 0.49421f, 1.91004f}, {0.41737f, 0.51468f, 3.45474f}},
    {{0.58471f, 0, 0}, {0.58472f, 0.24072f, 0.02507f}, {0.58472f, 0.39528f, 0.7108f},
     {0.58488f, 0.45356f, 2.04881f}, {0.58472f, 0.46756f, 3.54662f}},
    {{0.75179f, 0, 0.28284f}, {0.75178f, 0.13715f, 0.44098f}, {0.75179f, 0.2095f, 0.8776f},
     {0.75179f, 0.30538f, 2.38232f}, {0.75177f, 0.34473f, 3.67786f}},
    {{0.90672f, 0, 0.8186f}, {0.90681f, 0.01887f, 0.9865f}, {0.90658f, 0.04671f, 1.29873f},
     {0.90637f, 0.11195f, 2.83107f}, {0.90672f, 0.14523f, 3.81697f}},
    {{0.9158f, 0, 0.85643f}, {0.92562f, 0, 1.17444f}, {0.93387f, 0, 1.44618f}, {0.97668f, 0, 3.03482f},
     {1, 0, 3.91366f}},
};

// A point of its own (never one that happens to lie near), in the net.
TVeskSubdivisionControlPoint* NewControlPoint(TVeskSubdivisionSurface& Surface, const T3DCoordinate& P) {
  auto Point = std::make_unique<TVeskSubdivisionControlPoint>(&Surface);
  Point->FSetCoordinate(P);
  Surface.AddControlPointObject(Point.get());
  return Point.release();
}

// The control net of the parent form scaled to L, B and T: rows from the keel (0)
// to the sheer (NV), columns from the transom (0) to the stem (NL), row by row.
void GrowParentForm(TVeskSubdivisionSurface& Surface, int NL, int NV, float L, float B, float T) {
  std::array<TVeskSpline, ParentSections> Sections;
  for (int s = 0; s < ParentSections; ++s)
    for (const auto& P : ParentForm[s]) Sections[s].Add(SetCoordinate(P[0] * L, P[1] * B, P[2] * T));
  std::vector<std::vector<TVeskSubdivisionControlPoint*>> Grid(NV + 1);
  for (int r = 0; r <= NV; ++r) {
    TVeskSpline Row;
    for (TVeskSpline& Section : Sections) Row.Add(Section.Value(static_cast<long double>(r) / NV));
    for (int c = 0; c <= NL; ++c)
      Grid[r].push_back(NewControlPoint(Surface, Row.Value(static_cast<long double>(c) / NL)));
  }
  for (int r = 1; r <= NV; ++r)
    for (int c = 1; c <= NL; ++c) {
      TFasterList<TVeskSubdivisionControlPoint> Face;
      for (TVeskSubdivisionControlPoint* P : {Grid[r][c - 1], Grid[r][c], Grid[r - 1][c], Grid[r - 1][c - 1]}) Face.Add(P);
      Surface.AddControlFaceFromPoints(Face, true);
    }
}

// N points of the circle of radius R about S, perpendicular to Axis.
std::vector<T3DCoordinate> CirclePoints(const T3DCoordinate& S, const T3DCoordinate& Axis, float R, int N) {
  std::vector<T3DCoordinate> Circle;
  for (int k = 0; k < N; ++k) {
    const long double t = -2 * std::numbers::pi_v<long double> * k / N;
    const T3DCoordinate P = SetCoordinate(static_cast<float>(S.X + R * std::sin(t)),
                                          static_cast<float>(S.Y + R * std::cos(t)), S.Z);
    Circle.push_back(RotateToAxis(P, S, Axis));
  }
  return Circle;
}

// The control points of a closed ring whose limit passes through the circle: each
// circle point is the 1/6, 2/3, 1/6 average of three successive control points
// all the way round (the system is periodic, so the mask holds at the seam too).
std::vector<T3DCoordinate> RingControlPoints(const std::vector<T3DCoordinate>& Circle) {
  const int N = static_cast<int>(Circle.size());
  TVeskMatrix Mask;
  Mask.SetSize(N, N);
  TVeskMatrix Points;
  Points.SetSize(3, N);
  for (int r = 0; r < N; ++r) {
    Mask.SetValue(r, (r + N - 1) % N, 1.0f / 6);
    Mask.SetValue(r, r, 2.0f / 3);
    Mask.SetValue(r, (r + 1) % N, 1.0f / 6);
    Points.SetValue(r, 0, Circle[r].X);
    Points.SetValue(r, 1, Circle[r].Y);
    Points.SetValue(r, 2, Circle[r].Z);
  }
  // Diagonally dominant for every N of 3 or more, so the inverse exists.
  const std::unique_ptr<TVeskMatrix> Solved = Mask.Invert()->Multiply(Points);
  std::vector<T3DCoordinate> Ring;
  for (int r = 0; r < N; ++r)
    Ring.push_back(SetCoordinate(Solved->GetValue(r, 0), Solved->GetValue(r, 1), Solved->GetValue(r, 2)));
  return Ring;
}

// The edges from FirstEdge on lose their crease flags (a one-face edge too, which
// the crease setter keeps creased: refinement treats it as sharp anyway), and their
// points get the types of the creases that are left; the points from FirstPoint on
// were made for this and start over from regular.
void SmoothNewEdges(TVeskSubdivisionSurface& Surface, int FirstPoint, int FirstEdge) {
  for (int i = FirstPoint; i < Surface.FGetNumberOfControlPoints(); ++i)
    Surface.FGetControlPoint(i)->VertexType = vtRegular;
  for (int i = FirstEdge; i < Surface.FGetNumberOfControlEdges(); ++i) Surface.FGetControlEdge(i)->Crease = false;
  for (int i = FirstEdge; i < Surface.FGetNumberOfControlEdges(); ++i) {
    TVeskSubdivisionControlEdge* Edge = Surface.FGetControlEdge(i);
    Edge->StartPoint->UpdateVertexType();
    Edge->EndPoint->UpdateVertexType();
  }
  Surface.FSetBuild(false);
}

}  // namespace

bool TVeskEdit::NewModel() {
  if (!SaveChangesFirst()) return false;
  TVeskNewModelValues Values;
  if (!Dialogs || !Dialogs->ExecuteNewModel(Values)) return false;
  CreateUndoObject(Model, Userstring(157), true);
  TBusyCursor Busy;
  const int NL = std::clamp(Values.LongitudinalPointCount, 3, 1000) - 1;
  const int NV = std::clamp(Values.VerticalPointCount, 3, 1000) - 1;
  Model.Clear();
  TVeskProjectSettings& Settings = Model.GetProjectSettings();
  Settings.SetUnits(Values.Units == 1 ? usImperial : usMetric);
  Settings.SetLength(Values.Length);
  Settings.SetBeam(Values.Beam);
  Settings.SetDraft(Values.Draft);
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  GrowParentForm(Surface, NL, NV, Values.Length, Values.Beam, Values.Draft);
  Model.SetPrecision(fpMedium);
  Surface.InitializeNewElements(1, 1);
  // The forefoot lies inside the stem's crease line: no corner there.
  TVeskSubdivisionControlPoint* Forefoot = Surface.FGetControlPoint(NL);
  if (Forefoot->VertexType == vtCorner) Forefoot->VertexType = vtCrease;
  Model.SetBuild(false);
  AddNewModelSections();
  Model.ZoomExtents();
  Model.SetFileChanged(true);
  FireGeometryInfo();
  return true;
}

void TVeskEdit::AddNewModelSections() {
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  // Spacing over the hull's extent, each read anew, as the planes count from 0.
  const auto Add = [&](TVeskIntersectionType Kind, int i, int Divisions) {
    const T3DCoordinate Min = Surface.FGetMin(), Max = Surface.FGetMax();
    const float Extent = Kind == fiStation ? Max.X - Min.X : Kind == fiButtock ? Max.Y - Min.Y : Max.Z - Min.Z;
    AddIntersection(Kind, static_cast<float>(static_cast<long double>(Extent) * i / Divisions));
  };
  for (int i = 0; i <= 20; ++i) Add(fiStation, i, 20);
  for (int i = 1; i <= 6; ++i) Add(fiButtock, i, 7);
  for (int i = 0; i <= 10; ++i) Add(fiWaterline, i, 10);
}

TVeskSubdivisionLayer* TVeskEdit::PrimitiveLayer(bool CreateNewLayer) {
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  TVeskSubdivisionLayer* Layer = Surface.FGetActiveLayer();
  return Layer && !CreateNewLayer ? Layer : AddLayer();
}

void TVeskEdit::AddCylinder() {
  TVeskCylinderValues Values;
  if (!Dialogs || !Dialogs->ExecuteCylinder(LengthUnit(), Values)) return;
  CreateUndoObject(Model, Userstring(131), true);
  TVeskSubdivisionLayer* Layer = PrimitiveLayer(Values.CreateNewLayer);
  const T3DCoordinate Axis = SubtractVector(Values.EndPoint, Values.StartPoint);
  const int N = std::clamp(Values.NumberOfPoints, 4, 50);
  TVeskCoordinateGrid Grid(2);
  Grid[0] = RingControlPoints(CirclePoints(Values.StartPoint, Axis, Values.Radius, N));
  // The repeated first coordinate closes the ring on the same point.
  Grid[0].push_back(Grid[0].front());
  for (const T3DCoordinate& P : Grid[0]) Grid[1].push_back(AddVector(P, Axis));
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  const int FirstPoint = Surface.FGetNumberOfControlPoints();
  const int FirstEdge = Surface.FGetNumberOfControlEdges();
  Surface.ImportGrid(Grid, N + 1, false, Layer, 2);
  SmoothNewEdges(Surface, FirstPoint, FirstEdge);
  GeometryChanged(true);
}

void TVeskEdit::AddBox() {
  TVeskBoxValues Values;
  if (!Dialogs || !Dialogs->ExecuteBox(LengthUnit(), Values)) return;
  CreateUndoObject(Model, Userstring(610), true);
  TVeskSubdivisionLayer* Layer = PrimitiveLayer(Values.CreateNewLayer);
  T3DCoordinate Min = Values.StartPoint, Max = Values.StartPoint;
  UpdateMinMax(Values.EndPoint, Min, Max);
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  const T3DCoordinate Corners[8] = {{Min.X, Min.Y, Min.Z}, {Max.X, Min.Y, Min.Z}, {Max.X, Max.Y, Min.Z},
                                    {Min.X, Max.Y, Min.Z}, {Min.X, Min.Y, Max.Z}, {Max.X, Min.Y, Max.Z},
                                    {Max.X, Max.Y, Max.Z}, {Min.X, Max.Y, Max.Z}};
  std::array<TVeskSubdivisionControlPoint*, 8> Points{};
  for (int i = 0; i < 8; ++i) Points[i] = Surface.AddControlPoint(Corners[i]);
  // By the numbers of the corners above.
  constexpr int Faces[6][4] = {{1, 2, 6, 5}, {2, 3, 7, 6}, {3, 4, 8, 7}, {4, 1, 5, 8}, {5, 6, 7, 8}, {1, 4, 3, 2}};
  for (const auto& Face : Faces) {
    // A flat box puts two corners on one point: that point is taken once.
    TFasterList<TVeskSubdivisionControlPoint> Distinct;
    for (const int Corner : Face)
      if (Distinct.IndexOf(Points[Corner - 1]) < 0) Distinct.Add(Points[Corner - 1]);
    if (Distinct.Count() > 2) Surface.AddControlFaceFromPointsOnLayer(Distinct, false, Layer);
  }
  GeometryChanged(true);
}
