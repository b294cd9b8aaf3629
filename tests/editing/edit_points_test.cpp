// Headless runs of the selection and point commands: scripted answers in, the
// model and its undo list out.

#include "edit_fixture.h"
#include "geometry/curves/spline.h"
#include "model/craft_base.h"
#include "model/display.h"
#include "model/flowline.h"
#include "model/item_fixture.h"
#include "model/marker.h"
#include "model/project_settings.h"
#include "viewport/viewport.h"

namespace {

TVeskMarker* AddMarker(TVeskEdit& Edit, TVeskCraft& Model, std::initializer_list<T3DCoordinate> Points) {
  TVeskMarker* Marker = TVeskCraftBase::Make<TVeskMarker>(&Model);
  for (const T3DCoordinate& P : Points) Marker->GetCurve().Add(P);
  Edit.AddMarker(Marker);
  return Marker;
}

}  // namespace

TEST_F(EditTest, AddPointIsTheOnlySelectedAndActivePointWithoutUndo) {
  MakeGrid();
  Select({0, 1});
  TVeskSubdivisionControlPoint* P = Edit->AddPoint();
  EXPECT_EQ(PointCount(), 12);
  EXPECT_EQ(P->FGetCoordinate(), (T3DCoordinate{0, 0, 0}));
  EXPECT_EQ(Surface().FGetNumberOfSelectedControlPoints(), 1);
  EXPECT_EQ(Model->GetActiveControlPoint(), P);
  EXPECT_TRUE(Model->GetFileChanged());
  EXPECT_EQ(Model->GetUndoCount(), 0);
}

TEST_F(EditTest, DeleteAsksWithTheCountAndDeletesOnYesOnly) {
  MakeGrid();
  Edit->Delete();
  EXPECT_TRUE(Messages.Shown.empty());

  Select({9, 10});
  Messages.Answer(mrNo);
  Edit->Delete();
  EXPECT_EQ(LastMessage(), Userstring(173) + " 2 " + Userstring(174) + "?");
  EXPECT_EQ(PointCount(), 11);
  EXPECT_EQ(Model->GetUndoCount(), 0);

  Messages.Answer(mrYes);
  Edit->Delete();
  EXPECT_EQ(PointCount(), 9);
  ASSERT_EQ(Model->GetUndoCount(), 1);
  EXPECT_EQ(Model->GetUndoObject(0)->GetUndoText(), Userstring(175));
  EXPECT_TRUE(Model->GetFileChanged());
}

TEST_F(EditTest, DeleteOfSelectedMarkersOnly) {
  MakeGrid();
  AddMarker(*Edit, *Model, {{1, 1, 1}, {2, 2, 2}})->SetSelected(true);
  Messages.Answer(mrYes);
  Edit->Delete();
  EXPECT_EQ(Model->GetMarkerCount(), 0);
  EXPECT_EQ(Model->GetSelectedMarkerCount(), 0);
  EXPECT_EQ(PointCount(), 11);
}

TEST_F(EditTest, SelectAllAndDeselectAll) {
  MakeGrid();
  AddMarker(*Edit, *Model, {{1, 1, 1}});
  Edit->SelectAll();
  EXPECT_EQ(Surface().FGetNumberOfSelectedControlPoints(), 11);
  EXPECT_EQ(Surface().FGetNumberOfSelectedControlEdges(), Surface().FGetNumberOfControlEdges());
  EXPECT_EQ(Model->GetSelectedMarkerCount(), 1);
  EXPECT_EQ(Model->GetUndoCount(), 0);
  EXPECT_FALSE(Model->GetFileChanged());
  Edit->DeselectAll();
  EXPECT_EQ(Model->GetSelectedItemCount(), 0);
  EXPECT_EQ(Model->GetActiveControlPoint(), nullptr);
}

TEST_F(EditTest, PointCollapseWithoutCandidateLeavesNoUndo) {
  MakeGrid();
  Select({4});  // the centre point has four edges
  Edit->PointCollapse();
  EXPECT_EQ(Model->GetUndoCount(), 0);
  EXPECT_EQ(PointCount(), 11);
}

