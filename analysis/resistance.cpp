/*
 * Estimates a hull's resistance and propulsion power over a range of speeds, and stores, converts
 * and reports the settings behind them. The module owns one set of shared hull data and a record
 * per method, and these parts reach back through their Module pointer for units, water density and
 * inputs. Hull data stays in project units and is converted inside the formulas, which work in
 * metres and kilonewtons, or in feet and pounds for Kaper. The formulas read the record's own
 * Speed, so a sweep has to store the speed there before it calls a getter. Loading fills a scratch
 * module and copies it over at the end.
 */
#include "analysis/resistance.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "analysis/hydrostatic_calc.h"
#include "analysis/resistance_tables.h"
#include "analysis/tank_base.h"
#include "model/craft.h"
#include "model/preferences.h"
#include "reports/graph.h"
#include "foundation/geometry_utils.h"
#include "foundation/user_strings.h"

// ---- methods ------------------------------------------------------------------------

namespace {

constexpr float FeetInMetres = 0.304801f;  // one length unit of an imperial project

// One length unit of the project in metres.
float UnitInMetres(TVeskUnitSystem Units) { return Units == usImperial ? FeetInMetres : 1.0f; }

// The cell of a table row at Index, the edge cell outside it.
template <size_t N>
double Cell(const double (&Row)[N], int Index) {
  // Interpolation asks for Index and Index + 1, so the request past the last column has to land on
  // the edge cell instead of outside the array.
  return Row[std::clamp(Index, 0, static_cast<int>(N) - 1)];
}

// Linear interpolation in a table of steps: the segment below Position (kept to
// the table) and the fraction along it, kept to 0..1 so that the edge holds
// outside the table.
struct TTableSpot {
  int Index;
  double Fraction;
};
// With 13 segments, position 3.4 gives index 3 and fraction 0.4. Position 15 gives index 12 and
// fraction 1, which is the last cell, and position -2 gives index 0 and fraction 0. Index + 1
// therefore never exceeds Segments.
TTableSpot Spot(double Position, int Segments) {
  const int Index = static_cast<int>(std::clamp(std::floor(Position), 0.0, static_cast<double>(Segments - 1)));
  return TTableSpot{Index, std::clamp(Position - Index, 0.0, 1.0)};
}

}  // namespace

void TVeskResistanceBase::Clear() {
  Speed = 0;
  Enabled = true;
  Factor = 1.0f;
}

// The values are read into locals and stored at the end, so a read that throws leaves the record
// unchanged. Speed is not part of the record: it is working state of a sweep.
void TVeskResistanceBase::LoadBinary(TVeskFileBuffer& Buffer) {
  bool enabled = false;
  float factor = 0;
  Buffer.ReadBoolean(enabled);
  Buffer.ReadSingle(factor);
  CheckStoredValue(factor, "a power factor");
  // The factor is the user's: kept exactly as it was saved.
  Enabled = enabled;
  Factor = factor;
}

void TVeskResistanceBase::SaveBinary(TVeskFileBuffer& Buffer) const {
  Buffer.WriteBoolean(Enabled);
  Buffer.WriteSingle(Factor);
}

// Needs a Module, unlike Units, which falls back to metric without one.
const TVeskSharedInputData& TVeskResistanceBase::Input() const { return Module->InputData; }

TVeskUnitSystem TVeskResistanceBase::Units() const {
  return Module && Module->Model ? Module->Model->GetUnits() : usMetric;
}

float TVeskResistanceBase::AreaIn(TVeskUnitSystem Target, float Value) const {
  return ConvertArea(Units(), Target, Value);
}

float TVeskResistanceBase::LengthIn(TVeskUnitSystem Target, float Value) const {
  return ConvertLength(Units(), Target, Value);
}

float TVeskResistanceBase::GetLength() const { return LengthIn(usMetric, Input().Lwl); }

// The length for the Reynolds number is separate from the one for the Froude number because the
// Delft method has its own version, 0.7 of the waterline.
float TVeskResistanceBase::GetReynoldsLength() const { return LengthIn(usMetric, Input().Lwl); }

// A 10 m waterline at 5 m/s gives 5 / sqrt(98.1), about 0.505.
float TVeskResistanceBase::GetFroudeNumber() const {
  const double L = GetLength();
  const double Fn = L != 0 ? GetSpeedInMS() / std::sqrt(L * 9.81) : 0;
  // Standstill, a missing length and undefined results all end at 1e-6, so callers get a small
  // positive number. The isfinite test is needed because a NaN passes the comparison as false.
  return static_cast<float>(Fn < 1e-6 || !std::isfinite(Fn) ? 1e-6 : Fn);
}

// The ITTC 1957 friction line. A Reynolds number of 1e7 gives 0.075 / (7 - 2)^2 = 0.003.
float TVeskResistanceBase::GetFrictionCoefficient() const {
  const double Rn = static_cast<double>(GetSpeedInMS()) * GetReynoldsLength() / Input().GetKinematicViscosity();
  // Written as a negated comparison so that NaN is caught along with zero and negative values,
  // before the logarithm is taken. Zero speed thus has zero friction.
  if (!(Rn > 0) || !std::isfinite(Rn)) return 0;
  const double Log = std::log10(Rn) - 2;
  return static_cast<float>(0.075 / (Log * Log));
}

// Density is in tonnes per cubic metre, so the result is in kilonewtons: 0.003 * 0.5 * 1.025 * 20
// m2 * 25 gives about 0.77 kN at 5 m/s.
float TVeskResistanceBase::GetFrictionalResistance() const {
  const double V = GetSpeedInMS();
  return static_cast<float>(GetFrictionCoefficient() * 0.5 * Input().GetWaterDensity() *
                            AreaIn(usMetric, Input().WettedSurface) * V * V);
}

// The ratio (1 - thrust deduction) / (1 - wake fraction). A wake fraction of 1 yields 0, which
// GetDeliveredPower then turns into a power of 0 instead of a division by zero.
float TVeskResistanceBase::GetHullEfficiency() const {
  const double Wake = 1.0 - GetWakeFraction();
  return Wake != 0 ? static_cast<float>((1.0 - GetThrustDeduction()) / Wake) : 0;
}

