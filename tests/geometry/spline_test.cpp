#include "geometry/curves/spline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "foundation/faster_list.h"
#include "foundation/file_buffer.h"
#include "support/scripted_messages.h"

namespace {

void Fill(TVeskSpline& S, std::initializer_list<T3DCoordinate> Points) {
  for (const T3DCoordinate& P : Points) S.Add(P);
}

void ExpectNear(const T3DCoordinate& A, const T3DCoordinate& B, float Tolerance = 1e-5f) {
  EXPECT_NEAR(A.X, B.X, Tolerance);
  EXPECT_NEAR(A.Y, B.Y, Tolerance);
  EXPECT_NEAR(A.Z, B.Z, Tolerance);
}

TEST(Spline, TwoPointsMakeAStraightLine) {
  TVeskSpline spline;
  Fill(spline, {{0, 0, 0}, {2, 4, 6}});
  EXPECT_EQ(spline.FGetParameter(0), 0);
  EXPECT_EQ(spline.FGetParameter(1), 1);
  ExpectNear(spline.Value(0.5), {1, 2, 3});
}

TEST(Spline, ParametersAreCentripetal) {
  TVeskSpline three;
  Fill(three, {{0, 0, 0}, {1, 0, 0}, {5, 0, 0}});  // sqrt 1 and sqrt 4
  EXPECT_FLOAT_EQ(three.FGetParameter(1), 1.0f / 3);

  TVeskSpline four;
  Fill(four, {{0, 0, 0}, {4, 0, 0}, {4, 9, 0}, {0, 9, 0}});  // sqrt 4, sqrt 9, sqrt 4
  four.Rebuild();
  EXPECT_FLOAT_EQ(four.FGetChordSum(), 7);
  EXPECT_FLOAT_EQ(four.FGetParameter(1), 2.0f / 7);
  EXPECT_FLOAT_EQ(four.FGetParameter(2), 5.0f / 7);
  EXPECT_EQ(four.FGetParameter(3), 1);
}

TEST(Spline, PassesThroughItsPoints) {
  TVeskSpline spline;
  Fill(spline, {{0, 0, 0}, {1, 2, 0.5f}, {3, 2.5f, 1}, {4, 0, -1}, {7, 1, 0}, {8, 3, 2}});
  spline.FSetKnuckle(3, true);
  for (int i = 0; i < spline.FGetNumberOfPoints(); ++i)
    ExpectNear(spline.Value(spline.FGetParameter(i)), spline.FGetPoint(i), 1e-4f);
}

TEST(Spline, CoincidingPointsGetEvenParameters) {
  TVeskSpline spline;
  Fill(spline, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(spline.FGetParameter(i), i / 4.0f);
  ExpectNear(spline.Value(0.3), {1, 1, 1});
}

TEST(Spline, KnuckleMakesACornerAndClearingItSmoothsIt) {
  TVeskSpline spline;
  Fill(spline, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}});
  const long double t = spline.FGetParameter(2);
  auto slopes = [&] {
    const T3DCoordinate a = spline.Value(t - 1e-3L), b = spline.Value(t), c = spline.Value(t + 1e-3L);
    return std::pair{(b.Y - a.Y) / (b.X - a.X), (c.Y - b.Y) / (c.X - b.X)};
  };
  spline.FSetKnuckle(2, true);
  auto [left, right] = slopes();
  EXPECT_LT(left, -0.5f);  // straight down from (1, 1), straight up to (3, 1)
  EXPECT_GT(right, 0.5f);
  ExpectNear(spline.Value(t), {2, 0, 0}, 1e-4f);
  spline.FSetKnuckle(2, false);
  auto [left2, right2] = slopes();
  EXPECT_NEAR(left2, right2, 0.05f);
}

TEST(Spline, PrescribedStartDerivative) {
  TVeskSpline spline;
  Fill(spline, {{0, 0, 0}, {1, 1, 0}, {2, 3, 0}});
  spline.EndConditions[seStartX] = {1, 0};
  spline.FSetBuild(false);
  const T3DCoordinate a = spline.Value(0), b = spline.Value(1e-4L);
  EXPECT_NEAR((b.X - a.X) / 1e-4, 0.0, 0.01);
  ExpectNear(spline.Value(1), {2, 3, 0}, 1e-5f);
}

