// The surface's part of the exchange file (".vxe"): the layers in a fixed record,
// the control points, the control edges and the control faces, which refer to
// points and layers by their position in the part. The header of the file around
// it belongs to the model (model/exchange_file.h).

#include <cmath>
#include <string>

#include "foundation/file_buffer.h"
#include "foundation/text_encoding.h"
#include "geometry/subdivision/detail/lists.h"
#include "geometry/subdivision/detail/record_reading.h"
#include "geometry/subdivision/surface.h"

using subdivision_detail::CheckRead;
using subdivision_detail::Damaged;
using subdivision_detail::FindInList;
using subdivision_detail::ReadCount;

namespace {

// The fewest bytes of each record, to bound the counts read from the file.
constexpr int LayerRecordSize = 4 + 4 + 4 + 6 + 8;
constexpr int PointRecordSize = 12 + 4 + 1;
constexpr int EdgeRecordSize = 4 + 4 + 1 + 1;
constexpr int FaceRecordSize = 4 + 3 * 4 + 4 + 1;
// A face may name a layer past the records; the layers up to it are made empty.
// Beyond this position the record is taken as damaged.
constexpr int32_t LastLayerPosition = 999;

bool ReadFlag(TVeskFileBuffer& Buffer) {
  bool value = false;
  Buffer.ReadBoolean(value);
  return value;
}

float ReadFiniteSingle(TVeskFileBuffer& Buffer) {
  float value = 0;
  Buffer.ReadSingle(value);
  if (!std::isfinite(value)) Damaged();
  return value;
}

}  // namespace

// ---------------------------------------------------------------------------
// Layers

void TVeskSubdivisionLayer::SaveExchangeRecord(TVeskFileBuffer& Buffer) const {
  Buffer.WriteString(FGetName());
  Buffer.WriteInt32(LayerID);
  Buffer.WriteInt32(static_cast<int32_t>(FColor));
  for (bool flag : {FVisible, FDevelopable, FSymmetric, FUseInIntersections, FUseForHydrostatics, FShowInLinesplan})
    Buffer.WriteBoolean(flag);
  Buffer.WriteSingle(SpecificWeight);
  Buffer.WriteSingle(Thickness);
}

void TVeskSubdivisionLayer::LoadExchangeRecord(TVeskFileBuffer& Buffer) {
  std::string name;
  Buffer.ReadString(name);
  FName = FileTextToUtf8(name);
  Buffer.ReadInt32(LayerID);
  if (Surface->LastUsedLayerID < LayerID) Surface->LastUsedLayerID = LayerID;
  uint32_t colour = 0;
  Buffer.ReadCardinal(colour);
  FColor = colour;
  for (bool* flag : {&FVisible, &FDevelopable, &FSymmetric, &FUseInIntersections, &FUseForHydrostatics, &FShowInLinesplan})
    *flag = ReadFlag(Buffer);
  SpecificWeight = ReadFiniteSingle(Buffer);
  Thickness = ReadFiniteSingle(Buffer);
  CheckRead(Buffer);
}

// ---------------------------------------------------------------------------
// The part

void TVeskSubdivisionSurface::ExportVXE(TVeskFileBuffer& Buffer) {
  CheckStorable(fv320);
  Buffer.WriteInt32(FLayers.Count());
  for (const TVeskSubdivisionLayer* layer : FLayers) layer->SaveExchangeRecord(Buffer);
  // Positions refer to the points in identity order, whatever order the list is in.
  FControlPoints.Sort();
  Buffer.WriteInt32(FControlPoints.Count());
  for (const TVeskSubdivisionControlPoint* p : FControlPoints) {
    Buffer.WriteCoordinate(p->FGetCoordinate());
    Buffer.WriteInt32(p->VertexType);
    Buffer.WriteBoolean(p->FGetSelected());
  }
  Buffer.WriteInt32(FControlEdges.Count());
  for (const TVeskSubdivisionControlEdge* e : FControlEdges) {
    Buffer.WriteInt32(FindInList(FControlPoints, e->ControlStart()));
    Buffer.WriteInt32(FindInList(FControlPoints, e->ControlEnd()));
    Buffer.WriteBoolean(e->Crease);
    Buffer.WriteBoolean(e->FGetSelected());
  }
  Buffer.WriteInt32(FControlFaces.Count());
  for (const TVeskSubdivisionControlFace* f : FControlFaces) {
    Buffer.WriteInt32(f->FGetNumberOfPoints());
    for (const TVesksubdivisionPoint* p : f->Points)
      Buffer.WriteInt32(FindInList(FControlPoints, static_cast<const TVeskSubdivisionControlPoint*>(p)));
    Buffer.WriteInt32(f->FGetLayer() ? f->FGetLayer()->FGetLayerIndex() : -1);
    Buffer.WriteBoolean(f->FGetSelected());
  }
}

