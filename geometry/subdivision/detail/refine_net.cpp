// The once-refined mesh as the new control net of the surface.

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "foundation/file_buffer.h"
#include "geometry/subdivision/surface.h"

void TVeskSubdivisionSurface::SubdivideControlNet() {
  const bool oldMode = ControlNetMode;
  ControlNetMode = true;
  // Always from a fresh one-level mesh in this mode: converting a mesh built
  // otherwise, or an unbuilt surface (which has no refined faces), would lose faces.
  FSetDesiredSubdivisionLevel(1);
  FSetBuild(false);
  Rebuild();
  if (!Build || CurrentSubdivisionLevel != 1) {
    ControlNetMode = oldMode;
    return;
  }

  TVeskSubdivisionSurface net;
  for (int i = 0; i < FLayers.Count(); ++i) {
    TVeskSubdivisionLayer* layer = i == 0 ? net.FGetLayer(0) : net.AddNewLayer();
    layer->AssignProperties(*FLayers[i]);
    layer->FSetName(FLayers[i]->FGetName());
    layer->FSetVisible(FLayers[i]->FGetVisible());
  }
  std::vector<TVesksubdivisionPoint*> points(Points.begin(), Points.end());
  std::sort(points.begin(), points.end(),
            [](const TVesksubdivisionPoint* A, const TVesksubdivisionPoint* B) { return A->Serial() < B->Serial(); });
  std::unordered_map<const TVesksubdivisionPoint*, TVeskSubdivisionControlPoint*> control;
  control.reserve(points.size() * 2);
  for (const TVesksubdivisionPoint* p : points) {
    auto* q = new TVeskSubdivisionControlPoint(&net);
    net.AddControlPointObject(q);
    q->FSetCoordinate(p->FGetCoordinate());
    q->VertexType = p->VertexType;
    control[p] = q;
  }
  auto copyEdge = [&](const TVeskSubdivisionEdge* E) {
    if (TVeskSubdivisionControlEdge* edge = net.AddControlEdge(control[E->StartPoint], control[E->EndPoint]))
      edge->Crease = E->Crease;
  };
  for (const TVeskSubdivisionEdge* edge : Edges) copyEdge(edge);
  for (const TVeskSubdivisionControlFace* face : FControlFaces)
    for (const TVeskSubdivisionEdge* edge : face->InteriorEdges) copyEdge(edge);
  for (const TVeskSubdivisionControlFace* face : FControlFaces) {
    const int layerIndex = std::max(face->FGetLayer() ? face->FGetLayer()->FGetLayerIndex() : 0, 0);
    for (const TVeskSubdivisionFace* child : face->Children) {
      auto* copy = new TVeskSubdivisionControlFace(&net);
      net.AttachControlFace(copy);
      for (const TVesksubdivisionPoint* p : child->Points) copy->AddPoint(control[p]);
      copy->FSetLayer(net.FGetLayer(std::min(layerIndex, net.FGetNumberOfLayers() - 1)));
      const int n = copy->FGetNumberOfPoints();
      for (int k = 0; k < n; ++k)
        if (TVeskSubdivisionControlEdge* side = net.ControlEdgeExists(control[child->FGetPoint(k)],
                                                                      control[child->FGetPoint((k + 1) % n)]))
          side->AddFace(copy);
    }
  }
  for (const TVeskSubdivisionControlCurve* curve : FControlCurves) {
    auto* copy = new TVeskSubdivisionControlCurve(&net);
    for (const TVesksubdivisionPoint* p : curve->RefinedPoints) copy->AddPoint(control[p]);
    net.AddControlCurve(copy);
    copy->AttachToEdges();
  }
  const int active = FActiveLayer ? std::max(FActiveLayer->FGetLayerIndex(), 0) : 0;
  net.FSetActiveLayer(net.FGetLayer(std::min(active, net.FGetNumberOfLayers() - 1)));

  TVeskFileBuffer buffer;
  buffer.SetVersion(fv320);
  net.SaveBinary(buffer);
  buffer.ResetPosition();
  LoadBinary(buffer);
  ControlNetMode = oldMode;
  FireLayerData(this);
}
