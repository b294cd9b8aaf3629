// Items of the model that are deleted leave their lists at once, but inside a
// model operation their memory lasts until the outermost operation returns, so a
// command walking a copied list may still read an item a neighbouring deletion took.

#include <gtest/gtest.h>

#include "analysis/craft_analysis.h"
#include "model/intersection.h"
#include "model/marker.h"
#include "model/undo.h"
#include "model_fixture.h"

namespace {

// Counts its destruction, so a test sees exactly when the model frees it.
class TProbeMarker : public TVeskMarker {
public:
  explicit TProbeMarker(TVeskCraft* Owner) : TVeskMarker(Owner) {}
  ~TProbeMarker() override { ++Destroyed; }
  static inline int Destroyed = 0;
};

class RetiredItemsTest : public ModelTest {
protected:
  void SetUp() override {
    ModelTest::SetUp();
    TProbeMarker::Destroyed = 0;
  }
  TProbeMarker* AddProbe() {
    auto* Marker = TVeskCraftBase::Make<TProbeMarker>(Model.get());
    Model->Markers.Add(Marker);
    return Marker;
  }
};

TEST_F(RetiredItemsTest, OutsideAnOperationADeletedItemGoesAtOnce) {
  AddProbe()->Delete();
  EXPECT_EQ(TProbeMarker::Destroyed, 1);
  EXPECT_EQ(Model->Markers.Count(), 0);
}

TEST_F(RetiredItemsTest, InsideOperationsADeletedItemLastsUntilTheOutermostReturns) {
  TProbeMarker* First = AddProbe();
  TProbeMarker* Second = AddProbe();
  {
    TVeskCraftOperation Outer(*Model);
    {
      TVeskCraftOperation Inner(*Model);
      First->Delete();
      EXPECT_EQ(Model->Markers.Count(), 1);
    }
    EXPECT_EQ(TProbeMarker::Destroyed, 0);
    // Still readable (ASan would report a use after free otherwise).
    EXPECT_EQ(First->GetOwner(), Model.get());
    Second->Delete();
    EXPECT_EQ(Model->Markers.Count(), 0);
  }
  EXPECT_EQ(TProbeMarker::Destroyed, 2);
}

TEST_F(RetiredItemsTest, IntersectionsAndSnapshotsAreRetiredThroughTheModel) {
  auto* Station = new TVeskIntersection(Model.get());
  Station->IntersectionType = fiStation;
  Station->Plane = {1, 0, 0, -1};
  Model->Stations.Add(Station);
  AttachAnalysis(*Model);  // a snapshot stores the analysis sections too
  TVeskUndoObject* Snapshot = CreateUndoObject(*Model, "probe", true);
  ASSERT_EQ(Model->GetUndoCount(), 1);
  {
    TVeskCraftOperation Operation(*Model);
    EXPECT_TRUE(Station->Delete(false));
    Snapshot->Delete();
    EXPECT_EQ(Model->GetStationCount(), 0);
    EXPECT_EQ(Model->GetUndoCount(), 0);
    EXPECT_EQ(Station->IntersectionType, fiStation);
    EXPECT_EQ(Snapshot->Description, "probe");
  }
}

}  // namespace
