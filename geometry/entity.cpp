#include "geometry/entity.h"

T3DCoordinate TVeskEntity::FGetMin() {
  if (!Build) Rebuild();
  return Min;
}

T3DCoordinate TVeskEntity::FGetMax() {
  if (!Build) Rebuild();
  return Max;
}

void TVeskEntity::FSetBuild(bool Value) {
  if (Value == Build) return;
  Build = Value;
  if (!Value) {
    Min = ZERO;
    Max = ZERO;
  }
}

int32_t TVeskEntity::FGetMemory() const { return 39; }

void TVeskEntity::Assign(const TVeskEntity& Source) {
  Build = Source.Build;
  Min = Source.Min;
  Max = Source.Max;
  PenWidth = Source.PenWidth;
  Color = Source.Color;
  PenStyle = Source.PenStyle;
}

std::unique_ptr<TVeskEntity> TVeskEntity::Duplicate() const {
  std::unique_ptr<TVeskEntity> Result = CreateInstance();
  Result->Assign(*this);
  return Result;
}

std::unique_ptr<TVeskEntity> TVeskEntity::CreateInstance() const { return std::make_unique<TVeskEntity>(); }

void TVeskEntity::Clear() {
  FSetBuild(false);
  Min = ZERO;
  Max = ZERO;
  Color = clBlack;
  PenWidth = 1;
  PenStyle = psSolid;
}

void TVeskEntity::Extents(T3DCoordinate& AMin, T3DCoordinate& AMax) {
  if (!Build) Rebuild();
  UpdateMinMax(Min, AMin, AMax);
  UpdateMinMax(Max, AMin, AMax);
}

void TVeskEntity::LoadBinary(TVeskFileBuffer&) {}

void TVeskEntity::Rebuild() {}

void TVeskEntity::SaveBinary(TVeskFileBuffer&) {}
