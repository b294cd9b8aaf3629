// The surface section of the model file: layers, the active layer, control points,
// control edges, control curves and control faces, each referring to points and
// layers by their position in the section.

#include <functional>
#include <memory>
#include <string>

#include "foundation/file_buffer.h"
#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "geometry/subdivision/detail/lists.h"
#include "geometry/subdivision/detail/record_reading.h"
#include "geometry/subdivision/surface.h"

using subdivision_detail::CheckRead;
using subdivision_detail::Damaged;
using subdivision_detail::DestroyItems;
using subdivision_detail::ReadCount;

namespace {

// The fewest bytes each record takes at a version, to bound counts read from files.
int LayerRecordSize(TVeskFileVersion V) {
  // Fields are added as versions introduce them, and one shrinks from four bytes to one at fv299:
  // the sum is 30 at fv260 but 28 at fv300.
  int size = 4 + 4 + 4 + 3;
  if (V >= fv180) size += 2;
  if (V >= fv191) size += 8;
  if (V >= fv201) size += 1;
  if (V >= fv299) size += 1;
  else if (V >= fv260) size += 4;
  if (V >= fv300) size += 1;
  return size;
}
int PointRecordSize(TVeskFileVersion V) { return 12 + (V >= fv299 ? 1 : 4) + 1 + (V >= fv198 ? 1 : 0); }
constexpr int EdgeRecordSize = 10;
constexpr int CurveRecordSize = 5;
// Point count, layer index and selected flag, without the point references: 6 bytes from fv299, 9
// before. It is only a lower bound; the face's own LoadBinary checks the rest.
int FaceRecordSize(TVeskFileVersion V) { return (V >= fv299 ? 1 : 4) + 4 + 1; }

// Layer settings carried into a section that brings no layers of its own.
void CopyLayer(const TVeskSubdivisionLayer& Source, TVeskSubdivisionLayer& Target) {
  Target.AssignProperties(Source);
  Target.FSetName(Source.StoredName());
  Target.FSetVisible(Source.FGetVisible());
  Target.LayerID = Source.LayerID;
}

}  // namespace

TVeskSubdivisionControlPoint* TVeskSubdivisionSurface::ReadPointReference(TVeskFileBuffer& Buffer) const {
  int32_t index = 0;
  Buffer.ReadInt32(index);
  // -1 is read as the first point. With no points at all, index 0 still fails the range check
  // below.
  if (index == -1) index = 0;
  if (index < 0 || index >= FControlPoints.Count()) Damaged();
  return FControlPoints[index];
}

