/*
 * Keeps a face's ring of corners, measures it, and ties control faces into the net. Links run both
 * ways, since points and control edges list the faces that use them, so Delete undoes those links
 * before the surface retires the face. InsertEdge builds on this: it adds two halves through the
 * surface and then deletes the original. Refined children are derived data that ClearChildren
 * drops, and CalcExtents falls back on the control points without them. LoadBinary needs the
 * owner's points, edges and layers in place, and reads the fields in the order SaveBinary writes
 * them.
 */
#include "geometry/subdivision/face.h"

#include <cmath>
#include <unordered_set>
#include <vector>

#include "foundation/file_buffer.h"
#include "foundation/user_strings.h"
#include "geometry/subdivision/detail/lists.h"
#include "geometry/subdivision/surface.h"

using subdivision_detail::FindInList;

// ---------------------------------------------------------------------------
// TVeskSubdivisionFace

void TVeskSubdivisionFace::Clear() { Points.Clear(); }

void TVeskSubdivisionFace::AddPoint(TVesksubdivisionPoint* P) {
  Points.Add(P);
  P->AddFace(this);
}

// Reversing the ring turns the winding round, and with it the normal. Neighbours stay neighbours,
// so no edge or point link changes; with an odd count the middle point stays put.
void TVeskSubdivisionFace::FlipNormal() {
  for (int i = 0, j = Points.Count() - 1; i < j; ++i, --j) Points.Exchange(i, j);
}

// The plain average of the corners, not the centroid of the area. Fewer than two points give ZERO,
// even when one point exists.
T3DCoordinate TVeskSubdivisionFace::FGetFaceCenter() const {
  const int n = Points.Count();
  if (n < 2) return ZERO;
  long double x = 0, y = 0, z = 0;
  for (const TVesksubdivisionPoint* p : Points) {
    x += p->FGetCoordinate().X;
    y += p->FGetCoordinate().Y;
    z += p->FGetCoordinate().Z;
  }
  return SetCoordinate(static_cast<float>(x / n), static_cast<float>(y / n), static_cast<float>(z / n));
}

T3DCoordinate TVeskSubdivisionFace::FGetFaceNormal() const {
  const int n = Points.Count();
  const T3DCoordinate centre = FGetFaceCenter();
  T3DCoordinate sum = ZERO;
  for (int i = 0; i < n; ++i) {
    // Adding n keeps the index from going negative: for i = 0 in a quad it gives 3, the triangle
    // that closes the fan around the centre.
    const T3DCoordinate& prev = Points[(i + n - 1) % n]->FGetCoordinate();
    sum = AddVector(sum, TriangleNormal(centre, prev, Points[i]->FGetCoordinate()));
  }
  return NormalizeVector(sum);
}

// Fans triangles out from the first corner and adds their areas as positive amounts. A unit square
// gives two triangles of 0.5, so 1.
float TVeskSubdivisionFace::FGetArea() const {
  const int n = Points.Count();
  if (n < 3) return 0;
  const T3DCoordinate& first = Points[0]->FGetCoordinate();
  long double area = 0;
  for (int i = 2; i < n; ++i) {
    const T3DCoordinate& b = Points[i - 1]->FGetCoordinate();
    const T3DCoordinate& c = Points[i]->FGetCoordinate();
    // Widened before subtracting, so that small sides far from the origin are not rounded to float
    // first.
    const long double ux = b.X - static_cast<long double>(first.X), uy = b.Y - static_cast<long double>(first.Y),
                      uz = b.Z - static_cast<long double>(first.Z);
    const long double vx = c.X - static_cast<long double>(first.X), vy = c.Y - static_cast<long double>(first.Y),
                      vz = c.Z - static_cast<long double>(first.Z);
    const long double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
    area += 0.5L * std::sqrt(cx * cx + cy * cy + cz * cz);
  }
  return static_cast<float>(area);
}

// ---------------------------------------------------------------------------
// TVeskSubdivisionControlFace

TVeskSubdivisionControlFace::TVeskSubdivisionControlFace(TVeskSubdivisionSurface* AOwner)
    : TVeskSubdivisionFace(AOwner) {}

// Clearing the children calls into Owner, so the surface must still be alive when a control face
// is destroyed.
TVeskSubdivisionControlFace::~TVeskSubdivisionControlFace() { ClearChildren(); }

// Empties the ring without telling the points; Delete takes the face out of their lists
// beforehand.
void TVeskSubdivisionControlFace::Clear() {
  ClearChildren();
  Points.Clear();
  if (FLayer) FLayer->DeleteControlFace(this);
}

void TVeskSubdivisionControlFace::ClearChildren() {
  // The surface has to let go of the refinement before the objects in it are destroyed.
  if (Children.Count() > 0 || InteriorEdges.Count() > 0) Owner->ForgetVisibleRefinement();
  Owner->DestroyRefined(Children);
  Owner->DestroyRefined(InteriorEdges);
  // CalcExtents refills this list only when it is empty, so pointers left here would outlive their
  // points.
  RefinedPoints.Clear();
}

