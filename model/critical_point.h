#pragma once
// A critical point: a named point of the ship that matters for stability (a
// downflooding opening, a point of the deck or margin line, or a plain marker).
// Owned by the model's CriticalPoints list; never selected.

#include <cstdint>
#include <string>

#include "model/craft_base.h"

// PointType values; any other stored value is kept and drawn in red.
enum TVeskCriticalPointType : uint8_t { cpMarker = 0, cpDownflooding = 1, cpDeckLine = 2, cpMarginLine = 3 };

class TVeskCriticalPoint : public TVeskCraftBase {
public:
  using TVeskCraftBase::TVeskCraftBase;

  TColor GetColor() const override;
  TFasterList<TVeskCraftBase>* GetOwnerList() const override;
  void Clear() override;
  void Draw(TVeskViewport& Viewport) override;
  // Throws ECraftReadError for a record that is cut short or holds a position that
  // is not a finite point; the point is then left as it was.
  void LoadBinary(TVeskFileBuffer& Buffer) override;
  void SaveBinary(TVeskFileBuffer& Buffer) const override;
  // The transformations follow the whole model; the commands mark the file changed.
  void Rotate(float SinX, float CosX, float SinY, float CosY, float SinZ, float CosZ) override;
  void Scale(const T3DCoordinate& Factors) override;
  void Move(const T3DCoordinate& Offset) override;

  const std::string& GetName() const { return FName; }
  const T3DCoordinate& GetPosition() const { return FPosition; }
  bool GetSymmetric() const { return FSymmetric; }
  uint8_t GetPointType() const { return FPointType; }
  // Each changes only a different value, then marks the model changed and redraws
  // it while critical points are shown.
  void SetName(const std::string& Value);
  void SetPosition(const T3DCoordinate& Value);  // a move of 1e-5 or less is no change
  void SetSymmetric(bool Value);
  void SetPointType(uint8_t Value);

  // The text beside the point drawn at side Y: the name with " (S)" or " (P)" for a
  // symmetric point clearly off the centre line.
  std::string Label(float Y) const;

private:
  void Changed();
  void DrawPoint(TVeskViewport& Viewport, const T3DCoordinate& P, const std::string& Text) const;

  std::string FName;
  T3DCoordinate FPosition;
  bool FSymmetric = false;
  uint8_t FPointType = cpMarker;
};

// The user texts of the point types and the grid columns of the project settings.
std::string CriticalPointTypeName(uint8_t PointType);
