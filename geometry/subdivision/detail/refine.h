#pragma once
// The refinement engine of the subdivision surface, kept in flat index arrays.
//
// A designer drags control points and expects the hull to follow at once, so the
// refined topology of every level is worked out once and kept: moving a point then
// only re-runs the position passes over these arrays and writes the new positions
// into the refined point objects, which stay alive (parked) while the surface is
// unbuilt. Only the last level is ever turned into point, edge and face objects.

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "foundation/faster_list.h"
#include "foundation/vector_math.h"
#include "geometry/subdivision/detail/refine_blocks.h"

class TVesksubdivisionPoint;
class TVeskSubdivisionEdge;
class TVeskSubdivisionFace;
class TVeskSubdivisionControlFace;

// The engine's types and passes are internal to the surface: the surface's own
// operations (detail/refine*.cpp) are their only users.
namespace subdivision_detail {

// The precision in which the passes add up positions before rounding to Single.
// Each sum has a few dozen terms at most, so double keeps every result exact to
// the Single it is stored in, at a fraction of the cost of extended precision on
// the hot path of a drag.
using TRefineReal = double;

// How a point moves in the averaging and limit passes.
enum TRefinePointMode : uint8_t {
  rmSmooth = 0,  // averaged over the faces around it
  rmCrease = 1,  // follows the crease line through its two crease neighbours
  rmFixed = 2    // stays where it is
};

enum TRefineEdgeFlag : uint8_t { reCrease = 1, reOnControlEdge = 2 };

// An allocator that leaves the new items of a resize unset. The arrays of the next
// level's topology are sized beforehand and then written item by item, all of them:
// clearing their megabytes first would cost a pass over memory for nothing.
template <class T>
struct TUnsetAllocator : std::allocator<T> {
  template <class U>
  void construct(U* Item) noexcept {
    ::new (static_cast<void*>(Item)) U;
  }
  template <class U, class... A>
  void construct(U* Item, A&&... Args) {
    ::new (static_cast<void*>(Item)) U(std::forward<A>(Args)...);
  }
};
template <class T>
using TLevelArray = std::vector<T, TUnsetAllocator<T>>;

// The topology of one level of the mesh. Point i of the next level is the vertex
// point of point i of this level; then come the edge points (one per edge, in edge
// order), then the face points of the faces that have one.
struct TRefinementLevel {
  int NumPoints = 0;
  int NumOwners = 0;  // control faces
  TLevelArray<int> FaceStart;   // NumFaces + 1 offsets into FaceVerts / FaceEdges
  TLevelArray<int> FaceVerts;
  TLevelArray<int> FaceEdges;   // the edge of side (k, k + 1), cyclic
  TLevelArray<int> FaceOwner;   // index of the control face it was made from
  std::vector<int> FacePoint;   // its face point in the next level, -1 when none
  TLevelArray<int> EdgeVerts;   // two per edge
  TLevelArray<uint8_t> EdgeFlags;
  TLevelArray<int> EdgeCurve;   // index of the control curve along it, -1 when none
  TLevelArray<int> EdgeOwner;   // -1 on a control edge, else the control face it lies in
  std::vector<uint8_t> PointMode;
  std::vector<uint8_t> PointType;  // TVeskVertexType given to the point objects
  // The averaging that made this level's positions (empty at level 0): smooth point
  // p takes Averagings[AveragingOf[p]] (-1 for any other point), an entry shared by
  // the points with as many triangles and quads around them, but for points with a
  // dozen or more of either.
  struct TAveraging {
    TRefineReal InverseWeight, Factor;
  };
  TLevelArray<int> AveragingOf;
  std::vector<TAveraging> Averagings;
  std::vector<int> FaceCount;         // faces around each point
  std::vector<int> CreaseNeighbours;  // two per point: the ends of its crease edges, -1 when none
  // The faces made from control face o are OwnerFaceStart[o] .. OwnerFaceStart[o + 1] - 1.
  std::vector<int> OwnerFaceStart;

  int NumFaces() const { return static_cast<int>(FaceStart.size()) - 1; }
  int NumEdges() const { return static_cast<int>(EdgeFlags.size()); }
  // Empties every array (an array added above must be added there) and keeps its
  // memory for the same level of the next build.
  void Reset();
};

// The positions of one level, kept apart from its topology: a drag step re-runs the
// position passes, which read the topology only.
struct TLevelPositions {
  std::vector<float> Positions;  // three per point
  std::vector<float> Limit;      // three per point, the limit positions of the last level
  // Work space of the position passes, kept to spare an allocation per drag step.
  TLevelArray<float> Linear;
  std::vector<TRefineReal> Sums;
  // As TRefinementLevel::Reset.
  void Reset();
};

// The refined topology of a net, the objects made from its last level and whether
// they are on show in the surface's lists or parked while the surface is unbuilt.
struct TRefinementCache {
  enum TState { rsNone, rsVisible, rsParked };

  ~TRefinementCache();
  // Face's index in the last level, where it is a refined face of the build on
  // show (point, edge and face i of the last level are objects i of its block);
  // -1 for any other face.
  int LastLevelFace(const TVeskSubdivisionFace* Face) const {
    if (State != rsVisible || !Objects || Levels.empty() || !Objects->Holds(Face)) return -1;
    return static_cast<int>(Face - Objects->Face(0));
  }
  // Destroys parked objects; visible ones belong to the surface and are only forgotten
  // (their block stays until the surface has destroyed them). The arrays of the
  // levels are kept for the next build.
  void Discard();
  // Frees the memory Discard keeps.
  void ReleaseSpare();

