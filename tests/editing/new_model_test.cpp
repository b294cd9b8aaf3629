// The new-model command (the parent form, its sections, backing out anywhere) and
// the cylinder and box primitives.

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "edit_fixture.h"
#include "geometry/curves/spline.h"
#include "geometry/subdivision/edge.h"
#include "geometry/subdivision/face.h"
#include "geometry/subdivision/layer.h"
#include "model/intersection.h"
#include "model/project_settings.h"

namespace {

class NewModelTest : public EditTest {
protected:
  // A model that is changed and has one undo entry.
  void MakeChangedModel() {
    MakeGrid();
    CreateUndoObject(*Model, "earlier", true);
    Model->SetFileChanged(true);
  }

  // The distances of an intersection list.
  static std::vector<float> Distances(const TFasterList<TVeskIntersection>& List) {
    std::vector<float> Result;
    for (const TVeskIntersection* I : List) Result.push_back(I->GetDistance());
    return Result;
  }

  // Whether the hull meets the plane of a kind at a distance.
  bool HullMeets(TVeskIntersectionType Kind, float Distance) {
    TVeskPlane Plane{Kind == fiStation ? 1.0f : 0.0f, Kind == fiButtock ? 1.0f : 0.0f, Kind == fiWaterline ? 1.0f : 0.0f,
                     -Distance};
    std::vector<std::unique_ptr<TVeskSpline>> Curves;
    return Surface().IntersectLayers(Plane, false, false, Curves);
  }

  // The planes NewModel puts at Divisions steps over the extent, ends included
  // only where the hull meets them.
  std::vector<float> Expected(TVeskIntersectionType Kind, float Extent, int First, int Last, int Divisions) {
    std::vector<float> Result;
    for (int i = First; i <= Last; ++i) {
      const float Distance = static_cast<float>(static_cast<long double>(Extent) * i / Divisions);
      const bool End = i == 0 || i == Divisions;
      if (!End || HullMeets(Kind, Distance)) Result.push_back(Distance);
    }
    return Result;
  }
};

}  // namespace

TEST_F(NewModelTest, TheDefaultsGiveTheParentFormWithItsSections) {
  Dialogs.NewModels.push_back(TVeskNewModelValues{});
  ASSERT_TRUE(Edit->NewModel());
  EXPECT_TRUE(Messages.Shown.empty());  // an unchanged model is not asked about
  EXPECT_EQ(PointCount(), 30);
  EXPECT_EQ(Surface().FGetNumberOfControlFaces(), 20);
  EXPECT_EQ(Model->GetPrecision(), fpMedium);
  EXPECT_EQ(Point(0)->FGetCoordinate(), (T3DCoordinate{0, 0, 1.56754f * 0.5f}));
  // Row 0 runs along the keel from the transom (column 0) to the forefoot (5); the
  // sheer row ends at the top of the stem.
  EXPECT_EQ(Point(5)->FGetCoordinate(), (T3DCoordinate{0.9158f * 12, 0, 0.85643f * 0.5f}));
  EXPECT_EQ(Point(29)->FGetCoordinate(), (T3DCoordinate{12, 0, 3.91366f * 0.5f}));
  // Of the net's four corners only the forefoot is a crease point; the stem, keel,
  // transom and sheer are crease lines.
  EXPECT_EQ(Point(0)->VertexType, vtCorner);
  EXPECT_EQ(Point(5)->VertexType, vtCrease);
  EXPECT_EQ(Point(24)->VertexType, vtCorner);
  EXPECT_EQ(Point(29)->VertexType, vtCorner);
  EXPECT_EQ(Point(8)->VertexType, vtRegular);
  int Creases = 0;
  for (const TVeskSubdivisionControlEdge* E : Surface().ControlEdges()) Creases += E->Crease;
  EXPECT_EQ(Creases, 2 * 5 + 2 * 4);
  const TVeskProjectSettings& Settings = Model->GetProjectSettings();
  EXPECT_EQ(Settings.GetUnits(), usMetric);
  EXPECT_EQ(Settings.GetLength(), 12.0f);
  EXPECT_EQ(Settings.GetBeam(), 3.7f);
  EXPECT_EQ(Settings.GetDraft(), 0.5f);
  EXPECT_TRUE(Settings.GetMainParticularsSet());

  const T3DCoordinate Min = Surface().FGetMin(), Max = Surface().FGetMax();
  EXPECT_EQ(Distances(Model->Buttocks), Expected(fiButtock, Max.Y - Min.Y, 1, 6, 7));
  EXPECT_EQ(Model->GetButtockCount(), 6);
  const std::vector<float> Stations = Expected(fiStation, Max.X - Min.X, 0, 20, 20);
  EXPECT_EQ(Distances(Model->Stations), Stations);
  EXPECT_GE(Stations.size(), 19u);
  const std::vector<float> Waterlines = Expected(fiWaterline, Max.Z - Min.Z, 0, 10, 10);
  EXPECT_EQ(Distances(Model->Waterlines), Waterlines);
  EXPECT_GE(Waterlines.size(), 9u);
  for (const TVeskIntersection* Station : Model->Stations) EXPECT_GT(Station->GetCount(), 0);

  ASSERT_EQ(Model->GetUndoCount(), 1);
  EXPECT_EQ(Model->GetUndoObject(0)->GetUndoText(), Userstring(157));
  EXPECT_TRUE(Model->GetFileChanged());
}