// Fills a fresh surface in file order. Later records name earlier ones by position, so layers and
// points must be complete before the edges, curves and faces that refer to them.
void TVeskSubdivisionSurface::ReadSection(TVeskFileBuffer& Buffer, const TVeskSubdivisionSurface& Previous) {
  const TVeskFileVersion version = Buffer.Version();
  const int layers = ReadCount(Buffer, LayerRecordSize(version));
  if (layers > 0) {
    DestroyItems(FLayers);
    // The pointer would otherwise still refer to a layer just destroyed.
    FActiveLayer = nullptr;
    for (int i = 0; i < layers; ++i) {
      AddNewLayer()->LoadBinary(Buffer);
      CheckRead(Buffer);
    }
  } else {
    // The first copied layer goes into the one this surface already has, the others into new ones:
    // two previous layers give two, not three. If Previous has none, the existing layer stays.
    for (int i = 0; i < Previous.FLayers.Count(); ++i)
      CopyLayer(*Previous.FLayers[i], i == 0 ? *FLayers[0] : *AddNewLayer());
    // The copied layers keep their IDs, so the counter must not fall behind them.
    LastUsedLayerID = std::max(LastUsedLayerID, Previous.LastUsedLayerID);
  }

  int32_t active = 0;
  Buffer.ReadInt32(active);
  CheckRead(Buffer);
  // Written by a surface that had no active layer.
  if (active == -1) active = 0;
  if (active < 0 || active >= FLayers.Count()) throw ESubdivisionReadError("Invalid layer index!");
  FSetActiveLayer(FLayers[active]);

  const int points = ReadCount(Buffer, PointRecordSize(version));
  // Memory is reserved from a count in the file, which is why ReadCount is given the smallest
  // record size first.
  FControlPoints.SetCapacity(points);
  FPointGrid.reserve(points);
  for (int i = 0; i < points; ++i) {
    auto* point = new TVeskSubdivisionControlPoint(this);
    // Attached before it is read, so that the surface already holds the point if LoadBinary
    // throws. Edges, curves and faces follow the same order.
    AttachControlPoint(point);
    point->LoadBinary(Buffer);
    CheckRead(Buffer);
  }
  const int edges = ReadCount(Buffer, EdgeRecordSize);
  FControlEdges.SetCapacity(edges);
  for (int i = 0; i < edges; ++i) {
    auto* edge = new TVeskSubdivisionControlEdge(this);
    AttachControlEdge(edge);
    edge->LoadBinary(Buffer);
    CheckRead(Buffer);
  }
  // Older files have no curve count here; reading one would consume the face count instead.
  if (version >= fv195) {
    const int curves = ReadCount(Buffer, CurveRecordSize);
    FControlCurves.SetCapacity(curves);
    for (int i = 0; i < curves; ++i) {
      auto* curve = new TVeskSubdivisionControlCurve(this);
      FControlCurves.Add(curve);
      curve->LoadBinary(Buffer);
      CheckRead(Buffer);
    }
  }
  // Faces come last because each looks up its sides among the edges, and one not yet read would be
  // created anew as a crease.
  const int faces = ReadCount(Buffer, FaceRecordSize(version));
  FControlFaces.SetCapacity(faces);
  for (int i = 0; i < faces; ++i) {
    auto* face = new TVeskSubdivisionControlFace(this);
    AttachControlFace(face);
    face->LoadBinary(Buffer);
    CheckRead(Buffer);
  }
}

// Moves the net over by pointer: the objects stay where they are and only their back references
// change. Source ends up without net or layers.
void TVeskSubdivisionSurface::TakeNetFrom(TVeskSubdivisionSurface& Source) {
  DestroyNet();
  // Refined objects live in their surface's blocks: the faces come without them.
  Source.ClearMesh();
  auto take = [](auto& Target, auto& From) {
    Target = From;
    // Both lists hold the same pointers after the copy; emptying the source leaves one owner for
    // each object.
    From.Clear();
  };
  take(FControlPoints, Source.FControlPoints);
  take(FControlEdges, Source.FControlEdges);
  take(FControlFaces, Source.FControlFaces);
  take(FControlCurves, Source.FControlCurves);
  take(FLayers, Source.FLayers);
  take(FSelectedControlPoints, Source.FSelectedControlPoints);
  take(FSelectedControlEdges, Source.FSelectedControlEdges);
  take(FSelectedControlCurves, Source.FSelectedControlCurves);
  take(FSelectedControlFaces, Source.FSelectedControlFaces);
  Source.FPointGrid.clear();
  FPointGrid.reserve(FControlPoints.Count());
  for (TVeskSubdivisionControlPoint* p : FControlPoints) {
    p->Owner = this;
    // The mark belongs to the source's grid, so it is reset before the point is entered in this
    // one.
    p->FIndexed = false;
    IndexPoint(p);
  }
  for (TVeskSubdivisionControlEdge* e : FControlEdges) e->Owner = this;
  for (TVeskSubdivisionControlFace* f : FControlFaces) f->Owner = this;
  for (TVeskSubdivisionControlCurve* c : FControlCurves) c->Owner = this;
  for (TVeskSubdivisionLayer* l : FLayers) l->Surface = this;
  // Still valid, as the layer objects themselves have moved.
  FActiveLayer = Source.FActiveLayer;
  Source.FActiveLayer = nullptr;
  LastUsedLayerID = Source.LastUsedLayerID;
}