// Holtrop and Mennen's regression, where several propellers depend on the pitch ratio and a single
// one on the blade area ratio. With a prismatic coefficient of 0.6 and a centre of buoyancy at -2
// percent, Form is 0.6 + 0.045 = 0.645.
float TVeskResistanceBase::GetRelativeRotativeEfficiency() const {
  const TVeskSharedInputData& D = Input();
  const double Form = D.GetPrismaticCoefficient() - 0.0225 * D.GetLCBPercent();
  if (D.NumberOfPropellers > 1) return static_cast<float>(0.9737 + 0.111 * Form - 0.06325 * D.PitchRatio);
  return static_cast<float>(0.9922 - 0.05908 * D.BladeAreaRatio + 0.07424 * Form);
}

// Kilonewtons times metres per second give kilowatts. The user's Factor enters here and not in the
// resistance, so the force columns and force curves stay unscaled.
float TVeskResistanceBase::GetEffectivePower() const { return GetTotalResistance() * GetSpeedInMS() * Factor; }

// The thrust is worked back from the effective power, so it carries the user's Factor as well.
// Dividing by (1 - deduction) adds the extra drag the propellers cause at the stern.
float TVeskResistanceBase::GetThrustPerPropeller() const {
  const double V = GetSpeedInMS();
  const double Deduction = 1.0 - GetThrustDeduction();
  if (Input().NumberOfPropellers <= 0 || V < 1e-10 || Deduction == 0) return 0;
  return static_cast<float>(GetEffectivePower() / V / Deduction / Input().NumberOfPropellers);
}

// Treats the propeller as an ideal disc: the thrust loading Ct gives the efficiency 2 / (1 +
// sqrt(1 + Ct)), lowered by a flat 0.175. For Ct = 3 this is 2 / 3 - 0.175, about 0.49. An
// unloaded disc reaches 0.825.
float TVeskResistanceBase::GetDeliveredPower() const {
  const double Va = GetSpeedInMS() * (1.0 - GetWakeFraction());
  const double D = LengthIn(usMetric, Input().PropellerDiameter);
  // Kilonewtons over tonnes per cubic metre times speed squared and area leave Ct without a unit,
  // so no factor of 1000 is needed. Without inflow or diameter the loading counts as 0.
  const double Ct = Va <= 1e-10 || D <= 1e-10
                        ? 0
                        : GetThrustPerPropeller() / (0.5 * Input().GetWaterDensity() * Va * Va * M_PI * D * D / 4);
  const double OpenWater = 2 / (std::sqrt(1 + std::max(Ct, 0.0)) + 1) - 0.175;
  const double Eta = GetHullEfficiency() * GetRelativeRotativeEfficiency() * OpenWater;
  // An overall efficiency of zero or less has no meaningful power behind it and reports 0.
  return Eta <= 1e-10 ? 0 : static_cast<float>(GetEffectivePower() / Eta);
}

// The internal kilonewtons become newtons before the conversion to pounds. Metric projects show
// the kilonewtons as they are.
float TVeskResistanceBase::ForceInUnits(float Force) const {
  return Units() == usImperial ? NewtonToPounds(Force * 1000) : Force;
}

std::string TVeskResistanceBase::FormatForce(float Force) const {
  return FormatFloatFixed(Module->ResultDecimals(), ForceInUnits(Force));
}

// Builds two rows: a title spanning all columns and the column names. The title's span follows
// from Columns, so a caller that adds a column needs no other change here.
THTMLStringArray TVeskResistanceBase::ReportHead(const std::vector<std::string>& Columns) const {
  const std::string Title = HTMLEscape(Userstring(509) + " " + GetDescription());
  THTMLStringArray Head;
  AddHTMLRow(HTMLTableRow(-1, {HTMLFontTag("+1", -1, HTMLBold(Title))}, {static_cast<int32_t>(Columns.size())},
                          {"center"}),
             Head);
  AddHTMLRow(HTMLTableRow(-1, Columns, {}, {"center"}), Head);
  return Head;
}

// The order must match the first six headings the callers pass to ReportHead. Delft appends its
// power as a seventh cell.
std::vector<std::string> TVeskResistanceBase::ForceCells() const {
  return {FormatFloatFixed(2, Speed),
          FormatFloatFixed(3, GetSpeedInMS()),
          FormatFloatFixed(3, GetFroudeNumber()),
          FormatForce(GetFrictionalResistance()),
          FormatForce(GetResiduaryResistance()),
          FormatForce(GetTotalResistance())};
}

// The sweep drives this record's own Speed, which is why Row needs no argument: the getters it
// calls see the current speed. Speeds outside the method's range get no row, and Speed keeps the
// sweep's last value afterwards.
void TVeskResistanceBase::WriteTable(TReportLines& Lines, THTMLStringArray Head,
                                     const std::function<std::vector<std::string>()>& Row) {
  THTMLStringArray Body;
  Module->ForEachSpeed(Speed, [&] {
    if (IsValid(Speed)) AddHTMLRow(HTMLTableRow(-1, Row(), {}, {"right"}), Body);
  });
  const TVeskPreferences& Preferences = Module->Model->GetPreferences();
  Lines.push_back("<center>");
  HTMLTable(Lines, "100%", Preferences.HTMLShowTableBorders ? 1 : 0, 7, "groups", Preferences.HTMLReportFontSize,
            Head, Body, {});
  Lines.push_back("</center>");
}

std::string TVeskResistanceDelftSeries98::GetDescription() const { return Userstring(265); }
std::string TVeskResistanceKaper::GetDescription() const { return Userstring(275); }
std::string TVeskResistanceHoltropMennen::GetDescription() const { return Userstring(510); }
std::string TVeskResistanceHollenBach::GetDescription() const { return Userstring(511); }
std::string TVeskResistanceOortmerssen::GetDescription() const { return Userstring(512); }

// ---- Delft Series '98 -----------------------------------------------------------------

float TVeskResistanceDelftSeries98::GetReynoldsLength() const { return 0.7f * LengthIn(usMetric, Input().Lwl); }

