#pragma once
// A layer: a named group of control faces with the properties a piece of hull needs
// (mirroring, plating weight, colour, where it takes part). Every control face is in
// exactly one layer; new faces go to the surface's active layer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/faster_list.h"
#include "foundation/serial_object.h"
#include "foundation/vector_math.h"

class TVeskFileBuffer;
class TVeskSubdivisionSurface;
class TVeskSubdivisionControlFace;
class TVeskDevelopedPatch;
class TVeskViewport;

struct TVeskLayerProperties {
  float Area = 0;
  float Weight = 0;
  T3DCoordinate CenterOfGravity;
};

class TVeskSubdivisionLayer : public TSerialObject {
public:
  explicit TVeskSubdivisionLayer(TVeskSubdivisionSurface* ASurface);
  ~TVeskSubdivisionLayer() override = default;
  TVeskSubdivisionLayer(const TVeskSubdivisionLayer&) = delete;
  TVeskSubdivisionLayer& operator=(const TVeskSubdivisionLayer&) = delete;

  void Clear();

  // Black for a nil layer.
  static uint32_t FGetColor(const TVeskSubdivisionLayer* Layer) { return Layer ? Layer->FColor : 0; }
  uint32_t FGetColor() const { return FColor; }
  // Name, or the default name "Layer <id>" when it is empty.
  std::string FGetName() const;
  std::string FGetDescription() const { return FGetName(); }
  const std::string& StoredName() const { return FName; }
  bool FGetVisible() const { return FVisible; }
  bool FGetSymmetric() const { return FSymmetric; }
  bool FGetDevelopable() const { return FDevelopable; }
  bool FGetUseInIntersections() const { return FUseInIntersections; }
  bool FGetUseForHydrostatics() const { return FUseForHydrostatics; }
  bool FGetShowInLinesplan() const { return FShowInLinesplan; }
  bool FGetShowInLoadCases() const { return FShowInLoadCases; }

  // Each does nothing for an unchanged value, else stores it and reports the change.
  void FSetName(const std::string& Value);
  void FSetColor(uint32_t Value);
  void FSetVisible(bool Value);
  void FSetSymmetric(bool Value);
  void FSetDevelopable(bool Value);
  void FSetUseInIntersections(bool Value);
  void FSetUseForHydrostatics(bool Value);
  void FSetShowInLinesplan(bool Value);
  void FSetShowInLoadCases(bool Value);

  int FGetNumberOfFaces() const { return FFaces.Count(); }
  TVeskSubdivisionControlFace* FGetFace(int Index) const { return FFaces.GetItem(Index); }
  const TFasterList<TVeskSubdivisionControlFace>& Faces() const { return FFaces; }
  int FGetLayerIndex() const;

  // Moves the face from its current layer into this one.
  void AddControlFace(TVeskSubdivisionControlFace* Face);
  void DeleteControlFace(TVeskSubdivisionControlFace* Face);

  // True when no side of the layer's faces carries a face of another layer (false without faces).
  bool FGetIsSeparate() const;
  void AssignProperties(const TVeskSubdivisionLayer& Layer);
  void MoveUp();
  void MoveDown();
  // Deletes the layer's faces and takes the layer out of the surface, which frees it
  // when the outermost operation returns. A layer that has left the surface stays as it is.
  void Delete();
  void Extents(T3DCoordinate& AMin, T3DCoordinate& AMax) const;
  // Wireframe views: interior edges when shown, then the crease lines of the faces.
  // Shaded views: the faces in the viewport's mode.
  void Draw(TVeskViewport& Viewport) const;

  // Area, weight and centre of gravity of the layer's faces as refined; a face not
  // refined (yet) counts as itself.
  TVeskLayerProperties CalculateSurfaceProperties() const;
  // Splits this layer's control edges where the other layer's refined faces cross
  // them and joins the new points; true when a point was inserted.
  bool IntersectLayer(TVeskSubdivisionLayer& Layer);
  // Develops the layer into plates appended to List: one per group of faces that
  // hang together across edges (creases too), named after the layer, with
  // " part <k>" when there are several. A symmetric layer's plate that is not
  // joined with its own mirror image gets " (SB)" and is followed by its port-side
  // twin " (P)". The surface is rebuilt first when it is not built.
  void Unroll(std::vector<std::unique_ptr<TVeskDevelopedPatch>>& List);

  // Appends a visible layer as DXF entities: each rectangular patch of its quads
  // as one polygon mesh, the faces that fit none one by one (ExportDXF of the
  // face); mirror images as the face writer makes them.
  void ExportDXF(std::vector<std::string>& Strings);

  void LoadBinary(TVeskFileBuffer& Buffer);
  void SaveBinary(TVeskFileBuffer& Buffer) const;
  // The fixed layer record of the exchange file: the name as FGetName gives it, no
  // transparency and no load-case flag. A record that is cut short or holds a value
  // that is no finite number raises ESubdivisionReadError.
  void LoadExchangeRecord(TVeskFileBuffer& Buffer);
  void SaveExchangeRecord(TVeskFileBuffer& Buffer) const;

  TVeskSubdivisionSurface* Surface;
  int32_t LayerID = -1;
  float SpecificWeight = 0;
  float Thickness = 0;
  uint8_t AlphaBlend = 255;
  T3DCoordinate Min, Max;  // extents of the faces, set when the surface is rebuilt

private:
  friend class TVeskSubdivisionSurface;
  void Changed();

  uint32_t FColor = 0;
  bool FVisible = true;
  std::string FName;
  bool FSymmetric = true;
  bool FDevelopable = false;
  bool FUseInIntersections = true;
  bool FUseForHydrostatics = true;
  bool FShowInLinesplan = true;
  bool FShowInLoadCases = true;
  TFasterList<TVeskSubdivisionControlFace> FFaces;
};