// Reads into a separate surface and takes its net only when the whole read succeeded. If Read
// throws, the present net is untouched.
bool TVeskSubdivisionSurface::ReplaceNet(TVeskFileBuffer& Buffer,
                                         const std::function<void(TVeskSubdivisionSurface& Fresh)>& Read) {
  TVeskSubdivisionSurface staging;
  staging.LayerColor = LayerColor;
  {
    TVeskQuietReads quiet(Buffer);
    try {
      Read(staging);
    } catch (const ESubdivisionReadError& error) {
      if (quiet.Reporting()) ShowMessageDialog(error.what(), mtError, {mbOK});
      throw;
    }
  }
  TakeNetFrom(staging);
  // The net arrived without its refined mesh, so it has to be rebuilt before use.
  FSetBuild(false);
  Initialized = true;
  // Missing edges were noted on the staging surface during the read, and TakeNetFrom does not
  // carry the flag across.
  return staging.FMissingEdgeRead;
}

void TVeskSubdivisionSurface::ReportMissingEdges() { ShowMessageDialog(Userstring(201) + "!", mtError, {mbOK}); }

// Passes itself as the previous surface, whose layers are still intact during the read. Listeners
// are told only once the new net is in place, and missing edges are reported last.
void TVeskSubdivisionSurface::LoadBinary(TVeskFileBuffer& Buffer) {
  const bool missingEdges =
      ReplaceNet(Buffer, [&](TVeskSubdivisionSurface& Fresh) { Fresh.ReadSection(Buffer, *this); });
  FireLayerData(this);
  FireActiveLayer();
  if (OnSelectItem) OnSelectItem(nullptr);
  if (missingEdges) ReportMissingEdges();
}

void TVeskSubdivisionSurface::CheckStorable(TVeskFileVersion Version) const {
  // Older versions store a face's point count in four bytes.
  if (Version >= fv299) {
    // From fv299 the count is a single byte, and SaveBinary of the face casts to it without a
    // check of its own.
    for (const TVeskSubdivisionControlFace* face : FControlFaces)
      if (face->FGetNumberOfPoints() > MaxControlFacePoints)
        throw ESubdivisionWriteError("A control face of more than " + std::to_string(MaxControlFacePoints) +
                                     " points cannot be stored in file version " + VersionString(Version) + ".");
  }
  // A point that is not a number would be written, but the file would not open again.
  for (const TVeskSubdivisionControlPoint* p : FControlPoints)
    if (!IsFiniteCoordinate(p->FGetCoordinate()))
      throw ESubdivisionWriteError("A control point without a valid position cannot be stored.");
}

void TVeskSubdivisionSurface::SaveBinary(TVeskFileBuffer& Buffer) {
  const TVeskFileVersion version = Buffer.Version();
  // Checked before the first write, so that a refused net leaves nothing in the buffer.
  CheckStorable(version);
  Buffer.WriteInt32(FLayers.Count());
  for (const TVeskSubdivisionLayer* layer : FLayers) layer->SaveBinary(Buffer);
  // Without an active layer the first one is named, so that the file opens again.
  Buffer.WriteInt32(FActiveLayer ? std::max(FLayers.IndexOf(FActiveLayer), 0) : 0);
  // Sorted before anything refers to a point, since the positions written later must match the
  // order of the points in the file.
  FControlPoints.Sort();
  Buffer.WriteInt32(FControlPoints.Count());
  for (const TVeskSubdivisionControlPoint* p : FControlPoints) p->SaveBinary(Buffer);
  Buffer.WriteInt32(FControlEdges.Count());
  for (const TVeskSubdivisionControlEdge* e : FControlEdges) e->SaveBinary(Buffer);
  // Must use the same version limit as ReadSection, or the two would disagree on where the faces
  // begin.
  if (version >= fv195) {
    Buffer.WriteInt32(FControlCurves.Count());
    for (const TVeskSubdivisionControlCurve* c : FControlCurves) c->SaveBinary(Buffer);
  }
  Buffer.WriteInt32(FControlFaces.Count());
  for (const TVeskSubdivisionControlFace* f : FControlFaces) f->SaveBinary(Buffer);
}
