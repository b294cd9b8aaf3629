// The surface: a polygon mesh made the control net. Every point of the mesh becomes
// a control point before any face is made, so that points of different meshes that
// coincide become one point and the meshes join there.

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>
#include <vector>

#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "geometry/subdivision/surface.h"

namespace {

using TPointTable = std::vector<TVeskSubdivisionControlPoint*>;

// Keeps OnChangeLayerData silent while the net is replaced, whatever happens.
class TSilentLayerData {
public:
  explicit TSilentLayerData(TSubdivisionNotifyEvent& Event) : FEvent(Event), FSaved(std::move(Event)) { FEvent = nullptr; }
  ~TSilentLayerData() { FEvent = std::move(FSaved); }
  TSilentLayerData(const TSilentLayerData&) = delete;
  TSilentLayerData& operator=(const TSilentLayerData&) = delete;

private:
  TSubdivisionNotifyEvent& FEvent;
  TSubdivisionNotifyEvent FSaved;
};

// The face sets that name a node, and the nodes they use in the order of first use.
struct TUsedNodes {
  std::vector<const TVeskMeshFaceSet*> FaceSets;
  std::vector<int32_t> Nodes;
};

TUsedNodes UsedNodes(const TVeskMeshData& Mesh) {
  TUsedNodes used;
  std::vector<bool> seen(Mesh.Nodes.size(), false);
  for (const TVeskMeshFaceSet& set : Mesh.FaceSets) {
    if (set.Node < 0 || static_cast<size_t>(set.Node) >= Mesh.Nodes.size()) continue;
    used.FaceSets.push_back(&set);
    if (!seen[set.Node]) used.Nodes.push_back(set.Node);
    seen[set.Node] = true;
  }
  return used;
}

bool FiniteNodes(const TVeskMeshData& Mesh, const TUsedNodes& Used) {
  return std::all_of(Used.Nodes.begin(), Used.Nodes.end(), [&Mesh](int32_t Node) {
    const TVeskCoordinateArray& points = Mesh.Nodes[Node];
    return std::all_of(points.begin(), points.end(), [](const T3DCoordinate& P) { return IsFiniteCoordinate(P); });
  });
}

// The distinct control points a face's indices name, in order; indices outside the
// table are skipped. Long faces look up repeats in a set, short ones by a scan.
std::vector<TVeskSubdivisionControlPoint*> FaceRing(const std::vector<int32_t>& Indices, const TPointTable& Table) {
  constexpr size_t ScanLimit = 16;
  std::vector<TVeskSubdivisionControlPoint*> ring;
  std::unordered_set<const TVeskSubdivisionControlPoint*> inRing;
  for (int32_t index : Indices) {
    if (index < 0 || static_cast<size_t>(index) >= Table.size()) continue;
    TVeskSubdivisionControlPoint* p = Table[index];
    const bool repeated = Indices.size() <= ScanLimit ? std::find(ring.begin(), ring.end(), p) != ring.end()
                                                     : !inRing.insert(p).second;
    if (!repeated) ring.push_back(p);
  }
  return ring;
}

}  // namespace

bool TVeskSubdivisionSurface::ImportFaceSets(const TVeskMeshData& Mesh) {
  const TUsedNodes used = UsedNodes(Mesh);
  if (used.FaceSets.empty()) {
    ShowMessageDialog(Userstring(203) + ".", mtError, {mbOK});
    return false;
  }
  if (!FiniteNodes(Mesh, used)) {
    ShowMessageDialog("The mesh holds points that are not numbers; nothing was imported.", mtError, {mbOK});
    return false;
  }

  TSilentLayerData silent(OnChangeLayerData);
  TVeskSurfaceOperation operation(*this);
  Clear();
  std::vector<TPointTable> tables(Mesh.Nodes.size());
  for (int32_t node : used.Nodes)
    for (const T3DCoordinate& p : Mesh.Nodes[node]) tables[node].push_back(AddControlPoint(p));

  int tooLong = 0;
  for (const TVeskMeshFaceSet* set : used.FaceSets) {
    // The set's layer is made with its first face: a set without one would only
    // leave an empty layer to be deleted again.
    TVeskSubdivisionLayer* layer = nullptr;
    for (const std::vector<int32_t>& indices : set->Faces) {
      const std::vector<TVeskSubdivisionControlPoint*> ring = FaceRing(indices, tables[set->Node]);
      if (ring.size() <= 2) continue;
      if (ring.size() > static_cast<size_t>(MaxControlFacePoints)) {
        ++tooLong;
        continue;
      }
      if (!layer) layer = AddNewLayer();
      TFasterList<TVeskSubdivisionControlPoint> points;
      points.SetCapacity(static_cast<int>(ring.size()));
      for (TVeskSubdivisionControlPoint* p : ring) points.Add(p);
      AddControlFaceFromPointsOnLayer(points, true, layer);
    }
  }
  for (int i = FLayers.Count() - 1; i >= 0 && FLayers.Count() > 1; --i)
    if (FLayers[i]->FGetNumberOfFaces() == 0) FLayers[i]->Delete();
  FSetActiveLayer(FLayers[FLayers.Count() - 1]);
  FSetBuild(false);
  if (tooLong > 0)
    ShowMessageDialog(std::to_string(tooLong) + " faces with more than " + std::to_string(MaxControlFacePoints) +
                          " points were not imported.",
                      mtWarning, {mbOK});
  return true;
}
