#include "model/flowline.h"

#include <cmath>
#include <string>

#include "foundation/file_buffer.h"
#include "foundation/geometry_utils.h"
#include "foundation/user_strings.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/display.h"
#include "model/marker.h"
#include "model/preferences.h"
#include "model/progress.h"
#include "model/project_settings.h"
#include "model/read_error.h"
#include "viewport/viewport.h"

TVeskFlowline::TVeskFlowline(TVeskCraft* Owner) : TVeskCraftBase(Owner), FCurve(std::make_unique<TVeskSpline>()) {}

TVeskFlowline::~TVeskFlowline() { Clear(); }

TColor TVeskFlowline::GetColor() const {
  return GetSelected() ? GetOwner()->GetPreferences().SelectColor : clBlue;
}

TFasterList<TVeskCraftBase>* TVeskFlowline::GetSelectionList() const { return &GetOwner()->SelectedFlowlines; }
TFasterList<TVeskCraftBase>* TVeskFlowline::GetOwnerList() const { return &GetOwner()->Flowlines; }

void TVeskFlowline::Clear() {
  StartPoint = T2DCoordinate{};
  ViewType = fvProfile;
  FCurve->Clear();
  FBuild = false;
}

bool TVeskFlowline::GetVisible() const { return GetOwner()->GetDisplay().GetShowFlowlines(); }

void TVeskFlowline::SetBuild(bool Value) {
  FBuild = Value;
  if (!Value) FCurve->Clear();
}

// ---- the tracer ------------------------------------------------------------------------

bool FlowlineWeights(const T3DCoordinate& P1, const T3DCoordinate& P2, const T3DCoordinate& P3,
                     const T3DCoordinate& Hit, float& W1, float& W2, float& W3) {
  const double E1[3] = {double(P2.X) - P1.X, double(P2.Y) - P1.Y, double(P2.Z) - P1.Z};
  const double E2[3] = {double(P3.X) - P1.X, double(P3.Y) - P1.Y, double(P3.Z) - P1.Z};
  const double Q[3] = {double(Hit.X) - P1.X, double(Hit.Y) - P1.Y, double(Hit.Z) - P1.Z};
  const auto Dot = [](const double* A, const double* B) { return A[0] * B[0] + A[1] * B[1] + A[2] * B[2]; };
  const double L = Dot(E1, E1), M = Dot(E1, E2), O = Dot(E2, E2), T = Dot(Q, E1), U = Dot(Q, E2);
  const double Denominator = M * M - L * O;
  W2 = static_cast<float>((M * U - O * T) / Denominator);
  W3 = static_cast<float>((M * T - L * U) / Denominator);
  W1 = 1.0f - W2 - W3;
  // Only a triangle without area fails to give numbers. Asking for an exact sum of
  // one in Single would also reject sound triangles whose weights merely round.
  return std::isfinite(W1) && std::isfinite(W2) && std::isfinite(W3);
}

void TFlowlineMesh::AddTriangle(int A, int B, int C) {
  TFlowlineTriangle Triangle;
  Triangle.Points[0] = A;
  Triangle.Points[1] = B;
  Triangle.Points[2] = C;
  Triangle.Index = static_cast<int>(Triangles.size());
  Triangle.Plane = PlaneFromPoints(Points[A].Coordinate, Points[B].Coordinate, Points[C].Coordinate);
  for (int P : Triangle.Points) Points[P].Triangles.push_back(Triangle.Index);
  Triangles.push_back(Triangle);
}

namespace {

class TTracer {
public:
  TTracer(TFlowlineMesh& Mesh) : FMesh(Mesh) {}

