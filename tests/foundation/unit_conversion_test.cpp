/*
 * Checks conversion between metric and imperial units, the unit names, and the weight and volume
 * formulas built on them. Converters and name functions are passed as table entries to
 * parameterized tests, so one set of checks covers each quantity. Invalid unit systems are tried
 * as well, and their exact error texts are compared. The fixtures call ReleaseLanguage first
 * because the expected names and messages are the English ones.
 */
#include "foundation/unit_conversion.h"

#include <gtest/gtest.h>

#include <functional>

#include "foundation/language_file.h"

namespace {

// Values that are neither usMetric nor usImperial, used to reach the error paths.
const TVeskUnitSystem Unknown2 = static_cast<TVeskUnitSystem>(2);
const TVeskUnitSystem Unknown7 = static_cast<TVeskUnitSystem>(7);

using TConverter = float (*)(TVeskUnitSystem, TVeskUnitSystem, float);

// Function must throw EUnitConversionError with exactly this text. An exception of another type
// passes through and fails the test.
template <class Call>
void ExpectUnitError(Call Function, const std::string& Message) {
  try {
    Function();
    ADD_FAILURE() << "no exception, expected " << Message;
  } catch (const EUnitConversionError& error) {
    EXPECT_EQ(error.what(), Message);
  }
}

// Both directions are given separately, so a wrong factor cannot hide behind its own reciprocal.
// They stay in long double and are rounded to float once, at the comparison.
struct TConversionCase {
  const char* Name;
  TConverter Convert;
  long double ImperialPerMetric;  // the imperial value of 1 metric unit
  long double MetricPerImperial;  // the metric value of 1 imperial unit
};

void PrintTo(const TConversionCase& Case, std::ostream* Out) { *Out << Case.Name; }

class Conversion : public ::testing::TestWithParam<TConversionCase> {
protected:
  void SetUp() override { ReleaseLanguage(); }
};

TEST_P(Conversion, FactorsAreTheProgramsOwn) {
  const TConversionCase& c = GetParam();
  // Converting 1 exposes the factor itself, and the comparison is exact, so a change in its last
  // float digit is noticed.
  EXPECT_EQ(c.Convert(usMetric, usImperial, 1.0f), static_cast<float>(c.ImperialPerMetric));
  EXPECT_EQ(c.Convert(usImperial, usMetric, 1.0f), static_cast<float>(c.MetricPerImperial));
}

TEST_P(Conversion, RoundTripsBetweenTheSystems) {
  const TConversionCase& c = GetParam();
  // The tolerance scales with the value: about 3.7e-4 for 1234.5, and zero for 0, which must come
  // back exactly.
  for (float value : {0.0f, 1.0f, -2.5f, 0.125f, 1234.5f, 1.0e6f}) {
    const float imperial = c.Convert(usMetric, usImperial, value);
    EXPECT_NEAR(c.Convert(usImperial, usMetric, imperial), value, std::abs(value) * 3e-7f) << value;
    const float metric = c.Convert(usImperial, usMetric, value);
    EXPECT_NEAR(c.Convert(usMetric, usImperial, metric), value, std::abs(value) * 3e-7f) << value;
  }
}

TEST_P(Conversion, EqualSystemsAreNotChecked) {
  const TConversionCase& c = GetParam();
  // With equal systems the value is returned before either system is looked at, so even an unknown
  // one gives 5 instead of an exception.
  for (TVeskUnitSystem units : {usMetric, usImperial, Unknown2, Unknown7})
    EXPECT_EQ(c.Convert(units, units, 5.0f), 5.0f);
}

// One side is a known system in each call, so the message shows which argument was rejected.
TEST_P(Conversion, UnknownSystemsRaise) {
  const TConversionCase& c = GetParam();
  ExpectUnitError([&] { c.Convert(usMetric, Unknown2, 1.0f); }, "Unknown output unit type");
  ExpectUnitError([&] { c.Convert(usImperial, Unknown7, 1.0f); }, "Unknown output unit type");
  ExpectUnitError([&] { c.Convert(Unknown2, usMetric, 1.0f); }, "Unknown input unit type");
  ExpectUnitError([&] { c.Convert(Unknown7, usImperial, 1.0f); }, "Unknown input unit type");
}

constexpr long double Foot = 0.304801L;
constexpr long double Pound = 0.4535924L;

INSTANTIATE_TEST_SUITE_P(
    Quantities, Conversion,
    ::testing::Values(
        TConversionCase{"Length", ConvertLength, 1.0L / Foot, Foot},
        TConversionCase{"Area", ConvertArea, 1.0L / 0.092903649601L, Foot * Foot},
        TConversionCase{"Weight", ConvertWeight, 1.0L / 1.016046976L, 1.016046976L},
        TConversionCase{"Mass", ConvertMass, 1.0L / Pound, Pound},
        TConversionCase{"Density", ConvertDensity, 62.428570897648L, 1.0L / 62.428570897648L},
        TConversionCase{"AreaDensity", ConvertAreaDensity, Foot * Foot / Pound,
                        Pound / 0.092903649601L}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(UnitConversion, FootIsNotTheInternationalFoot) {
  // The Single argument is not exactly 0.304801, so "1" is within a rounding.
  EXPECT_FLOAT_EQ(ConvertLength(usMetric, usImperial, 0.304801f), 1.0f);
  // The two foot lengths differ by 1e-6, far more than the float spacing near 0.3, so an exact
  // comparison can tell them apart.
  EXPECT_EQ(ConvertLength(usImperial, usMetric, 1.0f), 0.304801f);
  EXPECT_NE(ConvertLength(usImperial, usMetric, 1.0f), 0.3048f);
  EXPECT_FLOAT_EQ(ConvertArea(usMetric, usImperial, 0.092903649601f), 1.0f);
  EXPECT_EQ(ConvertMass(Unknown2, Unknown2, 5.0f), 5.0f);
}

// Text holds the function under test; Metric and Imperial are the names it must return for the two
// systems.
struct TNameCase {
  const char* Name;
  std::function<std::string(TVeskUnitSystem)> Text;
  const char* Metric;
  const char* Imperial;
};

void PrintTo(const TNameCase& Case, std::ostream* Out) { *Out << Case.Name; }

class UnitNames : public ::testing::TestWithParam<TNameCase> {
protected:
  void SetUp() override { ReleaseLanguage(); }
};

TEST_P(UnitNames, PerSystem) {
  const TNameCase& c = GetParam();
  EXPECT_EQ(c.Text(usMetric), c.Metric);
  EXPECT_EQ(c.Text(usImperial), c.Imperial);
  ExpectUnitError([&] { c.Text(Unknown2); }, "Unknown unit type!");
}

// The spelling is not uniform: areas and inertias carry a caret, as in "m^2", while volumes do
// not, as in "m3". Angle has the same name in both systems.
INSTANTIATE_TEST_SUITE_P(
    Plain, UnitNames,
    ::testing::Values(TNameCase{"Length", LengthUnitText, "m", "ft"},
                      TNameCase{"SmallLength", SmallLengthUnitText, "mm", "Inch"},
                      TNameCase{"Area", AreaUnitText, "m^2", "ft^2"},
                      TNameCase{"Volume", VolumeUnitText, "m3", "ft3"},
                      TNameCase{"Inertia", InertiaUnitText, "m^4", "ft^4"},
                      TNameCase{"Weight", WeightUnitText, "tonnes", "tons"},
                      TNameCase{"Mass", MassUnitText, "kg", "lbs"},
                      TNameCase{"Density", DensityUnitText, "t/m^3", "lbs/ft^3"},
                      TNameCase{"AreaDensity", AreaDensityUnitText, "kg/m^2", "lbs/ft^2"},
                      TNameCase{"TrimMoment", TrimMomentUnitText, "tonm/cm", "tonft/inch"},
                      TNameCase{"GZArea", GZAreaUnitText, "mrad", "ftrad"},
                      TNameCase{"Angle", AngleUnitText, "Degr.", "Degr."},
                      TNameCase{"System", UnitSystemName, "Metric", "Imperial"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The HTML names are the plain ones in italic tags. The separate prefix lets the same test names,
// such as Length, appear in both suites.
INSTANTIATE_TEST_SUITE_P(
    Html, UnitNames,
    ::testing::Values(TNameCase{"Length", LengthUnitHTML, "<i>m</i>", "<i>ft</i>"},
                      TNameCase{"Area", AreaUnitHTML, "<i>m^2</i>", "<i>ft^2</i>"},
                      TNameCase{"Volume", VolumeUnitHTML, "<i>m3</i>", "<i>ft3</i>"},
                      TNameCase{"Inertia", InertiaUnitHTML, "<i>m^4</i>", "<i>ft^4</i>"},
                      TNameCase{"Weight", WeightUnitHTML, "<i>tonnes</i>", "<i>tons</i>"},
                      TNameCase{"TrimMoment", TrimMomentUnitHTML, "<i>tonm/cm</i>",
                                "<i>tonft/inch</i>"},
                      TNameCase{"GZArea", GZAreaUnitHTML, "<i>mrad</i>", "<i>ftrad</i>"},
                      TNameCase{"Angle", AngleUnitHTML, "<i>Degr.</i>", "<i>Degr.</i>"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// No exception is expected for an unknown system here, unlike the other name functions.
TEST(UnitConversion, PowerUnitIgnoresTheSystem) {
  for (TVeskUnitSystem units : {usMetric, usImperial, Unknown7}) EXPECT_EQ(PowerUnitText(units), "kW");
}

TEST(UnitConversion, WeightsFromVolumes) {
  ReleaseLanguage();
  EXPECT_FLOAT_EQ(DensityInUnits(usMetric, 1.025f), 1.025f);
  EXPECT_NEAR(DensityInUnits(usImperial, 1.0f), 62.4285709f, 1e-5f);
  // 35.9 ft3 * 1.025 * 62.42857 gives about 2297.2 pounds, and divided by 2240 that is 1.0255
  // tons.
  EXPECT_NEAR(WeightFromVolume(usImperial, 35.9f, 1.025f), 1.0255f, 1e-4f);
  EXPECT_FLOAT_EQ(WeightFromVolume(usMetric, 10.0f, 1.025f), 10.25f);
  // The last argument is a further factor on the weight: 10 * 1.025 * 1.002 = 10.2705.
  EXPECT_FLOAT_EQ(DisplacementFromVolume(usMetric, 10.0f, 1.025f, 1.002f), 10.2705f);
  // The inverse functions must undo the forward ones in both systems, with and without the extra
  // factor.
  for (TVeskUnitSystem units : {usMetric, usImperial}) {
    const float weight = WeightFromVolume(units, 123.4f, 1.025f);
    EXPECT_FLOAT_EQ(VolumeFromWeight(units, weight, 1.025f), 123.4f) << int(units);
    const float displacement = DisplacementFromVolume(units, 123.4f, 1.025f, 1.006f);
    EXPECT_FLOAT_EQ(VolumeFromDisplacement(units, displacement, 1.025f, 1.006f), 123.4f)
        << int(units);
  }
  // A zero factor would mean dividing by zero; the result is defined as 0 instead.
  EXPECT_EQ(VolumeFromDisplacement(usMetric, 100.0f, 1.025f, 0.0f), 0.0f);
  // No water, no volume: not infinity.
  EXPECT_EQ(VolumeFromWeight(usImperial, 100.0f, 0.0f), 0.0f);
  ExpectUnitError([] { DensityInUnits(Unknown2, 1.0f); }, "Unknown unit type!");
  ExpectUnitError([] { WeightFromVolume(Unknown2, 1.0f, 1.0f); }, "Unknown unit type!");
  ExpectUnitError([] { VolumeFromWeight(Unknown7, 1.0f, 1.0f); }, "Unknown unit type!");
}

TEST(UnitConversion, PoundsAndNewtons) {
  // One pound is 0.4535924 kg, and times 9.81 that is about 4.44974 N.
  EXPECT_FLOAT_EQ(PoundsToNewton(1.0f), static_cast<float>(0.4535924L * 9.81L));
  EXPECT_FLOAT_EQ(NewtonToPounds(PoundsToNewton(250.0f)), 250.0f);
}

}  // namespace