  TState State = rsNone;
  // The structure the topology was compiled from; an unchanged one allows reusing it.
  std::vector<uint64_t> Signature;
  std::vector<uint64_t> RulesSignature;  // creases, vertex types and curves on that structure
  bool LimitPoints = false;
  std::vector<TRefinementLevel> Levels;
  std::vector<TLevelPositions> Positions;  // one per level
  // The levels of a discarded build, emptied, their memory kept: every topology edit
  // discards the mesh and builds it again at once, and memory fresh from the system
  // costs a page fault per page.
  std::vector<TRefinementLevel> SpareLevels;
  std::vector<TLevelPositions> SparePositions;
  // Per control curve: its refined points as indices into the last level (empty when
  // the curve cannot follow the net).
  std::vector<std::vector<int>> CurvePoints;
  // Per control curve: its control points as indices into the last level.
  std::vector<std::vector<int>> CurveControls;
  // For every control point the control faces around it.
  std::vector<int> NetPointFaceStart;
  std::vector<int> NetPointFaceList;
  // Per control face: the distinct points of its refined faces, ascending.
  std::vector<int> FacePointStart;
  std::vector<int> FacePointList;
  // The blocks of the objects of this and earlier builds, and this build's block
  // (point, edge and face i of the last level are its objects i).
  TRefinedBlocks Blocks;
  TRefinedObjectBlock* Objects = nullptr;
  // The lists that show the objects, for each control face that has refined faces
  // (only such faces: destroying their children makes the cache forget itself).
  // While the mesh is on show they are the surface's, and these are empty.
  struct TFaceLists {
    TVeskSubdivisionControlFace* Face = nullptr;
    TFasterList<TVeskSubdivisionFace> Children;
    TFasterList<TVeskSubdivisionEdge> InteriorEdges;
    TFasterList<TVeskSubdivisionEdge> ControlEdgeEdges;
    TFasterList<TVesksubdivisionPoint> RefinedPoints;
    // Empties the lists for Owner; they keep their room.
    void Reuse(TVeskSubdivisionControlFace* Owner);
  };
  std::vector<TFaceLists> FaceLists;
  // The lists of a discarded build, emptied, their room kept for the next (as the
  // spare levels are).
  std::vector<TFaceLists> SpareFaceLists;
  TFasterList<TVesksubdivisionPoint> PointList;
  TFasterList<TVeskSubdivisionEdge> EdgeList;
  // The signature of a net whose refinement failed, so that the failure is reported once.
  std::vector<uint64_t> FailedSignature;
};

// The half of Level's edge E that ends at its point P, numbered as the next level
// numbers it (edge e's halves are edges 2 e and 2 e + 1 there). Worked out without a
// branch: which way an edge runs along a face is as good as random.
inline int HalfAt(const TRefinementLevel& Level, int E, int P) { return 2 * E + (Level.EdgeVerts[2 * E] != P); }

// --- The weights of the scheme, shared by the array passes and the point operations.

// The centre weights of the faces around a point.
inline constexpr float TriangleCentreWeight = 1.0471976f;  // pi / 3
inline constexpr float QuadCentreWeight = 1.5707964f;      // pi / 2
// The factor d that scales the move towards the weighted centre, for a point with
// Triangles and Quads around it.
long double AveragingFactor(int Triangles, int Quads);

// The rule of a point of the net from its stored type, the number of its edges
// that are creases or lie on the boundary, whether one of them lies on the
// boundary, and whether it has faces. Type receives the vertex type that the
// refined points made from it carry.
TRefinePointMode PointRuleOf(uint8_t StoredType, int CreaseEdges, bool OnBoundary, bool HasFaces, uint8_t& Type);

// --- The passes over the arrays.

// OwnerFaceStart from FaceOwner, which runs in ascending order.
void BuildOwnerRanges(TRefinementLevel& Level);
// Fills Next with the topology of the level after Level (all faces split; faces of
// three points into four triangles unless ControlNetMode, any other into quads).
void RefineTopology(TRefinementLevel& Level, TRefinementLevel& Next, bool ControlNetMode);
// The crease and curve flags of Next's edges and the rules of its points from Level
// (Next's topology made from Level's by RefineTopology).
void InheritRules(const TRefinementLevel& Level, TRefinementLevel& Next);
// The point modes and averaging constants of Level from its topology, made from
// Above by RefineTopology.
void PreparePointRules(const TRefinementLevel& Above, TRefinementLevel& Level);
// The part of the mesh to evaluate after some control points moved: the refined
// faces of the Compute control faces are evaluated, and the points of the faces of
// Keep (which must lie inside Compute by one ring of control faces) take the new
// values; everything else is known to be unchanged.
struct TRefineRegion {
  std::vector<int> Compute;
  std::vector<int> Keep;
};

// To.Positions of level Next from From.Positions of Level: the linear split, then
// the averaging (only in Region when one is given and Next has been evaluated before).
void RefinePositions(const TRefinementLevel& Level, const TLevelPositions& From, const TRefinementLevel& Next,
                     TLevelPositions& To, const TRefineRegion* Region = nullptr);
// P.Limit: the limit position of every point of Level (of Region's points).
void ApplyLimitPositions(const TRefinementLevel& Level, TLevelPositions& P, const TRefineRegion* Region = nullptr);

}  // namespace subdivision_detail