// The argument is ignored. The Froude number comes from the record's state, so Speed must be set
// before this is asked. The small excess over 0.6 admits rounding at the upper limit.
bool TVeskResistanceDelftSeries98::IsValid(float) const {
  const float Fn = GetFroudeNumber();
  return Fn >= 0 && Fn <= 0.6001f;
}

// Interpolates one row of the table, whose eleven columns stand for Froude numbers 0.10 to 0.60 in
// steps of 0.05. For Fn = 0.32, 0.22 / 0.05 = 4.4 selects segment 4, from 0.30 to 0.35, at
// fraction 0.4. At 0.60 the quotient would be 10, and the clamp to 9 keeps V[I + 1] inside the
// row.
float TVeskResistanceDelftSeries98::Coefficient(int Row, float Fn) {
  if (Fn > 0.600001f) return 0;
  // Below the first column the first segment goes on.
  const int I = std::clamp(static_cast<int>(std::trunc((Fn - 0.1) / 0.05)), 0, 9);
  const double X0 = 0.1 + 0.05 * I, X1 = 0.1 + 0.05 * (I + 1);
  const float* V = DelftResiduary[Row];
  return static_cast<float>(V[I] + (Fn - X0) / (X1 - X0) * (V[I + 1] - V[I]));
}

// A polynomial in hull form ratios with nine coefficients, each looked up for the current Froude
// number. It yields the resistance as a fraction of the displaced weight, which the last step
// multiplies by volume, density and 9.81 to get kilonewtons.
float TVeskResistanceDelftSeries98::GetResiduaryResistance() const {
  if (!IsValid(Speed)) return 0;
  const TVeskSharedInputData& D = Input();
  const double Fn = GetFroudeNumber();
  const double K = UnitInMetres(Units());
  // GetVolume answers in project units, so the length factor is applied three times: 100 cubic
  // feet become about 2.83 cubic metres.
  const double Vc = D.GetVolume() * K * K * K;
  const double Bwl = LengthIn(usMetric, D.Bwl), Lwl = LengthIn(usMetric, D.Lwl);
  const double LCBfpp = D.GetLCBFromFppRatio() * Lwl;
  const double Cp = D.GetPrismaticCoefficient();
  const double Aw = AreaIn(usMetric, D.WaterplaneArea), Sc = AreaIn(usMetric, D.WettedSurface);
  const double LCFfpp = LengthIn(usMetric, D.GetLCFFromFpp());
  // These four values are divisors below. The negated test on the volume also rejects NaN.
  if (Lwl <= 1e-10 || Aw <= 1e-10 || Sc <= 1e-10 || LCFfpp <= 1e-10 || !(Vc >= 0)) return 0;
  double A[9];
  for (int I = 0; I < 9; ++I) A[I] = Coefficient(I, static_cast<float>(Fn));
  // The cube root of the volume is a length and its square an area, which keeps the ratios below
  // free of units.
  const double C1 = std::cbrt(Vc), C2 = C1 * C1;
  const double T1 = A[1] * LCBfpp / Lwl + A[2] * Cp + A[3] * C2 / Aw + A[4] * Bwl / Lwl;
  const double T2 = A[5] * C2 / Sc + A[6] * LCBfpp / LCFfpp + A[7] * (LCBfpp / Lwl) * (LCBfpp / Lwl) + A[8] * Cp * Cp;
  const double R = A[0] + T1 * C1 / Lwl + T2 * C1 / Lwl;
  const double Rr = R * Vc * D.GetWaterDensity() * 9.81;
  // The regression can turn negative for some forms, and that counts as no residuary resistance.
  // NaN fails the first comparison and also ends at 0.
  return Rr > 0 && std::isfinite(Rr) ? static_cast<float>(Rr) : 0;
}

float TVeskResistanceDelftSeries98::GetTotalResistance() const {
  return IsValid(Speed) ? GetFrictionalResistance() + GetResiduaryResistance() : 0;
}

void TVeskResistanceDelftSeries98::WriteReport(TReportLines& Lines) {
  WriteTable(Lines, ReportHead({"V", "v", "Fn", "Rf", "Rr", "Rtotal", "Pe"}), [this] {
    std::vector<std::string> Cells = ForceCells();
    Cells.push_back(FormatFloatFixed(Module->PowerDecimals(), GetEffectivePower()));
    return Cells;
  });
}

// ---- Kaper ---------------------------------------------------------------------------------

bool TVeskResistanceKaper::IsValid(float ASpeed) const {
  // The range is a speed-length ratio up to 1.4 in knots and feet: a 25 ft waterline allows 1.4 *
  // 5 + 0.01 = 7.01 knots. The lower bound of 0 keeps the square root defined.
  const double L = std::max<double>(LengthIn(usImperial, Input().Lwl), 0);
  return ASpeed >= 0 && ASpeed <= 1.4 * std::sqrt(L) + 0.01;
}

// Both areas are in the same project unit, so the ratio needs no conversion. Without a midship
// area it is 0, the first row of the transom table.
float TVeskResistanceKaper::GetTransomRatio() const {
  const TVeskSharedInputData& D = Input();
  return D.MidshipArea <= 1e-10f ? 0 : D.TransomArea / D.MidshipArea;
}