TEST_F(EditTest, PointCollapseRemovesAnUnlockedPointOfTwoEdges) {
  MakeGrid();
  Select({1});  // the middle of a border: two edges along the border, one inwards
  Edit->PointCollapse();
  EXPECT_EQ(Model->GetUndoCount(), 0);

  Select({0});  // a corner: two border edges
  Edit->PointCollapse();
  EXPECT_EQ(PointCount(), 10);
  ASSERT_EQ(Model->GetUndoCount(), 1);
  EXPECT_EQ(Model->GetUndoObject(0)->GetUndoText(), Userstring(160));
}

// Nets in which collapsing one selected point takes other selected points, and
// the point that is active, with it.
enum TCollapseNet { cnQuad, cnStrip, cnTriangle, cnShallowHull };

struct TCollapseCase {
  const char* Name;
  TCollapseNet Net;
  std::vector<int> Selected;  // empty: everything
};

class PointCollapseTakingNeighbours : public EditTest, public testing::WithParamInterface<TCollapseCase> {
protected:
  void MakeNet(TCollapseNet Net) {
    switch (Net) {
      case cnQuad: MakeQuads(1, 1); break;
      case cnStrip: MakeQuads(1, 2); break;
      case cnTriangle:
        AddFace({Surface().AddControlPoint({0, 0, 0}), Surface().AddControlPoint({1, 0, 0}),
                 Surface().AddControlPoint({0, 0, 1})});
        break;
      case cnShallowHull: {
        // One quad deep: a quad aft, a triangle up to the stem.
        TVeskSubdivisionControlPoint* AftTop = Surface().AddControlPoint({0, 1, 1});
        TVeskSubdivisionControlPoint* MidTop = Surface().AddControlPoint({1, 1, 1});
        TVeskSubdivisionControlPoint* Stem = Surface().AddControlPoint({2, 0, 0.5f});
        TVeskSubdivisionControlPoint* AftKeel = Surface().AddControlPoint({0, 0, 0});
        TVeskSubdivisionControlPoint* MidKeel = Surface().AddControlPoint({1, 0, 0});
        AddFace({AftTop, AftKeel, MidKeel, MidTop});
        AddFace({MidTop, MidKeel, Stem});
        break;
      }
    }
    Model->SetFileChanged(false);
  }
};

TEST_P(PointCollapseTakingNeighbours, LeavesASoundNetAndUndoesToTheStart) {
  MakeNet(GetParam().Net);
  const int Before = PointCount();
  if (GetParam().Selected.empty()) Edit->SelectAll();
  for (int Index : GetParam().Selected) Point(Index)->FSetSelected(true);
  Model->SetActiveControlPoint(Point(Before - 1));
  const std::vector<uint8_t> Start = Record();

  Edit->PointCollapse();
  std::string Problem;
  EXPECT_TRUE(Surface().CheckConsistency(&Problem)) << Problem;
  EXPECT_LT(PointCount(), Before);
  const TVeskSubdivisionControlPoint* Active = Model->GetActiveControlPoint();
  EXPECT_TRUE(Active == nullptr || Surface().ControlPoints().IndexOf(Active) >= 0) << "the active point went";
  ASSERT_EQ(Model->GetUndoCount(), 1);
  EXPECT_EQ(Model->GetUndoObject(0)->GetUndoText(), Userstring(160));
  EXPECT_TRUE(Model->GetFileChanged());
  ASSERT_TRUE(Undo(*Model));
  EXPECT_EQ(Record(), Start);
}

INSTANTIATE_TEST_SUITE_P(Nets, PointCollapseTakingNeighbours,
                         testing::Values(TCollapseCase{"OneQuad", cnQuad, {}},
                                         TCollapseCase{"StripOfTwoQuads", cnStrip, {}},
                                         TCollapseCase{"Triangle", cnTriangle, {}},
                                         TCollapseCase{"CornersOfAShallowHull", cnShallowHull, {0, 2, 3, 4}}),
                         [](const testing::TestParamInfo<TCollapseCase>& Info) { return std::string(Info.param.Name); });