  // The triangle nearest to A whose plane the segment A B crosses inside it; -1
  // when none.
  int FirstHit(const T3DCoordinate& A, const T3DCoordinate& B, T3DCoordinate& Hit) const {
    int Best = -1;
    float BestDistance = 1e8f;
    for (const TFlowlineTriangle& Triangle : FMesh.Triangles) {
      const float U = SignedPlaneDistance(A, Triangle.Plane);
      const float W = SignedPlaneDistance(B, Triangle.Plane);
      if (!((U < 0 && W > 0) || (U > 0 && W < 0))) continue;
      const float T = U == W ? 0.5f : -U / (W - U);
      const T3DCoordinate P = InterpolatePoint(A, B, T);
      if (!PointInTriangle(P, Corner(Triangle, 0), Corner(Triangle, 1), Corner(Triangle, 2))) continue;
      const float Distance = PointDistance(A, P);
      if (Distance < BestDistance) {
        BestDistance = Distance;
        Best = Triangle.Index;
        Hit = P;
      }
    }
    return Best;
  }

  T3DCoordinate InterpolatedDirection(int TriangleIndex, const T3DCoordinate& Hit) const {
    const TFlowlineTriangle& Triangle = FMesh.Triangles[TriangleIndex];
    float W1 = 0, W2 = 0, W3 = 0;
    if (!FlowlineWeights(Corner(Triangle, 0), Corner(Triangle, 1), Corner(Triangle, 2), Hit, W1, W2, W3)) return ZERO;
    const T3DCoordinate& D1 = Direction(Triangle, 0);
    const T3DCoordinate& D2 = Direction(Triangle, 1);
    const T3DCoordinate& D3 = Direction(Triangle, 2);
    return SetCoordinate(W1 * D1.X + W2 * D2.X + W3 * D3.X, W1 * D1.Y + W2 * D2.Y + W3 * D3.Y,
                         W1 * D1.Z + W2 * D2.Z + W3 * D3.Z);
  }

  // Walks across the current triangle from Point along Dir to the edge it leaves
  // by; false when no edge is crossed.
  bool Step() {
    TFlowlineTriangle& Triangle = FMesh.Triangles[Current];
    Triangle.Visited = true;
    const TVeskPlane& Plane = Triangle.Plane;
    T3DCoordinate P = AddVector(ProjectOnPlane(Point, Plane), ScaleVector(Dir, 0.0005f));
    if (!PointInTriangle(P, Corner(Triangle, 0), Corner(Triangle, 1), Corner(Triangle, 2)))
      P = ProjectOnPlane(Point, Plane);
    P = ProjectOnPlane(P, Plane);
    const T3DCoordinate F = ProjectOnPlane(AddVector(P, ScaleVector(Dir, 50.0f)), Plane);
    for (int e = 0; e < 3; ++e) {
      const int A = Triangle.Points[e], B = Triangle.Points[(e + 1) % 3];
      if ((A == EntryA && B == EntryB) || (A == EntryB && B == EntryA)) continue;
      const T3DCoordinate& PA = FMesh.Points[A].Coordinate;
      const T3DCoordinate& PB = FMesh.Points[B].Coordinate;
      T3DCoordinate H;
      if (!SegmentIntersection3D(P, F, PA, PB, H)) continue;
      if (!(std::fabs(SignedPlaneDistance(H, Plane)) < 0.1f)) continue;
      const float Length = PointDistance(PA, PB);
      const float T = Length > 0 ? PointDistance(PA, H) / Length : 0.0f;
      const T3DCoordinate& DA = FMesh.Points[A].Direction;
      const T3DCoordinate& DB = FMesh.Points[B].Direction;
      Point = H;
      Dir = AddVector(DA, ScaleVector(SubtractVector(DB, DA), T));
      EntryA = A;
      EntryB = B;
      Current = Neighbour(A, B, Triangle.Index);
      return true;
    }
    return false;
  }

  int Current = -1;
  T3DCoordinate Point;
  T3DCoordinate Dir;
  int EntryA = -1, EntryB = -1;

private:
  const T3DCoordinate& Corner(const TFlowlineTriangle& T, int i) const { return FMesh.Points[T.Points[i]].Coordinate; }
  const T3DCoordinate& Direction(const TFlowlineTriangle& T, int i) const { return FMesh.Points[T.Points[i]].Direction; }

