#pragma once
// The model's tanks, the switches that say how tanks are shown, and the flag that
// suspends all tank geometry work while the hull is being dragged.

#include <cstdint>

#include "analysis/analysis_host.h"
#include "analysis/tank.h"
#include "foundation/faster_list.h"
#include "foundation/file_buffer.h"

class TVeskTankList;

class TVeskTankListDisplay {
public:
  explicit TVeskTankListDisplay(TVeskTankList* AOwner) : TankList(AOwner) {}

  void Clear();
  // Each setter does nothing for the present value; otherwise the model is
  // redrawn when it has tanks and marked changed. Hiding tanks empties the
  // selection of tanks.
  void SetShowTanks(bool Value);
  void SetShowSoundingPipes(bool Value);
  void SetShowTransparent(bool Value);
  void SetShowTankNames(bool Value);

  TVeskTankList* const TankList;
  bool ShowTanks = true;
  bool ShowSoundingPipes = true;
  bool ShowTransparent = true;
  bool ShowTankNames = true;

private:
  void Changed(bool& Switch, bool Value);
};

class TVeskTankList {
public:
  explicit TVeskTankList(TVeskAnalysisHost* AModel);
  ~TVeskTankList();
  TVeskTankList(const TVeskTankList&) = delete;
  TVeskTankList& operator=(const TVeskTankList&) = delete;

  // Destroys every tank, every switch on, not suspended.
  void Clear();
  int32_t GetCount() const { return Tanks.Count(); }
  TVeskTank* GetTank(int32_t Index) const { return Tanks.GetItem(Index); }
  int32_t IndexOfTank(const TVeskTank* Tank) const { return Tanks.IndexOf(Tank); }
  // Appends the tank once; the list owns it from then on.
  void AddTank(TVeskTank* Tank);
  void CollectFloodedTanks(TFasterList<TVeskTank>& List) const;

  bool GetSuspended() const { return Suspended; }
  void BeginUpdate() { Suspended = true; }
  void EndUpdate() { Suspended = false; }
  // Unless suspended, every compartment is rebuilt from the hull when next needed.
  void InvalidateAll();
  // A hull layer is about to be deleted.
  void RemoveLayer(const TVeskSubdivisionLayer* Layer);
  // Widens the box by the visible tanks when tanks are shown and not suspended.
  void Extents(T3DCoordinate& AMin, T3DCoordinate& AMax);
  void Scale(const T3DCoordinate& Factors);
  void Move(const T3DCoordinate& Offset);
  // How far the corners of a box's face may lie from one plane: 0.0005 times the
  // cube root of the hull's box volume, at least 0.001.
  float PlanarityTolerance() const;
  // The unit switch of the project: densities are kept in t/m^3, so only the
  // tank fillings of the load cases are reset.
  void ConvertUnits();

  // The tank section. A damaged section throws EAnalysisReadError and leaves the
  // list, and the model's weight groups, as they were.
  void LoadBinary(TVeskFileBuffer& Buffer);
  void SaveBinary(TVeskFileBuffer& Buffer);

  TVeskAnalysisHost* const Model;
  TVeskTankListDisplay Display;

private:
  friend class TVeskTank;
  void DetachTank(TVeskTank* Tank);
  void DestroyTanks();
  void ReadSection(TVeskFileBuffer& Buffer, TFasterList<TVeskWeightGroup>& NewGroups);
  TFasterList<TVeskTank> Tanks;  // owned
  bool Suspended = false;
};
