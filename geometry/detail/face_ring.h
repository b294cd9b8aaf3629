#pragma once
// The ring of corners of a polygon face, shared by the control net and the meshes.

namespace geometry_detail {

// Index at which a point splitting the side between corners A and B goes into a ring
// of Count corners, or -1 when A and B are not neighbours (or not in the ring).
inline int SideInsertionIndex(int A, int B, int Count) {
  if (A < 0 || B < 0) return -1;
  if (B == A + 1) return B;
  if (A == B + 1) return A;
  if ((A == 0 && B == Count - 1) || (B == 0 && A == Count - 1)) return 0;
  return -1;
}

// Puts Point into the ring of every face in Faces on its side from Start to End,
// keeping each ring's orientation, and lists the face with the point.
template <class TFaceList, class TPoint>
void InsertIntoFaceSides(const TFaceList& Faces, const TPoint* Start, const TPoint* End, TPoint* Point) {
  for (auto* face : Faces) {
    const int at = SideInsertionIndex(face->IndexOfPoint(Start), face->IndexOfPoint(End),
                                      face->FGetNumberOfPoints());
    if (at < 0) continue;
    face->Points.Insert(at, Point);
    Point->AddFace(face);
  }
}

}  // namespace geometry_detail
