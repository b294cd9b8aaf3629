#pragma once
// Tank compartments: one closed volume of a tank, stored with its geometry (a
// polygon mesh) and, for the box compartment, the eighteen entries that place its
// corners (numbers, or SHELL where the hull bounds the box).

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "analysis/tank_base.h"
#include "foundation/faster_list.h"
#include "geometry/mesh/poly_mesh.h"

class TVeskTank;
class TVeskSubdivisionLayer;
class TVeskViewport;

class TVeskTankCompartment : public TVeskTankBase {
public:
  explicit TVeskTankCompartment(TVeskAnalysisHost* AOwner);
  ~TVeskTankCompartment() override;

  void Clear() override;
  uint32_t GetColor() const override;
  T3DCoordinate GetCentroid() override;
  uint8_t GetPosition() const override { return Position; }
  std::string GetDescription() const override;
  T3DCoordinate GetMax() override;
  T3DCoordinate GetMin() override;
  // Permeability times the geometric volume (rebuilt first when needed).
  float GetVolume() override;
  float GetPermeability() override;
  bool GetVisible() const override;
  // Throws the geometry away and resets its results; rebuilt from the hull later.
  void Rebuild() override;
  void Extents(T3DCoordinate& AMin, T3DCoordinate& AMax) override;
  // Pixel distance to the outline as drawn in a wireframe view (every edge of a
  // compartment in error); 1000000 in shaded views.
  int32_t DistanceToCursor(int32_t X, int32_t Y, TVeskViewport& Viewport);

  virtual bool UsesShell() const { return false; }
  // False also discards the geometry and its results.
  void SetBuilt(bool Value);
  // The geometric volume before permeability (rebuilt first when needed).
  float GetGeometricVolume();
  // The hull layers the compartment is cut from (all that own faces, or the listed ones).
  void GetLayers(TFasterList<TVeskSubdivisionLayer>& List);
  // Takes a layer that is about to be deleted out of the list; true when it was listed.
  bool RemoveLayer(const TVeskSubdivisionLayer* Layer);

  // The tag that precedes the record in a tank record.
  virtual std::string TypeTag() const = 0;
  // Throws EAnalysisReadError for a damaged record (the layer list, position and
  // mesh are checked); the compartment keeps what it had read so far, and the tank
  // reader then discards it.
  void LoadBinary(TVeskFileBuffer& Buffer) override;
  void SaveBinary(TVeskFileBuffer& Buffer) override;

  uint8_t CompartmentType = 0;
  T3DCoordinate Centroid{};
  float Volume = 0;
  float Permeability = 0.98f;
  TVeskTank* Tank = nullptr;
  uint8_t Negative = 0;
  uint8_t Position = tpBothSides;
  std::unique_ptr<TVeskPolyMesh> Mesh;
  bool Built = false;
  bool Error = false;
  bool ClipToShell = true;
  bool HullGeometryFound = false;
  T3DCoordinate ShellMin{};
  T3DCoordinate ShellMax{};
  bool AllLayers = true;
  TFasterList<TVeskSubdivisionLayer> Layers;

protected:
  bool Suspended() const;
};

class TVeskTankBoxCompartment : public TVeskTankCompartment {
public:
  explicit TVeskTankBoxCompartment(TVeskAnalysisHost* AOwner);

  void Clear() override;
  // True when a breadth or height entry says SHELL (any case, anywhere in it).
  bool UsesShell() const override;
  // Every entry that is wholly a number is multiplied by the factor of its axis and
  // written again with three decimals; the geometry is rebuilt when one changed.
  void Scale(const T3DCoordinate& Factors) override;
  // Every entry that is wholly a number gets the offset of its axis, written as
  // for Scale, so that the box moves with the hull.
  void Move(const T3DCoordinate& Offset) override;
  std::string TypeTag() const override { return "VESKTANKBOXCOMPARTMENT"; }
  // The eight corners from the entries and the hull's box, and the six bounding
  // planes (aft, fore, inboard, outboard, bottom, top) with outward normals; a
  // plane that cannot be made stays zero. Throws EConvertError for an entry that
  // is neither SHELL nor a number.
  void CreateBoundary(std::array<TVeskPlane, 6>& Planes);
  // The largest distance of a face's four corners from its plane (0 for a plane
  // that could not be made).
  float FlatnessError(const std::array<TVeskPlane, 6>& Planes) const;
  // The geometry is thrown away; a box whose entries cannot be read, or of type 1
  // whose faces are not flat within the tank list's tolerance, is in error.
  void Rebuild() override;
  void LoadBinary(TVeskFileBuffer& Buffer) override;
  void SaveBinary(TVeskFileBuffer& Buffer) override;

  std::string AftX, ForeX;
  std::string AftInsideBottomBreadth, AftInsideBottomHeight;
  std::string AftOutsideBottomBreadth, AftOutsideBottomHeight;
  std::string AftInsideTopBreadth, AftInsideTopHeight;
  std::string AftOutsideTopBreadth, AftOutsideTopHeight;
  std::string ForeInsideBottomBreadth, ForeInsideBottomHeight;
  std::string ForeOutsideBottomBreadth, ForeOutsideBottomHeight;
  std::string ForeInsideTopBreadth, ForeInsideTopHeight;
  std::string ForeOutsideTopBreadth, ForeOutsideTopHeight;
  std::array<T3DCoordinate, 8> Corners{};

protected:
  const char* ClassName() const override { return "TVeskTankBoxCompartment"; }

private:
  // The entries in file order with the axis (0 x, 1 y, 2 z) each one measures.
  struct TEntry {
    std::string TVeskTankBoxCompartment::*Text;
    int Axis;
  };
  static const std::array<TEntry, 18> Entries;
  // The corners of each face in the order that makes its normal point outward.
  static const std::array<std::array<int, 4>, 6> FaceCorners;
  // Each entry that is wholly a number becomes Map (value, axis), written with three
  // decimals; the geometry is rebuilt when an entry changed.
  template <class TMap>
  void RewriteNumbers(TMap&& Map);
};

// A compartment of the class that writes Tag; nil for a tag no class writes.
std::unique_ptr<TVeskTankCompartment> CreateCompartment(const std::string& Tag, TVeskAnalysisHost* Owner);