// Each of the six ends: kind 1 makes the first derivative of its coordinate with
// respect to the parameter at that end the value given; it touches neither the
// other coordinates nor, any other kind, the natural end.
class SplineEndCondition : public testing::TestWithParam<int> {};

TEST_P(SplineEndCondition, PrescribesTheSlopeOfItsCoordinateAtItsEnd) {
  const int End = GetParam(), Axis = End % 3;
  const bool AtStart = End < seEndX;
  const auto Coordinate = [](const T3DCoordinate& P, int Index) { return Index == 0 ? P.X : Index == 1 ? P.Y : P.Z; };
  TVeskSpline natural, prescribed, otherKind;
  for (TVeskSpline* S : {&natural, &prescribed, &otherKind})
    Fill(*S, {{0, 0, 0}, {1, 2, -1}, {3, 3, 1}, {4, 1, 2}});
  // A second-order one-sided difference at the end.
  const auto Slope = [&](TVeskSpline& S, int Index) {
    const long double h = 1e-3L, t0 = AtStart ? 0 : 1, Step = AtStart ? h : -h;
    const float C[3] = {Coordinate(S.Value(t0), Index), Coordinate(S.Value(t0 + Step), Index),
                        Coordinate(S.Value(t0 + 2 * Step), Index)};
    return static_cast<double>((-3.0L * C[0] + 4.0L * C[1] - C[2]) / (2 * Step));
  };
  // Two more than the natural end's slope.
  const float Target = static_cast<float>(Slope(natural, Axis) + 2);
  prescribed.EndConditions[End] = {1, Target};
  otherKind.EndConditions[End] = {2, Target};
  prescribed.FSetBuild(false);
  otherKind.FSetBuild(false);
  EXPECT_NEAR(Slope(prescribed, Axis), Target, 0.01);
  for (long double t : {0.0L, 0.2L, 0.5L, 0.9L, 1.0L}) {
    const T3DCoordinate P = prescribed.Value(t), N = natural.Value(t);
    for (int Other = 0; Other < 3; ++Other) {
      if (Other == Axis) continue;
      EXPECT_EQ(Coordinate(P, Other), Coordinate(N, Other)) << "coordinate " << Other << " at " << double(t);
    }
    EXPECT_EQ(otherKind.Value(t), N) << "kind 2 is natural, at " << double(t);
  }
  EXPECT_EQ(prescribed.Value(AtStart ? 0 : 1), natural.Value(AtStart ? 0 : 1)) << "the end point stays";
}

INSTANTIATE_TEST_SUITE_P(Ends, SplineEndCondition, testing::Values(seStartX, seStartY, seStartZ, seEndX, seEndY, seEndZ));

