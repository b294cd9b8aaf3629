// Stations, buttocks, waterlines and diagonals: sections of the hull, their areas
// and moments against closed forms, descriptions, drawing sides and the record.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "foundation/file_buffer.h"
#include "geometry/curves/polyline.h"
#include "geometry/curves/spline.h"
#include "item_fixture.h"
#include "model/display.h"
#include "model/intersection.h"
#include "model/marker.h"
#include "model/project_settings.h"
#include "model/read_error.h"
#include "platform/recording_canvas.h"
#include "viewport/viewport.h"

namespace {

class IntersectionTest : public ModelTest {
protected:
  std::unique_ptr<TVeskIntersection> Make(uint8_t Type, const TVeskPlane& Plane) {
    auto I = std::make_unique<TVeskIntersection>(Model.get());
    I->IntersectionType = Type;
    I->Plane = Plane;
    return I;
  }

  struct TResult {
    float Area = 0;
    float Moments[2] = {0, 0};
    T3DCoordinate Centroid;
  };
  TResult Area(uint8_t Type, const TVeskPlane& Plane, const TVeskPlane& Water) {
    std::unique_ptr<TVeskIntersection> I = Make(Type, Plane);
    TResult R;
    I->CalculateArea(Water, R.Area, R.Moments, R.Centroid);
    return R;
  }

