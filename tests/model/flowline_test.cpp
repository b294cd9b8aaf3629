// Flow lines: the interpolation weights, the tracer over the box hull and over
// hand-made meshes (bounded on any surface, cut back to the draft), invalidation,
// drawing and the record.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "foundation/file_buffer.h"
#include "item_fixture.h"
#include "model/display.h"
#include "model/flowline.h"
#include "model/project_settings.h"
#include "model/read_error.h"
#include "platform/recording_canvas.h"
#include "viewport/viewport.h"

namespace {

TEST(FlowlineWeights, EverySoundTriangleGivesWeightsAndOnlyDegenerateOnesFail) {
  std::mt19937 Random(7);
  std::uniform_real_distribution<float> Coordinate(-10, 10), Fraction(0, 1);
  int RoundedSums = 0;
  for (int k = 0; k < 20000; ++k) {
    T3DCoordinate P[3];
    for (T3DCoordinate& Q : P) Q = SetCoordinate(Coordinate(Random), Coordinate(Random), Coordinate(Random));
    float A = Fraction(Random), B = Fraction(Random);
    if (A + B > 1) A = 1 - A, B = 1 - B;
    const T3DCoordinate Hit = AddVector(P[0], AddVector(ScaleVector(SubtractVector(P[1], P[0]), A),
                                                        ScaleVector(SubtractVector(P[2], P[0]), B)));
    float W1 = 0, W2 = 0, W3 = 0;
    ASSERT_TRUE(FlowlineWeights(P[0], P[1], P[2], Hit, W1, W2, W3)) << k;
    EXPECT_NEAR(W2, A, 1e-3f);
    EXPECT_NEAR(W3, B, 1e-3f);
    // Weights whose Single sum is not exactly one are common: they must not count
    // as a degenerate triangle.
    if (W1 + W2 + W3 != 1.0f) ++RoundedSums;
  }
  EXPECT_GT(RoundedSums, 0);
  float W1, W2, W3;
  EXPECT_FALSE(FlowlineWeights({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {1, 1, 1}, W1, W2, W3));
  EXPECT_FALSE(FlowlineWeights({1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, W1, W2, W3));
}

// A plane mesh of triangles over x 0..10 and z 0..10 in y = 0, every point with
// the same flow direction.
TFlowlineMesh PlaneMesh(const T3DCoordinate& Direction) {
  TFlowlineMesh Mesh;
  const int N = 11;
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) Mesh.Points.push_back({SetCoordinate(float(j), 0, float(i)), Direction, {}});
  for (int i = 1; i < N; ++i)
    for (int j = 1; j < N; ++j) {
      const int A = (i - 1) * N + j - 1, B = A + 1, C = i * N + j, D = C - 1;
      Mesh.AddTriangle(A, B, C);
      Mesh.AddTriangle(A, C, D);
    }
  return Mesh;
}

TEST(FlowlineTracer, ALineClimbingThroughTheDraftEndsExactlyOnIt) {
  TFlowlineMesh Mesh = PlaneMesh(NormalizeVector(SetCoordinate(-1, 0, 1)));
  TVeskSpline Line;
  TraceFlowline(Mesh, SetCoordinate(8.3f, 5, 1.1f), SetCoordinate(8.3f, -5, 1.1f), 3.0f, Line);
  ASSERT_GE(Line.FGetNumberOfPoints(), 3);
  EXPECT_NEAR(Line.FGetPoint(0).X, 8.3f, 1e-5f);
  const T3DCoordinate Last = Line.FGetPoint(Line.FGetNumberOfPoints() - 1);
  EXPECT_EQ(Last.Z, 3.0f);
  EXPECT_NEAR(Last.X, 8.3f - (3.0f - 1.1f), 1e-3f);
  for (int i = 0; i + 1 < Line.FGetNumberOfPoints(); ++i) EXPECT_LT(Line.FGetPoint(i).Z, 3.0f);
}

TEST(FlowlineTracer, ARayThatMissesOrAZeroFlowGivesNoSteps) {
  TFlowlineMesh Mesh = PlaneMesh(ZERO);
  TVeskSpline Line;
  TraceFlowline(Mesh, SetCoordinate(20, 5, 1), SetCoordinate(20, -5, 1), 3.0f, Line);
  EXPECT_EQ(Line.FGetNumberOfPoints(), 0);
  TraceFlowline(Mesh, SetCoordinate(5.5f, 5, 1.2f), SetCoordinate(5.5f, -5, 1.2f), 3.0f, Line);
  EXPECT_EQ(Line.FGetNumberOfPoints(), 1);
}

TEST(FlowlineTracer, ALineCirclingForeverStopsAtTheStepLimit) {
  // A closed ring of triangles round the x axis whose flow runs round the ring.
  TFlowlineMesh Mesh;
  const int Segments = 24;
  for (int k = 0; k < Segments; ++k) {
    const float Angle = 2 * float(M_PI) * k / Segments;
    const T3DCoordinate Tangent = SetCoordinate(0, -std::sin(Angle), std::cos(Angle));
    for (float X : {0.0f, 1.0f})
      Mesh.Points.push_back({SetCoordinate(X, 3 * std::cos(Angle), 3 * std::sin(Angle)), Tangent, {}});
  }
  for (int k = 0; k < Segments; ++k) {
    const int A = 2 * k, B = 2 * k + 1, C = 2 * ((k + 1) % Segments) + 1, D = 2 * ((k + 1) % Segments);
    Mesh.AddTriangle(A, B, C);
    Mesh.AddTriangle(A, C, D);
  }
  TVeskSpline Line;
  TraceFlowline(Mesh, SetCoordinate(0.5f, 10, 0.2f), SetCoordinate(0.5f, 0, 0.2f), 100.0f, Line);
  EXPECT_GT(Line.FGetNumberOfPoints(), Segments);
  EXPECT_LE(Line.FGetNumberOfPoints(), FlowlineStepLimit + 2);
}

class FlowlineTest : public ModelTest {
protected:
  void SetUp() override {
    ModelTest::SetUp();
    AddBoxHull(Model->GetSurface(), 10, 4, 3);
    Model->GetProjectSettings().SetDraft(1.5f);
  }
  TVeskFlowline* Add(uint8_t View, float X, float Y) {
    auto* Line = TVeskCraftBase::Make<TVeskFlowline>(Model.get());
    Line->ViewType = View;
    Line->StartPoint = {X, Y};
    Model->Flowlines.Add(Line);
    Line->Rebuild();
    return Line;
  }
};

TEST_F(FlowlineTest, PickedInTheProfileItRunsAftAlongTheSideAtItsHeight) {
  TVeskSpline& Curve = Add(fvProfile, 8.2f, 0.6f)->GetCurve();
  ASSERT_GE(Curve.FGetNumberOfPoints(), 5);
  EXPECT_NEAR(Curve.FGetPoint(0).Y, 2, 1e-4f);
  EXPECT_NEAR(Curve.FGetPoint(0).X, 8.2f, 1e-4f);
  // Along the side to the transom, where the aft flow has no direction left.
  for (int i = 1; i < Curve.FGetNumberOfPoints(); ++i) {
    const T3DCoordinate P = Curve.FGetPoint(i);
    EXPECT_LT(P.X, Curve.FGetPoint(i - 1).X + 1e-4f);
    EXPECT_NEAR(P.Z, 0.6f, 1e-3f);
    if (P.X > 1e-3f) {
      EXPECT_NEAR(P.Y, 2, 1e-3f);
    }
  }
  EXPECT_NEAR(Curve.FGetPoint(Curve.FGetNumberOfPoints() - 1).X, 0, 1e-3f);
}

TEST_F(FlowlineTest, StartsByView) {
  // The plan view looks from below: the line starts on the bottom.
  EXPECT_NEAR(Add(fvPlan, 5.1f, 1.1f)->GetCurve().FGetPoint(0).Z, 0, 1e-4f);
  // In the body plan the left half starts on the aft body, the right half forward.
  TVeskSpline& Aft = Add(fvBodyplan, -1.1f, 0.7f)->GetCurve();
  ASSERT_GT(Aft.FGetNumberOfPoints(), 0);
  EXPECT_NEAR(Aft.FGetPoint(0).X, 0, 1e-4f);
  TVeskSpline& Forward = Add(fvBodyplan, 1.1f, 0.7f)->GetCurve();
  ASSERT_GT(Forward.FGetNumberOfPoints(), 0);
  EXPECT_NEAR(Forward.FGetPoint(0).X, 10, 1e-4f);
}

TEST_F(FlowlineTest, NoLineAboveTheDraftBesideTheHullOrWithoutHydrostaticLayers) {
  EXPECT_EQ(Add(fvProfile, 5.1f, 2.6f)->GetCurve().FGetNumberOfPoints(), 0);
  EXPECT_EQ(Add(fvProfile, 15, 0.6f)->GetCurve().FGetNumberOfPoints(), 0);
  EXPECT_EQ(Add(7, 5, 0.6f)->GetCurve().FGetNumberOfPoints(), 0);  // no such view
  for (TVeskSubdivisionLayer* Layer : Model->GetSurface().Layers()) Layer->FSetUseForHydrostatics(false);
  TVeskFlowline* Line = Add(fvProfile, 5.1f, 0.6f);
  EXPECT_EQ(Line->GetCurve().FGetNumberOfPoints(), 0);
  EXPECT_TRUE(Line->GetBuild());
}

TEST_F(FlowlineTest, HullAndDraftChangesMakeItStaleAndItIsDrawnWithItsStartCircle) {
  TVeskFlowline* Line = Add(fvProfile, 8.2f, 0.6f);
  EXPECT_EQ(Line->GetColor(), clBlue);
  Model->SetBuild(false);
  EXPECT_FALSE(Line->GetBuild());
  EXPECT_EQ(Line->GetCurve().FGetNumberOfPoints(), 0);
  TVeskViewport Viewport;
  Viewport.SetFrameSize(200, 200);
  Viewport.SetViewType(fvProfile);
  Viewport.InitializeViewport(SetCoordinate(0, 0, 0), SetCoordinate(10, 2, 3));
  RecordingCanvas Canvas(200, 200);
  Viewport.SetDrawingCanvas(&Canvas);
  Line->Draw(Viewport);
  Viewport.SetDrawingCanvas(nullptr);
  EXPECT_TRUE(Line->GetBuild());
  EXPECT_EQ(Canvas.Count("Ellipse("), 1);
  EXPECT_GE(Canvas.Count("Polyline("), 1);
  Model->GetProjectSettings().SetDraft(1.0f);
  EXPECT_FALSE(Line->GetBuild());
}

TEST_F(FlowlineTest, RecordRoundTripAndDamagedCopies) {
  TVeskFlowline* Source = Add(fvProfile, 8.2f, 0.6f);
  Source->SetSelected(true);
  TVeskFileBuffer Good;
  Good.SetVersion(fv320);
  Source->SaveBinary(Good);
  Good.ResetPosition();
  auto* Read = TVeskCraftBase::Make<TVeskFlowline>(Model.get());
  Model->Flowlines.Add(Read);
  Read->LoadBinary(Good);
  EXPECT_EQ(Read->StartPoint, Source->StartPoint);
  EXPECT_EQ(Read->ViewType, fvProfile);
  EXPECT_TRUE(Read->GetBuild());
  EXPECT_TRUE(Read->GetSelected());
  ASSERT_EQ(Read->GetCurve().FGetNumberOfPoints(), Source->GetCurve().FGetNumberOfPoints());
  EXPECT_EQ(Read->GetCurve().FGetPoint(2), Source->GetCurve().FGetPoint(2));

  auto* Target = TVeskCraftBase::Make<TVeskFlowline>(Model.get());
  Model->Flowlines.Add(Target);
  Target->StartPoint = {1, 2};
  const auto Unchanged = [&] {
    EXPECT_EQ(Target->StartPoint, (T2DCoordinate{1, 2}));
    EXPECT_FALSE(Target->GetSelected());
    EXPECT_EQ(Target->GetCurve().FGetNumberOfPoints(), 0);
  };
  for (int Length = 0; Length < Good.Count(); Length += 3) {
    TVeskFileBuffer Short;
    Short.SetVersion(fv320);
    Short.SetShowErrors(false);
    Short.WriteBytes(Good.Data(), Length);
    Short.ResetPosition();
    EXPECT_THROW(Target->LoadBinary(Short), ECraftReadError) << Length;
    Unchanged();
  }
  const float NaN = std::numeric_limits<float>::quiet_NaN();
  int32_t NaNBits;
  std::memcpy(&NaNBits, &NaN, 4);
  for (const auto& [Offset, Value] : {std::pair<int, int32_t>{0, NaNBits}, {14, 1 << 28}, {14, -1}, {18, NaNBits}}) {
    TVeskFileBuffer Bad;
    Bad.SetVersion(fv320);
    Bad.SetShowErrors(false);
    Bad.WriteBytes(Good.Data(), Good.Count());
    std::memcpy(const_cast<uint8_t*>(Bad.Data()) + Offset, &Value, 4);
    Bad.ResetPosition();
    EXPECT_THROW(Target->LoadBinary(Bad), ECraftReadError) << Offset;
    Unchanged();
  }
}

}  // namespace
