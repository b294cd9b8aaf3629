#pragma once
// The two unit systems of a project: unit names for display and reports, and the
// conversion of values between the systems. The factors are the program's own
// (a foot of 0.304801 m, not 0.3048): stored designs depend on them, so they stay.

#include <cstdint>
#include <stdexcept>
#include <string>

enum TVeskUnitSystem : uint8_t { usMetric = 0, usImperial = 1 };

// Raised for a unit-system value other than usMetric and usImperial.
class EUnitConversionError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

inline constexpr long double MetresPerFoot = 0.304801L;
inline constexpr long double SquareMetresPerSquareFoot = 0.092903649601L;
inline constexpr long double KilogramsPerPound = 0.4535924L;
inline constexpr long double TonnesPerLongTon = 1.016046976L;
inline constexpr long double PoundsPerLongTon = 2240.0L;
inline constexpr long double Gravity = 9.81L;  // m/s^2
// t/m^3 to lbs/ft^3 as the density converter uses it.
inline constexpr long double DensityFactor = 62.428570897648L;

// "Metric" or "Imperial" in the current language.
std::string UnitSystemName(TVeskUnitSystem Units);

// Unit names; an unknown system raises "Unknown unit type!" in the current
// language, except for the power unit, which is kW in both systems.
std::string LengthUnitText(TVeskUnitSystem Units);
std::string SmallLengthUnitText(TVeskUnitSystem Units);  // plate thickness
std::string AreaUnitText(TVeskUnitSystem Units);
std::string VolumeUnitText(TVeskUnitSystem Units);
std::string InertiaUnitText(TVeskUnitSystem Units);  // moment of inertia of an area
std::string WeightUnitText(TVeskUnitSystem Units);
std::string MassUnitText(TVeskUnitSystem Units);
std::string DensityUnitText(TVeskUnitSystem Units);
std::string AreaDensityUnitText(TVeskUnitSystem Units);
std::string TrimMomentUnitText(TVeskUnitSystem Units);
std::string GZAreaUnitText(TVeskUnitSystem Units);  // area under a righting-lever curve
std::string AngleUnitText(TVeskUnitSystem Units);
std::string PowerUnitText(TVeskUnitSystem Units);

// The plain names in italics for reports.
std::string LengthUnitHTML(TVeskUnitSystem Units);
std::string AreaUnitHTML(TVeskUnitSystem Units);
std::string VolumeUnitHTML(TVeskUnitSystem Units);
std::string InertiaUnitHTML(TVeskUnitSystem Units);
std::string WeightUnitHTML(TVeskUnitSystem Units);
std::string TrimMomentUnitHTML(TVeskUnitSystem Units);
std::string GZAreaUnitHTML(TVeskUnitSystem Units);
std::string AngleUnitHTML(TVeskUnitSystem Units);

// Value in From's units expressed in To's. Equal systems return Value as it is,
// whatever they are; otherwise an unknown From raises "Unknown input unit type"
// and an unknown To "Unknown output unit type".
float ConvertLength(TVeskUnitSystem From, TVeskUnitSystem To, float Value);
float ConvertArea(TVeskUnitSystem From, TVeskUnitSystem To, float Value);
float ConvertWeight(TVeskUnitSystem From, TVeskUnitSystem To, float Value);  // tonnes, long tons
float ConvertMass(TVeskUnitSystem From, TVeskUnitSystem To, float Value);    // kg, lbs
float ConvertDensity(TVeskUnitSystem From, TVeskUnitSystem To, float Value);
float ConvertAreaDensity(TVeskUnitSystem From, TVeskUnitSystem To, float Value);

// Densities are always given in t/m^3; weights and volumes are in Units.
float DensityInUnits(TVeskUnitSystem Units, float Density);
float WeightFromVolume(TVeskUnitSystem Units, float Volume, float Density);
float VolumeFromWeight(TVeskUnitSystem Units, float Weight, float Density);
float DisplacementFromVolume(TVeskUnitSystem Units, float Volume, float Density,
                             float AppendageCoefficient);
float VolumeFromDisplacement(TVeskUnitSystem Units, float Weight, float Density,
                             float AppendageCoefficient);

float PoundsToNewton(float X);
float NewtonToPounds(float X);