// Works in feet, long tons and knots whatever the project's units, because the tables and
// constants are made for them. Several terms are summed and then multiplied by correction factors
// for speed, prismatic coefficient, centre of buoyancy and transom.
double TVeskResistanceKaper::ResiduaryPounds() const {
  const TVeskSharedInputData& D = Input();
  const double L = LengthIn(usImperial, D.Lwl), B = LengthIn(usImperial, D.Bwl);
  const double T = LengthIn(usImperial, D.Draft), S = AreaIn(usImperial, D.WettedSurface);
  // Both forms are needed: long tons for the main term and pounds, at 2240 to the ton, for the
  // volumetric coefficient.
  const double Wt = ConvertWeight(Units(), usImperial, D.Displacement), W = Wt * 2240;
  const double Cp = D.GetPrismaticCoefficient(), R = D.GetLCBFromFppRatio();
  const double V = Speed;
  // Length, beam and the other values must be nonzero for the ratios below, and R must be positive
  // because it is the divisor under a fractional power.
  if (L == 0 || B == 0 || T == 0 || S == 0 || Cp == 0 || W == 0 || R <= 0) return 0;
  // The volumetric coefficient picks, or mixes, the factor tables of 1, 1.5 and 2
  // thousandths.
  const double X = 1000 * (W / 64) / (L * L * L);
  // A length of 50 ft and 12800 pounds give X = 1000 * 200 / 125000 = 1.6, so the result is the
  // second table plus 0.2 of the step to the third. Below 1 and from 2 upward a single table is
  // used unchanged.
  const auto Factor = [X](int Row, int Column) {
    const double A = Cell(KaperA[Row], Column), B = Cell(KaperB[Row], Column), C = Cell(KaperC[Row], Column);
    if (X <= 1) return A;
    if (X < 1.5) return A + (B - A) * (X - 1) / 0.5;
    if (X < 2) return B + (C - B) * (X - 1.5) / 0.5;
    return C;
  };
  const double Slr = V / std::sqrt(L);
  const double T1 = 0.002 * std::sqrt(B / L) * std::pow(4 * Slr, 4);
  // The factor 0.01745 turns the entrance angle from degrees into radians.
  const double T2 = 0.005 * std::sin(D.GetHalfEntranceAngle() * 0.01745) * std::pow(4 * Slr, 2);
  const double Fo = Slr < 1.5 ? 1.2 + 0.8 * std::cos(3.65 * Slr + 0.07) : 1.152 + 0.56 * std::cos(3.65 * Slr + 0.07);
  // Speed-length ratio 0.4 .. 1.7 by tenths, prismatic coefficient 0.48 .. 0.64 by
  // hundredths; outside them the edge holds.
  const TTableSpot Column = Spot(Slr / 0.1 - 4, 13);
  // A coefficient of 0.535 gives position 5.5, halfway between rows 5 and 6. Cell guards the
  // column but not the row, so the 16 segments here are what keeps Row.Index + 1 at 16 or less.
  // The factor tables must have at least 17 rows.
  const TTableSpot Row = Spot((Cp - 0.48) / 0.01, 16);
  // Interpolates along the speed within one row. Doing this for two neighbouring rows and mixing
  // the results gives the interpolation in both directions.
  const auto AtSlr = [&](int K) {
    return Factor(K, Column.Index) + (Factor(K, Column.Index + 1) - Factor(K, Column.Index)) * Column.Fraction;
  };
  const double Fc = AtSlr(Row.Index) + (AtSlr(Row.Index + 1) - AtSlr(Row.Index)) * Row.Fraction;
  // Equals 1 with the centre of buoyancy at half length and grows as it moves forward: R = 0.45
  // gives about 1.04.
  const double Fl = std::pow(0.5 / R, 0.35);
  // Transom ratio 0 .. 0.04 by hundredths, speed-length ratio 0.3 .. 1.7.
  const TTableSpot TransomColumn = Spot(Slr / 0.1 - 3, 14);
  // A ratio of 0.025 lies halfway between rows 2 and 3. As above, the segment count bounds the
  // row, so this table needs at least five rows.
  const TTableSpot TransomRow = Spot(GetTransomRatio() / 0.01, 4);
  const auto TransomAt = [&](int K) {
    return Cell(KaperD[K], TransomColumn.Index) +
           (Cell(KaperD[K], TransomColumn.Index + 1) - Cell(KaperD[K], TransomColumn.Index)) * TransomColumn.Fraction;
  };
  const double Ft = TransomAt(TransomRow.Index) +
                    (TransomAt(TransomRow.Index + 1) - TransomAt(TransomRow.Index)) * TransomRow.Fraction;
  const double Fs = Slr > 1.4 && Slr < 1.6 ? 0.85 : Slr >= 1.6 && Slr < 3 ? 0.75 : 1;
  return (4 * Fl * Wt * std::pow(V, 4) / (L * L) + T1 + T2) * Fo * Fc * Ft * Fs;
}

// The pounds become newtons and then kilonewtons, the unit the shared formulas and ForceInUnits
// expect.
float TVeskResistanceKaper::GetResiduaryResistance() const {
  if (!IsValid(Speed)) return 0;
  const double Rr = PoundsToNewton(static_cast<float>(ResiduaryPounds())) / 1000.0;
  return Rr > 0 && std::isfinite(Rr) ? static_cast<float>(Rr) : 0;
}

float TVeskResistanceKaper::GetTotalResistance() const {
  return IsValid(Speed) ? GetFrictionalResistance() + GetResiduaryResistance() : 0;
}

// The unit row matches ForceCells, whose forces pass through ForceInUnits and so follow the same
// project setting.
void TVeskResistanceKaper::WriteReport(TReportLines& Lines) {
  const std::string Unit = Units() == usImperial ? "[Lbs]" : "[kN]";
  THTMLStringArray Head = ReportHead({"V", "v", "Fn", "Rf", "Rr", "Rtotal"});
  AddHTMLRow(HTMLTableRow(-1, {"kn.", "m/s", "", Unit, Unit, Unit}, {}, {"center"}), Head);
  WriteTable(Lines, Head, [this] { return ForceCells(); });
}

// ---- shared input data ------------------------------------------------------------------