  int Neighbour(int A, int B, int Self) const {
    const std::vector<int>& Of_B = FMesh.Points[B].Triangles;
    for (int Candidate : FMesh.Points[A].Triangles) {
      if (Candidate == Self) continue;
      for (int Other : Of_B)
        if (Other == Candidate) return Candidate;
    }
    return -1;
  }

  TFlowlineMesh& FMesh;
};

// Removes the points above the draft at the end of the line; the last one that
// climbs through it is moved onto it.
void TrimTail(TVeskSpline& Line, float Draft) {
  while (Line.FGetNumberOfPoints() > 1) {
    const int32_t Last = Line.FGetNumberOfPoints() - 1;
    const T3DCoordinate P = Line.FGetPoint(Last);
    const T3DCoordinate Q = Line.FGetPoint(Last - 1);
    if (!(P.Z > Draft)) return;
    if (Q.Z > Draft) {
      Line.DeletePoint(Last);
      continue;
    }
    if (Q.Z < Draft) {
      const float T = (Draft - Q.Z) / (P.Z - Q.Z);
      Line.FSetPoint(Last, SetCoordinate(Q.X + T * (P.X - Q.X), Q.Y + T * (P.Y - Q.Y), Draft));
    } else {
      // The line already reached the draft at the point before: it ends there
      // rather than keeping a last point above the water.
      Line.DeletePoint(Last);
    }
    return;
  }
}

}  // namespace

void TraceFlowline(TFlowlineMesh& Mesh, const T3DCoordinate& A, const T3DCoordinate& B, float Draft,
                   TVeskSpline& Line) {
  Line.Clear();
  TTracer Tracer(Mesh);
  T3DCoordinate Hit;
  const int First = Tracer.FirstHit(A, B, Hit);
  if (First < 0) return;
  Tracer.Current = First;
  Tracer.Point = Hit;
  Tracer.Dir = Tracer.InterpolatedDirection(First, Hit);
  Line.Add(Hit);
  int Steps = 0;
  bool Ok = false;
  do {
    Ok = !Mesh.Triangles[Tracer.Current].Visited && Tracer.Step();
    if (Ok) Line.Add(Tracer.Point);
    else Ok = Tracer.Step();
    ++Steps;
  } while (Ok && Tracer.Current != -1 && Steps <= FlowlineStepLimit);
  TrimTail(Line, Draft);
}

namespace {

// The submerged part of the hydrostatic layers as fans of triangles, with the
// aft direction projected onto the surface at every point.
void BuildMesh(TVeskSubdivisionSurface& Surface, float Draft, TFlowlineMesh& Mesh) {
  std::vector<const TVeskSubdivisionFace*> Faces;
  for (const TVeskSubdivisionLayer* Layer : Surface.Layers()) {
    if (!Layer->FGetUseForHydrostatics()) continue;
    for (int i = 0; i < Layer->FGetNumberOfFaces(); ++i) {
      const TVeskSubdivisionControlFace* Face = Layer->FGetFace(i);
      if (Face->Min.Z > Draft) continue;
      for (const TVeskSubdivisionFace* Child : Face->Children)
        for (const TVesksubdivisionPoint* P : Child->Points)
          if (!(P->FGetCoordinate().Z > Draft)) {
            Faces.push_back(Child);
            break;
          }
    }
  }
  if (Faces.empty()) return;
  TFasterList<TVesksubdivisionPoint> Points;
  Points.SetCapacity(static_cast<int>(Faces.size()) + 100);
  for (const TVeskSubdivisionFace* Face : Faces)
    for (TVesksubdivisionPoint* P : Face->Points)
      if (Points.SortedIndexOf(P) < 0) Points.AddSorted(P);
  const T3DCoordinate Aft = NormalizeVector(SetCoordinate(-1, 0, 0));
  Mesh.Points.resize(Points.Count());
  for (int i = 0; i < Points.Count(); ++i) {
    const T3DCoordinate N = Points[i]->FGetVertexNormal();
    const T3DCoordinate C = Points[i]->FGetCoordinate();
    const TVeskPlane Tangent = PlaneFromPointNormal(C, N);
    const T3DCoordinate S = NormalizeVector(AddVector(N, Aft));
    const T3DCoordinate Q = ProjectOnPlane(AddVector(C, S), Tangent);
    Mesh.Points[i].Coordinate = C;
    Mesh.Points[i].Direction = NormalizeVector(SubtractVector(Q, C));
  }
  Mesh.Triangles.reserve(2 * Faces.size());
  for (const TVeskSubdivisionFace* Face : Faces) {
    const int N = Face->Points.Count();
    for (int k = 2; k < N; ++k)
      Mesh.AddTriangle(Points.SortedIndexOf(Face->Points[0]), Points.SortedIndexOf(Face->Points[k - 1]),
                       Points.SortedIndexOf(Face->Points[k]));
  }
}

}  // namespace

