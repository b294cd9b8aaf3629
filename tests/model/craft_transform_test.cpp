// The whole model moved and scaled: the section planes keep their place on the
// hull (diagonals where that is exact), a mirror turns the faces, bad factors are
// refused, the active point is shown again, the tanks' boxes go along, and the
// question about the markers.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "analysis/craft_analysis.h"
#include "analysis/tank.h"
#include "analysis/tank_compartment.h"
#include "foundation/file_buffer.h"
#include "foundation/user_strings.h"
#include "geometry/subdivision/face.h"
#include "item_fixture.h"
#include "model/control_point_editor.h"
#include "model/craft_base.h"
#include "model/intersection.h"
#include "model/marker.h"
#include "model/model_file.h"
#include "model/project_settings.h"

namespace {

const float Diagonal = static_cast<float>(1.0L / std::sqrt(2.0L));

class CraftTransformTest : public ModelTest {
protected:
  void SetUp() override {
    ModelTest::SetUp();
    Analysis = &AttachAnalysis(*Model);
    AddBoxHull(Model->GetSurface(), 8, 4, 2);
  }
  TVeskCraftAnalysis* Analysis = nullptr;

  TVeskIntersection* AddPlane(TVeskIntersectionType Kind, const TVeskPlane& Plane) {
    auto* Intersection = new TVeskIntersection(Model.get());
    Intersection->IntersectionType = Kind;
    Intersection->Plane = Plane;
    Model->IntersectionList(Kind)->Add(Intersection);
    return Intersection;
  }
  TVeskIntersection* AddDiagonal(float Height) {
    return AddPlane(fiDiagonal, {0, Diagonal, Diagonal, static_cast<float>(-Height / std::sqrt(2.0L))});
  }

  std::vector<uint8_t> Record() const {
    TVeskFileBuffer Buffer;
    TVeskModelFile::WriteRecord(*Model, Buffer, false);
    return {Buffer.Data(), Buffer.Data() + Buffer.Count()};
  }
};

// Remembers the coordinates of the points it was told to show.
class TEditorWatcher final : public TVeskControlPointEditor {
public:
  void SetActiveControlPoint(TVeskSubdivisionControlPoint* Point) override {
    if (Point) Shown.push_back(Point->FGetCoordinate());
  }
  bool IsShown() const override { return true; }
  void ShowInactive() override {}
  void HideEditor() override {}
  std::vector<T3DCoordinate> Shown;
};

}  // namespace

TEST_F(CraftTransformTest, AMoveShiftsTheSectionPlanesAlongTheNormal) {
  TVeskIntersection* Station = AddPlane(fiStation, {1, 0, 0, -5});
  TVeskIntersection* Buttock = AddPlane(fiButtock, {0, 1, 0, -1});
  TVeskIntersection* Waterline = AddPlane(fiWaterline, {0, 0, 1, -1.5f});
  TVeskIntersection* Slanted = AddDiagonal(2);
  Model->MoveWholeModel({1, -0.25f, 0.75f}, true, false);
  EXPECT_EQ(Station->Plane.d, -6.0f);
  EXPECT_EQ(Buttock->Plane.d, -0.75f);
  EXPECT_EQ(Waterline->Plane.d, -2.25f);
  EXPECT_EQ(Slanted->Plane.a, 0.0f);
  EXPECT_EQ(Slanted->Plane.b, Diagonal);
  EXPECT_NEAR(Slanted->GetDistance(), 2.5f, 1e-6f);
  EXPECT_FLOAT_EQ(Slanted->Plane.d, AddDiagonal(2)->Plane.d - Diagonal * 0.5f);
}

TEST_F(CraftTransformTest, AScaleMultipliesThePlanesAndKeepsADiagonalThatWouldTilt) {
  TVeskIntersection* Station = AddPlane(fiStation, {1, 0, 0, -5});
  TVeskIntersection* Buttock = AddPlane(fiButtock, {0, 1, 0, -1});
  TVeskIntersection* Waterline = AddPlane(fiWaterline, {0, 0, 1, -1.5f});
  TVeskIntersection* Slanted = AddDiagonal(2);
  const float D = Slanted->Plane.d;
  Model->ScaleWholeModel({2, 3, 0.5f}, true, false);
  EXPECT_EQ(Station->Plane.d, -10.0f);
  EXPECT_EQ(Buttock->Plane.d, -3.0f);
  EXPECT_EQ(Waterline->Plane.d, -0.75f);
  EXPECT_EQ(Slanted->Plane.d, D);
  // y and z alike (a change of units too): the diagonal follows.
  Model->ScaleWholeModel({2, 3, 3}, true, false);
  EXPECT_EQ(Slanted->Plane.d, 3 * D);
  EXPECT_EQ(Station->Plane.d, -20.0f);
}