template <class F>
void TVeskSharedInputData::VisitRecord(TVeskSharedInputValues& V, F&& Visit) {
  // The order of these visits is the stored layout, shared by LoadBinary and SaveBinary. Moving,
  // inserting or removing a field makes existing files unreadable. LCF is not part of it.
  Visit(V.ExtractFromModel);
  for (float* f : {&V.WaterTemperature, &V.Draft, &V.Trim, &V.LengthOverSurface, &V.Lpp, &V.Lwl, &V.Beam, &V.Bwl,
                   &V.Displacement, &V.MidshipArea, &V.WaterplaneArea, &V.LCB, &V.WettedSurface})
    Visit(*f);
  Visit(V.SternType);
  Visit(V.EstimateEntranceAngle);
  Visit(V.HalfEntranceAngle);
  Visit(V.TransomArea);
  Visit(V.TransomLocation);
  Visit(V.ExtractTransomData);
  Visit(V.NumberOfSkegs);
  Visit(V.SkegArea);
  Visit(V.NumberOfPropellers);
  Visit(V.PropellerDiameter);
  Visit(V.BladeAreaRatio);
  Visit(V.PitchRatio);
  Visit(V.NumberOfBlades);
  Visit(V.ShaftArea);
  Visit(V.NumberOfRudders);
  Visit(V.RudderArea);
  Visit(V.RudderKind);
  Visit(V.BilgeKeelArea);
  Visit(V.NumberOfShaftBrackets);
  Visit(V.ShaftBracketArea);
  Visit(V.NumberOfBossings);
  Visit(V.BossingArea);
  Visit(V.HullBossingArea);
  Visit(V.NumberOfThrusters);
  for (float* f : {&V.ThrusterDiameter, &V.StabilizerFinArea, &V.DomeArea, &V.BulbArea, &V.BulbCogHeight,
                   &V.BulbLocation})
    Visit(*f);
  Visit(V.ExtractBulbData);
}

// Resets the stored values but not the Module pointer, which lies outside the values base. The
// draft then comes from the project, or is 0 without one.
void TVeskSharedInputData::Clear() {
  static_cast<TVeskSharedInputValues&>(*this) = TVeskSharedInputValues{};
  const TVeskAnalysisHost* model = Module ? Module->Model : nullptr;
  Draft = model ? model->GetProjectDraft() : 0;
}

// Converts in place, so it must run once per switch with the unit the values are really in.
// Ratios, counts and the water temperature have no project unit and are left alone. A new length
// or area field has to be added to its list here.
void TVeskSharedInputData::ConvertUnits(TVeskUnitSystem Old, TVeskUnitSystem New) {
  for (float* length : {&Draft, &Trim, &LengthOverSurface, &Lpp, &Beam, &Lwl, &Bwl, &LCB, &LCF, &TransomLocation,
                        &PropellerDiameter, &ThrusterDiameter, &BulbCogHeight, &BulbLocation})
    *length = ConvertLength(Old, New, *length);
  for (float* area : {&MidshipArea, &WaterplaneArea, &WettedSurface, &TransomArea, &ShaftArea, &RudderArea,
                      &BilgeKeelArea, &SkegArea, &ShaftBracketArea, &BossingArea, &HullBossingArea,
                      &StabilizerFinArea, &DomeArea, &BulbArea})
    *area = ConvertArea(Old, New, *area);
  Displacement = ConvertWeight(Old, New, Displacement);
  HalfEntranceAngle = 15.0f;
}

void TVeskSharedInputData::LoadBinary(TVeskFileBuffer& Buffer) {
  // Reading goes into a copy that is assigned after the last check, so a damaged record leaves the
  // current values intact.
  TVeskSharedInputValues read = *this;
  VisitRecord(read, [&Buffer](auto& Field) {
    using T = std::remove_reference_t<decltype(Field)>;
    if constexpr (std::is_same_v<T, bool>) {
      Buffer.ReadBoolean(Field);
    } else if constexpr (std::is_same_v<T, float>) {
      Buffer.ReadSingle(Field);
      CheckStoredValue(Field, "a resistance setting");
    } else if constexpr (std::is_same_v<T, uint8_t>) {
      // Byte-sized fields occupy a full 32-bit integer in the file, and the low byte is kept: a
      // stored 258 reads as 2.
      int32_t value = 0;
      Buffer.ReadInt32(value);
      Field = static_cast<uint8_t>(value & 0xFF);
    } else {
      Buffer.ReadInt32(Field);
    }
  });
  if (read.SternType >= SternTypeCount) throw EAnalysisReadError("Damaged file: unknown stern type.");
  // The centre of flotation is not stored, so it keeps its current value until the hull data is
  // retrieved again.
  read.LCF = LCF;
  static_cast<TVeskSharedInputValues&>(*this) = read;
}

void TVeskSharedInputData::SaveBinary(TVeskFileBuffer& Buffer) const {
  // VisitRecord hands out writable references, so a const object needs a copy to pass.
  TVeskSharedInputValues values = *this;
  VisitRecord(values, [&Buffer](auto& Field) {
    using T = std::remove_reference_t<decltype(Field)>;
    if constexpr (std::is_same_v<T, bool>) Buffer.WriteBoolean(Field);
    else if constexpr (std::is_same_v<T, float>) Buffer.WriteSingle(Field);
    else if constexpr (std::is_same_v<T, uint8_t>) Buffer.WriteInt32(Field);
    else Buffer.WriteInt32(Field);
  });
}

TVeskUnitSystem TVeskSharedInputData::Units() const {
  return Module && Module->Model ? Module->Model->GetUnits() : usMetric;
}

float TVeskSharedInputData::GetWaterDensity() const {
  return Module && Module->Model ? Module->Model->GetWaterDensity() : 1.025f;
}

// The volume is in project units, cubic feet for an imperial project. Metric formulas must scale
// it themselves.
float TVeskSharedInputData::GetVolume() const {
  const float Appendage = Module && Module->Model ? Module->Model->GetAppendageCoefficient() : 1.0f;
  return VolumeFromDisplacement(Units(), Displacement, GetWaterDensity(), Appendage);
}

// A fit in degrees Celsius and tonnes per cubic metre, giving square metres per second. At 15
// degrees and 1.025 it yields about 1.19e-6.
float TVeskSharedInputData::GetKinematicViscosity() const {
  const double T = WaterTemperature, Rho = GetWaterDensity();
  return static_cast<float>(1e-6 * (std::pow(T + 20, 1.72 * Rho - 2.202) * (43.4233 - 31.38 * Rho) + 4.7478 - 5.779 * Rho));
}

// Volume over waterline length times midship area. All three are in project units, so these
// cancel. Without a length or a midship section it is 0, which the Kaper formula treats as no
// data.
float TVeskSharedInputData::GetPrismaticCoefficient() const {
  const double Denominator = static_cast<double>(Lwl) * MidshipArea;
  return Denominator <= 1e-10 ? 0 : static_cast<float>(GetVolume() / Denominator);
}

