#include "geometry/subdivision/layer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/file_buffer.h"
#include "foundation/user_strings.h"
#include "geometry/subdivision/base.h"
#include "geometry/subdivision/detail/lists.h"
#include "geometry/subdivision/surface.h"

using subdivision_detail::AddOnce;
using subdivision_detail::RemoveFromList;

TVeskSubdivisionLayer::TVeskSubdivisionLayer(TVeskSubdivisionSurface* ASurface) : Surface(ASurface) { Clear(); }

void TVeskSubdivisionLayer::Clear() {
  LayerID = -1;
  FColor = Surface->LayerColor;
  FVisible = true;
  FName.clear();
  FSymmetric = true;
  FDevelopable = false;
  FUseInIntersections = true;
  FUseForHydrostatics = true;
  FShowInLinesplan = true;
  FShowInLoadCases = true;
  SpecificWeight = 0;
  Thickness = 0;
  AlphaBlend = 255;
  for (TVeskSubdivisionControlFace* face : FFaces) face->FLayer = nullptr;
  FFaces.Clear();
}

std::string TVeskSubdivisionLayer::FGetName() const {
  if (!FName.empty()) return FName;
  return Userstring(33) + " " + std::to_string(LayerID);
}

void TVeskSubdivisionLayer::Changed() { Surface->FireLayerData(this); }

void TVeskSubdivisionLayer::FSetName(const std::string& Value) {
  if (Value == FName) return;
  FName = Value;
  Changed();
  if (Surface->FGetActiveLayer() == this) Surface->FireActiveLayer();
}

void TVeskSubdivisionLayer::FSetColor(uint32_t Value) {
  if (Value == FColor) return;
  FColor = Value;
  Changed();
  if (Surface->FGetActiveLayer() == this) Surface->FireActiveLayer();
}

namespace {
// Stores Value in Field and reports true when it changed.
bool Store(bool& Field, bool Value) {
  if (Field == Value) return false;
  Field = Value;
  return true;
}
}  // namespace

void TVeskSubdivisionLayer::FSetVisible(bool Value) {
  if (Store(FVisible, Value)) Changed();
}
void TVeskSubdivisionLayer::FSetSymmetric(bool Value) {
  if (Store(FSymmetric, Value)) Changed();
}
void TVeskSubdivisionLayer::FSetDevelopable(bool Value) {
  if (Store(FDevelopable, Value)) Changed();
}
void TVeskSubdivisionLayer::FSetUseInIntersections(bool Value) {
  if (Store(FUseInIntersections, Value)) Changed();
}
void TVeskSubdivisionLayer::FSetShowInLinesplan(bool Value) {
  if (Store(FShowInLinesplan, Value)) Changed();
}
void TVeskSubdivisionLayer::FSetShowInLoadCases(bool Value) {
  if (Store(FShowInLoadCases, Value)) Changed();
}

void TVeskSubdivisionLayer::FSetUseForHydrostatics(bool Value) {
  if (!Store(FUseForHydrostatics, Value)) return;
  // A layer joined to others closes the hull with them, so it must be mirrored too.
  if (Value && !FSymmetric && !FGetIsSeparate()) FSymmetric = true;
  Changed();
}

int TVeskSubdivisionLayer::FGetLayerIndex() const { return Surface->FLayers.IndexOf(this); }

void TVeskSubdivisionLayer::AddControlFace(TVeskSubdivisionControlFace* Face) {
  if (Face->FLayer == this) return;
  if (Face->FLayer) Face->FLayer->DeleteControlFace(Face);
  FFaces.Add(Face);
  Face->FLayer = this;
}

void TVeskSubdivisionLayer::DeleteControlFace(TVeskSubdivisionControlFace* Face) {
  if (Face->FLayer != this) return;
  RemoveFromList(FFaces, Face);
  Face->FLayer = nullptr;
}

bool TVeskSubdivisionLayer::FGetIsSeparate() const {
  if (FFaces.Count() == 0) return false;
  for (const TVeskSubdivisionControlFace* face : FFaces) {
    for (int i = 0; i < face->FGetNumberOfPoints(); ++i) {
      const TVeskSubdivisionControlEdge* side = face->SideEdge(i);
      if (!side) continue;
      for (const TVeskSubdivisionFace* other : side->Faces)
        if (static_cast<const TVeskSubdivisionControlFace*>(other)->FGetLayer() != this) return false;
    }
  }
  return true;
}

void TVeskSubdivisionLayer::AssignProperties(const TVeskSubdivisionLayer& Layer) {
  FColor = Layer.FColor;
  FSymmetric = Layer.FSymmetric;
  FDevelopable = Layer.FDevelopable;
  SpecificWeight = Layer.SpecificWeight;
  Thickness = Layer.Thickness;
  FShowInLoadCases = Layer.FShowInLoadCases;
  FUseInIntersections = Layer.FUseInIntersections;
  FUseForHydrostatics = Layer.FUseForHydrostatics;
  FShowInLinesplan = Layer.FShowInLinesplan;
  AlphaBlend = Layer.AlphaBlend;
  FVisible = true;
  FName.clear();
}

