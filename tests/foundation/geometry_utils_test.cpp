#include "foundation/geometry_utils.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "support/scripted_messages.h"

namespace {

const T3DCoordinate P1{0, 0, 0}, P2{2, 0, 0}, P3{0, 2, 0};

void ExpectPoint(const T3DCoordinate& Actual, const T3DCoordinate& Expected) {
  EXPECT_FLOAT_EQ(Actual.X, Expected.X);
  EXPECT_FLOAT_EQ(Actual.Y, Expected.Y);
  EXPECT_FLOAT_EQ(Actual.Z, Expected.Z);
}

void ExpectPolygon(const TVeskCoordinateArray& Actual, int Count, const TVeskCoordinateArray& Expected) {
  ASSERT_EQ(Count, static_cast<int>(Expected.size()));
  ASSERT_EQ(Actual.size(), Expected.size());
  for (size_t i = 0; i < Expected.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectPoint(Actual[i], Expected[i]);
  }
}

// ---- Triangles -------------------------------------------------------------------

TEST(SplitTriangle, TwoCornersBehindGiveABackQuadAndAFrontTriangle) {
  TVeskCoordinateArray back, front;
  int backCount = -1, frontCount = -1;
  SplitTriangleByDistances(P1, P2, P3, -1, -1, 1, back, backCount, front, frontCount);
  const T3DCoordinate x23{1, 1, 0}, x31{0, 1, 0};
  ExpectPolygon(back, backCount, {P1, P2, x23, x31});
  ExpectPolygon(front, frontCount, {x23, P3, x31});
}

TEST(SplitTriangle, CornersOnThePlaneBelongToBothSides) {
  TVeskCoordinateArray back, front;
  int backCount = -1, frontCount = -1;
  SplitTriangleByDistances(P1, P2, P3, 0, 0, 1, back, backCount, front, frontCount);
  ExpectPolygon(back, backCount, {P1, P2});
  ExpectPolygon(front, frontCount, {P1, P2, P3});
}

TEST(SplitTriangle, WholeTrianglesGoToOneSide) {
  struct TCase {
    double d1, d2, d3;
    bool back;
  };
  for (const TCase& c : {TCase{0, 0, 0, true}, TCase{-1, -2, 0, true}, TCase{1, 2, 3, false}}) {
    SCOPED_TRACE(c.d1 + c.d2 + c.d3);
    TVeskCoordinateArray back{P1}, front{P2};
    int backCount = -1, frontCount = -1;
    SplitTriangleByDistances(P1, P2, P3, c.d1, c.d2, c.d3, back, backCount, front, frontCount);
    ExpectPolygon(c.back ? back : front, c.back ? backCount : frontCount, {P1, P2, P3});
    ExpectPolygon(c.back ? front : back, c.back ? frontCount : backCount, {});
  }
}

TEST(SplitTriangle, ByPlaneUsesTheSignedDistance) {
  TVeskCoordinateArray back, front;
  int backCount = 0, frontCount = 0;
  // x = 1: the corner P2 lies in front.
  SplitTriangleByPlane(P1, P2, P3, TVeskPlane{1, 0, 0, -1}, back, backCount, front, frontCount);
  ExpectPolygon(front, frontCount, {{1, 0, 0}, P2, {1, 1, 0}});
  ExpectPolygon(back, backCount, {P1, {1, 0, 0}, {1, 1, 0}, P3});
}

// ---- Segments --------------------------------------------------------------------

TEST(SegmentIntersection2D, DiagonalsOfTheUnitSquareCrossInTheMiddle) {
  T2DCoordinate out;
  EXPECT_TRUE(SegmentIntersection2D({0, 0}, {1, 1}, {0, 1}, {1, 0}, out));
  EXPECT_FLOAT_EQ(out.X, 0.5f);
  EXPECT_FLOAT_EQ(out.Y, 0.5f);
  EXPECT_TRUE(IntersectSegments2D(0, 0, 1, 1, 0, 1, 1, 0, out));
}

TEST(SegmentIntersection2D, EndPointsParallelsAndMissesAreNoCrossing) {
  struct TCase {
    T2DCoordinate a, b, c, d;
  };
  const TCase cases[] = {
      {{0, 0}, {1, 0}, {1, 0}, {1, 1}},      // common end point
      {{0, 0}, {1, 0}, {0, 1}, {1, 1}},      // parallel
      {{0, 0}, {2, 0}, {1, 0}, {3, 0}},      // collinear overlap
      {{0, 0}, {1, 0}, {2, -1}, {2, 1}},     // the lines cross beyond the first segment
      {{0, 0}, {1, 1}, {0, 0.5f}, {-1, 2}},  // both ends of the second on one side
  };
  for (const TCase& c : cases) {
    T2DCoordinate out{7, 7};
    EXPECT_FALSE(SegmentIntersection2D(c.a, c.b, c.c, c.d, out));
  }
  T2DCoordinate out{7, 7};
  SegmentIntersection2D({0, 0}, {1, 0}, {0, 1}, {1, 1}, out);
  EXPECT_EQ(out, (T2DCoordinate{0, 0}));
}

TEST(SegmentIntersection3D, CrossingAndSkewSegmentsMeetAtClosestApproach) {
  T3DCoordinate out;
  ASSERT_TRUE(SegmentIntersection3D({0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 1, 0}, out));
  ExpectPoint(out, {1, 0, 0});
  ASSERT_TRUE(SegmentIntersection3D({0, 0, 0}, {2, 0, 0}, {1, -1, 5}, {1, 1, 5}, out));
  ExpectPoint(out, {1, 0, 0});
}

TEST(SegmentIntersection3D, ParallelDegenerateAndDistantSegmentsAreFalse) {
  const T3DCoordinate untouched{9, 9, 9};
  T3DCoordinate out = untouched;
  EXPECT_FALSE(SegmentIntersection3D({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, out));
  EXPECT_FALSE(SegmentIntersection3D({0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}, out));
  EXPECT_FALSE(SegmentIntersection3D({0, 0, 0}, {1, 0, 0}, {3, -1, 0}, {3, 1, 0}, out));
  EXPECT_EQ(out, untouched);
}

TEST(ScreenDistanceToSegment, PicksOnlyWhatIsOnTheScreen) {
  SetScreenSize(800, 600);
  struct TCase {
    int ax, ay, bx, by, x, y;
    float distance;
  };
  const TCase cases[] = {
      {0, 0, 100, 0, 50, 10, 10},       // above the middle
      {10, 10, 10, 10, 13, 14, 5},      // a point segment
      {0, 0, 100, 0, 150, 0, 1e6f},     // beyond the end
      {-10, 0, -5, 100, 0, 0, 1e6f},    // both ends left of the screen
      {0, 700, 100, 650, 0, 0, 1e6f},   // both ends below the screen
      {-100, 0, 100, 0, -50, 5, 1e6f},  // the foot is off the screen
  };
  for (const TCase& c : cases) {
    float t = -1;
    EXPECT_FLOAT_EQ(ScreenDistanceToSegment(c.ax, c.ay, c.bx, c.by, c.x, c.y, t), c.distance)
        << c.ax << "," << c.ay << " " << c.x << "," << c.y;
  }
  float t = -1;
  ScreenDistanceToSegment(0, 0, 100, 0, 25, 3, t);
  EXPECT_FLOAT_EQ(t, 0.25f);
  SetScreenSize(1920, 1080);
}

// ---- Tables and float lists ------------------------------------------------------

const TFloatGrid Table = {{0, 1, 100}, {10, 2, 200}, {20, 4, 400}};

TEST(InterpolateTable, InterpolatesBetweenTheBracketingRows) {
  TFloatArray out;
  ASSERT_TRUE(InterpolateTable(Table, out, 15));
  EXPECT_EQ(out, (TFloatArray{15, 3, 300}));
  ASSERT_TRUE(InterpolateTable(Table, out, 20));
  EXPECT_EQ(out, (TFloatArray{20, 4, 400}));
  const TFloatGrid descending = {{20, 4}, {10, 2}};
  ASSERT_TRUE(InterpolateTable(descending, out, 12.5f));
  EXPECT_EQ(out, (TFloatArray{12.5f, 2.5f}));
}

TEST(InterpolateTable, OutsideTheTableLeavesOutputAlone) {
  TFloatArray out{7};
  EXPECT_FALSE(InterpolateTable(Table, out, 25));
  EXPECT_FALSE(InterpolateTable(Table, out, std::numeric_limits<float>::quiet_NaN()));
  EXPECT_FALSE(InterpolateTable({{1, 2}}, out, 1));
  EXPECT_FALSE(InterpolateTable({}, out, 1));
  EXPECT_EQ(out, (TFloatArray{7}));
}

TEST(InterpolateTable, EqualKeysGiveTheRowNotNaN) {
  TFloatArray out;
  ASSERT_TRUE(InterpolateTable({{5, 1}, {5, 3}, {6, 9}}, out, 5));
  EXPECT_EQ(out, (TFloatArray{5, 1}));
}

TEST(InterpolateTable, RaggedTableIsReported) {
  TScriptedMessages messages;
  TFloatArray out;
  EXPECT_FALSE(InterpolateTable({{0, 1}, {10}}, out, 5));
  EXPECT_FALSE(InterpolateTable({{}, {}}, out, 5));
  ASSERT_EQ(messages.Shown.size(), 2u);
  EXPECT_EQ(messages.Shown[0].Text, "Invalid table in InterpolateTable");
  EXPECT_EQ(messages.Shown[0].DlgType, mtError);
  EXPECT_EQ(messages.Shown[0].Buttons, (TMsgDlgButtons{mbOK}));
}

TEST(BuildFloatRange, IncludesTheEndDespiteRounding) {
  int32_t count = 0;
  TFloatArray values;
  BuildFloatRange(0, 1, 0.1f, 100, count, values);
  ASSERT_EQ(count, 11);
  ASSERT_EQ(values.size(), 11u);
  EXPECT_EQ(values[0], 0.0f);
  EXPECT_NEAR(values[10], 1.0f, 1e-5f);
}

TEST(BuildFloatRange, DegenerateStepsAndRangesGiveTheStart) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct TCase {
    float start, end, step;
  };
  for (const TCase& c : {TCase{2, 1, 0.5f}, TCase{1, 5, 0}, TCase{1, 5, -1}, TCase{1, 5, nan}, TCase{3, 3, 1},
                         TCase{1, nan, 1}}) {
    int32_t count = 0;
    TFloatArray values{9, 9};
    BuildFloatRange(c.start, c.end, c.step, 100, count, values);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(values, (TFloatArray{c.start}));
  }
}

TEST(BuildFloatRange, HugeRangesAreBounded) {
  int32_t count = 0;
  TFloatArray values;
  BuildFloatRange(0, 1e30f, 1, 100, count, values);
  EXPECT_EQ(count, 100);
  EXPECT_EQ(values.size(), 100u);
  BuildFloatRange(0, 1e30f, 1e-30f, 0, count, values);
  EXPECT_LE(count, FloatRangeLimit);
  // A step below the resolution of the values cannot repeat the same value forever.
  BuildFloatRange(1e8f, 2e8f, 1, 0, count, values);
  EXPECT_EQ(count, 1);
}

TEST(SortFloatArray, SortsAndDropsNearDuplicates) {
  TFloatArray values{0.3f, 0.1f, 0.100001f, 0.2f};
  int32_t count = 4;
  SortFloatArray(values, count);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(values, (TFloatArray{0.1f, 0.2f, 0.3f}));
}

TEST(SortFloatArray, SortsOnlyTheCountedPrefixAndSurvivesNaN) {
  TFloatArray values{3, 1, 1, 2, -5};
  int32_t count = 4;
  SortFloatArray(values, count);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(values, (TFloatArray{1, 2, 3, -5}));

  values = {std::numeric_limits<float>::quiet_NaN(), 2, 1};
  count = 99;
  SortFloatArray(values, count);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(values[0], 1);
  EXPECT_EQ(values[1], 2);
}

// ---- Colours ---------------------------------------------------------------------

constexpr uint32_t Rgb(uint32_t R, uint32_t G, uint32_t B) { return R | (G << 8) | (B << 16); }

TEST(DxfColor, TableEntries) {
  struct TCase {
    int index;
    uint32_t color;
  };
  const TCase cases[] = {
      {1, Rgb(255, 0, 0)},      {5, Rgb(0, 0, 255)},      {7, Rgb(0, 0, 0)},        {8, Rgb(128, 128, 128)},
      {9, Rgb(192, 192, 192)},  {10, Rgb(255, 0, 0)},     {11, Rgb(255, 127, 127)}, {12, Rgb(165, 0, 0)},
      {13, Rgb(165, 82, 82)},   {19, Rgb(38, 19, 19)},    {21, Rgb(255, 159, 127)}, {23, Rgb(165, 103, 82)},
      {29, Rgb(38, 23, 19)},    {42, Rgb(165, 124, 0)},   {45, Rgb(127, 111, 63)},  {60, Rgb(191, 255, 0)},
      {90, Rgb(0, 255, 0)},     {130, Rgb(0, 255, 255)},  {170, Rgb(0, 0, 255)},    {210, Rgb(255, 0, 255)},
      {240, Rgb(255, 0, 63)},   {249, Rgb(38, 19, 23)},   {250, Rgb(0, 0, 0)},      {254, Rgb(183, 183, 183)},
      {255, Rgb(179, 179, 179)}, {256, 0},                {-1, 0},
  };
  for (const TCase& c : cases) EXPECT_EQ(DxfColor(c.index), c.color) << c.index;
}

TEST(NearestDxfColorIndex, PicksTheClosestLowestIndex) {
  EXPECT_EQ(NearestDxfColorIndex(Rgb(255, 0, 0)), 1);
  EXPECT_EQ(NearestDxfColorIndex(Rgb(255, 255, 255)), 9);
  EXPECT_EQ(NearestDxfColorIndex(Rgb(0, 0, 0)), 7);
  EXPECT_EQ(NearestDxfColorIndex(Rgb(0, 0, 250)), 5);
  EXPECT_EQ(NearestDxfColorIndex(Rgb(166, 82, 83)), 13);
}

TEST(SpectrumColor, EndsOfTheSpectrum) {
  uint8_t r, g, b;
  SpectrumColor(0, r, g, b);
  EXPECT_EQ(std::tuple(r, g, b), std::tuple(255, 0, 0));
  SpectrumColor(1, r, g, b);
  EXPECT_EQ(std::tuple(r, g, b), std::tuple(106, 0, 255));
  SpectrumColor(0.5f, r, g, b);  // 560 nm: yellowish green
  EXPECT_EQ(std::tuple(r, g, b), std::tuple(SpectrumIntensity(50.0f / 70), 255, 0));
  SpectrumColor(5, r, g, b);  // far beyond violet
  EXPECT_EQ(std::tuple(r, g, b), std::tuple(0, 0, 0));
}

TEST(SpectrumIntensity, GammaAndClamping) {
  EXPECT_EQ(SpectrumIntensity(-1), 0);
  EXPECT_EQ(SpectrumIntensity(0), 0);
  EXPECT_EQ(SpectrumIntensity(0.5f), 146);
  EXPECT_EQ(SpectrumIntensity(1), 255);
  EXPECT_EQ(SpectrumIntensity(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(RandomLightColor, ChannelsStayLight) {
  SeedRandom(1234);
  for (int i = 0; i < 2000; ++i) {
    const uint32_t c = RandomLightColor();
    for (int shift : {0, 8, 16}) {
      const uint32_t channel = (c >> shift) & 0xFF;
      ASSERT_GE(channel, 30u);
      ASSERT_LE(channel, 254u);
    }
    ASSERT_EQ(c >> 24, 0u);
  }
  EXPECT_EQ(RandomInteger(0), 0);
}

// ---- Numbers and texts -----------------------------------------------------------

TEST(GridSpacing, APowerOfTenHalvedOrDoubledToFiveToTwentySteps) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::pair<double, double> cases[] = {{12, 1},     {3, 0.2},   {-12, 1},     {7, 1},      {45, 5},
                                             {120, 10},  {1000, 100}, {0.03, 0.002}, {0, 1e-7},   {1e-9, 1e-7},
                                             {9.9, 1},   {21, 2},     {inf, inf}};
  for (const auto& [value, step] : cases) EXPECT_DOUBLE_EQ(GridSpacing(value), step) << value;
  EXPECT_TRUE(std::isnan(GridSpacing(std::nan(""))));
}

TEST(AutoDecimals, FollowsTheMagnitude) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::pair<double, int> cases[] = {{5, 3},  {50, 3},     {500, 2},  {-500, 2}, {5000, 1},
                                          {1e4, 0}, {0, 3},      {1e-9, 3}, {inf, 0},  {std::nan(""), 3}};
  for (const auto& [value, decimals] : cases) EXPECT_EQ(AutoDecimals(value), decimals) << value;
}

TEST(FormatFloatFixed, FixedDecimalsWithFifteenDigits) {
  struct TCase {
    int decimals;
    double value;
    const char* text;
  };
  const TCase cases[] = {
      {3, 1.23456, "1.235"},  {2, 0.125, "0.13"},  {2, -0.125, "-0.13"},     {0, 2.5, "3"},
      {0, -0.4, "0"},         {3, -0.0001, "0.000"}, {-1, 500, "500.00"},     {4, 0, "0.0000"},
      {2, 99.999, "100.00"},  {1, 0.96, "1.0"},      {5, 123456789012.345678, "123456789012.34600"},
      {3, 1e-20, "0.000"},    {20, 0.5, "0.500000000000000000"},
  };
  for (const TCase& c : cases) EXPECT_EQ(FormatFloatFixed(c.decimals, c.value), c.text) << c.value;
  EXPECT_EQ(FormatFloatFixed(2, 1e16), "1E+16");
}

TEST(FormatFloatTrimmed, TrailingZerosGoButOneStays) {
  struct TCase {
    int decimals;
    double value;
    const char* text;
  };
  const TCase cases[] = {
      {4, 1.5, "1.5"},     {4, 2, "2.0"},         {3, 0, "0.0"},   {4, -2.25, "-2.25"},
      {6, 0.1f, "0.1"},    {0, 100, "100"},        {3, 10.0006, "10.001"}, {4, 1234567.891, "1234567.891"},
  };
  for (const TCase& c : cases) EXPECT_EQ(FormatFloatTrimmed(c.decimals, c.value), c.text) << c.value;
  EXPECT_EQ(FormatFloatTrimmed(2, 1e20), "1E+20");
}

TEST(FormatFloatRight, PadsInFront) {
  std::string text;
  FormatFloatRight(2, 8, text, 3.14159);
  EXPECT_EQ(text, "    3.14");
  FormatFloatRight(-1, 3, text, 12345.6);
  EXPECT_EQ(text, "12346");
  EXPECT_EQ(PadRight("ab", 4), "ab  ");
  EXPECT_EQ(PadRight("abcdef", 4), "abcdef");
}

TEST(FormatFeetInches, ImperialAndMetric) {
  struct TCase {
    TVeskUnitSystem units;
    float value;
    const char* text;
  };
  const TCase cases[] = {
      {usImperial, 5.5f, "5' 6.0''"},     {usImperial, -0.5f, "-0' 6.0''"},  {usImperial, -2.25f, "-2' 3.0''"},
      {usImperial, 5.999f, "6' 0.0''"},   {usImperial, -5.999f, "-6' 0.0''"}, {usImperial, -0.999f, "-1' 0.0''"},
      {usImperial, 0.9999f, "1' 0.0''"},  {usImperial, 0, "0' 0.0''"},        {usMetric, 2.5f, "2500"},
      {usMetric, -0.0004f, "0"},          {usMetric, -1.2344f, "-1234"},
  };
  for (const TCase& c : cases) {
    std::string text;
    FormatFeetInches(c.units, text, c.value);
    EXPECT_EQ(text, c.text) << c.value;
  }
}

TEST(SplitString, SkipsEmptyPartsAndRunsOfBlanks) {
  struct TCase {
    char separator;
    const char* text;
    TVeskStringArray parts;
  };
  const TCase cases[] = {
      {' ', "a  b ", {"a", "b"}},
      {';', "1;;2;", {"1", "2"}},
      {';', " x ; y", {" x ", " y"}},
      {',', "", {}},
      {' ', "   ", {}},
  };
  for (const TCase& c : cases) {
    TVeskStringArray parts{"old"};
    int32_t count = -1;
    SplitString(c.separator, c.text, parts, count);
    EXPECT_EQ(parts, c.parts) << c.text;
    EXPECT_EQ(count, static_cast<int32_t>(c.parts.size()));
  }
}

TEST(ReadFloatFromLine, TakesTheFirstNumber) {
  std::string line = "  1,5 2.0";
  EXPECT_FLOAT_EQ(ReadFloatFromLine(0, line), 1.5f);
  EXPECT_EQ(line, "2.0");
  EXPECT_FLOAT_EQ(ReadFloatFromLine(0, line), 2.0f);
  EXPECT_EQ(line, "");
  line = "1e3\t+4";
  EXPECT_FLOAT_EQ(ReadFloatFromLine(0, line), 1000.0f);
  EXPECT_FLOAT_EQ(ReadFloatFromLine(0, line), 4.0f);
}

TEST(ReadFloatFromLine, NonNumbersRaiseWithTheLineNumber) {
  for (const char* text : {"abc 1", "", "nan", "1.5.2", "1e99"}) {
    std::string line = text;
    try {
      ReadFloatFromLine(7, line);
      ADD_FAILURE() << text;
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), "Invalid floating point value in linenr. 8");
    }
  }
}