void TVeskSubdivisionControlFace::FSetSelected(bool Value) { Owner->Select(this, Value); }

// A selected face stays visible even when its layer is hidden or it has none.
bool TVeskSubdivisionControlFace::FGetVisible() const { return (FLayer && FLayer->FGetVisible()) || FSelected; }

void TVeskSubdivisionControlFace::FSetLayer(TVeskSubdivisionLayer* Layer) {
  if (Layer == FLayer) return;
  if (FLayer) FLayer->DeleteControlFace(this);
  if (Layer) Layer->AddControlFace(this);
}

TVeskSubdivisionControlEdge* TVeskSubdivisionControlFace::SideEdge(int I) const {
  const int n = Points.Count();
  if (n < 2 || I < 0 || I >= n) return nullptr;
  return Owner->ControlEdgeExists(static_cast<TVeskSubdivisionControlPoint*>(Points[I]),
                                  static_cast<TVeskSubdivisionControlPoint*>(Points[(I + 1) % n]));
}

void TVeskSubdivisionControlFace::CalcExtents() {
  // Starting from a corner rather than ZERO keeps the origin out of the box. With children
  // present, the box therefore still includes the first control point.
  Min = Points.Count() > 0 ? Points[0]->FGetCoordinate() : ZERO;
  Max = Min;
  if (Children.Count() == 0) {
    for (const TVesksubdivisionPoint* p : Points) UpdateMinMax(p->FGetCoordinate(), Min, Max);
    return;
  }
  // The refinement may have listed the children's points already.
  if (RefinedPoints.Count() == 0)
    for (const TVeskSubdivisionFace* child : Children)
      for (TVesksubdivisionPoint* p : child->Points)
        if (RefinedPoints.SortedIndexOf(p) < 0) RefinedPoints.AddSorted(p);
  for (const TVesksubdivisionPoint* p : RefinedPoints) UpdateMinMax(p->FGetCoordinate(), Min, Max);
}

void TVeskSubdivisionControlFace::Delete() {
  TVeskSubdivisionSurface* surface = Owner;
  // Deleting a side of the face deletes the face again: by then it has left the net.
  if (FindInList(surface->FControlFaces, this) < 0) return;
  // Keeps retired objects alive until the outermost operation ends, so this face can still be used
  // below.
  TVeskSurfaceOperation operation(*surface);
  FSetSelected(false);
  if (FLayer) FLayer->DeleteControlFace(this);
  // Sides are found through the ring and the net, so they are gathered before either is taken
  // apart.
  std::vector<TVeskSubdivisionControlEdge*> sides;
  for (int i = 0; i < Points.Count(); ++i)
    if (TVeskSubdivisionControlEdge* side = SideEdge(i)) sides.push_back(side);
  // Must come before the sides are deleted: a side may call back into Delete, and the check at the
  // top then stops it.
  surface->DetachControlFace(this);
  for (TVesksubdivisionPoint* p : Points) p->DeleteFace(this);
  for (TVeskSubdivisionControlEdge* side : sides) {
    side->DeleteFace(this);
    // A side still used by another face stays in the net.
    if (side->FGetNumberOfFaces() == 0) side->Delete();
  }
  surface->FSetBuild(false);
  Clear();
  surface->Retire(this);
}

TVeskSubdivisionControlEdge* TVeskSubdivisionControlFace::InsertEdge(TVeskSubdivisionControlPoint* P1,
                                                                    TVeskSubdivisionControlPoint* P2) {
  TVeskSubdivisionSurface* surface = Owner;
  TVeskSurfaceOperation operation(*surface);
  const int i1 = IndexOfPoint(P1);
  const int i2 = IndexOfPoint(P2);
  if (i1 >= 0 && i2 >= 0 && P1 != P2) {
    if (surface->ControlEdgeExists(P1, P2)) return nullptr;
    const int n = Points.Count();
    // Collects the corners from one index to another, both included, wrapping at the end. With
    // five corners and indices 1 and 3, the runs are 1, 2, 3 and 3, 4, 0, 1.
    auto run = [&](int From, int To) {
      TFasterList<TVeskSubdivisionControlPoint> list;
      for (int i = From;; i = (i + 1) % n) {
        list.Add(static_cast<TVeskSubdivisionControlPoint*>(Points[i]));
        if (i == To) break;
      }
      return list;
    };
    const TFasterList<TVeskSubdivisionControlPoint> first = run(i1, i2);
    const TFasterList<TVeskSubdivisionControlPoint> second = run(i2, i1);
    TVeskSubdivisionLayer* layer = FLayer;
    try {
      // The halves are added before this face is deleted, so that the sides they take over still
      // have a face and survive. A run of two points encloses nothing and is skipped.
      if (first.Count() > 2) surface->AddControlFaceFromPointsOnLayer(first, false, layer);
      if (second.Count() > 2) surface->AddControlFaceFromPointsOnLayer(second, false, layer);
      Delete();
    } catch (const std::exception&) {
      // A surface without layers cannot take the halves; the face stays whole.
    }
  }
  TVeskSubdivisionControlEdge* edge = surface->ControlEdgeExists(P1, P2);
  if (edge) edge->FSetCrease(false);
  return edge;
}

