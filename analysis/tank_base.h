#pragma once
// The common base of tanks and their compartments, and the result record of
// volume integrations.

#include <cstdint>
#include <string>

#include "analysis/analysis_host.h"
#include "foundation/file_buffer.h"
#include "foundation/vector_math.h"

class TVeskViewport;

struct TVeskVolumeData {
  float Area = 0;
  T3DCoordinate AreaCentroid{};
  float Volume = 0;
  T3DCoordinate Centroid{};
};

// Positions of compartments.
inline constexpr uint8_t tpPositiveSide = 0;
inline constexpr uint8_t tpNegativeSide = 1;
inline constexpr uint8_t tpBothSides = 2;

class TVeskTankBase {
public:
  explicit TVeskTankBase(TVeskAnalysisHost* AOwner) : Owner(AOwner) {}
  virtual ~TVeskTankBase() = default;
  TVeskTankBase(const TVeskTankBase&) = delete;
  TVeskTankBase& operator=(const TVeskTankBase&) = delete;

  virtual void Clear() { Description.clear(); }
  virtual uint32_t GetColor() const = 0;
  virtual T3DCoordinate GetCentroid() = 0;
  virtual uint8_t GetPosition() const = 0;
  // The user's name; without one the class name without its first letter.
  virtual std::string GetDescription() const;
  virtual T3DCoordinate GetMax() { return T3DCoordinate{}; }
  virtual T3DCoordinate GetMin() { return T3DCoordinate{}; }
  virtual float GetVolume() { return 0; }
  virtual float GetPermeability() = 0;
  virtual bool GetVisible() const { return false; }
  void SetDescription(const std::string& Value) { Description = Value; }
  virtual void Rebuild() {}
  virtual void DrawTank(TVeskViewport& /*Viewport*/, bool /*AllEdges*/) {}
  virtual void Extents(T3DCoordinate& AMin, T3DCoordinate& AMax) = 0;
  virtual void Scale(const T3DCoordinate& Factors) = 0;
  // Tank geometry follows a moved hull through its next rebuild.
  virtual void Move(const T3DCoordinate&) {}
  virtual void LoadBinary(TVeskFileBuffer& Buffer) { Buffer.ReadString(Description); }
  virtual void SaveBinary(TVeskFileBuffer& Buffer) { Buffer.WriteString(Description); }

  TVeskAnalysisHost* const Owner;
  std::string Description;

protected:
  virtual const char* ClassName() const = 0;
};

// A float from a file that must be a finite number of a sane size.
void CheckStoredValue(float Value, const char* What);
