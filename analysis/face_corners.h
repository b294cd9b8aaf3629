#pragma once
// The refined faces of one control face as the integrations over the hull read
// them: from the refinement's flat arrays where the surface holds them, which
// spares following the face and point objects over memory, else from the
// objects (a control face that was not refined standing for itself). The same
// faces in the same order with the same corners either way, so the sums do not
// depend on where they came from.

#include <algorithm>

#include "analysis/hydrostatic_volume.h"
#include "geometry/subdivision/face.h"
#include "geometry/subdivision/point.h"
#include "geometry/subdivision/refined_faces.h"
#include "geometry/subdivision/surface.h"

class TVeskFaceCorners {
public:
  explicit TVeskFaceCorners(const TVeskSubdivisionControlFace& Control)
      : FControl(Control), FFlat(Control.Owner && Control.Owner->RefinedFaces(Control, FView)) {}

  int FaceCount() const { return std::max(FControl.FGetNumberOfChildren(), 1); }
  const TVeskSubdivisionFace& Face(int I) const {
    if (FControl.FGetNumberOfChildren() == 0) return FControl;
    return *FControl.Children[I];
  }
  // The control face of the refined faces; none for a control face that stands for itself.
  const TVeskSubdivisionControlFace* Parent() const {
    return FControl.FGetNumberOfChildren() == 0 ? nullptr : &FControl;
  }
  int CornerCount(int I) const { return FFlat ? FView.CornerCount(I) : Face(I).Points.Count(); }
  // The corners of face I into P, mirrored in the centre plane or not.
  void Load(int I, bool Mirror, T3DCoordinate* P) const {
    if (!FFlat) {
      LoadObjectCorners(Face(I), Mirror, P);
      return;
    }
    LoadIndexedCorners(FView.Positions, CornerIndices(I), FView.CornerCount(I), Mirror, P);
  }
  // The indices of face I's corners into Positions(), or none where the face is
  // read from its objects.
  const int* CornerIndices(int I) const { return FFlat ? FView.Corners + FView.FaceStart[I] : nullptr; }
  const float* Positions() const { return FFlat ? FView.Positions : nullptr; }
  // The distinct points of the refined faces, none for a face standing for itself.
  int PointCount() const { return FControl.RefinedPoints.Count(); }
  T3DCoordinate Point(int I) const {
    return FFlat ? FView.Position(FView.Points[I]) : FControl.RefinedPoints[I]->FGetCoordinate();
  }
  // The objects' points lie in memory in the order they are listed, which the
  // processor can fetch ahead; the faces visit them all over the place.
  void Prefetch() const {
    if (FFlat) return;
    for (const TVesksubdivisionPoint* P : FControl.RefinedPoints) __builtin_prefetch(&P->FGetCoordinate());
  }

  // The corners of a face as CornerIndices gave them, into P.
  static void LoadIndexedCorners(const float* Positions, const int* Indices, int N, bool Mirror, T3DCoordinate* P) {
    for (int K = 0; K < N; ++K) {
      const float* Q = Positions + 3 * static_cast<size_t>(Indices[K]);
      P[K] = T3DCoordinate{Q[0], Mirror ? -Q[1] : Q[1], Q[2]};
    }
  }
  static void LoadObjectCorners(const TVeskSubdivisionFace& Face, bool Mirror, T3DCoordinate* P) {
    for (int K = 0; K < Face.Points.Count(); ++K) {
      const T3DCoordinate& Q = Face.Points[K]->FGetCoordinate();
      P[K] = Mirror ? MirrorY(Q) : Q;
    }
  }

private:
  const TVeskSubdivisionControlFace& FControl;
  TVeskRefinedFaces FView;
  bool FFlat;
};