TEST_F(NewModelTest, FeetAndOtherCountsAreTaken) {
  TVeskNewModelValues Values;
  Values.LongitudinalPointCount = 9;
  Values.VerticalPointCount = 3;
  Values.Length = 40;
  Values.Units = 1;
  Dialogs.NewModels.push_back(Values);
  ASSERT_TRUE(Edit->NewModel());
  EXPECT_EQ(PointCount(), 27);
  EXPECT_EQ(Surface().FGetNumberOfControlFaces(), 16);
  EXPECT_EQ(Model->GetProjectSettings().GetUnits(), usImperial);
  // The typed dimensions are in feet already: nothing is converted.
  EXPECT_EQ(Model->GetProjectSettings().GetLength(), 40.0f);
  EXPECT_EQ(Point(26)->FGetCoordinate().X, 40.0f);
  EXPECT_EQ(Point(8)->VertexType, vtCrease);
}

TEST_F(NewModelTest, BackingOutAnywhereLeavesTheModelAsItWas) {
  struct TCase {
    const char* Name;
    int Answer;          // to "save it first?"
    bool SaveCancelled;  // after Yes
    bool DialogOk;
  };
  for (const TCase& C : {TCase{"cancel the question", mrCancel, false, true},
                         TCase{"cancel the save", mrYes, true, true},
                         TCase{"cancel the dialog", mrNo, false, false}}) {
    SCOPED_TRACE(C.Name);
    Model->Clear();
    Model->ClearUndo();
    MakeChangedModel();
    const std::vector<uint8_t> Before = Record();
    Messages.Answer(C.Answer);
    if (C.SaveCancelled) FileDialogs.Cancel();
    if (C.DialogOk) Dialogs.NewModels.push_back(TVeskNewModelValues{});
    EXPECT_FALSE(Edit->NewModel());
    EXPECT_EQ(Record(), Before);
    EXPECT_EQ(Model->GetUndoCount(), 1);
    EXPECT_TRUE(Model->GetFileChanged());
    ASSERT_FALSE(Messages.Shown.empty());
    EXPECT_EQ(Messages.Shown.back().Text, Userstring(103) + "\r\n" + Userstring(104));
    Messages.Shown.clear();
    Dialogs.NewModels.clear();
  }
}

TEST_F(NewModelTest, ANoToTheSaveQuestionReplacesTheChangedModel) {
  MakeChangedModel();
  Messages.Answer(mrNo);
  Dialogs.NewModels.push_back(TVeskNewModelValues{});
  ASSERT_TRUE(Edit->NewModel());
  EXPECT_EQ(PointCount(), 30);
  ASSERT_EQ(Model->GetUndoCount(), 2);
  // The old model comes back with undo.
  ASSERT_TRUE(Undo(*Model));
  EXPECT_EQ(PointCount(), 11);
}

// ---- cylinder -------------------------------------------------------------------------