TEST_F(EditTest, CopyValuesKeepsItsTicksAndNeedsTwoPoints) {
  MakeGrid();
  Select({9});
  Dialogs.Ticks.push_back(TVeskAxisTicks{true, false, false});
  Edit->CopyValues();
  EXPECT_TRUE(Dialogs.PresetTicks.empty());

  Select({10});
  Edit->CopyValues();  // point 9 (5, 5, 5) gives its x to point 10
  EXPECT_EQ(Point(10)->FGetCoordinate(), (T3DCoordinate{5, 6, 6}));
  EXPECT_EQ(Model->GetUndoCount(), 1);

  Dialogs.Ticks.push_back(TVeskAxisTicks{false, false, false});
  Edit->CopyValues();
  ASSERT_EQ(Dialogs.PresetTicks.size(), 2u);
  EXPECT_TRUE(Dialogs.PresetTicks[1].X);
  EXPECT_FALSE(Dialogs.PresetTicks[1].Y);
  EXPECT_EQ(Model->GetUndoCount(), 2);  // no tick: an entry all the same
  EXPECT_EQ(Point(10)->FGetCoordinate(), (T3DCoordinate{5, 6, 6}));

  Edit->CopyValues();  // cancelled
  EXPECT_EQ(Model->GetUndoCount(), 2);
}

TEST_F(EditTest, CopyValuesLeavesLockedPoints) {
  MakeGrid();
  Select({9, 10});
  Point(10)->FSetLocked(true);
  Dialogs.Ticks.push_back(TVeskAxisTicks{});
  Edit->CopyValues();
  EXPECT_EQ(Point(10)->FGetCoordinate(), (T3DCoordinate{6, 6, 6}));
}

TEST_F(EditTest, PointFromMarkersSkipsNearPoints) {
  MakeGrid();
  AddMarker(*Edit, *Model, {{3, 3, 3}, {3, 3, 3.00005f}, {5, 5, 5.00005f}, {4, 4, 4}})->SetSelected(true);
  Edit->PointFromMarkers();
  ASSERT_EQ(PointCount(), 13);
  EXPECT_EQ(Point(11)->FGetCoordinate(), (T3DCoordinate{3, 3, 3}));
  EXPECT_EQ(Point(12)->FGetCoordinate(), (T3DCoordinate{4, 4, 4}));
  EXPECT_EQ(Point(12)->FGetNumberOfEdges(), 0);
  EXPECT_EQ(Model->GetUndoCount(), 1);

  Edit->PointFromMarkers();  // nothing new
  EXPECT_EQ(PointCount(), 13);
  EXPECT_EQ(Model->GetUndoCount(), 1);
}

TEST_F(EditTest, RemoveUnusedPointsReportsTheCount) {
  MakeGrid();
  Edit->RemoveUnusedPoints();
  EXPECT_EQ(PointCount(), 9);
  EXPECT_EQ(LastMessage(), "2 " + Userstring(162));
  EXPECT_EQ(Model->GetUndoCount(), 1);

  Messages.Shown.clear();
  Edit->RemoveUnusedPoints();
  EXPECT_TRUE(Messages.Shown.empty());
  EXPECT_EQ(Model->GetUndoCount(), 1);
}

TEST_F(EditTest, RemoveUnusedPointsCountsThePointsAnEdgeTakesAlong) {
  MakeGrid();
  Surface().AddControlEdge(Point(9), Point(10));  // a wire between the loose points
  Model->SetActiveControlPoint(Point(9));
  Edit->RemoveUnusedPoints();
  EXPECT_EQ(PointCount(), 9);
  EXPECT_EQ(LastMessage(), "2 " + Userstring(162));
  EXPECT_EQ(Model->GetActiveControlPoint(), nullptr);
  EXPECT_EQ(Model->GetUndoCount(), 1);
}

