#pragma once
// The stored side of the resistance estimates: the speed range, the curve
// options, the hull particulars shared by every method and one record per method.
// The estimates themselves work on these values.

#include <cstdint>
#include <memory>
#include <string>

#include "analysis/analysis_host.h"
#include "foundation/file_buffer.h"
#include "foundation/unit_conversion.h"

class TVeskResistanceModule;

class TVeskResistanceBase {
public:
  explicit TVeskResistanceBase(TVeskResistanceModule* AModule) : Module(AModule) {}
  virtual ~TVeskResistanceBase() = default;
  TVeskResistanceBase(const TVeskResistanceBase&) = delete;
  TVeskResistanceBase& operator=(const TVeskResistanceBase&) = delete;

  virtual std::string GetDescription() const = 0;
  // Speed 0, enabled, power factor 1.
  virtual void Clear();
  // The method record: Enabled, then Factor as stored. Throws EAnalysisReadError
  // for a factor that is not a number.
  virtual void LoadBinary(TVeskFileBuffer& Buffer);
  virtual void SaveBinary(TVeskFileBuffer& Buffer) const;

  TVeskResistanceModule* const Module;
  float Speed = 0;  // knots
  bool Enabled = true;
  float Factor = 1.0f;  // multiplier of the effective power
};

class TVeskResistanceDelftSeries98 : public TVeskResistanceBase {
public:
  using TVeskResistanceBase::TVeskResistanceBase;
  std::string GetDescription() const override;
};

class TVeskResistanceKaper : public TVeskResistanceBase {
public:
  using TVeskResistanceBase::TVeskResistanceBase;
  std::string GetDescription() const override;
};

// Methods whose settings are kept and stored but never evaluated.
class TVeskResistanceHoltropMennen : public TVeskResistanceBase {
public:
  using TVeskResistanceBase::TVeskResistanceBase;
  std::string GetDescription() const override;
};

class TVeskResistanceHollenBach : public TVeskResistanceBase {
public:
  using TVeskResistanceBase::TVeskResistanceBase;
  std::string GetDescription() const override;
};

class TVeskResistanceOortmerssen : public TVeskResistanceBase {
public:
  using TVeskResistanceBase::TVeskResistanceBase;
  std::string GetDescription() const override;
};

// The values of the shared hull data, in the project's units (angles in degrees,
// temperature in degrees C).
struct TVeskSharedInputValues {
  bool ExtractFromModel = true;
  float WaterTemperature = 15.0f;
  float Draft = 0;
  float Trim = 0;
  float LengthOverSurface = 0;
  float Lpp = 0;
  float Lwl = 0;
  float Beam = 0;
  float Bwl = 0;
  float Displacement = 0;
  float MidshipArea = 0;
  float LCF = 0;  // not stored: taken from the hull or typed in again
  float WaterplaneArea = 0;
  float LCB = 0;
  float WettedSurface = 0;
  uint8_t SternType = 2;  // "Pram gondola", "V-shaped", "Normal", "U-shaped Hogner"
  bool EstimateEntranceAngle = true;
  float HalfEntranceAngle = 15.0f;
  float TransomArea = 0;
  float TransomLocation = 0;
  bool ExtractTransomData = false;
  int32_t NumberOfSkegs = 0;
  float SkegArea = 0;
  int32_t NumberOfPropellers = 0;
  float PropellerDiameter = 0;
  float BladeAreaRatio = 0.5f;
  float PitchRatio = 1.27f;
  int32_t NumberOfBlades = 4;
  float ShaftArea = 0;
  int32_t NumberOfRudders = 1;
  float RudderArea = 0;
  uint8_t RudderKind = 0;
  float BilgeKeelArea = 0;
  int32_t NumberOfShaftBrackets = 0;
  float ShaftBracketArea = 0;
  int32_t NumberOfBossings = 0;
  float BossingArea = 0;
  float HullBossingArea = 0;
  int32_t NumberOfThrusters = 0;
  float ThrusterDiameter = 0;
  float StabilizerFinArea = 0;
  float DomeArea = 0;
  float BulbArea = 0;
  float BulbCogHeight = 0;
  float BulbLocation = 0;
  bool ExtractBulbData = false;
};

inline constexpr int32_t SternTypeCount = 4;
// 4 Booleans, 32 Singles and 9 Int32 values.
inline constexpr int32_t SharedInputRecordSize = 168;

class TVeskSharedInputData : public TVeskSharedInputValues {
public:
  explicit TVeskSharedInputData(TVeskResistanceModule* AModule) : Module(AModule) { Clear(); }

  // The defaults; the draft is the project's draft at this moment.
  void Clear();
  // Lengths, areas and the displacement into the other unit system; the entrance
  // angle goes back to 15 degrees.
  void ConvertUnits(TVeskUnitSystem Old, TVeskUnitSystem New);
  // Throws EAnalysisReadError for a value that is not a number or an unknown
  // stern type; the data are then as they were.
  void LoadBinary(TVeskFileBuffer& Buffer);
  void SaveBinary(TVeskFileBuffer& Buffer) const;

  TVeskResistanceModule* const Module;

private:
  // Calls F on every stored field in file order.
  template <class F>
  static void VisitRecord(TVeskSharedInputValues& V, F&& Visit);
};

class TVeskResistanceDisplay {
public:
  explicit TVeskResistanceDisplay(TVeskResistanceModule* AModule) : Module(AModule) { Clear(); }
  void Clear();
  bool IsImperial() const;
  // Throws EAnalysisReadError for an unknown curve quantity.
  void LoadBinary(TVeskFileBuffer& Buffer);
  void SaveBinary(TVeskFileBuffer& Buffer) const;

  TVeskResistanceModule* const Module;
  uint8_t Mode = 0;  // 0 resistance, 1 effective power, 2 delivered power
  bool ShowDatapoints = true;
  uint8_t Reserved = 1;
};

class TVeskResistanceModule {
public:
  explicit TVeskResistanceModule(TVeskAnalysisHost* AModel);
  ~TVeskResistanceModule();
  TVeskResistanceModule(const TVeskResistanceModule&) = delete;
  TVeskResistanceModule& operator=(const TVeskResistanceModule&) = delete;

  // Speed 10 knots, range 0 to 20 knots in steps of 1, everything else cleared.
  void Clear();
  void SetSpeed(float Value) { Speed = Value; }
  void SetStartSpeed(float Value);
  void SetEndSpeed(float Value);
  // Never below 0.01 knots.
  void SetSpeedStep(float Value);
  // Decimals of forces and powers in the reports.
  int32_t ResultDecimals() const;
  int32_t PowerDecimals() const;
  void ConvertUnits(TVeskUnitSystem Old, TVeskUnitSystem New);

  // The resistance section. A damaged section throws EAnalysisReadError and leaves
  // the module as it was; a short one leaves the reader's defaults.
  void LoadBinary(TVeskFileBuffer& Buffer);
  void SaveBinary(TVeskFileBuffer& Buffer) const;

  TVeskAnalysisHost* const Model;
  float Speed = 10;
  float StartSpeed = 0;
  float EndSpeed = 20;
  float SpeedStep = 1;
  TVeskResistanceDisplay Display;
  TVeskSharedInputData InputData;
  TVeskResistanceDelftSeries98 DelftSeries98;
  TVeskResistanceHollenBach HollenBach;
  TVeskResistanceHoltropMennen HoltropMennen;
  TVeskResistanceKaper Kaper;
  TVeskResistanceOortmerssen Oortmerssen;

private:
  void ReadSection(TVeskFileBuffer& Buffer);
  void CopyFrom(const TVeskResistanceModule& Source);
};