  // An intersection holding one hand-made curve, marked built.
  std::unique_ptr<TVeskIntersection> WithCurve(uint8_t Type, const TVeskPlane& Plane,
                                               const std::vector<T3DCoordinate>& Points) {
    std::unique_ptr<TVeskIntersection> I = Make(Type, Plane);
    auto* Curve = new TVeskSpline;
    for (const T3DCoordinate& P : Points) Curve->Add(P);
    for (int i = 0; i < Curve->FGetNumberOfPoints(); ++i) Curve->FSetKnuckle(i, true);
    I->Items.Add(Curve);
    I->SetBuild(true);
    return I;
  }
};

const TVeskPlane Water15{0, 0, 1, -1.5f};

TEST_F(IntersectionTest, BoxStationBelowAWaterplaneIsBothHalvesOfTheRectangle) {
  AddBoxHull(Model->GetSurface(), 10, 4, 3);
  const TResult R = Area(fiStation, {1, 0, 0, -5}, Water15);
  EXPECT_NEAR(R.Area, 4 * 1.5f, 1e-3f);
  EXPECT_NEAR(R.Centroid.X, 5, 1e-5f);
  EXPECT_NEAR(R.Centroid.Y, 0, 1e-4f);
  EXPECT_NEAR(R.Centroid.Z, 0.75f, 1e-3f);
}

TEST_F(IntersectionTest, BoxWaterplaneAreaCentroidAndSecondMoments) {
  AddBoxHull(Model->GetSurface(), 10, 4, 3);
  const TResult R = Area(fiWaterline, {0, 0, 1, -1.5f}, Water15);
  EXPECT_NEAR(R.Area, 40, 1e-2f);
  EXPECT_NEAR(R.Centroid.X, 5, 1e-3f);
  EXPECT_NEAR(R.Centroid.Y, 0, 1e-3f);
  EXPECT_EQ(R.Centroid.Z, 1.5f);
  EXPECT_NEAR(R.Moments[0], 10 * 4 * 4 * 4 / 12.0f, 0.05f);    // about the axis along x
  EXPECT_NEAR(R.Moments[1], 4 * 10 * 10 * 10 / 12.0f, 0.3f);   // about the axis along y
}

TEST_F(IntersectionTest, BoxButtockIsTheSideViewBelowTheWaterplane) {
  AddBoxHull(Model->GetSurface(), 10, 4, 3);
  // A buttock is not mirrored: its single closed curve is the box's side view.
  const TResult R = Area(fiButtock, {0, 1, 0, -1}, Water15);
  EXPECT_NEAR(R.Area, 10 * 1.5f, 1e-2f);
  EXPECT_NEAR(R.Centroid.X, 5, 1e-3f);
  EXPECT_EQ(R.Centroid.Y, 1);
  EXPECT_NEAR(R.Centroid.Z, 0.75f, 1e-3f);
}

TEST_F(IntersectionTest, WigleyHullSectionsMatchTheirClosedForms) {
  const float L = 20, B = 2, T = 1;
  AddWigleyHull(Model->GetSurface(), L, B, T, 1.2f * T);
  Model->SetPrecision(fpHigh);
  // The limit surface of a net sampled from the hull lies within a fraction of a
  // percent of it; the bounds below leave room for that and no more.
  // Midship section up to the waterline: 2 ∫ y dz = (2/3) B T.
  const TResult Midship = Area(fiStation, {1, 0, 0, 0}, {0, 0, 1, -T});
  EXPECT_NEAR(Midship.Area, 2.0f / 3 * B * T, 0.005f * B * T);
  // Its centroid: ∫ z (1 - (z - T)^2 / T^2) dz / ∫ (...) dz over 0 .. T = 5T/8.
  EXPECT_NEAR(Midship.Centroid.Z, 5.0f / 8 * T, 0.002f * T);
  // A station at x = L/4 has (1 - 1/4) of the midship area.
  const TResult Quarter = Area(fiStation, {1, 0, 0, -L / 4}, {0, 0, 1, -T});
  EXPECT_NEAR(Quarter.Area / Midship.Area, 0.75f, 0.002f);
  // Waterplane: (2/3) B L, its second moment about the centre line 4 B^3 L / 105.
  const TResult Plane = Area(fiWaterline, {0, 0, 1, -T}, {0, 0, 1, -T});
  EXPECT_NEAR(Plane.Area, 2.0f / 3 * B * L, 0.003f * B * L);
  EXPECT_NEAR(Plane.Centroid.X, 0, 0.01f);
  EXPECT_NEAR(Plane.Moments[0], 4 * B * B * B * L / 105, 0.01f * 4 * B * B * B * L / 105);
  // ∫ x^2 · 2y dx = B ∫ x^2 (1 - (2x/L)^2) dx = B L^3 / 30 over -L/2 .. L/2.
  EXPECT_NEAR(Plane.Moments[1], B * L * L * L / 30, 0.005f * B * L * L * L / 30);
}

TEST_F(IntersectionTest, AMissedPlaneGivesNoAreaWithTheCentroidInThePlane) {
  AddBoxHull(Model->GetSurface(), 10, 4, 3);
  const TResult Station = Area(fiStation, {1, 0, 0, -20}, Water15);
  EXPECT_EQ(Station.Area, 0);
  EXPECT_EQ(Station.Centroid, SetCoordinate(20, 0, 0));
  const TResult Waterline = Area(fiWaterline, {0, 0, 1, -7}, Water15);
  EXPECT_EQ(Waterline.Centroid, SetCoordinate(0, 0, 7));
}

TEST_F(IntersectionTest, NegativelyOrientedWaterlineIsInvertedBeforeIntegration) {
  const auto Square = [](bool Clockwise) {
    if (Clockwise) return std::vector<T3DCoordinate>{{0, 0, 1}, {0, 2, 1}, {3, 2, 1}, {3, 0, 1}, {0, 0, 1}};
    return std::vector<T3DCoordinate>{{0, 0, 1}, {3, 0, 1}, {3, 2, 1}, {0, 2, 1}, {0, 0, 1}};
  };
  for (bool Clockwise : {false, true}) {
    std::unique_ptr<TVeskIntersection> I = WithCurve(fiWaterline, {0, 0, 1, -1}, Square(Clockwise));
    I->BothSides = true;  // the curve is a whole waterplane already
    float Area = 0, Moments[2];
    T3DCoordinate Centroid;
    I->CalculateArea({0, 0, 1, -1}, Area, Moments, Centroid);
    EXPECT_NEAR(Area, 6, 1e-4f) << Clockwise;
    EXPECT_NEAR(Centroid.X, 1.5f, 1e-4f);
    EXPECT_NEAR(Centroid.Y, 1, 1e-4f);
    EXPECT_NEAR(Moments[0], 3 * 8 / 12.0f, 1e-3f);
    EXPECT_NEAR(Moments[1], 2 * 27 / 12.0f, 1e-3f);
  }
}

TEST_F(IntersectionTest, ATinyClosedCurveIsDropped) {
  std::unique_ptr<TVeskIntersection> I =
      WithCurve(fiWaterline, {0, 0, 1, -1}, {{0, 0, 1}, {0.005f, 0, 1}, {0.005f, 0.005f, 1}, {0, 0, 1}});
  I->BothSides = true;
  I->PrepareAreaCurves();
  EXPECT_EQ(I->GetCount(), 0);
}

TEST_F(IntersectionTest, DiagonalsHaveNoAreaAndRefusePreparation) {
  std::unique_ptr<TVeskIntersection> I = WithCurve(fiDiagonal, {0, 0.70710677f, 0.70710677f, -1.4142135f},
                                                   {{0, 0, 2}, {0, 1, 1}, {0, 2, 0}});
  EXPECT_THROW(I->PrepareAreaCurves(), std::runtime_error);
}

TEST_F(IntersectionTest, DescriptionsColoursAndDistances) {
  EXPECT_EQ(Make(fiDiagonal, {0, 0.70710677f, 0.70710677f, -0.70710677f * 2})->GetDescription(), "Diagonal 2.000");
  EXPECT_EQ(Make(fiStation, {1, 0, 0, -12.5f})->GetDescription(), "Station 12.500");
  EXPECT_EQ(Make(fiButtock, {0, 1, 0, 0})->GetDescription(), "Buttock 0.000");
  EXPECT_EQ(Make(fiWaterline, {0, 0, 1, 0.25f})->GetDescription(), "Waterline -0.250");
  EXPECT_EQ(Make(fiStation, {1, 0, 0, 0})->GetColor(), Model->GetPreferences().StationColor);
  EXPECT_EQ(Make(9, {1, 0, 0, 0})->GetColor(), clWhite);
}

TEST_F(IntersectionTest, ModelInvalidationAndDeletionFromItsList) {
  AddBoxHull(Model->GetSurface(), 10, 4, 3);
  auto* Station = new TVeskIntersection(Model.get());
  Station->IntersectionType = fiStation;
  Station->Plane = {1, 0, 0, -5};
  Model->Stations.Add(Station);
  Station->Rebuild();
  EXPECT_GT(Station->GetCount(), 0);
  Model->SetBuild(false);
  EXPECT_FALSE(Station->GetBuild());
  EXPECT_EQ(Station->GetCount(), 0);
  // Of the wrong kind it is not in the list it would look in: left alone.
  Station->IntersectionType = fiButtock;
  EXPECT_FALSE(Station->Delete(false));
  Station->IntersectionType = fiStation;
  Model->SetFileChanged(false);
  EXPECT_TRUE(Station->Delete(false));
  EXPECT_EQ(Model->GetStationCount(), 0);
  EXPECT_TRUE(Model->GetFileChanged());
  EXPECT_THROW(Model->GetStation(0), std::out_of_range);
}

TEST_F(IntersectionTest, ConvertToMarkersSkipsCurvesOfOnePoint) {
  std::unique_ptr<TVeskIntersection> I = WithCurve(fiStation, {1, 0, 0, -1}, {{1, 0, 0}, {1, 1, 1}});
  auto* Lonely = new TVeskSpline;
  Lonely->Add({1, 3, 3});
  I->Items.Add(Lonely);
  I->ConvertToMarkers();
  ASSERT_EQ(Model->GetMarkerCount(), 1);
  EXPECT_EQ(Model->GetMarker(0)->GetCurve().FGetNumberOfPoints(), 2);
  EXPECT_TRUE(Model->GetFileChanged());
}

// A frame heeled by turning about the x axis.
class THeel : public TVeskShipToEarth {
public:
  explicit THeel(float Degrees) : FSin(std::sin(Degrees * float(M_PI) / 180)), FCos(std::cos(Degrees * float(M_PI) / 180)) {}
  void ShipToEarth(const T3DCoordinate& P, T3DCoordinate& Q) const override {
    Q = SetCoordinate(P.X, FCos * P.Y + FSin * P.Z, -FSin * P.Y + FCos * P.Z);
  }

private:
  float FSin, FCos;
};

// A flooded compartment whose waterplane section is a square, with a hole in it.
class TSquareTank : public TVeskTankSections {
public:
  void IntersectWithPlane(const TVeskPlane& Plane, std::vector<std::unique_ptr<TVeskPolyLine>>& Positive,
                          std::vector<std::unique_ptr<TVeskPolyLine>>& Negative) override {
    const float Z = -Plane.d;
    Positive.push_back(Square(2, 0, 2, Z));
    Negative.push_back(Square(2.5f, 0.5f, 1, Z));
  }

private:
  static std::unique_ptr<TVeskPolyLine> Square(float X, float Y, float Size, float Z) {
    auto Line = std::make_unique<TVeskPolyLine>();
    for (const T3DCoordinate& P : {SetCoordinate(X, Y, Z), SetCoordinate(X + Size, Y, Z),
                                   SetCoordinate(X + Size, Y + Size, Z), SetCoordinate(X, Y + Size, Z)})
      Line->Add(P);
    return Line;
  }
};

TEST_F(IntersectionTest, NetWaterplaneTakesFloodedCompartmentsOut) {
  AddBoxHull(Model->GetSurface(), 10, 4, 3);
  std::unique_ptr<TVeskIntersection> I = Make(fiWaterline, {0, 0, 1, -1.5f});
  TSquareTank Tank;
  const std::vector<TVeskTankSections*> Tanks{&Tank};
  float Area = 0, Moments[2];
  T3DCoordinate Centroid;
  I->CalculateNetArea({0, 0, 1, -1.5f}, Area, nullptr, &Tanks, Moments, Centroid);
  // 40 of the box less the 4 of the square plus its hole of 1.
  EXPECT_NEAR(Area, 37, 1e-2f);
  EXPECT_NEAR(Centroid.X, (40 * 5 - 4 * 3 + 1 * 3) / 37.0f, 1e-3f);
  EXPECT_NEAR(Centroid.Y, (-4 * 1 + 1 * 1) / 37.0f, 1e-3f);
  const double Ixx = 10 * 64 / 12.0 - (2 * 8 / 12.0 + 4 * 1) + (1 / 12.0 + 1);  // about y = 0
  EXPECT_NEAR(Moments[0], Ixx - Centroid.Y * Centroid.Y * 37, 0.05);
}

TEST_F(IntersectionTest, NetStationInAHeeledFrame) {
  AddBoxHull(Model->GetSurface(), 10, 4, 3);
  std::unique_ptr<TVeskIntersection> I = Make(fiStation, {1, 0, 0, -5});
  const THeel Heel(10);
  float Area = 0, Moments[2];
  T3DCoordinate Centroid;
  I->CalculateNetArea({0, 0, 1, -1.5f}, Area, &Heel, nullptr, Moments, Centroid);
  // Both halves turned together by 10 degrees and cut at z = 1.5: in the ship's
  // frame the trapezoid under z = (1.5 + y sin a) / cos a over -2 <= y <= 2.
  const double S = std::sin(10 * M_PI / 180), Co = std::cos(10 * M_PI / 180);
  EXPECT_NEAR(Area, 6 / Co, 2e-3);
  const double Yc = S * 16 / 18, Zc = (9 + S * S * 16 / 3) / (12 * Co);
  EXPECT_NEAR(Centroid.Y, Co * Yc + S * Zc, 2e-3);
  EXPECT_NEAR(Centroid.Z, -S * Yc + Co * Zc, 2e-3);
}

TEST_F(IntersectionTest, DxfLayersFollowTheKind) {
  AddBoxHull(Model->GetSurface(), 10, 4, 3);
  std::unique_ptr<TVeskIntersection> I = Make(fiButtock, {0, 1, 0, -1});
  std::vector<std::string> Lines;
  I->SaveToDXF(Lines);
  EXPECT_TRUE(std::any_of(Lines.begin(), Lines.end(),
                          [](const std::string& Line) { return Line.find("Buttocks") != std::string::npos; }));
  EXPECT_TRUE(I->GetBuild());
}

// ---- drawing ---------------------------------------------------------------------------

class IntersectionDrawTest : public IntersectionTest {
protected:
  int Polylines(TVeskIntersection& I, TVeskViewType View) {
    TVeskViewport Viewport;
    Viewport.SetFrameSize(200, 200);
    Viewport.SetViewType(View);
    Viewport.InitializeViewport(SetCoordinate(-5, -5, -5), SetCoordinate(5, 5, 5));
    RecordingCanvas Canvas(200, 200);
    Viewport.SetDrawingCanvas(&Canvas);
    I.Draw(Viewport);
    Viewport.SetDrawingCanvas(nullptr);
    return Canvas.Count("Polyline(");
  }
};

TEST_F(IntersectionDrawTest, StationSidesInAOneSidedBodyPlan) {
  Model->GetProjectSettings().SetDefaultSplitSection(false);
  Model->GetProjectSettings().SetSplitSectionLocation(2);
  struct TCase {
    float X;
    int Expected;
  } Cases[] = {{1, 1}, {2, 2}, {3, 1}};
  for (const TCase& Case : Cases) {
    std::unique_ptr<TVeskIntersection> I = WithCurve(fiStation, {1, 0, 0, -Case.X}, {{Case.X, 0, 0}, {Case.X, 1, 1}});
    EXPECT_EQ(Polylines(*I, fvBodyplan), Case.Expected) << Case.X;
  }
  Model->GetDisplay().SetModelView(mvBoth);
  std::unique_ptr<TVeskIntersection> I = WithCurve(fiStation, {1, 0, 0, -3}, {{3, 0, 0}, {3, 1, 1}});
  EXPECT_EQ(Polylines(*I, fvBodyplan), 2);
  EXPECT_EQ(Polylines(*I, fvProfile), 2);
}

TEST_F(IntersectionDrawTest, EdgeOnIntersectionsAreDottedSilver) {
  std::unique_ptr<TVeskIntersection> I = WithCurve(fiWaterline, {0, 0, 1, -1}, {{0, 0, 1}, {1, 1, 1}});
  Polylines(*I, fvProfile);
  EXPECT_EQ(I->GetItem(0)->Color, clSilver);
  EXPECT_EQ(I->GetItem(0)->PenStyle, psDot);
  Polylines(*I, fvPlan);
  EXPECT_EQ(I->GetItem(0)->Color, I->GetColor());
  EXPECT_EQ(I->GetItem(0)->PenStyle, psSolid);
}

// ---- file record -------------------------------------------------------------------------

class IntersectionRecordTest : public IntersectionTest {
protected:
  static TVeskFileBuffer Saved(const TVeskIntersection& I, TVeskFileVersion Version) {
    TVeskFileBuffer Buffer;
    Buffer.SetVersion(Version);
    I.SaveBinary(Buffer);
    Buffer.ResetPosition();
    return Buffer;
  }
};

TEST_F(IntersectionRecordTest, RoundTripAtEveryLayout) {
  const std::pair<uint8_t, TVeskPlane> Kinds[] = {{fiStation, {1, 0, 0, -2}},
                                                  {fiButtock, {0, 1, 0, -0.5f}},
                                                  {fiWaterline, {0, 0, 1, -0.25f}},
                                                  {fiDiagonal, {0, 0.70710677f, 0.70710677f, -1}}};
  for (TVeskFileVersion Version : {fv150, fv160, fv191, fv320}) {
    for (const auto& [Kind, Plane] : Kinds) {
      const float D = -Plane.d;
      T3DCoordinate A{2, 0.5f, 1}, B{2, 0.75f, 1.5f};
      if (Kind == fiStation) A.X = B.X = D;
      if (Kind == fiButtock) A.Y = B.Y = D;
      if (Kind == fiWaterline) A.Z = B.Z = D;
      std::unique_ptr<TVeskIntersection> I = WithCurve(Kind, Plane, {A, B});
      I->ShowCurvature = true;
      I->GetItem(0)->FSetKnuckle(1, false);
      TVeskFileBuffer Buffer = Saved(*I, Version);
      const int PointBytes = Version >= fv160 && Kind != fiDiagonal ? 8 : 12;
      EXPECT_EQ(Buffer.Count(), 4 + (Version >= fv191 ? 1 : 0) + 16 + 1 + 4 + 4 + 2 * (PointBytes + 1));
      std::unique_ptr<TVeskIntersection> Read = Make(0, {});
      Read->LoadBinary(Buffer);
      EXPECT_FALSE(Buffer.ReadError());
      EXPECT_EQ(Read->IntersectionType, Kind);
      EXPECT_EQ(Read->Plane, Plane);
      EXPECT_TRUE(Read->GetBuild());
      EXPECT_EQ(Read->ShowCurvature, Version >= fv191);
      ASSERT_EQ(Read->GetCount(), 1);
      EXPECT_EQ(Read->GetItem(0)->FGetPoint(0), A);
      EXPECT_EQ(Read->GetItem(0)->FGetPoint(1), B);
      EXPECT_TRUE(Read->GetItem(0)->FGetKnuckle(0));
      EXPECT_FALSE(Read->GetItem(0)->FGetKnuckle(1));
    }
  }
}

TEST_F(IntersectionRecordTest, DamagedRecordsFailCleanlyAndChangeNothing) {
  std::unique_ptr<TVeskIntersection> Source = WithCurve(fiStation, {1, 0, 0, -2}, {{2, 0, 0}, {2, 1, 1}, {2, 2, 3}});
  const TVeskFileBuffer Good = Saved(*Source, fv320);
  std::unique_ptr<TVeskIntersection> Target = WithCurve(fiWaterline, {0, 0, 1, -1}, {{0, 0, 1}, {1, 1, 1}});
  const auto Unchanged = [&] {
    EXPECT_EQ(Target->IntersectionType, fiWaterline);
    ASSERT_EQ(Target->GetCount(), 1);
    EXPECT_EQ(Target->GetItem(0)->FGetNumberOfPoints(), 2);
  };
  Messages.Answer(mrOk);
  for (int Length = 0; Length < Good.Count(); ++Length) {
    TVeskFileBuffer Short;
    Short.SetVersion(fv320);
    Short.SetShowErrors(false);
    Short.WriteBytes(Good.Data(), Length);
    Short.ResetPosition();
    EXPECT_THROW(Target->LoadBinary(Short), ECraftReadError) << Length;
    Unchanged();
  }
  const auto Patched = [&](int Offset, int32_t Value) {
    TVeskFileBuffer Bad;
    Bad.SetVersion(fv320);
    Bad.SetShowErrors(false);
    Bad.WriteBytes(Good.Data(), Good.Count());
    std::memcpy(const_cast<uint8_t*>(Bad.Data()) + Offset, &Value, 4);
    Bad.ResetPosition();
    return Bad;
  };
  const float NaN = std::numeric_limits<float>::quiet_NaN();
  int32_t NaNBits;
  std::memcpy(&NaNBits, &NaN, 4);
  const std::pair<int, int32_t> Damage[] = {
      {0, 7},                 // unknown kind
      {0, -1},
      {5 + 12, NaNBits},      // plane distance not a number
      {5 + 16 + 1, 1 << 30},  // absurd curve count
      {5 + 16 + 1, -3},
      {5 + 16 + 1 + 4, 1 << 29},  // absurd point count
      {5 + 16 + 1 + 8, NaNBits},  // a coordinate not a number
  };
  for (const auto& [Offset, Value] : Damage) {
    TVeskFileBuffer Bad = Patched(Offset, Value);
    EXPECT_THROW(Target->LoadBinary(Bad), ECraftReadError) << Offset;
    Unchanged();
  }
}

}  // namespace