void TVeskFlowline::Rebuild() {
  SetBuild(false);
  TVeskCraft& Model = *GetOwner();
  // Shows what is being traced while it runs, and clears it however the trace ends.
  const TVeskProgress Note(Model, 0, Userstring(383) + " " + Userstring(384) + " " +
                                         std::to_string(GetOwnerList()->IndexOf(this)));
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  if (!Surface.FGetBuild()) Surface.Rebuild();
  const float Draft = Model.GetProjectSettings().GetDraft();
  TFlowlineMesh Mesh;
  BuildMesh(Surface, Draft, Mesh);
  if (!Mesh.Triangles.empty()) {
    const T3DCoordinate Min = Surface.FGetMin(), Max = Surface.FGetMax();
    const float X = StartPoint.X, Y = StartPoint.Y;
    T3DCoordinate A, B;
    bool Ray = true;
    switch (ViewType) {
      case fvBodyplan:
        if (X < 0) A = SetCoordinate(Min.X - 10, -X, Y), B = SetCoordinate(Max.X + 10, -X, Y);
        else A = SetCoordinate(Max.X + 10, X, Y), B = SetCoordinate(Min.X - 10, X, Y);
        break;
      case fvProfile: A = SetCoordinate(X, Max.Y + 10, Y), B = SetCoordinate(X, 0, Y); break;
      case fvPlan: A = SetCoordinate(X, Y, Min.Z - 10), B = SetCoordinate(X, Y, Max.Z + 100); break;
      default: Ray = false; break;  // a view without a picking direction traces nothing
    }
    if (Ray) TraceFlowline(Mesh, A, B, Draft, *FCurve);
  }
  FBuild = true;
}

// ---- drawing and picking ---------------------------------------------------------------

