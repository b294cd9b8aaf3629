#include "foundation/unit_conversion.h"

#include "foundation/html_writer.h"
#include "foundation/user_strings.h"

namespace {

[[noreturn]] void UnknownUnitType() { throw EUnitConversionError(Userstring(410)); }

std::string Pick(TVeskUnitSystem Units, const char* Metric, const char* Imperial) {
  switch (Units) {
    case usMetric: return Metric;
    case usImperial: return Imperial;
  }
  UnknownUnitType();
}

void CheckUnits(TVeskUnitSystem Units) {
  if (Units != usMetric && Units != usImperial) UnknownUnitType();
}

// The two directions are separate expressions, not a factor and its inverse, so
// that each rounds exactly as the program always has.
template <class ToImperial, class ToMetric>
float Convert(TVeskUnitSystem From, TVeskUnitSystem To, float Value, ToImperial MetricToImperial,
              ToMetric ImperialToMetric) {
  if (From == To) return Value;
  if (From == usMetric) {
    if (To != usImperial) throw EUnitConversionError("Unknown output unit type");
    return static_cast<float>(MetricToImperial(static_cast<long double>(Value)));
  }
  if (From == usImperial) {
    if (To != usMetric) throw EUnitConversionError("Unknown output unit type");
    return static_cast<float>(ImperialToMetric(static_cast<long double>(Value)));
  }
  throw EUnitConversionError("Unknown input unit type");
}

}  // namespace

std::string UnitSystemName(TVeskUnitSystem Units) {
  CheckUnits(Units);
  return Userstring(Units == usMetric ? 602 : 603);
}

std::string LengthUnitText(TVeskUnitSystem Units) { return Pick(Units, "m", "ft"); }
std::string SmallLengthUnitText(TVeskUnitSystem Units) { return Pick(Units, "mm", "Inch"); }
std::string AreaUnitText(TVeskUnitSystem Units) { return Pick(Units, "m^2", "ft^2"); }
std::string VolumeUnitText(TVeskUnitSystem Units) { return Pick(Units, "m3", "ft3"); }
std::string InertiaUnitText(TVeskUnitSystem Units) { return Pick(Units, "m^4", "ft^4"); }
std::string WeightUnitText(TVeskUnitSystem Units) { return Pick(Units, "tonnes", "tons"); }
std::string MassUnitText(TVeskUnitSystem Units) { return Pick(Units, "kg", "lbs"); }
std::string DensityUnitText(TVeskUnitSystem Units) { return Pick(Units, "t/m^3", "lbs/ft^3"); }
std::string AreaDensityUnitText(TVeskUnitSystem Units) {
  return Pick(Units, "kg/m^2", "lbs/ft^2");
}
std::string TrimMomentUnitText(TVeskUnitSystem Units) {
  return Pick(Units, "tonm/cm", "tonft/inch");
}
std::string GZAreaUnitText(TVeskUnitSystem Units) { return Pick(Units, "mrad", "ftrad"); }
std::string AngleUnitText(TVeskUnitSystem Units) { return Pick(Units, "Degr.", "Degr."); }
std::string PowerUnitText(TVeskUnitSystem) { return "kW"; }

std::string LengthUnitHTML(TVeskUnitSystem Units) { return HTMLItalic(LengthUnitText(Units)); }
std::string AreaUnitHTML(TVeskUnitSystem Units) { return HTMLItalic(AreaUnitText(Units)); }
std::string VolumeUnitHTML(TVeskUnitSystem Units) { return HTMLItalic(VolumeUnitText(Units)); }
std::string InertiaUnitHTML(TVeskUnitSystem Units) { return HTMLItalic(InertiaUnitText(Units)); }
std::string WeightUnitHTML(TVeskUnitSystem Units) { return HTMLItalic(WeightUnitText(Units)); }
std::string TrimMomentUnitHTML(TVeskUnitSystem Units) {
  return HTMLItalic(TrimMomentUnitText(Units));
}
std::string GZAreaUnitHTML(TVeskUnitSystem Units) { return HTMLItalic(GZAreaUnitText(Units)); }
std::string AngleUnitHTML(TVeskUnitSystem Units) { return HTMLItalic(AngleUnitText(Units)); }

float ConvertLength(TVeskUnitSystem From, TVeskUnitSystem To, float Value) {
  return Convert(
      From, To, Value, [](long double V) { return V / MetresPerFoot; },
      [](long double V) { return V * MetresPerFoot; });
}

float ConvertArea(TVeskUnitSystem From, TVeskUnitSystem To, float Value) {
  return Convert(
      From, To, Value, [](long double V) { return V / SquareMetresPerSquareFoot; },
      [](long double V) { return V * MetresPerFoot * MetresPerFoot; });
}

float ConvertWeight(TVeskUnitSystem From, TVeskUnitSystem To, float Value) {
  return Convert(
      From, To, Value, [](long double V) { return V / TonnesPerLongTon; },
      [](long double V) { return V * TonnesPerLongTon; });
}

float ConvertMass(TVeskUnitSystem From, TVeskUnitSystem To, float Value) {
  return Convert(
      From, To, Value, [](long double V) { return V / KilogramsPerPound; },
      [](long double V) { return V * KilogramsPerPound; });
}

float ConvertDensity(TVeskUnitSystem From, TVeskUnitSystem To, float Value) {
  return Convert(
      From, To, Value, [](long double V) { return V * DensityFactor; },
      [](long double V) { return V / DensityFactor; });
}

float ConvertAreaDensity(TVeskUnitSystem From, TVeskUnitSystem To, float Value) {
  return Convert(
      From, To, Value,
      [](long double V) { return V * MetresPerFoot * MetresPerFoot / KilogramsPerPound; },
      [](long double V) { return V * KilogramsPerPound / SquareMetresPerSquareFoot; });
}

float DensityInUnits(TVeskUnitSystem Units, float Density) {
  CheckUnits(Units);
  if (Units == usMetric) return Density;
  return static_cast<float>(static_cast<long double>(Density) * MetresPerFoot * MetresPerFoot * MetresPerFoot * 1000.0L /
                            KilogramsPerPound);
}

float WeightFromVolume(TVeskUnitSystem Units, float Volume, float Density) {
  long double weight = static_cast<long double>(Volume) * DensityInUnits(Units, Density);
  if (Units == usImperial) weight /= PoundsPerLongTon;
  return static_cast<float>(weight);
}

float VolumeFromWeight(TVeskUnitSystem Units, float Weight, float Density) {
  const float density = DensityInUnits(Units, Density);
  // A density of nothing holds no weight; dividing would give infinity or NaN.
  if (density == 0.0f) return 0.0f;
  long double weight = Weight;
  if (Units == usImperial) weight *= PoundsPerLongTon;
  return static_cast<float>(weight / density);
}

float DisplacementFromVolume(TVeskUnitSystem Units, float Volume, float Density,
                             float AppendageCoefficient) {
  const float volume = static_cast<float>(static_cast<long double>(Volume) * AppendageCoefficient);
  return WeightFromVolume(Units, volume, Density);
}

float VolumeFromDisplacement(TVeskUnitSystem Units, float Weight, float Density,
                             float AppendageCoefficient) {
  if (AppendageCoefficient == 0.0f) return 0.0f;
  const long double volume = VolumeFromWeight(Units, Weight, Density);
  return static_cast<float>(volume / AppendageCoefficient);
}

float PoundsToNewton(float X) {
  return static_cast<float>(static_cast<long double>(X) * KilogramsPerPound * Gravity);
}

float NewtonToPounds(float X) {
  return static_cast<float>(static_cast<long double>(X) / Gravity / KilogramsPerPound);
}
