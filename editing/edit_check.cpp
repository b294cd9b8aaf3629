// The model check: repairs the control net before the work that needs consistent,
// outward normals (hydrostatics, exports, plates, subdivision) and, on the user's
// request, reports what it found.

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "editing/edit.h"
#include "editing/edit_support.h"
#include "foundation/geometry_utils.h"
#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "foundation/vector_math.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/undo.h"
#include "platform/busy_cursor.h"

namespace {

using edit_detail::CRLF;
using edit_detail::TFacePool;
using TFaceGroup = std::vector<TVeskSubdivisionControlFace*>;

constexpr float CoincidenceTolerance = 1e-4f;
constexpr float LeakOrderTolerance = 1e-6f;
constexpr size_t LeaksShown = 10;

struct TCheckCounts {
  bool Changed = false;  // a face was rebuilt or a group turned
  int Double = 0;        // double edges closed
  int Inconsistent = 0;  // faces turned to agree with a neighbour
  int Outward = 0;       // faces turned because their group faced inward
  int Multi = 0;         // edges of more than two faces

  bool Corrected() const { return Changed || Inconsistent > 0 || Multi > 0 || Double > 0; }
};

TVeskSubdivisionControlFace* AsControlFace(TVeskSubdivisionFace* Face) {
  return static_cast<TVeskSubdivisionControlFace*>(Face);
}

// --- double edges -------------------------------------------------------------------

bool Coincide(const TVesksubdivisionPoint* A, const TVesksubdivisionPoint* B) {
  return PointDistance(A->FGetCoordinate(), B->FGetCoordinate()) <= CoincidenceTolerance;
}

bool IsOpen(const TVeskSubdivisionEdge* Edge) { return Edge->FGetNumberOfFaces() == 1; }

// Other's ends lie on Edge's ends, either way round.
bool LiesOn(const TVeskSubdivisionEdge* Other, const TVeskSubdivisionEdge* Edge) {
  return (Coincide(Other->StartPoint, Edge->StartPoint) && Coincide(Other->EndPoint, Edge->EndPoint)) ||
         (Coincide(Other->EndPoint, Edge->StartPoint) && Coincide(Other->StartPoint, Edge->EndPoint));
}

using TEdgePair = std::pair<TVeskSubdivisionControlEdge*, TVeskSubdivisionControlEdge*>;

// Open edges lying on open edges of other points: the two sides of a crack between
// patches that were meant to meet. The points of the other side are distinct points
// with edge lists of their own, so they are found through the point index around
// the edge's start.
std::vector<TEdgePair> PairDoubleEdges(const TVeskSubdivisionSurface& Surface) {
  std::vector<TEdgePair> Pairs;
  std::unordered_set<const TVeskSubdivisionEdge*> Paired;
  const auto Partner = [&](const TVeskSubdivisionControlEdge* Edge) -> TVeskSubdivisionControlEdge* {
    for (const TVeskSubdivisionControlPoint* Near :
         Surface.ControlPointsNear(Edge->StartPoint->FGetCoordinate(), CoincidenceTolerance))
      for (TVeskSubdivisionEdge* Other : Near->Edges)
        if (Other != Edge && IsOpen(Other) && !Paired.count(Other) && LiesOn(Other, Edge))
          return static_cast<TVeskSubdivisionControlEdge*>(Other);
    return nullptr;
  };
  for (TVeskSubdivisionControlEdge* Edge : Surface.ControlEdges()) {
    if (!IsOpen(Edge) || Paired.count(Edge)) continue;
    TVeskSubdivisionControlEdge* Other = Partner(Edge);
    if (!Other) continue;
    Pairs.emplace_back(Edge, Other);
    Paired.insert(Edge);
    Paired.insert(Other);
  }
  return Pairs;
}

// A side that closing the crack made, with the crease flag of the side it replaces.
struct TNewSide {
  TVeskSubdivisionControlPoint* From;
  TVeskSubdivisionControlPoint* To;
  bool Crease;
};

// Face, the face of Other, made again on the points of Edge instead of Other's ends;
// the sides that are new are added to NewSides. False when nothing was rebuilt (a
// face of two points or fewer, or one that exists already).
bool RebuildOnto(TVeskSubdivisionSurface& Surface, TVeskSubdivisionControlFace& Face, const TVeskSubdivisionEdge& Other,
                 const TVeskSubdivisionEdge& Edge, std::vector<TNewSide>& NewSides) {
  const auto Counterpart = [&](TVesksubdivisionPoint* P) {
    if (P != Other.StartPoint && P != Other.EndPoint) return static_cast<TVeskSubdivisionControlPoint*>(P);
    return static_cast<TVeskSubdivisionControlPoint*>(Coincide(P, Edge.StartPoint) ? Edge.StartPoint : Edge.EndPoint);
  };
  TFasterList<TVeskSubdivisionControlPoint> Ring;
  for (TVesksubdivisionPoint* P : Face.Points)
    if (Ring.IndexOf(Counterpart(P)) < 0) Ring.Add(Counterpart(P));
  if (Ring.Count() <= 2) return false;
  std::vector<TNewSide> Sides;
  const int Count = Face.FGetNumberOfPoints();
  for (int i = 0; i < Count; ++i) {
    TVeskSubdivisionControlPoint* From = Counterpart(Face.FGetPoint(i));
    TVeskSubdivisionControlPoint* To = Counterpart(Face.FGetPoint((i + 1) % Count));
    const TVeskSubdivisionControlEdge* Side = Face.SideEdge(i);
    if (From != To && Side && !Surface.ControlEdgeExists(From, To)) Sides.push_back({From, To, Side->Crease});
  }
  if (!Surface.AddControlFaceFromPointsOnLayer(Ring, false, Face.FGetLayer())) return false;
  NewSides.insert(NewSides.end(), Sides.begin(), Sides.end());
  Face.Delete();
  return true;
}

// New sides start as creases, so a closed crack would be creased across wherever
// it met smooth edges; once every face has its neighbours again, each new side
// takes the flag of the side it replaces (an open one stays a crease by rule).
void CloseDoubleEdges(TVeskSubdivisionSurface& Surface, TCheckCounts& Counts) {
  std::vector<TNewSide> NewSides;
  {
    // A rebuilt face takes the points of the crack's other side, and their edges,
    // out of the net: the pairs stay readable while that happens.
    TVeskSurfaceOperation Operation(Surface);
    for (const auto& [Edge, Other] : PairDoubleEdges(Surface)) {
      if (Edge->FGetIndex() < 0 || Other->FGetIndex() < 0 || Other->FGetNumberOfFaces() == 0) continue;
      if (!RebuildOnto(Surface, *AsControlFace(Other->FGetFace(0)), *Other, *Edge, NewSides)) continue;
      Counts.Changed = true;
      ++Counts.Double;
    }
  }
  for (const TNewSide& Side : NewSides)
    if (Surface.ControlPointExists(Side.From) && Surface.ControlPointExists(Side.To))
      if (TVeskSubdivisionControlEdge* Made = Surface.ControlEdgeExists(Side.From, Side.To))
        Made->FSetCrease(Side.Crease);
}

// --- leak points --------------------------------------------------------------------

// By Z, then X, then Y; coordinates within 1e-6 count as equal.
bool ComesBefore(const T3DCoordinate& A, const T3DCoordinate& B) {
  if (std::fabs(A.Z - B.Z) > LeakOrderTolerance) return A.Z < B.Z;
  if (std::fabs(A.X - B.X) > LeakOrderTolerance) return A.X < B.X;
  return A.Y < B.Y - LeakOrderTolerance;
}

// The leaks of the net, the first ten in order: only those are shown, so the
// exchange sort fills those places only (the same ten, in the same order, as the
// sort of the whole list).
std::vector<T3DCoordinate> LeakPoints(const TVeskSubdivisionSurface& Surface) {
  std::vector<T3DCoordinate> Leaks;
  for (const TVeskSubdivisionControlPoint* P : Surface.ControlPoints())
    if (P->FGetIsLeak()) Leaks.push_back(P->FGetCoordinate());
  for (size_t i = 0; i < std::min(Leaks.size(), LeaksShown); ++i)
    for (size_t j = i + 1; j < Leaks.size(); ++j)
      if (ComesBefore(Leaks[j], Leaks[i])) std::swap(Leaks[i], Leaks[j]);
  return Leaks;
}

int EdgesOfMoreThanTwoFaces(const TVeskSubdivisionSurface& Surface) {
  return static_cast<int>(std::count_if(Surface.ControlEdges().begin(), Surface.ControlEdges().end(),
                                        [](const TVeskSubdivisionEdge* E) { return E->FGetNumberOfFaces() > 2; }));
}

// --- orientation --------------------------------------------------------------------

bool UsedForHydrostatics(const TVeskSubdivisionControlFace* Face) {
  return Face->FGetLayer() && Face->FGetLayer()->FGetUseForHydrostatics();
}

// The face that continues Face across Edge: on an edge of more than two faces the
// only other one on Face's layer, else the first whose layer takes part in the
// hydrostatics as Face's does, else the last on the edge.
TVeskSubdivisionControlFace* Neighbour(const TVeskSubdivisionEdge& Edge, const TVeskSubdivisionControlFace* Face) {
  if (Edge.FGetNumberOfFaces() == 2) return AsControlFace(Edge.FGetFace(Edge.FGetFace(0) == Face ? 1 : 0));
  TVeskSubdivisionControlFace* OnLayer = nullptr;
  int OnLayerCount = 0;
  for (TVeskSubdivisionFace* Other : Edge.Faces)
    if (Other != Face && AsControlFace(Other)->FGetLayer() == Face->FGetLayer()) {
      OnLayer = AsControlFace(Other);
      ++OnLayerCount;
    }
  if (OnLayerCount == 1) return OnLayer;
  for (TVeskSubdivisionFace* Other : Edge.Faces)
    if (Other != Face && UsedForHydrostatics(AsControlFace(Other)) == UsedForHydrostatics(Face))
      return AsControlFace(Other);
  return AsControlFace(Edge.FGetFace(Edge.FGetNumberOfFaces() - 1));
}

// Takes into the group, breadth first, the faces joined to it across edges, each
// turned where it runs along the edge the same way as the face it was reached from.
void GrowGroup(TFacePool& Pool, int Group, TFaceGroup& Faces, TCheckCounts& Counts) {
  for (size_t i = 0; i < Faces.size(); ++i) {
    const TVeskSubdivisionControlFace* Face = Faces[i];
    const int Count = Face->FGetNumberOfPoints();
    for (int k = 0; k < Count; ++k) {
      const TVesksubdivisionPoint* P = Face->FGetPoint((k + Count - 1) % Count);
      const TVesksubdivisionPoint* Q = Face->FGetPoint(k);
      const TVeskSubdivisionEdge* Edge = TVeskSubdivisionSurface::EdgeExists(P, Q);
      if (!Edge || Edge->FGetNumberOfFaces() < 2) continue;
      TVeskSubdivisionControlFace* Next = Neighbour(*Edge, Face);
      if (!Pool.Take(Next, Group)) continue;
      Faces.push_back(Next);
      const int At = Next->IndexOfPoint(Q);
      if (At >= 0 && Next->FGetPoint((At + 1) % Next->FGetNumberOfPoints()) != P) {
        Next->FlipNormal();
        ++Counts.Inconsistent;
      }
    }
  }
}

// At the group's lowest point the hull's bottom faces down when the group faces
// outward: of the group's faces there, the most nearly horizontal one tells.
bool FacesInward(const TFaceGroup& Faces, const TFacePool& Pool, int Group) {
  const TVesksubdivisionPoint* Lowest = nullptr;
  for (const TVeskSubdivisionControlFace* Face : Faces)
    for (const TVesksubdivisionPoint* P : Face->Points)
      if (!Lowest || P->FGetCoordinate().Z < Lowest->FGetCoordinate().Z) Lowest = P;
  if (!Lowest) return false;
  bool Found = false;
  T3DCoordinate Flattest{0, 0, 0};
  for (TVeskSubdivisionFace* Face : Lowest->Faces) {
    if (Pool.GroupOf(AsControlFace(Face)) != Group) continue;
    const T3DCoordinate Normal = Face->FGetFaceNormal();
    if (!Found || std::fabs(Normal.Z) > std::fabs(Flattest.Z)) Flattest = Normal;
    Found = true;
  }
  return Found && Flattest.Z > 0;
}

void OrientFaces(const TVeskSubdivisionSurface& Surface, TCheckCounts& Counts) {
  TFacePool Pool({Surface.ControlFaces().begin(), Surface.ControlFaces().end()});
  int Group = 1;
  for (TVeskSubdivisionControlFace* First = Pool.TakeLast(Group); First; First = Pool.TakeLast(++Group)) {
    TFaceGroup Faces{First};
    GrowGroup(Pool, Group, Faces, Counts);
    if (!FacesInward(Faces, Pool, Group)) continue;
    for (TVeskSubdivisionControlFace* Face : Faces) Face->FlipNormal();
    Counts.Changed = true;
    Counts.Outward += static_cast<int>(Faces.size());
  }
}

// --- the report ---------------------------------------------------------------------

std::string CoordinateText(const T3DCoordinate& P) {
  const auto Number = [](float V) { return FormatFloatPrecision(V, 7, 3); };
  return Number(P.X) + ", " + Number(P.Y) + ", " + Number(P.Z);
}

void ShowLeaks(const std::vector<T3DCoordinate>& Leaks) {
  std::string Text = Userstring(149) + " " + std::to_string(Leaks.size()) + " " + Userstring(150) + ".";
  if (Leaks.size() > LeaksShown) Text += CRLF + Userstring(151) + ":";
  Text += CRLF;
  for (size_t i = 0; i < std::min(Leaks.size(), LeaksShown); ++i) Text += CRLF + CoordinateText(Leaks[i]);
  ShowMessageDialog(Text, mtWarning, {mbOK});
}

void ShowCorrections(const TCheckCounts& Counts) {
  std::string Text = Userstring(152) + ":";
  const auto Line = [&Text](int Count, int TextNumber, const char* End) {
    if (Count > 0) Text += CRLF + std::to_string(Count) + " " + Userstring(TextNumber) + End;
  };
  Line(Counts.Double, 158, ".");
  Line(Counts.Inconsistent, 153, ".");
  Line(Counts.Outward, 154, ".");
  Line(Counts.Multi, 155, "");
  ShowMessageDialog(Text, mtInformation, {mbOK});
}

}  // namespace

void TVeskEdit::CheckModel(bool ShowResult) {
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  TVeskProvisionalUndo Undo(Model, Userstring(148));
  TCheckCounts Counts;
  std::vector<T3DCoordinate> Leaks;
  {
    TBusyCursor Busy;
    edit_detail::TActivePointAside Active(Model);
    if (ShowResult) CloseDoubleEdges(Surface, Counts);
    Leaks = LeakPoints(Surface);
    Counts.Multi = EdgesOfMoreThanTwoFaces(Surface);
    OrientFaces(Surface, Counts);
  }
  if (ShowResult && !Leaks.empty()) ShowLeaks(Leaks);
  // Edges of more than two faces alone keep the entry: they are listed as found.
  Undo.Settle(Counts.Corrected());
  if (!Counts.Corrected()) {
    if (ShowResult && Leaks.empty()) ShowStandardMessage(Userstring(156), mtInformation);
    return;
  }
  Model.SetBuild(false);
  Model.Redraw();
  Model.SetFileChanged(true);
  if (ShowResult) ShowCorrections(Counts);
  FireGeometryInfo();
}
