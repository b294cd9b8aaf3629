#pragma once
// A wind silhouette: the ship's lateral outline for the wind heeling moment of the
// stability criteria, as closed contours in the profile plane (hull,
// superstructure, sails) with a bilge type and a bilge keel area. Owned by the
// model's WindSilhouettes list; not drawn, not picked, never selected.

#include <cstdint>
#include <memory>
#include <string>

#include "geometry/curves/spline.h"
#include "model/craft_base.h"

class TVeskWindSilhouette;

// The lateral areas on each side of a plane, their centroids and the lever
// between them: first the part below the plane (negative side), then the part
// above it, the vertical lever from the first centroid to the second, and the
// part above it of the kind 1 contours.
struct TVeskWindSilhouetteData {
  float Area1 = 0;
  T3DCoordinate Centroid1;
  float Area2 = 0;
  T3DCoordinate Centroid2;
  float Lever = 0;
  float Area3 = 0;
  T3DCoordinate Centroid3;
};

class TVeskWindSilhouetteItem {
public:
  explicit TVeskWindSilhouetteItem(TVeskWindSilhouette* Owner);
  ~TVeskWindSilhouetteItem();
  TVeskWindSilhouetteItem(const TVeskWindSilhouetteItem&) = delete;
  TVeskWindSilhouetteItem& operator=(const TVeskWindSilhouetteItem&) = delete;

  void Clear();
  TVeskWindSilhouette* GetOwner() const { return FOwner; }
  TVeskSpline& GetContour() const { return *FContour; }
  // The contour's share of a silhouette's data for Plane.
  TVeskWindSilhouetteData Calculate(const TVeskPlane& Plane) const;

  std::string Name;
  // Kind 1 contours are counted a second time in the third group.
  uint8_t Kind = 0;
  bool Flag = false;

private:
  TVeskWindSilhouette* const FOwner;
  std::unique_ptr<TVeskSpline> FContour;
};

class TVeskWindSilhouette : public TVeskCraftBase {
public:
  explicit TVeskWindSilhouette(TVeskCraft* Owner);
  ~TVeskWindSilhouette() override;

  TFasterList<TVeskCraftBase>* GetOwnerList() const override;
  // Only from another wind silhouette.
  void Assign(const TVeskCraftBase& Source) override;
  void Clear() override;
  // The load cases that use the silhouette lose it and become unsolved.
  void Delete() override;
  void Extents(T3DCoordinate& Min, T3DCoordinate& Max) const override;
  // Throws ECraftReadError for a damaged record; the silhouette is then as it was.
  void LoadBinary(TVeskFileBuffer& Buffer) override;
  void SaveBinary(TVeskFileBuffer& Buffer) const override;
  void Scale(const T3DCoordinate& Factors) override;
  void Move(const T3DCoordinate& Offset) override;

  int32_t GetCount() const { return Items.Count(); }
  TVeskWindSilhouetteItem* GetItem(int32_t Index) const { return Items.GetItem(Index); }
  // A new empty contour at the end.
  TVeskWindSilhouetteItem* AddItem();
  // Position in the model's WindSilhouettes, -1 when absent.
  int32_t GetIndex() const;
  float GetBilgeKeelArea() const { return FBilgeKeelArea; }
  // A change of 1e-5 or less is none; otherwise the load cases that use the
  // silhouette become unsolved and the model is marked changed.
  void SetBilgeKeelArea(float Value);
  void Calculate(const TVeskPlane& Plane, TVeskWindSilhouetteData& Data) const;

  std::string Name;
  // 0 round bilges, 1 sharp bilges.
  uint8_t BilgeType = 0;
  bool Option = true;
  TFasterList<TVeskWindSilhouetteItem> Items;  // owned

private:
  void DestroyItems();
  float FBilgeKeelArea = 0;
};

// The user text of a bilge type.
std::string BilgeTypeName(uint8_t BilgeType);