TEST_F(EditTest, InsertPlaneCutsTheEdgesOrLeavesNoUndo) {
  MakeGrid();
  Edit->InsertPlane();  // cancelled
  EXPECT_EQ(Model->GetUndoCount(), 0);

  Dialogs.Planes.push_back(TVeskInsertPlaneValues{ipHorizontal, 7.0f, false});
  Edit->InsertPlane();  // misses the net
  EXPECT_EQ(Model->GetUndoCount(), 0);
  EXPECT_EQ(PointCount(), 11);

  Dialogs.Planes.push_back(TVeskInsertPlaneValues{ipHorizontal, 0.5f, true});
  Edit->InsertPlane();
  EXPECT_EQ(PointCount(), 14);  // one point on each of the three vertical edge rows
  EXPECT_EQ(Model->GetUndoCount(), 1);
  EXPECT_EQ(Surface().FGetNumberOfControlCurves(), 1);
  ASSERT_EQ(Dialogs.ExtentsShown.size(), 2u);
}

TEST_F(EditTest, LockUnlockAndUnlockAll) {
  MakeGrid();
  Select({0, 1});
  Edit->PointsUnlock();  // nothing locked
  EXPECT_EQ(Model->GetUndoCount(), 0);
  Edit->PointsLock();
  EXPECT_TRUE(Point(0)->Locked && Point(1)->Locked);
  EXPECT_EQ(Model->GetUndoCount(), 1);
  Edit->PointsLock();  // all locked already
  EXPECT_EQ(Model->GetUndoCount(), 1);
  Point(5)->FSetLocked(true);
  Edit->PointsUnlockAll();
  EXPECT_EQ(LastMessage(), "3 " + Userstring(170) + ".");
  EXPECT_EQ(Surface().FGetNumberOfLockedPoints(), 0);
  EXPECT_EQ(Model->GetUndoCount(), 2);
  Edit->PointsUnlockAll();
  EXPECT_EQ(Model->GetUndoCount(), 2);
}

TEST_F(EditTest, PointAlignMovesUnlockedInnerPoints) {
  Surface().AddControlPoint({0, 0, 0});
  Surface().AddControlPoint({1, 1, 0});
  Surface().AddControlPoint({2, 0, 0});
  Surface().AddControlPoint({3, 0.000001f, 0});
  Surface().AddControlPoint({4, 0, 0});
  Select({0, 4});
  Edit->PointAlign();  // two points: nothing
  EXPECT_TRUE(Dialogs.PresetTicks.empty());

  Edit->DeselectAll();
  Select({0, 1, 4});
  Point(1)->FSetLocked(true);
  Edit->PointAlign();
  EXPECT_EQ(LastMessage(), Userstring(172) + ".");
  EXPECT_TRUE(Dialogs.PresetTicks.empty());
  Point(1)->FSetLocked(false);

  Edit->DeselectAll();
  Select({0, 2, 3, 4});  // already on the line
  Dialogs.Ticks.push_back(TVeskAxisTicks{});
  Edit->PointAlign();
  EXPECT_EQ(Model->GetUndoCount(), 0);

  Edit->DeselectAll();
  Select({0, 1, 4});
  Dialogs.Ticks.push_back(TVeskAxisTicks{false, true, false});
  Edit->PointAlign();
  EXPECT_EQ(Point(1)->FGetCoordinate(), (T3DCoordinate{1, 0, 0}));
  EXPECT_EQ(Model->GetUndoCount(), 1);
}

TEST_F(EditTest, DeleteMarkersAnsweredNoChangesNothing) {
  AddMarker(*Edit, *Model, {{1, 1, 1}});
  Messages.Answer(mrNo);
  Edit->DeleteMarkers();
  EXPECT_EQ(Model->GetMarkerCount(), 1);
  EXPECT_EQ(Model->GetUndoCount(), 0);
  Messages.Answer(mrYes);
  Edit->DeleteMarkers();
  EXPECT_EQ(Model->GetMarkerCount(), 0);
  EXPECT_EQ(Model->GetUndoCount(), 1);
}