float TVeskSharedInputData::GetWaterplaneCoefficient() const {
  const double Denominator = static_cast<double>(Lwl) * Bwl;
  return Denominator <= 1e-10 ? 0 : static_cast<float>(WaterplaneArea / Denominator);
}

// LCB is measured from the aft end and the percentage is positive forward of half length. With
// both lengths 10 and LCB 4.8 it is -2.
float TVeskSharedInputData::GetLCBPercent() const {
  return Lwl == 0 ? 0 : static_cast<float>((LCB - Lpp / 2.0) * 100 / Lwl);
}

// The same centre seen from the forward perpendicular: lengths of 10 and an LCB of 4.8 give 0.52.
float TVeskSharedInputData::GetLCBFromFppRatio() const {
  return Lwl == 0 ? 0 : static_cast<float>((static_cast<double>(Lpp) - LCB) / Lwl);
}

float TVeskSharedInputData::GetLCFFromFpp() const { return Lpp == 0 ? 0 : Lpp - LCF; }

// At Cp = 0.25 the correction's denominator vanishes and the run is taken as the
// part of the length the prismatic coefficient leaves.
float TVeskSharedInputData::GetRunLength() const {
  const double Cp = GetPrismaticCoefficient();
  // For Cp = 0.6 and a centre of buoyancy at -2 percent the denominator is 1.4 and the fraction
  // 0.4 - 0.051, about 0.35 of the waterline.
  const double Denominator = 4 * Cp - 1;
  const double Fraction =
      std::fabs(Denominator) < 1e-6 ? 1 - Cp : 1 - Cp + 0.06 * Cp * GetLCBPercent() / Denominator;
  const double Run = Fraction * Lwl;
  return Run > 0 ? static_cast<float>(Run) : 0;
}

// Holtrop and Mennen's estimate. A base of a power that is not positive (a form
// outside the regression) makes the product 0, so the angle ends at its limit
// instead of becoming undefined.
float TVeskSharedInputData::GetHalfEntranceAngle() const {
  double Angle = HalfEntranceAngle;
  if (EstimateEntranceAngle) {
    const double K = Units() == usImperial ? FeetInMetres : 1.0;
    const double L = Lwl * K, B = Bwl * K, Vm = GetVolume() * K * K * K;
    const double Cwp = GetWaterplaneCoefficient(), Cp = GetPrismaticCoefficient(), Lcb = GetLCBPercent();
    const double Lr = GetRunLength() * K;
    // Length and beam are divisors here, and a coefficient of 1 or more leaves nothing for the
    // estimate to work on, so the angle becomes 0.
    if (L < 1e-10 || B < 1e-10 || Cwp >= 1 || Cp >= 1) {
      Angle = 0;
    } else {
      const std::pair<double, double> Powers[] = {{L / B, 0.80856},
                                                  {1 - Cwp, 0.30484},
                                                  {1 - Cp - 0.0225 * Lcb, 0.6367},
                                                  {Lr / B, 0.34574},
                                                  {100 * Vm / (L * L * L), 0.16302}};
      double Product = 1;
      for (const auto& [Base, Exponent] : Powers) Product *= Base > 0 ? std::pow(Base, Exponent) : 0;
      // A product of 2 gives 1 + 89 * 0.135, about 13 degrees. A product of 0 gives 90, which the
      // limit below lowers to 89.99.
      Angle = 1 + 89 * std::exp(-Product);
    }
  }
  if (!(Angle >= 0)) return 0;  // also NaN
  return static_cast<float>(std::min(Angle, 89.99));
}

// Measures the immersed part of the cross-section at X, at the stored draft and trim. The module,
// its model and the craft must exist: RetrieveHullData checks this before calling.
void TVeskSharedInputData::SectionArea(float X, float& Area, T3DCoordinate& Centroid) const {
  TVeskCraft& Craft = *Module->Model->GetCraft();
  // Has to outlive the area calculation, which is handed a pointer to its sections.
  const TVeskFloodedTanks Flooded(Craft);
  TVeskIntersection Section(&Craft);
  Section.IntersectionType = fiStation;
  Section.UseHydrostaticLayers = true;
  Section.BothSides = true;  // as the hydrostatics cut their sections
  // The plane's normal runs along the ship, and the offset -X puts it at x = X.
  Section.Plane = SetPlane(1, 0, 0, -X);
  TVeskHydrostaticCalc Calc(&Craft);
  Calc.SetDraft(Draft);
  Calc.SetTrim(Trim);
  float Moments[2] = {0, 0};
  Area = 0;
  Section.CalculateNetArea(Calc.GetWaterlinePlane(), Area, &Calc, &Flooded.Sections(), Moments, Centroid);
  // The centroid is turned back into ship axes because the caller stores its Z as the height of
  // the bulb's centre.
  Centroid = Calc.EarthToShip(Centroid);
}

// Refreshes the inputs in three independent parts, each behind its own switch: values whose switch
// is off stay as entered. Draft and Trim are inputs to all three and must be set beforehand.
void TVeskSharedInputData::RetrieveHullData() {
  TVeskAnalysisHost* Model = Module ? Module->Model : nullptr;
  if (!Model || !Model->GetCraft()) return;
  if (ExtractFromModel) {
    TVeskHydrostaticCalc Calc(Model->GetCraft());
    Calc.SetDraft(Draft);
    Calc.SetTrim(Trim);
    // The resistance formulas assume an upright hull.
    Calc.SetHeelingAngle(0);
    Calc.Calculate();
    const TVeskHydrostaticsData& D = Calc.Data;
    LengthOverSurface = D.SubmergedMax.X - D.SubmergedMin.X;
    Lwl = D.LengthWaterline;
    Bwl = D.BeamWaterline;
    Displacement = D.Displacement;
    MidshipArea = D.MidshipArea;
    WaterplaneArea = D.WaterplaneArea;
    LCF = D.CenterOfFloatation.X;
    WettedSurface = D.WettedSurface;
    LCB = D.CenterOfBuoyancy.X;
    // This measured angle takes effect when EstimateEntranceAngle is off: otherwise
    // GetHalfEntranceAngle replaces it with the regression.
    HalfEntranceAngle = D.EntranceAngle;
    // Perpendicular length and beam come from the project settings, not from the calculated
    // waterline.
    Lpp = Model->GetProjectLength();
    Beam = Model->GetProjectBeam();
  }
  T3DCoordinate Centroid{};
  if (ExtractTransomData) SectionArea(TransomLocation, TransomArea, Centroid);
  if (ExtractBulbData) {
    SectionArea(BulbLocation, BulbArea, Centroid);
    BulbCogHeight = Centroid.Z;
  }
}