TEST_F(CraftTransformTest, AMirrorTurnsEveryFaceAndKeepsTheDimensionsPositive) {
  TVeskProjectSettings& Settings = Model->GetProjectSettings();
  Settings.SetLength(8);
  Settings.SetBeam(4);
  Settings.SetDraft(1);
  const TVeskSubdivisionControlFace* Face = Model->GetSurface().FGetControlFace(0);
  const std::vector<TVesksubdivisionPoint*> Before(Face->Points.begin(), Face->Points.end());
  const T3DCoordinate Normal = Face->FGetFaceNormal();
  Model->ScaleWholeModel({1, -1, 1}, true, false);
  std::vector<TVesksubdivisionPoint*> After(Face->Points.begin(), Face->Points.end());
  EXPECT_EQ(std::vector<TVesksubdivisionPoint*>(After.rbegin(), After.rend()), Before);
  // The mirrored face faces the mirrored way: the normal is mirrored, not reversed.
  const T3DCoordinate Mirrored = Face->FGetFaceNormal();
  EXPECT_NEAR(Mirrored.X, Normal.X, 1e-6f);
  EXPECT_NEAR(Mirrored.Y, -Normal.Y, 1e-6f);
  EXPECT_NEAR(Mirrored.Z, Normal.Z, 1e-6f);
  EXPECT_EQ(Settings.GetBeam(), 4.0f);
  // Two mirrors are a half turn: the faces stay as they are.
  Model->ScaleWholeModel({-1, -1, 1}, true, false);
  After.assign(Face->Points.begin(), Face->Points.end());
  EXPECT_EQ(std::vector<TVesksubdivisionPoint*>(After.rbegin(), After.rend()), Before);
  EXPECT_EQ(Settings.GetLength(), 8.0f);
}

TEST_F(CraftTransformTest, AFactorOfZeroOrNoNumberIsRefusedWithTheModelUntouched) {
  const std::vector<uint8_t> Before = Record();
  for (const T3DCoordinate& Factors : {T3DCoordinate{0, 1, 1}, T3DCoordinate{1, NAN, 1}, T3DCoordinate{1, 1, -INFINITY}}) {
    EXPECT_FALSE(ScaleFactorsValid(Factors));
    try {
      Model->ScaleWholeModel(Factors, true, true);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& Error) {
      EXPECT_STREQ(Error.what(), "Scale factors can not be zero.");
    }
  }
  EXPECT_EQ(Record(), Before);
  EXPECT_TRUE(ScaleFactorsValid({-2, 1e-3f, 7}));
}

TEST_F(CraftTransformTest, TheActivePointIsShownAgainWhereItWentAndLockedPointsFollowTheChoice) {
  TEditorWatcher Editor;
  Model->ControlPointEditor = &Editor;
  TVeskSubdivisionControlPoint* Active = Model->GetSurface().FGetControlPoint(1);
  TVeskSubdivisionControlPoint* Locked = Model->GetSurface().FGetControlPoint(2);
  Locked->FSetLocked(true);
  const T3DCoordinate P = Active->FGetCoordinate(), Q = Locked->FGetCoordinate();
  Model->SetActiveControlPoint(Active);
  Model->MoveWholeModel({0, 0, 1}, false, false);
  ASSERT_EQ(Editor.Shown.size(), 2u);
  EXPECT_EQ(Editor.Shown[1], AddVector(P, {0, 0, 1}));
  EXPECT_EQ(Locked->FGetCoordinate(), Q);
  Model->MoveWholeModel({0, 0, 1}, true, false);
  EXPECT_EQ(Locked->FGetCoordinate(), AddVector(Q, {0, 0, 1}));
  EXPECT_TRUE(Locked->FGetLocked());
  Model->ScaleWholeModel({2, 2, 2}, false, false);
  ASSERT_EQ(Editor.Shown.size(), 4u);
  EXPECT_EQ(Editor.Shown[3], Active->FGetCoordinate());
  Model->ControlPointEditor = nullptr;
}

TEST_F(CraftTransformTest, ABoxTankAndItsSoundingPipeMoveWithTheHull) {
  auto* Tank = new TVeskTank(Analysis);
  Analysis->TankList.AddTank(Tank);
  auto Box = std::make_unique<TVeskTankBoxCompartment>(Analysis);
  Box->AftX = "1.000";
  Box->ForeX = "2.5";
  Box->AftInsideBottomBreadth = "0.250";
  Box->AftInsideBottomHeight = "SHELL";
  Box->AftInsideTopHeight = "1.500";
  TVeskTankBoxCompartment* Compartment = Box.get();
  Tank->AddCompartment(std::move(Box));
  Tank->SoundingPipe.Curve.Add({1.5f, 0.5f, 0});
  Model->MoveWholeModel({2, 0.5f, -0.25f}, true, false);
  EXPECT_EQ(Compartment->AftX, "3.000");
  EXPECT_EQ(Compartment->ForeX, "4.500");
  EXPECT_EQ(Compartment->AftInsideBottomBreadth, "0.750");
  EXPECT_EQ(Compartment->AftInsideBottomHeight, "SHELL");
  EXPECT_EQ(Compartment->AftInsideTopHeight, "1.250");
  EXPECT_EQ(Tank->SoundingPipe.Curve.FGetPoint(0), (T3DCoordinate{3.5f, 1, -0.25f}));
}

TEST_F(CraftTransformTest, TheMarkerQuestionIsAskedOnlyWithMarkers) {
  EXPECT_FALSE(Model->AskAdjustMarkers());
  EXPECT_TRUE(Messages.Shown.empty());
  Model->Markers.Add(TVeskCraftBase::Make<TVeskMarker>(Model.get()));
  Messages.Answer(mrYes);
  EXPECT_TRUE(Model->AskAdjustMarkers());
  Messages.Answer(mrNo);
  EXPECT_FALSE(Model->AskAdjustMarkers());
  ASSERT_EQ(Messages.Shown.size(), 2u);
  EXPECT_EQ(Messages.Shown[0].Text, Userstring(180) + "?");
  EXPECT_EQ(Messages.Shown[0].DlgType, mtInformation);
  EXPECT_EQ(Messages.Shown[0].Buttons, (TMsgDlgButtons{mbYes, mbNo}));
}
