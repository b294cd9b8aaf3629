// Markers: colours, selection, transformations, drawing and picking in the views,
// and the record with damaged copies.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "foundation/file_buffer.h"
#include "model/display.h"
#include "model/marker.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "model/read_error.h"
#include "model_fixture.h"
#include "platform/recording_canvas.h"
#include "viewport/viewport.h"

namespace {

class MarkerTest : public ModelTest {
protected:
  TVeskMarker* AddMarker(std::initializer_list<T3DCoordinate> Points) {
    auto* Marker = TVeskCraftBase::Make<TVeskMarker>(Model.get());
    for (const T3DCoordinate& P : Points) Marker->GetCurve().Add(P);
    Model->Markers.Add(Marker);
    return Marker;
  }

  void SetSplit(float X) {
    Model->GetProjectSettings().SetDefaultSplitSection(false);
    Model->GetProjectSettings().SetSplitSectionLocation(X);
  }

  void Prepare(TVeskViewport& Viewport, TVeskViewType View) {
    Viewport.SetFrameSize(200, 200);
    Viewport.SetViewType(View);
    Viewport.InitializeViewport(SetCoordinate(-5, -5, -5), SetCoordinate(5, 5, 5));
  }

  // Point counts of the polylines drawn for Marker.
  std::vector<int> DrawnPolylines(TVeskMarker& Marker, TVeskViewType View) {
    TVeskViewport Viewport;
    Prepare(Viewport, View);
    RecordingCanvas Canvas(200, 200);
    Viewport.SetDrawingCanvas(&Canvas);
    Marker.Draw(Viewport);
    Viewport.SetDrawingCanvas(nullptr);
    std::vector<int> Counts;
    for (const std::string& Call : Canvas.Calls)
      if (Call.rfind("Polyline(", 0) == 0) Counts.push_back(static_cast<int>(std::count(Call.begin(), Call.end(), '(')) - 1);
    return Counts;
  }
};

TEST_F(MarkerTest, ColourAndSelectionFollowTheModelLists) {
  TVeskMarker* Marker = AddMarker({{0, 0, 0}, {1, 1, 1}});
  EXPECT_EQ(Marker->GetColor(), Model->GetPreferences().MarkerColor);
  int Events = 0;
  Model->SetOnSelectItem([&](void* Item) { Events += Item == Marker; });
  Marker->SetSelected(true);
  Marker->SetSelected(true);
  EXPECT_EQ(Events, 2);
  EXPECT_EQ(Model->GetSelectedMarkerCount(), 1);
  EXPECT_EQ(Model->GetSelectedItemCount(), 1);
  EXPECT_EQ(Marker->GetColor(), Model->GetPreferences().SelectColor);
  Marker->Delete();
  EXPECT_EQ(Model->GetMarkerCount(), 0);
  EXPECT_EQ(Model->GetSelectedMarkerCount(), 0);
  Model->SetOnSelectItem(nullptr);
}

TEST_F(MarkerTest, TransformationsActOnEveryPoint) {
  TVeskMarker* Marker = AddMarker({{1, 2, 3}, {4, 5, 6}});
  Marker->Move({1, 1, 1});
  Marker->Scale({2, -1, 0.5f});
  EXPECT_EQ(Marker->GetCurve().FGetPoint(0), SetCoordinate(4, -3, 2));
  EXPECT_EQ(Marker->GetCurve().FGetPoint(1), SetCoordinate(10, -6, 3.5f));
  Marker->Rotate(1, 0, 0, 1, 0, 1);  // 90 degrees about x
  const T3DCoordinate P = Marker->GetCurve().FGetPoint(0);
  EXPECT_NEAR(P.X, 4, 1e-5f);
  EXPECT_NEAR(std::hypot(P.Y, P.Z), std::sqrt(13.0f), 1e-4f);
  T3DCoordinate Min{1e6f, 1e6f, 1e6f}, Max{-1e6f, -1e6f, -1e6f};
  Marker->Extents(Min, Max);
  EXPECT_LE(Min.X, 4);
  EXPECT_GE(Max.X, 10);
}

TEST_F(MarkerTest, OneSidedBodyPlanDrawsEachSideOfTheSplitAsItsOwnPiece) {
  SetSplit(0);
  TVeskMarker* Crossing = AddMarker({{-1, 1, 0}, {1, 1, 1}});
  EXPECT_EQ(DrawnPolylines(*Crossing, fvBodyplan).size(), 2u);
  // A piece far shorter than one fragment still gets 10 samples.
  SetSplit(0.999f);
  const std::vector<int> Pieces = DrawnPolylines(*Crossing, fvBodyplan);
  ASSERT_EQ(Pieces.size(), 2u);
  EXPECT_EQ(Pieces.back(), 10);
  // With both sides shown (or in another view) the curve is drawn once, unsplit.
  Model->GetDisplay().SetModelView(mvBoth);
  EXPECT_EQ(DrawnPolylines(*Crossing, fvBodyplan).size(), 1u);
  Model->GetDisplay().SetModelView(mvPort);
  EXPECT_EQ(DrawnPolylines(*Crossing, fvProfile).size(), 1u);
  Crossing->Visible = false;
  EXPECT_TRUE(DrawnPolylines(*Crossing, fvProfile).empty());
}

TEST_F(MarkerTest, PickingOnBothSidesAndOutsideTheView) {
  TVeskMarker* Marker = AddMarker({{1, 1, -1}, {1, 1, 1}});
  TVeskViewport Viewport;
  Prepare(Viewport, fvBodyplan);
  const TPoint Port = Viewport.ProjectToScreen(SetCoordinate(1, 1, 0));
  const TPoint Starboard = Viewport.ProjectToScreen(SetCoordinate(1, -1, 0));
  SetSplit(0);
  EXPECT_LE(Marker->DistanceToCursor(Port.X, Port.Y, Viewport), 1);
  EXPECT_GT(Marker->DistanceToCursor(Starboard.X, Starboard.Y, Viewport), 10);
  EXPECT_EQ(Marker->DistanceToCursor(-5, Port.Y, Viewport), 1000000);
  // Aft of the split the marker shows, and is picked, on the other side.
  SetSplit(2);
  EXPECT_LE(Marker->DistanceToCursor(Starboard.X, Starboard.Y, Viewport), 1);
  Model->GetDisplay().SetModelView(mvBoth);
  EXPECT_LE(Marker->DistanceToCursor(Port.X, Port.Y, Viewport), 1);
  EXPECT_LE(Marker->DistanceToCursor(Starboard.X, Starboard.Y, Viewport), 1);
  EXPECT_EQ(Marker->GetCurve().FGetPoint(0), SetCoordinate(1, 1, -1));  // the mirror was undone
}

class MarkerRecordTest : public MarkerTest {
protected:
  TVeskFileBuffer Saved(const TVeskMarker& Marker, TVeskFileVersion Version) {
    TVeskFileBuffer Buffer;
    Buffer.SetVersion(Version);
    Marker.SaveBinary(Buffer);
    Buffer.ResetPosition();
    return Buffer;
  }
};

TEST_F(MarkerRecordTest, SelectionIsStoredFromItsVersionOnAndEveryMarkerLoadsVisible) {
  TVeskMarker* Source = AddMarker({{0, 0, 0}, {1, 2, 3}, {2, 2, 2}});
  Source->Visible = false;
  Source->SetSelected(true);
  for (TVeskFileVersion Version : {fv250, fv260, fv320}) {
    TVeskFileBuffer Buffer = Saved(*Source, Version);
    TVeskMarker* Read = AddMarker({});
    Read->Visible = false;
    Read->LoadBinary(Buffer);
    EXPECT_FALSE(Buffer.ReadError());
    EXPECT_TRUE(Read->Visible);
    EXPECT_EQ(Read->GetSelected(), Version >= fv260) << Version;
    ASSERT_EQ(Read->GetCurve().FGetNumberOfPoints(), 3);
    EXPECT_EQ(Read->GetCurve().FGetPoint(1), SetCoordinate(1, 2, 3));
    Read->Delete();
  }
}

TEST_F(MarkerRecordTest, DamagedRecordsLeaveTheMarkerAndTheSelectionAlone) {
  TVeskMarker* Source = AddMarker({{0, 0, 0}, {1, 2, 3}});
  Source->SetSelected(true);
  const TVeskFileBuffer Good = Saved(*Source, fv320);
  TVeskMarker* Target = AddMarker({{5, 5, 5}});
  Messages.Answer(mrOk);
  for (int Length = 0; Length < Good.Count(); ++Length) {
    TVeskFileBuffer Short;
    Short.SetVersion(fv320);
    Short.SetShowErrors(false);
    Short.WriteBytes(Good.Data(), Length);
    Short.ResetPosition();
    EXPECT_THROW(Target->LoadBinary(Short), ECraftReadError) << Length;
    EXPECT_FALSE(Target->GetSelected());
    ASSERT_EQ(Target->GetCurve().FGetNumberOfPoints(), 1);
    EXPECT_EQ(Target->GetCurve().FGetPoint(0), SetCoordinate(5, 5, 5));
  }
}

}  // namespace