// ---- display ------------------------------------------------------------------------------

void TVeskResistanceDisplay::Clear() {
  // Mode selects the curve: 0 is the resistance, 1 the effective power and 2 the delivered power.
  Mode = 0;
  ShowDatapoints = true;
  Reserved = 1;
}

bool TVeskResistanceDisplay::IsImperial() const {
  return Module && Module->Model && Module->Model->GetUnits() == usImperial;
}

void TVeskResistanceDisplay::LoadBinary(TVeskFileBuffer& Buffer) {
  int32_t mode = 0, reserved = 0;
  bool show = false;
  Buffer.ReadInt32(mode);
  Buffer.ReadBoolean(show);
  Buffer.ReadInt32(reserved);
  // The check looks at the low byte, the part that is kept, and comes before the first assignment,
  // so a rejected record changes nothing.
  if ((mode & 0xFF) > 2) throw EAnalysisReadError("Damaged file: unknown kind of resistance curve.");
  Mode = static_cast<uint8_t>(mode & 0xFF);
  ShowDatapoints = show;
  Reserved = static_cast<uint8_t>(reserved & 0xFF);
}

void TVeskResistanceDisplay::SaveBinary(TVeskFileBuffer& Buffer) const {
  Buffer.WriteInt32(Mode);
  Buffer.WriteBoolean(ShowDatapoints);
  Buffer.WriteInt32(Reserved);
}

// ---- module -------------------------------------------------------------------------------

TVeskResistanceModule::TVeskResistanceModule(TVeskAnalysisHost* AModel)
    : Model(AModel),
      Display(this),
      InputData(this),
      DelftSeries98(this),
      HollenBach(this),
      HoltropMennen(this),
      Kaper(this),
      Oortmerssen(this) {
  // Clearing reads the project draft through Model, so it waits until the members exist.
  Clear();
}

TVeskResistanceModule::~TVeskResistanceModule() = default;

void TVeskResistanceModule::Clear() {
  Speed = 10;
  StartSpeed = 0;
  EndSpeed = 20;
  SpeedStep = 1;
  Display.Clear();
  InputData.Clear();
  for (TVeskResistanceBase* method :
       std::initializer_list<TVeskResistanceBase*>{&DelftSeries98, &HollenBach, &HoltropMennen, &Kaper, &Oortmerssen})
    method->Clear();
}

void TVeskResistanceModule::SetStartSpeed(float Value) {
  if (std::fabs(Value - StartSpeed) > 1e-4f) StartSpeed = Value;
}

void TVeskResistanceModule::SetEndSpeed(float Value) {
  if (std::fabs(Value - EndSpeed) > 1e-4f) EndSpeed = Value;
}

// The lower limit of 0.01 knots keeps a zero or negative step from stalling the sweep.
void TVeskResistanceModule::SetSpeedStep(float Value) {
  Value = std::max(Value, 0.01f);
  if (std::fabs(Value - SpeedStep) > 1e-4f) SpeedStep = Value;
}

// Precision follows the size of the displacement. Pounds are much larger numbers than kilonewtons,
// so imperial results drop two decimals, but not below none.
int32_t TVeskResistanceModule::ResultDecimals() const {
  const int32_t d = AutoDecimals(InputData.Displacement) + 1;
  return Display.IsImperial() ? std::max(d - 2, 0) : d;
}

int32_t TVeskResistanceModule::PowerDecimals() const { return std::max(ResultDecimals() - 1, 0); }

// The method records hold a factor, a switch and a speed in knots, none of which depends on the
// project's units.
void TVeskResistanceModule::ConvertUnits(TVeskUnitSystem Old, TVeskUnitSystem New) { InputData.ConvertUnits(Old, New); }

// Writes each speed into ASpeed before calling Visit, so the caller passes the very field its
// formulas read. From 0 to 20 in steps of 1 this makes 21 visits, provided MaxSpeedPoints allows
// as many.
void TVeskResistanceModule::ForEachSpeed(float& ASpeed, const std::function<void()>& Visit) const {
  const float Step = std::max(SpeedStep, 0.01f);
  ASpeed = StartSpeed;
  for (int Points = 0; Points < MaxSpeedPoints; ++Points) {
    // The end speed itself is included, with a tolerance for rounding that adds up over the steps.
    // A step of 3 towards 20 stops after 18, and a start beyond the end visits nothing.
    if (ASpeed >= EndSpeed && std::fabs(ASpeed - EndSpeed) >= 1e-4f) return;
    Visit();
    const float Next = ASpeed + Step;
    // At very large speeds the step can vanish in float rounding. Without this test the same point
    // would repeat up to the limit.
    if (!(Next > ASpeed)) return;
    ASpeed = Next;
  }
}