TVeskSubdivisionControlPoint* TVeskSubdivisionSurface::ReadExchangePoint(TVeskFileBuffer& Buffer,
                                                                        bool MinusOneIsFirst) const {
  int32_t position = 0;
  Buffer.ReadInt32(position);
  if (MinusOneIsFirst && position == -1) position = 0;
  if (position < 0 || position >= FControlPoints.Count()) Damaged();
  return FControlPoints[position];
}

void TVeskSubdivisionSurface::ReadExchangePart(TVeskFileBuffer& Buffer) {
  const int layers = ReadCount(Buffer, LayerRecordSize);
  for (int i = 0; i < layers; ++i) (i == 0 ? FLayers[0] : AddNewLayer())->LoadExchangeRecord(Buffer);

  const int points = ReadCount(Buffer, PointRecordSize);
  FControlPoints.SetCapacity(points);
  FPointGrid.reserve(points);
  for (int i = 0; i < points; ++i) {
    T3DCoordinate position;
    Buffer.ReadCoordinate(position);
    int32_t type = 0;
    Buffer.ReadInt32(type);
    const bool selected = ReadFlag(Buffer);
    CheckRead(Buffer);
    if (!IsFiniteCoordinate(position)) Damaged();
    auto* point = new TVeskSubdivisionControlPoint(this);
    point->StoreCoordinate(position);
    AttachControlPoint(point);
    const int low = type & 0xFF;
    point->VertexType = low <= vtCorner ? static_cast<TVeskVertexType>(low) : vtRegular;
    if (selected) point->FSetSelected(true);
  }

  const int edges = ReadCount(Buffer, EdgeRecordSize);
  FControlEdges.SetCapacity(edges);
  for (int i = 0; i < edges; ++i) {
    TVeskSubdivisionControlPoint* start = ReadExchangePoint(Buffer, true);
    TVeskSubdivisionControlPoint* end = ReadExchangePoint(Buffer, true);
    const bool crease = ReadFlag(Buffer);
    ReadFlag(Buffer);  // selected: edges come back unselected
    CheckRead(Buffer);
    if (start == end || ControlEdgeExists(start, end)) Damaged();
    auto* edge = new TVeskSubdivisionControlEdge(this);
    edge->ControlEdge = true;
    edge->StartPoint = start;
    edge->EndPoint = end;
    edge->Crease = crease;
    start->AddEdge(edge);
    end->AddEdge(edge);
    AttachControlEdge(edge);
  }

  const int faces = ReadCount(Buffer, FaceRecordSize);
  FControlFaces.SetCapacity(faces);
  for (int i = 0; i < faces; ++i) {
    int32_t n = 0;
    Buffer.ReadInt32(n);
    CheckRead(Buffer);
    if (n < 3 || n > MaxControlFacePoints || static_cast<int64_t>(n) * 4 + 5 > Buffer.BytesLeft()) Damaged();
    auto* face = new TVeskSubdivisionControlFace(this);
    AttachControlFace(face);
    for (int k = 0; k < n; ++k) {
      TVeskSubdivisionControlPoint* p = ReadExchangePoint(Buffer, false);
      if (face->IndexOfPoint(p) >= 0) Damaged();
      face->AddPoint(p);
    }
    int32_t layer = 0;
    Buffer.ReadInt32(layer);
    ReadFlag(Buffer);  // selected: faces come back unselected
    CheckRead(Buffer);
    // -1 is written for a face without a layer; it goes on the first one.
    if (layer == -1) layer = 0;
    if (layer < 0 || layer > LastLayerPosition) Damaged();
    while (FLayers.Count() <= layer) AddNewLayer();
    FLayers[layer]->AddControlFace(face);
    for (int k = 0; k < n; ++k) {
      auto* a = static_cast<TVeskSubdivisionControlPoint*>(face->Points[(k + n - 1) % n]);
      auto* b = static_cast<TVeskSubdivisionControlPoint*>(face->Points[k]);
      TVeskSubdivisionControlEdge* edge = ControlEdgeExists(a, b);
      if (!edge) {
        edge = AddControlEdge(a, b);
        edge->FSetCrease(true);
        NoteMissingEdge();
      }
      edge->AddFace(face);
    }
  }
}

void TVeskSubdivisionSurface::ImportVXE(TVeskFileBuffer& Buffer) {
  const bool missingEdges = ReplaceNet(Buffer, [&](TVeskSubdivisionSurface& Fresh) { Fresh.ReadExchangePart(Buffer); });
  FireLayerData(this);
  if (OnSelectItem)
    for (TVeskSubdivisionControlPoint* p : FSelectedControlPoints) OnSelectItem(p);
  FireLayerData(this);
  // The first layer is the one the file names active.
  FSetActiveLayer(FLayers[0]);
  if (missingEdges) ReportMissingEdges();
}