TEST(TextToFloat, ANumberOrTheConversionError) {
  EXPECT_EQ(TextToFloat(" 2.5"), 2.5f);
  try {
    TextToFloat("1,5");
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'1,5' is not a valid floating point value");
  }
}

TEST(TryTextToNumber, WholeTextOnly) {
  float f = -1;
  EXPECT_TRUE(TryTextToFloat(" 1.5 ", f));
  EXPECT_EQ(f, 1.5f);
  EXPECT_TRUE(TryTextToFloat("-2e-3", f));
  EXPECT_FLOAT_EQ(f, -0.002f);
  for (const char* bad : {"1,5", "1.5x", "", "inf", "nan", "1e39", "--1", "+-1"}) {
    f = 7;
    EXPECT_FALSE(TryTextToFloat(bad, f)) << bad;
    EXPECT_EQ(f, 7) << bad;
  }
  int32_t i = -1;
  EXPECT_TRUE(TryTextToInteger("2147483647", i));
  EXPECT_EQ(i, 2147483647);
  EXPECT_TRUE(TryTextToInteger(" +7", i));
  EXPECT_EQ(i, 7);
  EXPECT_TRUE(TryTextToInteger("-12", i));
  EXPECT_EQ(i, -12);
  for (const char* bad : {"2147483648", "12.0", "", "x1", "1 2"}) {
    i = 5;
    EXPECT_FALSE(TryTextToInteger(bad, i)) << bad;
    EXPECT_EQ(i, 5);
  }
}

// Qt sets the C locale from the environment; numbers must not follow it.
TEST(NumberTexts, IgnoreTheGermanLocale) {
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
  std::string text;
  FormatFloatFixed(2, text, 1.5);
  EXPECT_EQ(text, "1.50");
  EXPECT_EQ(FormatFloatTrimmed(4, 1234.5), "1234.5");
  FormatFloatRight(1, 6, text, -2.25);
  EXPECT_EQ(text, "  -2.3");
  FormatFeetInches(usImperial, text, 5.5f);
  EXPECT_EQ(text, "5' 6.0''");
  float f = 0;
  EXPECT_TRUE(TryTextToFloat("1.25", f));
  EXPECT_EQ(f, 1.25f);
  EXPECT_FALSE(TryTextToFloat("1,25e", f));
  std::string line = "3.5 4,5";
  EXPECT_EQ(ReadFloatFromLine(0, line), 3.5f);
  EXPECT_EQ(ReadFloatFromLine(0, line), 4.5f);
  std::setlocale(LC_ALL, "C");
}

}  // namespace