std::unique_ptr<Bitmap> TVeskResistanceModule::CreateGraphBitmap(int Width, int Height) {
  TVeskGraph Graph;
  Graph.SetWidth(Width);
  Graph.SetHeight(Height);
  Graph.GetOptions().SetTitle(Userstring(272));
  Graph.GetXAxis(0)->Title = Userstring(273) + " " + "[knots]";
  TVeskGraphAxis& YAxis = *Graph.GetYAxis(0);
  switch (Display.Mode) {
    case 1: YAxis.Title = Userstring(526) + " " + PowerUnitText(Model->GetUnits()); break;
    case 2: YAxis.Title = Userstring(527) + " " + PowerUnitText(Model->GetUnits()); break;
    default:
      YAxis.Title = Userstring(272) + " " + (Display.IsImperial() ? "[" + Userstring(529) + "]" : Userstring(525));
  }
  // Every method record has its series, so the evaluated ones keep their colours
  // and markers.
  TVeskResistanceBase* const Methods[] = {&HoltropMennen, &HollenBach, &Oortmerssen, &DelftSeries98, &Kaper};
  TVeskGraphSeries* Series[5];
  for (int I = 0; I < 5; ++I) {
    Series[I] = TVeskGraphSeries::Create(Graph);
    Series[I]->Name = Methods[I]->GetDescription();
    Series[I]->ShowName = true;
    Series[I]->ShowMarkers = Display.ShowDatapoints;
    Series[I]->Visible = Methods[I]->Enabled;
  }
  ForEachSpeed(Speed, [&] {
    // These are the positions of Delft and Kaper in Methods, so reordering that array means
    // changing them too. The other series get no points.
    for (int I : {3, 4}) {
      TVeskResistanceBase& Method = *Methods[I];
      if (!Method.Enabled) continue;
      // The sweep runs on the module's Speed, and the method's formulas read their own, so it must
      // be copied before the value is calculated.
      Method.Speed = Speed;
      const float Value = Display.Mode == 1   ? Method.GetEffectivePower()
                          : Display.Mode == 2 ? Method.GetDeliveredPower()
                                              : Method.ForceInUnits(Method.GetTotalResistance());
      // Speeds outside a method's range are left out, so its curve ends there instead of dropping
      // to zero.
      if (Method.IsValid(Speed)) Series[I]->AddPoint(Speed, Value);
    }
  });
  return Graph.RenderBitmap();
}

// The leading colons select the free function. Without them the name would find this member.
void TVeskResistanceModule::ShowReport(const TVeskShowReport& Show) { ::ShowReport(CreateReport(), Show); }

TVeskReport TVeskResistanceModule::CreateReport() {
  TVeskReport Report;
  Report.Title = Userstring(528);
  Report.Lines = {"<html>", "<body>"};
  if (DelftSeries98.Enabled) DelftSeries98.WriteReport(Report.Lines);
  if (Kaper.Enabled) Kaper.WriteReport(Report.Lines);
  Report.Lines.push_back("<center>");
  // The picture is drawn at twice the size it is shown at, 1260 by 920 against 630 by 460.
  AddReportPicture(Report, CreateGraphBitmap(1260, 920), "Resistance curve", 630, 460);
  for (const char* Line : {"</center>", "<br><br>", "</body>", "</html>"}) Report.Lines.push_back(Line);
  return Report;
}

void TVeskResistanceModule::LoadBinary(TVeskFileBuffer& Buffer) {
  // The scratch module starts as a copy of this one because older versions store neither the
  // display nor the Delft record, and those keep their current values. If reading throws, the
  // final copy does not happen and this module is unchanged.
  TVeskResistanceModule read(Model);
  read.CopyFrom(*this);
  read.ReadSection(Buffer);
  CopyFrom(read);
}

// Fills this object directly and can leave it half read when it throws, so LoadBinary calls it on
// the scratch module. The sequence must stay equal to SaveBinary's.
void TVeskResistanceModule::ReadSection(TVeskFileBuffer& Buffer) {
  const bool withDelft = Buffer.Version() >= fv313;
  for (float* speed : {&StartSpeed, &EndSpeed, &SpeedStep}) {
    Buffer.ReadSingle(*speed);
    CheckStoredValue(*speed, "a resistance speed");
  }
  if (withDelft) Display.LoadBinary(Buffer);
  InputData.LoadBinary(Buffer);
  HoltropMennen.LoadBinary(Buffer);
  HollenBach.LoadBinary(Buffer);
  Oortmerssen.LoadBinary(Buffer);
  if (withDelft) DelftSeries98.LoadBinary(Buffer);
  Kaper.LoadBinary(Buffer);
}

void TVeskResistanceModule::SaveBinary(TVeskFileBuffer& Buffer) const {
  // The layout follows the version of the buffer being written. Below fv313 the display and Delft
  // settings are not saved.
  const bool withDelft = Buffer.Version() >= fv313;
  Buffer.WriteSingle(StartSpeed);
  Buffer.WriteSingle(EndSpeed);
  Buffer.WriteSingle(SpeedStep);
  if (withDelft) Display.SaveBinary(Buffer);
  InputData.SaveBinary(Buffer);
  HoltropMennen.SaveBinary(Buffer);
  HollenBach.SaveBinary(Buffer);
  Oortmerssen.SaveBinary(Buffer);
  if (withDelft) DelftSeries98.SaveBinary(Buffer);
  Kaper.SaveBinary(Buffer);
}

// Copies field by field because the display, the input data and the methods hold a Module pointer
// that must keep naming their own module. LoadBinary hands over its result this way, so a new
// stored field missing here would be lost on loading.
void TVeskResistanceModule::CopyFrom(const TVeskResistanceModule& Source) {
  Speed = Source.Speed;
  StartSpeed = Source.StartSpeed;
  EndSpeed = Source.EndSpeed;
  SpeedStep = Source.SpeedStep;
  Display.Mode = Source.Display.Mode;
  Display.ShowDatapoints = Source.Display.ShowDatapoints;
  Display.Reserved = Source.Display.Reserved;
  static_cast<TVeskSharedInputValues&>(InputData) = Source.InputData;
  // Both arrays must list the methods in the same order, since the loop pairs them by position.
  TVeskResistanceBase* target[] = {&DelftSeries98, &HollenBach, &HoltropMennen, &Kaper, &Oortmerssen};
  const TVeskResistanceBase* source[] = {&Source.DelftSeries98, &Source.HollenBach, &Source.HoltropMennen,
                                         &Source.Kaper, &Source.Oortmerssen};
  for (int i = 0; i < 5; ++i) {
    target[i]->Speed = source[i]->Speed;
    target[i]->Enabled = source[i]->Enabled;
    target[i]->Factor = source[i]->Factor;
  }
}