void TVeskSubdivisionLayer::MoveUp() {
  const int index = FGetLayerIndex();
  if (index > 0) Surface->FLayers.Exchange(index, index - 1);
}

void TVeskSubdivisionLayer::MoveDown() {
  const int index = FGetLayerIndex();
  if (index >= 0 && index < Surface->FLayers.Count() - 1) Surface->FLayers.Exchange(index, index + 1);
}

void TVeskSubdivisionLayer::Delete() {
  TVeskSubdivisionSurface* surface = Surface;
  if (FGetLayerIndex() < 0) return;
  TVeskSurfaceOperation operation(*surface);
  while (FFaces.Count() > 0) FFaces[FFaces.Count() - 1]->Delete();
  if (surface->FActiveLayer == this) surface->FActiveLayer = nullptr;
  surface->DetachLayer(this);
  Clear();
  surface->FireLayerData(this);
  surface->Retire(this);
}

void TVeskSubdivisionLayer::Extents(T3DCoordinate& AMin, T3DCoordinate& AMax) const {
  if (!FVisible || FFaces.Count() == 0) return;
  UpdateMinMax(Min, AMin, AMax);
  UpdateMinMax(Max, AMin, AMax);
  if (FSymmetric && Surface->DrawMirror) {
    UpdateMinMax(SetCoordinate(Min.X, -Max.Y, Min.Z), AMin, AMax);
    UpdateMinMax(SetCoordinate(Max.X, -Min.Y, Max.Z), AMin, AMax);
  }
}

namespace {

// The refined faces of a control face, or the face itself while it is not refined.
template <class Visit>
void ForMeshFaces(const TVeskSubdivisionControlFace* Face, Visit&& Visitor) {
  if (Face->FGetNumberOfChildren() == 0) {
    Visitor(*Face);
    return;
  }
  for (const TVeskSubdivisionFace* child : Face->Children) Visitor(*child);
}

long double PlaneValue(const TVeskPlane& Plane, const T3DCoordinate& P) {
  return static_cast<long double>(Plane.a) * P.X + static_cast<long double>(Plane.b) * P.Y +
         static_cast<long double>(Plane.c) * P.Z + Plane.d;
}

}  // namespace

TVeskLayerProperties TVeskSubdivisionLayer::CalculateSurfaceProperties() const {
  TVeskLayerProperties result;
  long double area = 0, cx = 0, cy = 0, cz = 0;
  for (const TVeskSubdivisionControlFace* face : FFaces) {
    ForMeshFaces(face, [&](const TVeskSubdivisionFace& mesh) {
      const int n = mesh.FGetNumberOfPoints();
      if (n < 3) return;
      const T3DCoordinate& a = mesh.FGetPoint(0)->FGetCoordinate();
      for (int i = 2; i < n; ++i) {
        const T3DCoordinate& b = mesh.FGetPoint(i - 1)->FGetCoordinate();
        const T3DCoordinate& c = mesh.FGetPoint(i)->FGetCoordinate();
        const long double ux = b.X - static_cast<long double>(a.X), uy = b.Y - static_cast<long double>(a.Y),
                          uz = b.Z - static_cast<long double>(a.Z);
        const long double vx = c.X - static_cast<long double>(a.X), vy = c.Y - static_cast<long double>(a.Y),
                          vz = c.Z - static_cast<long double>(a.Z);
        const long double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        const long double t = 0.5L * std::sqrt(nx * nx + ny * ny + nz * nz);
        area += t;
        cx += t * (static_cast<long double>(a.X) + b.X + c.X) / 3;
        cy += t * (static_cast<long double>(a.Y) + b.Y + c.Y) / 3;
        cz += t * (static_cast<long double>(a.Z) + b.Z + c.Z) / 3;
      }
    });
  }
  if (area == 0) return result;
  result.CenterOfGravity = SetCoordinate(static_cast<float>(cx / area), static_cast<float>(cy / area),
                                         static_cast<float>(cz / area));
  if (FSymmetric) {
    area *= 2;
    result.CenterOfGravity.Y = 0;
  }
  result.Area = static_cast<float>(area);
  result.Weight = static_cast<float>(area * Thickness * SpecificWeight);
  return result;
}