namespace {

// The limit position of control point k of a closed ring (the B-spline vertex mask).
T3DCoordinate RingLimit(const std::vector<T3DCoordinate>& Ring, size_t k) {
  const size_t N = Ring.size();
  const T3DCoordinate& A = Ring[(k + N - 1) % N];
  const T3DCoordinate& B = Ring[k];
  const T3DCoordinate& C = Ring[(k + 1) % N];
  const auto Mask = [](double a, double b, double c) { return static_cast<float>((a + 4 * b + c) / 6); };
  return SetCoordinate(Mask(A.X, B.X, C.X), Mask(A.Y, B.Y, C.Y), Mask(A.Z, B.Z, C.Z));
}

double Dot(const T3DCoordinate& A, const T3DCoordinate& B) {
  return double(A.X) * B.X + double(A.Y) * B.Y + double(A.Z) * B.Z;
}

}  // namespace

TEST_F(NewModelTest, TheDefaultCylinderIsSmoothAndItsRingsLieOnTheUnitCircle) {
  Dialogs.Cylinders.push_back(TVeskCylinderValues{});
  Edit->AddCylinder();
  ASSERT_EQ(Dialogs.PresetCylinders.size(), 1u);
  EXPECT_EQ(Dialogs.PresetCylinders[0].NumberOfPoints, 6);
  EXPECT_EQ(Dialogs.PresetCylinders[0].Radius, 1.0f);
  ASSERT_EQ(PointCount(), 12);
  EXPECT_EQ(Surface().FGetNumberOfControlFaces(), 6);
  for (const TVeskSubdivisionControlEdge* E : Surface().ControlEdges()) EXPECT_FALSE(E->Crease);
  for (const TVeskSubdivisionControlPoint* P : Surface().ControlPoints()) EXPECT_EQ(P->VertexType, vtRegular);
  std::vector<T3DCoordinate> Ring0, Ring1;
  for (const TVeskSubdivisionControlPoint* P : Surface().ControlPoints())
    (P->FGetCoordinate().Y == 0 ? Ring0 : Ring1).push_back(P->FGetCoordinate());
  ASSERT_EQ(Ring0.size(), 6u);
  ASSERT_EQ(Ring1.size(), 6u);
  for (size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(Ring1[k].Y, 1.0f);
    const T3DCoordinate L = RingLimit(Ring0, k);
    EXPECT_NEAR(std::hypot(L.X, L.Z), 1.0, 1e-5) << k;
    // Made at angle -60 k degrees from (0, 0, -1), as the axis turns the circle.
    EXPECT_NEAR(L.X, std::sin(-M_PI / 3 * double(k)), 1e-5) << k;
  }
  ASSERT_EQ(Model->GetUndoCount(), 1);
  EXPECT_EQ(Model->GetUndoObject(0)->GetUndoText(), Userstring(131));
  EXPECT_TRUE(Model->GetFileChanged());
}

TEST_F(NewModelTest, AnObliqueCylinderHasItsRingsAcrossTheAxis) {
  TVeskCylinderValues Values;
  Values.StartPoint = {1, 2, 3};
  Values.EndPoint = {2, 3, 4};
  Values.Radius = 0.5f;
  Values.NumberOfPoints = 9;
  Values.CreateNewLayer = true;
  Dialogs.Cylinders.push_back(Values);
  const int Layers = Model->GetLayerCount();
  Edit->AddCylinder();
  ASSERT_EQ(PointCount(), 18);
  EXPECT_EQ(Model->GetLayerCount(), Layers + 1);
  EXPECT_EQ(Model->GetLayer(Layers)->FGetNumberOfFaces(), 9);
  EXPECT_EQ(Model->GetActiveLayer(), Model->GetLayer(Layers));
  const T3DCoordinate Axis{1, 1, 1};
  std::vector<T3DCoordinate> Ring0, Ring1;
  for (const TVeskSubdivisionControlPoint* P : Surface().ControlPoints()) {
    const double Along = Dot(SubtractVector(P->FGetCoordinate(), Values.StartPoint), Axis) / 3;
    ASSERT_TRUE(std::fabs(Along) < 1e-5 || std::fabs(Along - 1) < 1e-5) << Along;
    (Along < 0.5 ? Ring0 : Ring1).push_back(P->FGetCoordinate());
  }
  ASSERT_EQ(Ring0.size(), 9u);
  for (size_t k = 0; k < 9; ++k) {
    const T3DCoordinate L = RingLimit(Ring0, k);
    EXPECT_NEAR(PointDistance(L, Values.StartPoint), 0.5, 1e-5) << k;
    const T3DCoordinate Moved = SubtractVector(Ring1[k], Ring0[k]);
    EXPECT_NEAR(PointDistance(Moved, Axis), 0, 1e-5) << k;
  }
}