TEST(Spline, IndexErrorsCarryTheirTexts) {
  TVeskSpline spline;
  Fill(spline, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  auto message = [](auto&& F) {
    try {
      F();
    } catch (const EListError& e) {
      return std::string(e.what());
    }
    return std::string("no exception");
  };
  EXPECT_EQ(message([&] { spline.InsertPoint(3, {}); }), "Index out of range\r\n3 3");
  EXPECT_EQ(message([&] { spline.FGetKnuckle(-1); }), "List index out of bounds in TVeskSpline.FGetKnuckle. (-1).");
  EXPECT_EQ(message([&] { spline.FSetKnuckle(3, true); }), "List index out of bounds in TVeskSpline.FSetKnuckle. (3).");
  EXPECT_EQ(message([&] { spline.FGetParameter(7); }), "List index out of bounds in TVeskSpline.FGetParameter. (7).");
}

TEST(Spline, MarkedBuiltWithoutARebuildStillEvaluates) {
  TVeskSpline spline;
  Fill(spline, {{0, 0, 0}, {2, 2, 0}, {4, 0, 0}});
  spline.FSetBuild(true);
  ExpectNear(spline.Value(1), {4, 0, 0});
  EXPECT_FLOAT_EQ(spline.FGetParameter(1), 0.5f);
}

TEST(Spline, OnePointEvaluatesToZeroWithAZeroBox) {
  TVeskSpline spline;
  spline.Add({3, 4, 5});
  ExpectNear(spline.Value(0.5), ZERO);
  EXPECT_EQ(spline.FGetMin(), ZERO);
  EXPECT_EQ(spline.FGetMax(), ZERO);
}

TEST(Spline, BoxHoldsEveryPoint) {
  TVeskSpline spline;
  spline.FSetFragments(3);  // fewer samples than points
  for (int i = 0; i < 20; ++i) spline.Add({static_cast<float>(i), static_cast<float>((i * 7) % 5), 0});
  const T3DCoordinate lo = spline.FGetMin(), hi = spline.FGetMax();
  for (int i = 0; i < 20; ++i) {
    const T3DCoordinate P = spline.FGetPoint(i);
    EXPECT_LE(lo.Y, P.Y);
    EXPECT_GE(hi.Y, P.Y);
  }
}

TEST(Spline, AssignCopiesPointsKnucklesAndEndsButNotTheLineWidth) {
  TVeskSpline source;
  Fill(source, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
  source.FSetKnuckle(1, true);
  source.EndConditions[seEndX] = {1, 3};
  source.LineWidth = 4;
  source.ShowPoints = true;
  TVeskSpline copy;
  copy.Assign(source);
  EXPECT_EQ(copy.FGetNumberOfPoints(), 3);
  EXPECT_TRUE(copy.FGetKnuckle(1));
  EXPECT_EQ(copy.EndConditions, source.EndConditions);
  EXPECT_TRUE(copy.ShowPoints);
  EXPECT_EQ(copy.LineWidth, 1);
  copy.Assign(copy);
  EXPECT_TRUE(copy.FGetKnuckle(1));
}

TEST(Spline, EditingKeepsKnucklesWithTheirPoints) {
  TVeskSpline spline;
  Fill(spline, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  spline.FSetKnuckle(1, true);
  spline.InsertPoint(0, {-1, 0, 0});
  EXPECT_TRUE(spline.FGetKnuckle(2));
  EXPECT_FALSE(spline.FGetKnuckle(0));
  spline.Invert();
  EXPECT_TRUE(spline.FGetKnuckle(1));
  EXPECT_EQ(spline.FGetPoint(0), (T3DCoordinate{2, 0, 0}));
  spline.DeletePoint(0);
  EXPECT_TRUE(spline.FGetKnuckle(0));
  EXPECT_EQ(spline.FGetNumberOfPoints(), 3);
}

struct TJoinCase {
  bool AtStart;
  bool Invert;
  std::vector<float> OtherX;  // 9 marks the end that meets this spline and is left out
  int MeetingEnd;             // index in Other of that end
};

TEST(Spline, InsertSplineSharesOneJointPoint) {
  for (const TJoinCase& c : {TJoinCase{true, false, {-2, -1, 9}, 2}, TJoinCase{true, true, {9, -1, -2}, 0},
                             TJoinCase{false, false, {9, 3, 4}, 0}, TJoinCase{false, true, {4, 3, 9}, 2}}) {
    TVeskSpline own, other;
    Fill(own, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    for (float x : c.OtherX) other.Add({x, 0, 0});
    other.FSetKnuckle(c.MeetingEnd, true);
    own.InsertSpline(c.AtStart ? 0 : own.FGetNumberOfPoints(), c.Invert, other);
    ASSERT_EQ(own.FGetNumberOfPoints(), 5);
    const std::vector<float> expected = c.AtStart ? std::vector<float>{-2, -1, 0, 1, 2} : std::vector<float>{0, 1, 2, 3, 4};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(own.FGetPoint(i).X, expected[i]) << c.AtStart << c.Invert << i;
    // The joint point takes the knuckle of the end that met it.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(own.FGetKnuckle(i), i == 2) << c.AtStart << c.Invert << i;
  }
}

TEST(Spline, SimplifyRemovesPointsOfAStraightLine) {
  TVeskSpline spline;
  for (int i = 0; i <= 50; ++i) spline.Add({i * 0.1f, i * 0.05f, 0});
  EXPECT_TRUE(spline.Simplify(2));
  ASSERT_EQ(spline.FGetNumberOfPoints(), 2);
  EXPECT_EQ(spline.FGetPoint(1), (T3DCoordinate{5, 2.5f, 0}));
}

TEST(Spline, SimplifyKeepsKnucklesAndShape) {
  TVeskSpline spline;
  for (int i = 0; i <= 40; ++i) {
    const float a = i * 3.14159265f / 40;
    spline.Add({std::cos(a), std::sin(a), 0});
  }
  spline.FSetKnuckle(20, true);
  const T3DCoordinate knuckle = spline.FGetPoint(20);
  EXPECT_TRUE(spline.Simplify(100));
  EXPECT_LT(spline.FGetNumberOfPoints(), 41);
  EXPECT_GT(spline.FGetNumberOfPoints(), 3);
  bool kept = false;
  for (int i = 0; i < spline.FGetNumberOfPoints(); ++i) kept = kept || (spline.FGetPoint(i) == knuckle && spline.FGetKnuckle(i));
  EXPECT_TRUE(kept);
  // The same answer whether or not the spline was built before.
  TVeskSpline a, b;
  for (int i = 0; i <= 40; ++i) {
    const float x = i * 0.25f;
    a.Add({x, std::sin(x), 0});
    b.Add({x, std::sin(x), 0});
  }
  b.Rebuild();
  a.Simplify(5);
  b.Simplify(5);
  EXPECT_EQ(a.FGetNumberOfPoints(), b.FGetNumberOfPoints());
  EXPECT_TRUE(TVeskSpline().Simplify(2));  // nothing to do is success
}

TEST(Spline, BuildParameterListHoldsEveryPointAndTheFragments) {
  TVeskSpline spline;
  Fill(spline, {{0, 0, 0}, {1, 0, 0}, {5, 0, 0}});
  spline.FSetFragments(10);
  const TFloatArray list = spline.BuildParameterList();
  // 3 knots plus 7 even values; 0, 1/3 and 1 appear in both.
  ASSERT_EQ(list.size(), 7u);
  EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
  EXPECT_NE(std::find(list.begin(), list.end(), spline.FGetParameter(1)), list.end());
}

// --- file record ----------------------------------------------------------------

TVeskSpline& SampleSpline(TVeskSpline& S) {
  Fill(S, {{0, 0, 0}, {1.5f, -2, 3}, {4, 1, 0.25f}, {6, 6, 6}});
  S.FSetKnuckle(2, true);
  S.ShowCurvature = true;
  S.CurvatureScale = 0.75f;
  S.EndConditions[seStartY] = {1, 2.5f};
  S.EndConditions[seEndZ] = {1, -1};
  return S;
}

TEST(SplineFile, RecordReadsBackEqualAtEveryVersion) {
  for (int v = 0; v < FileVersionCount; ++v) {
    const auto version = static_cast<TVeskFileVersion>(v);
    TVeskSpline original;
    SampleSpline(original);
    TVeskFileBuffer buffer;
    buffer.SetVersion(version);
    original.SaveBinary(buffer);
    buffer.WriteInt32(12345);  // whatever follows the record stays readable
    EXPECT_EQ(buffer.Count(), 1 + 4 + 4 + 4 * 13 + (version >= fv311 ? 48 : 0) + 4) << v;

    buffer.ResetPosition();
    TVeskSpline copy;
    copy.LoadBinary(buffer);
    int32_t tail = 0;
    buffer.ReadInt32(tail);
    EXPECT_FALSE(buffer.ReadError()) << v;
    EXPECT_EQ(tail, 12345) << v;
    ASSERT_EQ(copy.FGetNumberOfPoints(), 4) << v;
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(copy.FGetPoint(i), original.FGetPoint(i)) << v;
      EXPECT_EQ(copy.FGetKnuckle(i), original.FGetKnuckle(i)) << v;
    }
    EXPECT_TRUE(copy.ShowCurvature);
    EXPECT_EQ(copy.CurvatureScale, 0.75f);
    const std::array<TVeskEndCondition, 6> expected = version >= fv311 ? original.EndConditions : std::array<TVeskEndCondition, 6>{};
    EXPECT_EQ(copy.EndConditions, expected) << v;
  }
}

// Writes a spline record by hand so that damaged values can be placed in it.
TVeskFileBuffer HandRecord(int32_t Count, float X, int32_t Kind = 1, float EndValue = 0.5f) {
  TVeskFileBuffer buffer;
  buffer.SetVersion(fv320);
  buffer.WriteBoolean(false);
  buffer.WriteSingle(0.1f);
  buffer.WriteInt32(Count);
  for (int i = 0; i < 2; ++i) {
    buffer.WriteCoordinate({i == 1 ? X : 0.f, 1, 2});
    buffer.WriteBoolean(false);
  }
  for (int i = 0; i < 6; ++i) {
    buffer.WriteInt32(Kind);
    buffer.WriteSingle(EndValue);
  }
  buffer.ResetPosition();
  return buffer;
}

struct TDamageCase {
  const char* Name;
  int32_t Count;
  float X;
  int32_t Kind;
  float EndValue;
};

class SplineDamage : public testing::TestWithParam<TDamageCase> {};

TEST_P(SplineDamage, IsRejectedAsAReadFailure) {
  TScriptedMessages messages;
  const TDamageCase& c = GetParam();
  TVeskFileBuffer buffer = HandRecord(c.Count, c.X, c.Kind, c.EndValue);
  TVeskSpline spline;
  EXPECT_FALSE(spline.ReadRecord(buffer));
  EXPECT_TRUE(buffer.ReadError());
  EXPECT_EQ(spline.FGetNumberOfPoints(), 0);
  EXPECT_EQ(spline.EndConditions, (std::array<TVeskEndCondition, 6>{}));
}

INSTANTIATE_TEST_SUITE_P(
    Spline, SplineDamage,
    testing::Values(TDamageCase{"NaN", 2, std::numeric_limits<float>::quiet_NaN(), 1, 0.5f},
                    TDamageCase{"Infinite", 2, std::numeric_limits<float>::infinity(), 1, 0.5f},
                    TDamageCase{"Huge", 2, 3e30f, 1, 0.5f},
                    TDamageCase{"HugeCount", 0x7fffffff, 1, 1, 0.5f},
                    TDamageCase{"CountBeyondBytes", 7, 1, 1, 0.5f},
                    TDamageCase{"NegativeCount", -3, 1, 1, 0.5f},
                    TDamageCase{"BadKind", 2, 1, 70000, 0.5f},
                    TDamageCase{"NaNEndValue", 2, 1, 1, std::numeric_limits<float>::quiet_NaN()},
                    TDamageCase{"HugeEndValue", 2, 1, 1, -1.7e38f},
                    TDamageCase{"InfiniteEndValue", 2, 1, 1, std::numeric_limits<float>::infinity()}),
    [](const testing::TestParamInfo<TDamageCase>& info) { return std::string(info.param.Name); });

TEST(SplineFile, SoundHandRecordLoads) {
  TVeskFileBuffer buffer = HandRecord(2, 3);
  TVeskSpline spline;
  EXPECT_TRUE(spline.ReadRecord(buffer));
  EXPECT_EQ(spline.FGetNumberOfPoints(), 2);
  EXPECT_EQ(spline.EndConditions[seEndZ], (TVeskEndCondition{1, 0.5f}));
}

// A record of five tiny points whose start tangent is -1.7e38 (found by fuzzing):
// refused, so that no accepted spline evaluates to infinite points.
TEST(SplineFile, OverflowingEndTangentIsRefused) {
  const uint8_t Record[] = {
      0x00, 0xcd, 0xcc, 0xcc, 0x3d, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x7f, 0x80, 0x00, 0x3f,
      0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x80, 0x3f, 0x00, 0x1a, 0x00,
      0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x31, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x26, 0x55, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0a, 0x01, 0x00, 0x00, 0x00, 0xcc, 0x09, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00};
  TVeskFileBuffer buffer;
  buffer.SetShowErrors(false);
  buffer.SetVersion(fv320);
  buffer.WriteBytes(Record, static_cast<int>(sizeof Record));
  buffer.ResetPosition();
  while (buffer.BytesLeft() > 0 && !buffer.ReadError()) {
    TVeskSpline spline;
    if (!spline.ReadRecord(buffer)) break;
    for (int i = 0; i <= 10; ++i) EXPECT_TRUE(std::isfinite(spline.Value(i / 10.0L).X)) << i;
  }
  EXPECT_TRUE(buffer.ReadError());
}

// The largest end tangent a file may hold still gives finite points.
TEST(SplineFile, LargestEndTangentLoadsAndEvaluatesFinite) {
  TVeskFileBuffer buffer = HandRecord(2, 1e-4f, 1, 1e15f);
  TVeskSpline spline;
  ASSERT_TRUE(spline.ReadRecord(buffer));
  for (int i = 0; i <= 10; ++i) {
    const T3DCoordinate P = spline.Value(i / 10.0L);
    EXPECT_TRUE(std::isfinite(P.X) && std::isfinite(P.Y) && std::isfinite(P.Z)) << i;
  }
}

TEST(SplineFile, TruncatedRecordIsAReadFailure) {
  TScriptedMessages messages;
  TVeskSpline original;
  SampleSpline(original);
  TVeskFileBuffer full;
  full.SetVersion(fv320);
  original.SaveBinary(full);
  for (int cut : {3, 10, 30, full.Count() - 1}) {
    TVeskFileBuffer buffer;
    buffer.SetVersion(fv320);
    buffer.WriteBytes(full.Data(), cut);
    buffer.ResetPosition();
    TVeskSpline spline;
    EXPECT_FALSE(spline.ReadRecord(buffer)) << cut;
    EXPECT_TRUE(buffer.ReadError()) << cut;
    EXPECT_EQ(spline.FGetNumberOfPoints(), 0) << cut;
  }
}

}  // namespace

namespace {

TEST(SplineDxf, PolylineWithOneVertexPerSampleAndAMirror) {
  TVeskSpline spline;
  Fill(spline, {{0, 0, 0}, {1, 1.5f, 0}, {2, 2, 1}});
  spline.FSetKnuckle(1, true);
  spline.Color = clRed;
  spline.FSetFragments(100);
  std::vector<std::string> dxf;
  spline.ExportDXF(dxf, "Stations", false);
  // A header of 5 pairs, 6 pairs per vertex, the end; the knuckle adds a vertex.
  ASSERT_EQ(dxf.size(), 5u + 6u * 101u + 1u);
  EXPECT_EQ(dxf[0], "0\r\nPOLYLINE");
  EXPECT_EQ(dxf[1], "8\r\nStations");
  EXPECT_EQ(dxf[2], "62\r\n1");
  EXPECT_EQ(dxf[3], "70\r\n10");
  EXPECT_EQ(dxf[4], "66\r\n1");
  EXPECT_EQ(dxf[5], "0\r\nVERTEX");
  EXPECT_EQ(dxf[7], "10\r\n0.0");
  EXPECT_EQ(dxf[10], "70\r\n32");
  EXPECT_EQ(dxf.back(), "0\r\nSEQEND");
  const bool hasKnuckle = std::find(dxf.begin(), dxf.end(), "20\r\n1.5") != dxf.end();
  EXPECT_TRUE(hasKnuckle);

  std::vector<std::string> mirrored;
  spline.ExportDXF(mirrored, "Stations", true);
  ASSERT_EQ(mirrored.size(), 2 * dxf.size());
  EXPECT_EQ(mirrored[dxf.size()], "0\r\nPOLYLINE");
  const bool negated = std::find(mirrored.begin() + dxf.size(), mirrored.end(), "20\r\n-1.5") != mirrored.end();
  EXPECT_TRUE(negated);
}

// Where a spline is evaluated does not depend on where it was evaluated before:
// in falling and jumping order, at knots, between them, at a knuckle, at
// coinciding points and outside 0 .. 1, each value is the one rising order gives,
// and a knot gives its point.
TEST(Spline, ValuesDoNotDependOnTheOrderTheyAreAskedIn) {
  const TVeskCoordinateArray points = {{0, 0, 0}, {1, 0.5f, 0}, {2, 0.4f, 1}, {2, 0.4f, 1},
                                       {3, -1, 2}, {4, 0, 2.5f}, {6, 1, 2}};
  const auto make = [&](TVeskSpline& S) {
    for (const T3DCoordinate& P : points) S.Add(P);
    S.FSetKnuckle(4, true);
  };
  TVeskSpline rising;
  make(rising);
  std::vector<long double> at = {-0.25L, 1.5L};
  for (int i = 0; i < 7; ++i) at.push_back(rising.FGetParameter(i));
  for (int i = 0; i <= 40; ++i) at.push_back(i / 40.0L);
  std::sort(at.begin(), at.end());
  std::vector<T3DCoordinate> expected;
  for (long double T : at) expected.push_back(rising.Value(T));
  for (int i = 0; i < 7; ++i) EXPECT_EQ(rising.Value(rising.FGetParameter(i)), points[i]) << i;
  for (size_t step : {at.size() - 1, size_t{17}}) {
    TVeskSpline other;
    make(other);
    for (size_t k = 0; k < at.size(); ++k) {
      const size_t i = (k * step) % at.size();  // falling, or jumping about
      EXPECT_EQ(other.Value(at[i]), expected[i]) << static_cast<double>(at[i]);
    }
  }
}

}  // namespace