void TVeskFlowline::Draw(TVeskViewport& Viewport) {
  if (!FBuild) Rebuild();
  const TVeskCraft& Model = *GetOwner();
  const bool Both = Model.GetDisplay().GetModelView() == mvBoth;
  const bool BodyPlan = Viewport.GetViewType() == fvBodyplan;
  const float Split = Model.GetProjectSettings().GetSplitSectionLocation();
  FCurve->Color = GetColor();
  FCurve->FSetFragments(600);
  Canvas* Target = Viewport.GetDrawingCanvas();
  if (Target && Viewport.GetViewportMode() == vmWireFrame && FCurve->FGetNumberOfPoints() > 0) {
    T3DCoordinate P0 = FCurve->FGetPoint(0);
    if (BodyPlan && !Both && Split > P0.X) P0.Y = -P0.Y;
    int R = std::max(1, static_cast<int>(std::nearbyint(std::sqrt(Viewport.GetZoom()) *
                                                        (Model.GetPreferences().PointSize + 1))));
    if (Viewport.GetPrinting()) R = static_cast<int>(std::nearbyint(Viewport.GetPrinterDpi() * R / 150.0));
    Viewport.SetPenColor(clGray);
    Viewport.SetPenWidth(1);
    Viewport.SetPenStyle(psSolid);
    Viewport.SetBrushColor(GetSelected() ? Model.GetPreferences().SelectColor : clWhite);
    Viewport.SetBrushStyle(bsSolid);
    const auto Circle = [&](const T3DCoordinate& P) {
      const TPoint S = Viewport.ProjectToScreen(P);
      Target->Ellipse(S.X - R, S.Y - R, S.X + R, S.Y + R);
    };
    Circle(P0);
    if (Both) Circle(SetCoordinate(P0.X, -P0.Y, P0.Z));
  }
  if (!BodyPlan || Both) {
    FCurve->Draw(Viewport);
    if (!Both) return;
    TMirroredCurve Mirror(*FCurve);
    FCurve->Draw(Viewport);
    return;
  }
  DrawSplitCurve(*FCurve, Viewport, Split, FCurve->Color, false, FCurve->CurvatureScale);
}

int32_t TVeskFlowline::DistanceToCursor(int32_t X, int32_t Y, TVeskViewport& Viewport) const {
  const TVeskCraft& Model = *GetOwner();
  return MarkerCurveDistance(*FCurve, X, Y, Viewport, Model.GetProjectSettings().GetSplitSectionLocation(),
                             Model.GetDisplay().GetModelView() == mvBoth);
}

// ---- file record --------------------------------------------------------------------------

void TVeskFlowline::SaveBinary(TVeskFileBuffer& Buffer) const {
  Buffer.WriteSingle(StartPoint.X);
  Buffer.WriteSingle(StartPoint.Y);
  Buffer.WriteInt32(ViewType);
  Buffer.WriteBoolean(FBuild);
  Buffer.WriteBoolean(GetSelected());
  Buffer.WriteInt32(FCurve->FGetNumberOfPoints());
  for (int32_t i = 0; i < FCurve->FGetNumberOfPoints(); ++i) {
    Buffer.WriteCoordinate(FCurve->FGetPoint(i));
    Buffer.WriteBoolean(FCurve->FGetKnuckle(i));
  }
}

void TVeskFlowline::LoadBinary(TVeskFileBuffer& Buffer) {
  T2DCoordinate Start;
  int32_t View = 0;
  bool StoredBuild = false, Selected = false;
  int32_t Count = 0;
  Buffer.ReadSingle(Start.X);
  Buffer.ReadSingle(Start.Y);
  Buffer.ReadInt32(View);
  Buffer.ReadBoolean(StoredBuild);
  Buffer.ReadBoolean(Selected);
  Buffer.ReadInt32(Count);
  CheckRecord(Buffer, IsFiniteValue(Start.X) && IsFiniteValue(Start.Y) && Count >= 0 && Count <= Buffer.BytesLeft() / 13,
              "flow line");
  TVeskSpline Line;
  Line.FSetCapacity(Count);
  for (int32_t i = 0; i < Count; ++i) {
    T3DCoordinate P;
    bool Knuckle = false;
    Buffer.ReadCoordinate(P);
    Buffer.ReadBoolean(Knuckle);
    CheckRecord(Buffer, IsFiniteValue(P.X) && IsFiniteValue(P.Y) && IsFiniteValue(P.Z), "flow line");
    Line.Add(P);
    Line.FSetKnuckle(i, Knuckle);
  }
  StartPoint = Start;
  ViewType = static_cast<uint8_t>(View & 0xFF);
  FCurve->Assign(Line);
  FBuild = StoredBuild;
  if (Selected && !GetSelected()) GetSelectionList()->AddSorted(this);
}