// ---- box ------------------------------------------------------------------------------

TEST_F(NewModelTest, ABoxIsEightPointsSixFacesAndTwelveCreases) {
  TVeskBoxValues Values;
  Values.StartPoint = {2, 3, 4};
  Values.EndPoint = {0, 0, 0};
  Dialogs.Boxes.push_back(Values);
  Dialogs.Boxes.push_back(Values);
  Edit->AddBox();
  ASSERT_EQ(PointCount(), 8);
  EXPECT_EQ(Point(0)->FGetCoordinate(), (T3DCoordinate{0, 0, 0}));
  EXPECT_EQ(Point(6)->FGetCoordinate(), (T3DCoordinate{2, 3, 4}));
  EXPECT_EQ(Surface().FGetNumberOfControlFaces(), 6);
  ASSERT_EQ(Surface().FGetNumberOfControlEdges(), 12);
  for (const TVeskSubdivisionControlEdge* E : Surface().ControlEdges()) EXPECT_TRUE(E->Crease);
  EXPECT_TRUE(Surface().CheckConsistency());
  EXPECT_EQ(Model->GetUndoObject(0)->GetUndoText(), Userstring(610));
  // Closed, without double edges, its normals outward: the check has nothing to mend.
  Edit->CheckModel(true);
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, "Model is ok.");
  EXPECT_EQ(Model->GetUndoCount(), 1);
  // The closed box's corners lie on edges of two faces: a second box has its own.
  Edit->AddBox();
  EXPECT_EQ(PointCount(), 16);
  EXPECT_EQ(Surface().FGetNumberOfControlFaces(), 12);
}

TEST_F(NewModelTest, AFlatBoxMakesOnlyFacesOfThreeCornersOrMore) {
  struct TCase {
    T3DCoordinate End;
    int Points, Faces;
  };
  for (const TCase& C : {TCase{{2, 3, 0}, 4, 1}, TCase{{2, 0, 0}, 2, 0}, TCase{{0, 0, 0}, 1, 0}}) {
    Model->Clear();
    Model->ClearUndo();
    TVeskBoxValues Values;
    Values.StartPoint = {0, 0, 0};
    Values.EndPoint = C.End;
    Dialogs.Boxes.push_back(Values);
    Edit->AddBox();
    EXPECT_EQ(PointCount(), C.Points);
    ASSERT_EQ(Surface().FGetNumberOfControlFaces(), C.Faces);
    std::set<std::set<const TVesksubdivisionPoint*>> Sets;
    for (const TVeskSubdivisionControlFace* F : Surface().ControlFaces()) {
      const std::set<const TVesksubdivisionPoint*> Corners(F->Points.begin(), F->Points.end());
      EXPECT_EQ(Corners.size(), static_cast<size_t>(F->FGetNumberOfPoints()));
      EXPECT_GE(Corners.size(), 3u);
      EXPECT_TRUE(Sets.insert(Corners).second) << "two faces on the same points";
    }
    EXPECT_EQ(Model->GetUndoCount(), 1);  // even when no face was made
  }
}

TEST_F(NewModelTest, PrimitivesGoOnTheActiveLayerAndCancelChangesNothing) {
  MakeGrid();
  TVeskSubdivisionLayer* Second = Surface().AddNewLayer();
  Surface().FSetActiveLayer(Second);
  Dialogs.Boxes.push_back(TVeskBoxValues{});
  Edit->AddBox();
  EXPECT_EQ(Second->FGetNumberOfFaces(), 6);
  const std::vector<uint8_t> Before = Record();
  Edit->AddBox();
  Edit->AddCylinder();
  EXPECT_EQ(Record(), Before);
  EXPECT_EQ(Model->GetUndoCount(), 1);
  ASSERT_EQ(Dialogs.PresetBoxes.size(), 2u);
  EXPECT_EQ(Dialogs.PresetBoxes[1].EndPoint, (T3DCoordinate{1, 1, 1}));
}