TEST_F(EditTest, AddCriticalPointMarksTheModelChanged) {
  EXPECT_NE(Edit->AddCriticalPoint(), nullptr);
  EXPECT_EQ(Model->GetCriticalPointCount(), 1);
  EXPECT_TRUE(Model->GetFileChanged());
  EXPECT_EQ(Model->GetUndoCount(), 0);
}

TEST_F(EditTest, FlowlineMissingTheHullLeavesNothing) {
  MakeGrid();
  Edit->AddFlowline(T2DCoordinate{100, 100}, 1);
  EXPECT_EQ(Model->GetFlowlineCount(), 0);
  EXPECT_EQ(Model->GetUndoCount(), 0);
}

TEST_F(EditTest, FlowlineOnTheHullIsOneUndoEntryAndChangesTheFile) {
  AddBoxHull(Surface(), 10, 4, 3);
  Model->GetProjectSettings().SetDraft(1.5f);
  Model->SetFileChanged(false);
  const std::vector<uint8_t> Start = Record();
  Edit->AddFlowline(T2DCoordinate{8.2f, 0.6f}, fvProfile);
  ASSERT_EQ(Model->GetFlowlineCount(), 1);
  EXPECT_GE(Model->GetFlowline(0)->GetCurve().FGetNumberOfPoints(), 5);
  EXPECT_TRUE(Model->GetFileChanged());
  ASSERT_EQ(Model->GetUndoCount(), 1);
  EXPECT_EQ(Model->GetUndoObject(0)->GetUndoText(), Userstring(130));
  ASSERT_TRUE(Undo(*Model));
  EXPECT_EQ(Model->GetFlowlineCount(), 0);
  EXPECT_FALSE(Model->GetFileChanged());
  EXPECT_EQ(Record(), Start);
}

TEST_F(EditTest, UndoAfterEveryCommandRestoresTheStart) {
  MakeGrid();
  AddMarker(*Edit, *Model, {{3, 3, 3}, {4, 4, 4}})->SetSelected(true);
  const std::vector<uint8_t> Start = Record();

  Edit->PointFromMarkers();
  Select({0, 1});
  Edit->PointsLock();
  Edit->PointsUnlockAll();
  Edit->DeselectAll();
  Select({9, 10});
  Dialogs.Ticks.push_back(TVeskAxisTicks{true, false, true});
  Edit->CopyValues();
  Edit->DeselectAll();
  Select({0, 4, 8});
  Point(4)->FSetCoordinate({1.5f, 1, 1});
  Dialogs.Ticks.push_back(TVeskAxisTicks{});
  Edit->PointAlign();
  Dialogs.Planes.push_back(TVeskInsertPlaneValues{ipVertical, 1.5f, true});
  Edit->InsertPlane();
  Edit->RemoveUnusedPoints();
  Edit->DeselectAll();
  Select({3});
  Messages.Answer(mrYes);
  Edit->Delete();
  Messages.Answer(mrYes);
  Edit->DeleteMarkers();
  ASSERT_EQ(Model->GetUndoCount(), 9);

  while (Undo(*Model)) {
  }
  EXPECT_EQ(Record(), Start);
}

TEST_F(EditTest, GeometryInfoComesFromTheCommandObject) {
  MakeGrid();
  std::vector<void*> Senders;
  Model->OnUpdateGeometryInfo = [&](void* Sender) { Senders.push_back(Sender); };
  Edit->AddPoint();
  Edit->RemoveUnusedPoints();
  Model->OnUpdateGeometryInfo = nullptr;
  ASSERT_FALSE(Senders.empty());
  for (void* Sender : Senders) EXPECT_EQ(Sender, Edit.get());
}

TEST_F(EditTest, SelectAllTakesFacesOnlyWhileInteriorEdgesShow) {
  MakeGrid();
  Edit->SelectAll();
  EXPECT_EQ(Surface().FGetNumberOfSelectedControlFaces(), 0);
  Edit->DeselectAll();
  Model->GetDisplay().SetShowInteriorEdges(true);
  Edit->SelectAll();
  EXPECT_EQ(Surface().FGetNumberOfSelectedControlFaces(), 4);
}