bool TVeskSubdivisionLayer::IntersectLayer(TVeskSubdivisionLayer& Layer) {
  TFasterList<TVeskSubdivisionControlEdge> edges;
  for (const TVeskSubdivisionControlFace* face : FFaces)
    for (int i = 0; i < face->FGetNumberOfPoints(); ++i)
      if (TVeskSubdivisionControlEdge* side = face->SideEdge(i)) AddOnce(edges, side);

  TFasterList<TVeskSubdivisionControlPoint> inserted;
  for (TVeskSubdivisionControlEdge* edge : edges) {
    bool split = false;
    for (const TVeskSubdivisionControlFace* face : Layer.FFaces) {
      ForMeshFaces(face, [&](const TVeskSubdivisionFace& mesh) {
        for (int l = 3; l <= mesh.FGetNumberOfPoints() && !split; ++l) {
          const T3DCoordinate& q0 = mesh.FGetPoint(0)->FGetCoordinate();
          const T3DCoordinate& q1 = mesh.FGetPoint(l - 2)->FGetCoordinate();
          const T3DCoordinate& q2 = mesh.FGetPoint(l - 1)->FGetCoordinate();
          const TVeskPlane plane = PlaneFromPoints(q0, q1, q2);
          const T3DCoordinate& s = edge->StartPoint->FGetCoordinate();
          const T3DCoordinate& e = edge->EndPoint->FGetCoordinate();
          const long double d1 = PlaneValue(plane, s), d2 = PlaneValue(plane, e);
          if (!((d1 < 0 && d2 > 0) || (d1 > 0 && d2 < 0))) continue;
          const long double t = -d1 / (d2 - d1);
          const T3DCoordinate x = SetCoordinate(static_cast<float>(s.X + t * (e.X - static_cast<long double>(s.X))),
                                                static_cast<float>(s.Y + t * (e.Y - static_cast<long double>(s.Y))),
                                                static_cast<float>(s.Z + t * (e.Z - static_cast<long double>(s.Z))));
          if (!PointInTriangle(x, q0, q1, q2)) continue;
          inserted.Add(edge->InsertControlPoint(x));
          split = true;
        }
      });
      if (split) break;
    }
  }
  if (inserted.Count() == 0) return false;

  TVeskSurfaceOperation operation(*Surface);
  inserted.Sort();
  for (TVeskSubdivisionControlPoint* q : inserted) {
    int index = 0;
    while (index < q->FGetNumberOfFaces()) {
      auto* face = static_cast<TVeskSubdivisionControlFace*>(q->FGetFace(index));
      TVeskSubdivisionControlPoint* partner = nullptr;
      for (TVesksubdivisionPoint* p : face->Points) {
        auto* r = static_cast<TVeskSubdivisionControlPoint*>(p);
        if (r != q && inserted.SortedIndexOf(r) >= 0 && !Surface->ControlEdgeExists(q, r)) {
          partner = r;
          break;
        }
      }
      TVeskSubdivisionControlEdge* edge = partner ? face->InsertEdge(q, partner) : nullptr;
      if (!edge) {
        ++index;
        continue;
      }
      edge->FSetSelected(true);
    }
  }
  Surface->FSetBuild(false);
  return true;
}

void TVeskSubdivisionLayer::LoadBinary(TVeskFileBuffer& Buffer) {
  const TVeskFileVersion version = Buffer.Version();
  Buffer.ReadString(FName);
  Buffer.ReadInt32(LayerID);
  if (Surface->LastUsedLayerID < LayerID) Surface->LastUsedLayerID = LayerID;
  int32_t colour = 0;
  Buffer.ReadInt32(colour);
  FColor = static_cast<uint32_t>(colour);
  Buffer.ReadBoolean(FVisible);
  Buffer.ReadBoolean(FSymmetric);
  Buffer.ReadBoolean(FDevelopable);
  SpecificWeight = 0;
  Thickness = 0;
  FUseInIntersections = true;
  FUseForHydrostatics = true;
  FShowInLinesplan = true;
  if (version >= fv180) {
    Buffer.ReadBoolean(FUseInIntersections);
    Buffer.ReadBoolean(FUseForHydrostatics);
  }
  if (version >= fv191) {
    Buffer.ReadSingle(SpecificWeight);
    Buffer.ReadSingle(Thickness);
    if (!std::isfinite(SpecificWeight) || !std::isfinite(Thickness)) throw ESubdivisionReadError(Userstring(192) + "!");
  }
  if (version >= fv201) Buffer.ReadBoolean(FShowInLinesplan);
  if (version >= fv299) {
    Buffer.ReadByte(AlphaBlend);
  } else if (version >= fv260) {
    int32_t alpha = AlphaBlend;
    Buffer.ReadInt32(alpha);
    AlphaBlend = static_cast<uint8_t>(alpha & 0xFF);
  }
  if (version >= fv300) Buffer.ReadBoolean(FShowInLoadCases);
}

void TVeskSubdivisionLayer::SaveBinary(TVeskFileBuffer& Buffer) const {
  const TVeskFileVersion version = Buffer.Version();
  Buffer.WriteString(FName);
  Buffer.WriteInt32(LayerID);
  Buffer.WriteInt32(static_cast<int32_t>(FColor));
  Buffer.WriteBoolean(FVisible);
  Buffer.WriteBoolean(FSymmetric);
  Buffer.WriteBoolean(FDevelopable);
  if (version >= fv180) {
    Buffer.WriteBoolean(FUseInIntersections);
    Buffer.WriteBoolean(FUseForHydrostatics);
  }
  if (version >= fv191) {
    Buffer.WriteSingle(SpecificWeight);
    Buffer.WriteSingle(Thickness);
  }
  if (version >= fv201) Buffer.WriteBoolean(FShowInLinesplan);
  if (version >= fv299) Buffer.WriteByte(AlphaBlend);
  else if (version >= fv260) Buffer.WriteInt32(AlphaBlend);
  if (version >= fv300) Buffer.WriteBoolean(FShowInLoadCases);
}
