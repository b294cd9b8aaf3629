// The averaging and limit rules of one refined point, worked on the objects around
// it (the refinement itself runs the same rules over its level arrays).

#include <stdexcept>
#include <vector>

#include "geometry/subdivision/detail/refine.h"
#include "geometry/subdivision/surface.h"

using namespace subdivision_detail;

namespace {

const char* const AveragingError = "Invalid number of points in TVeskSubdivisionPoint.Averaging";

// The point's rule, and the other ends of its crease and boundary edges.
TRefinePointMode RuleAround(const TVesksubdivisionPoint& P, std::vector<const TVesksubdivisionPoint*>& Sharp) {
  bool boundary = false;
  for (const TVeskSubdivisionEdge* edge : P.Edges) {
    const bool rim = edge->FGetNumberOfFaces() == 1;
    boundary = boundary || rim;
    if (rim || edge->Crease) Sharp.push_back(edge->OtherPoint(&P));
  }
  uint8_t type = 0;
  return PointRuleOf(P.VertexType, static_cast<int>(Sharp.size()), boundary, P.FGetNumberOfFaces() > 0, type);
}

}  // namespace

T3DCoordinate TVesksubdivisionPoint::Averaging() const {
  if (Edges.Count() == 0) return FCoordinate;
  std::vector<const TVesksubdivisionPoint*> sharp;
  const TRefinePointMode mode = RuleAround(*this, sharp);
  const TRefineReal px = FCoordinate.X, py = FCoordinate.Y, pz = FCoordinate.Z;
  if (mode == rmFixed) return FCoordinate;
  if (mode == rmCrease) {
    TRefineReal x = px / 2, y = py / 2, z = pz / 2;
    for (const TVesksubdivisionPoint* q : sharp) {
      x += q->FCoordinate.X / TRefineReal(4);
      y += q->FCoordinate.Y / TRefineReal(4);
      z += q->FCoordinate.Z / TRefineReal(4);
    }
    return SetCoordinate(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  }
  TRefineReal x = 0, y = 0, z = 0, weights = 0;
  int triangles = 0, quads = 0;
  for (const TVeskSubdivisionFace* face : Faces) {
    const int n = face->FGetNumberOfPoints();
    if (n != 3 && n != 4) throw std::runtime_error(AveragingError);
    const TRefineReal w = n == 3 ? TriangleCentreWeight : QuadCentreWeight;
    for (const TVesksubdivisionPoint* q : face->Points) {
      // a quad's centre is the average of its points; a triangle's leans to P by 1/4 : 3/8 : 3/8
      const TRefineReal share = n == 4 ? TRefineReal(0.25) : (q == this ? TRefineReal(0.25) : TRefineReal(0.375));
      x += w * share * q->FCoordinate.X;
      y += w * share * q->FCoordinate.Y;
      z += w * share * q->FCoordinate.Z;
    }
    weights += w;
    (n == 3 ? triangles : quads) += 1;
  }
  if (weights != 0) {
    x /= weights;
    y /= weights;
    z /= weights;
  }
  const TRefineReal d = static_cast<TRefineReal>(AveragingFactor(triangles, quads));
  if (d != 1) {
    x = px + d * (x - px);
    y = py + d * (y - py);
    z = pz + d * (z - pz);
  }
  return SetCoordinate(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

T3DCoordinate TVesksubdivisionPoint::FGetLimitPoint() const {
  std::vector<const TVesksubdivisionPoint*> sharp;
  const TRefinePointMode mode = RuleAround(*this, sharp);
  const int n = Faces.Count();
  if (mode == rmFixed || n == 0) return FCoordinate;
  const TRefineReal px = FCoordinate.X, py = FCoordinate.Y, pz = FCoordinate.Z;
  if (mode == rmCrease) {
    const T3DCoordinate& a = sharp.front()->FCoordinate;
    const T3DCoordinate& b = sharp.back()->FCoordinate;
    return SetCoordinate(static_cast<float>((a.X + 4 * px + b.X) / 6), static_cast<float>((a.Y + 4 * py + b.Y) / 6),
                         static_cast<float>((a.Z + 4 * pz + b.Z) / 6));
  }
  TRefineReal x = 0, y = 0, z = 0;
  for (const TVeskSubdivisionFace* face : Faces) {
    const int count = face->FGetNumberOfPoints();
    const int i = face->IndexOfPoint(this);
    const T3DCoordinate& q1 = face->FGetPoint((i + 1) % count)->FCoordinate;
    const T3DCoordinate& q2 = face->FGetPoint((i + 2) % count)->FCoordinate;
    x += n * px + 4 * TRefineReal(q1.X) + q2.X;
    y += n * py + 4 * TRefineReal(q1.Y) + q2.Y;
    z += n * pz + 4 * TRefineReal(q1.Z) + q2.Z;
  }
  const TRefineReal inv = TRefineReal(1) / (TRefineReal(n) * (n + 5));
  return SetCoordinate(static_cast<float>(x * inv), static_cast<float>(y * inv), static_cast<float>(z * inv));
}