// Spreads this face's selection state across sides that are not creases, within its layer. Faces
// already in that state are no candidates, so the spread does not pass through them.
void TVeskSubdivisionControlFace::SelectConnected() {
  const bool state = FSelected;
  std::unordered_set<TVeskSubdivisionFace*> candidates;
  if (FLayer)
    for (TVeskSubdivisionControlFace* face : FLayer->Faces())
      if (face != this && face->FSelected != state) candidates.insert(face);
  std::vector<TVeskSubdivisionControlFace*> pending{this};
  while (!pending.empty() && !candidates.empty()) {
    TVeskSubdivisionControlFace* face = pending.back();
    pending.pop_back();
    for (int i = 0; i < face->FGetNumberOfPoints(); ++i) {
      TVeskSubdivisionControlEdge* side = face->SideEdge(i);
      if (!side || side->Crease) continue;
      for (TVeskSubdivisionFace* other : side->Faces) {
        // Erasing serves as both test and visited mark: a face is taken once, and faces of other
        // layers are not in the set.
        if (candidates.erase(other) == 0) continue;
        auto* control = static_cast<TVeskSubdivisionControlFace*>(other);
        control->FSetSelected(state);
        pending.push_back(control);
      }
    }
  }
}

void TVeskSubdivisionControlFace::LoadBinary(TVeskFileBuffer& Buffer) {
  const std::string damaged = Userstring(192) + "!";
  int32_t n = 0;
  if (Buffer.Version() >= fv299) {
    uint8_t count = 0;
    Buffer.ReadByte(count);
    n = count;
  } else {
    Buffer.ReadInt32(n);
  }
  // Each point reference takes four bytes, the layer index four and the selected flag one, so a
  // quad needs 21. The 64-bit product keeps a huge count from overflowing past the check.
  if (n < 3 || static_cast<int64_t>(n) * 4 + 5 > Buffer.BytesLeft()) throw ESubdivisionReadError(damaged);
  for (int i = 0; i < n; ++i) {
    TVeskSubdivisionControlPoint* p = Owner->ReadPointReference(Buffer);
    if (IndexOfPoint(p) >= 0) throw ESubdivisionReadError(damaged);
    AddPoint(p);
  }
  int32_t layerIndex = 0;
  Buffer.ReadInt32(layerIndex);
  // A face saved without a layer carries -1 and lands on the first layer here.
  if (layerIndex < 0 || layerIndex >= Owner->FGetNumberOfLayers()) layerIndex = 0;
  if (Owner->FGetNumberOfLayers() == 0)
    throw ESubdivisionReadError("Invalid layer reference in procedure TVeskSubdivisionControlFace.LoadBinary!");
  Owner->FGetLayer(layerIndex)->AddControlFace(this);
  bool selected = false;
  Buffer.ReadBoolean(selected);
  if (selected) FSetSelected(true);
  // Links the face to its sides, starting with the one from the last point to the first. A side
  // absent from the edges read is created as a crease and noted on the surface, so loading goes
  // on.
  for (int i = 0; i < n; ++i) {
    auto* a = static_cast<TVeskSubdivisionControlPoint*>(Points[(i + n - 1) % n]);
    auto* b = static_cast<TVeskSubdivisionControlPoint*>(Points[i]);
    if (TVeskSubdivisionControlEdge* edge = Owner->ControlEdgeExists(a, b)) {
      edge->AddFace(this);
      continue;
    }
    TVeskSubdivisionControlEdge* edge = Owner->AddControlEdge(a, b);
    edge->AddFace(this);
    edge->FSetCrease(true);
    Owner->NoteMissingEdge();
  }
}

void TVeskSubdivisionControlFace::SaveBinary(TVeskFileBuffer& Buffer) const {
  const int n = Points.Count();
  if (Buffer.Version() >= fv299) Buffer.WriteByte(static_cast<uint8_t>(n));
  else Buffer.WriteInt32(n);
  const auto& points = Owner->FControlPoints;
  // Points are stored as positions in the surface's list, whose order must not change between
  // writing the points and writing the faces.
  for (const TVesksubdivisionPoint* p : Points)
    Buffer.WriteInt32(FindInList(points, static_cast<const TVeskSubdivisionControlPoint*>(p)));
  Buffer.WriteInt32(FLayer ? FLayer->FGetLayerIndex() : -1);
  Buffer.WriteBoolean(FSelected);
}
