#pragma once
// The resistance estimates: the speed range, the curve options, the hull
// particulars shared by every method, one object per method, the curve picture
// and the report.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis_host.h"
#include "foundation/file_buffer.h"
#include "foundation/html_writer.h"
#include "foundation/unit_conversion.h"
#include "reports/report.h"

class TVeskResistanceModule;
class TVeskSharedInputData;

using TReportLines = std::vector<std::string>;

// One estimate of the calm-water resistance. It is evaluated at its Speed, which
// the caller sets first; forces come in kN and powers in kW whatever the
// project's units.
class TVeskResistanceBase {
public:
  explicit TVeskResistanceBase(TVeskResistanceModule* AModule) : Module(AModule) {}
  virtual ~TVeskResistanceBase() = default;
  TVeskResistanceBase(const TVeskResistanceBase&) = delete;
  TVeskResistanceBase& operator=(const TVeskResistanceBase&) = delete;

  virtual float GetAppendageResistance() const { return 0; }
  virtual float GetBulbResistance() const { return 0; }
  virtual std::string GetDescription() const = 0;
  // The ITTC-57 line at the Reynolds number of GetReynoldsLength.
  virtual float GetFrictionCoefficient() const;
  virtual float GetFrictionalResistance() const;
  // The length of the Froude number, in metres: the waterline length.
  virtual float GetLength() const;
  // The length of the friction line's Reynolds number, in metres.
  virtual float GetReynoldsLength() const;
  virtual float GetHullEfficiency() const;
  virtual float GetResiduaryResistance() const { return 0; }
  virtual float GetRelativeRotativeEfficiency() const;
  virtual float GetThrustDeduction() const { return 0; }
  virtual float GetTotalResistance() const { return 0; }
  virtual float GetViscousResistance() const { return 0; }
  virtual float GetWakeFraction() const { return 0; }
  virtual float GetWaveResistance() const { return 0; }
  // Speed 0, enabled, power factor 1.
  virtual void Clear();
  // The method record: Enabled, then Factor as stored. Throws EAnalysisReadError
  // for a factor that is not a number.
  virtual void LoadBinary(TVeskFileBuffer& Buffer);
  virtual void SaveBinary(TVeskFileBuffer& Buffer) const;
  // The method's table over the module's speed range.
  virtual void WriteReport(TReportLines& Lines) { (void)Lines; }
  virtual bool IsValid(float ASpeed) const { return (void)ASpeed, true; }

  // Values of the project's units in the metric (0) or imperial (1) system.
  float AreaIn(TVeskUnitSystem Target, float Value) const;
  float LengthIn(TVeskUnitSystem Target, float Value) const;
  float GetSpeedInMS() const { return Speed * 1852.0f / 3600.0f; }
  // Never below 1e-6.
  float GetFroudeNumber() const;
  float GetEffectivePower() const;
  float GetThrustPerPropeller() const;
  float GetDeliveredPower() const;
  // A force in kN as the reports show it: pounds in imperial projects, else kN.
  float ForceInUnits(float Force) const;
  std::string FormatForce(float Force) const;

  TVeskResistanceModule* const Module;
  float Speed = 0;  // knots
  bool Enabled = true;
  float Factor = 1.0f;  // multiplier of the effective power

protected:
  const TVeskSharedInputData& Input() const;
  TVeskUnitSystem Units() const;
  // The table of the report: its head rows, then a row at every valid speed of
  // the module's range made by Row.
  void WriteTable(TReportLines& Lines, THTMLStringArray Head, const std::function<std::vector<std::string>()>& Row);
  // The title row over the columns and the row of their names.
  THTMLStringArray ReportHead(const std::vector<std::string>& Columns) const;
  // Speed, speed in m/s, Froude number and the three forces of a body row.
  std::vector<std::string> ForceCells() const;
};

// Delft Series '98: the ITTC-57 friction and a residuary resistance polynomial in
// the hull's form parameters, its coefficients tabulated against the Froude number.
// The Froude number is on the waterline length and the friction's Reynolds number
// on 0.7 times it, as the series was published.
class TVeskResistanceDelftSeries98 : public TVeskResistanceBase {
public:
  using TVeskResistanceBase::TVeskResistanceBase;
  std::string GetDescription() const override;
  float GetReynoldsLength() const override;
  float GetResiduaryResistance() const override;
  float GetTotalResistance() const override;
  void WriteReport(TReportLines& Lines) override;
  // At the method's own speed: Froude numbers up to 0.6001.
  bool IsValid(float ASpeed) const override;
  // Coefficient Row (0..8) at the Froude number Fn; 0 above the table.
  static float Coefficient(int Row, float Fn);
};

// Kaper's estimate for slender hulls: the ITTC-57 friction and a residuary
// resistance in feet, pounds and knots, scaled by factors from tables over the
// prismatic coefficient, the speed-length ratio, the volumetric coefficient and
// the transom ratio.
class TVeskResistanceKaper : public TVeskResistanceBase {
public:
  using TVeskResistanceBase::TVeskResistanceBase;
  std::string GetDescription() const override;
  float GetResiduaryResistance() const override;
  float GetTotalResistance() const override;
  void WriteReport(TReportLines& Lines) override;
  // Speeds up to 1.4 sqrt(Lwl in feet) + 0.01 knots.
  bool IsValid(float ASpeed) const override;
  // Transom area over midship area, 0 without a midship area.
  float GetTransomRatio() const;
  // The residuary resistance in pounds (X of the method).
  double ResiduaryPounds() const;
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
  // The hull particulars from the model's hydrostatics at Draft and Trim, the
  // transom and bulb sections, each when its flag asks for it.
  void RetrieveHullData();

  // Derived values, in the project's units unless said.
  // m^3 in metric projects, ft^3 in imperial ones.
  float GetVolume() const;
  float GetWaterDensity() const;  // t/m^3
  float GetKinematicViscosity() const;  // m^2/s
  float GetPrismaticCoefficient() const;
  float GetWaterplaneCoefficient() const;
  // lcb in per cent of Lwl, positive forward of the middle of Lpp.
  float GetLCBPercent() const;
  float GetLCBFromFppRatio() const;
  float GetLCFFromFpp() const;
  float GetRunLength() const;
  float GetHalfEntranceAngle() const;  // degrees

  TVeskResistanceModule* const Module;

private:
  TVeskUnitSystem Units() const;
  // The net area below the waterline of the hull's section at x = X and its
  // centroid, flooded tanks taken out.
  void SectionArea(float X, float& Area, T3DCoordinate& Centroid) const;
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

  // Runs Visit at every speed of the range, with Speed set to it: from the start
  // speed up by the step until the speed passes the end speed by 1e-4 or more.
  // Speed is left at the first speed beyond the range. A range that never ends
  // (an end beyond reach, a step lost in the speed's precision) stops after
  // MaxSpeedPoints speeds.
  void ForEachSpeed(float& Speed, const std::function<void()>& Visit) const;
  static constexpr int MaxSpeedPoints = 10001;
  // The resistance or power curves of the evaluated methods over the range.
  std::unique_ptr<Bitmap> CreateGraphBitmap(int Width, int Height);
  // The report of the enabled methods with the curve picture.
  TVeskReport CreateReport();
  // Builds the report and hands it to Show (the editing object's ShowReport).
  void ShowReport(const TVeskShowReport& Show);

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
