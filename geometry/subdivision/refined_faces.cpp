/*
 * Hands out the refinement's own arrays for one control face, copying nothing. The face's first
 * child is looked up in the last level, its owner gives the matching ranges, and the view is
 * filled only once these agree, so a false return leaves View untouched. The pointers lead into
 * the cache and must not be kept past a change or discard of the refinement.
 */
#include "geometry/subdivision/refined_faces.h"

#include "geometry/subdivision/detail/refine.h"
#include "geometry/subdivision/surface.h"

using subdivision_detail::TRefinementCache;
using subdivision_detail::TRefinementLevel;

bool TVeskSubdivisionSurface::RefinedFaces(const TVeskSubdivisionControlFace& Face, TVeskRefinedFaces& View) const {
  const TRefinementCache* Cache = FRefinement.get();
  if (!Cache || Face.Children.Count() == 0) return false;
  // A control face's children are its faces of the last level, in that order.
  const int First = Cache->LastLevelFace(Face.Children[0]);
  if (First < 0) return false;
  const TRefinementLevel& L = Cache->Levels.back();
  const int Owner = L.FaceOwner[static_cast<size_t>(First)];
  // The children must be the owner's whole run: with OwnerFaceStart 0, 4, 8, owner 1 passes only
  // for First = 4 and four children.
  if (L.OwnerFaceStart[Owner] != First || L.OwnerFaceStart[Owner + 1] - First != Face.Children.Count()) return false;
  const subdivision_detail::TLevelPositions& P = Cache->Positions.back();
  const std::vector<float>& XYZ = Cache->LimitPoints ? P.Limit : P.Positions;
  if (XYZ.size() != 3 * static_cast<size_t>(L.NumPoints)) return false;
  // Just the starting entry moves; the stored values still count from the beginning of FaceVerts,
  // so Corners is handed over unshifted.
  View.FaceStart = L.FaceStart.data() + First;
  View.Corners = L.FaceVerts.data();
  View.FaceCount = Face.Children.Count();
  View.Points = Cache->FacePointList.data() + Cache->FacePointStart[Owner];
  View.PointCount = Cache->FacePointStart[Owner + 1] - Cache->FacePointStart[Owner];
  View.Positions = XYZ.data();
  return true;
}
