// The selection commands over tanks: select all, deselect all, and delete with the
// tanks counted in the question; undo brings the deleted tanks back as they were.

#include "analysis/tank_fixture.h"
#include "edit_fixture.h"

namespace {

class EditTanks : public EditTest {
protected:
  // A tank of one box beside the grid, built without the hull.
  TVeskTank* AddTank(const std::string& Name, float X) {
    const std::string Aft = std::to_string(X), Fore = std::to_string(X + 1);
    TVeskTankBoxCompartment* Box = AddBoxTank(*Model, {Aft, Fore, "0", "1", "1", "0", "1"}, tpBothSides, Name);
    Box->ClipToShell = false;
    // In a group, as every tank of a model read from a file is.
    Box->Tank->SetWeightGroup(AnalysisOf(*Model).WeightGroups[0]);
    return Box->Tank;
  }
  TVeskTankList& Tanks() const { return AnalysisOf(*Model).TankList; }
};

}  // namespace

TEST_F(EditTanks, SelectAllTakesTheVisibleTanksWhileTanksAreShown) {
  MakeGrid();
  TVeskTank* Shown = AddTank("Shown", 10);
  TVeskTank* Hidden = AddTank("Hidden", 12);
  Hidden->Visible = false;
  Edit->SelectAll();
  EXPECT_TRUE(Shown->GetSelected());
  EXPECT_FALSE(Hidden->GetSelected());
  EXPECT_EQ(Model->GetSelectedItemCount(), 11 + Surface().FGetNumberOfControlEdges() + 1);
  Edit->DeselectAll();
  EXPECT_FALSE(Shown->GetSelected());
  EXPECT_EQ(Model->GetSelectedItemCount(), 0);
  Tanks().Display.SetShowTanks(false);
  Edit->SelectAll();
  EXPECT_FALSE(Shown->GetSelected());
}

TEST_F(EditTanks, DeleteCountsTheTanksAndUndoBringsThemBackAsTheyWere) {
  MakeGrid();
  AddTank("Fuel", 10)->Flooded = true;
  AddTank("Water", 12);
  AddTank("Kept", 14);
  Tanks().GetTank(0)->SetSelected(true);
  Tanks().GetTank(1)->SetSelected(true);
  Point(9)->FSetSelected(true);
  for (int i = 0; i < Tanks().GetCount(); ++i) Tanks().GetTank(i)->GetVolume();  // stored built
  const std::vector<uint8_t> Before = Record();

  Messages.Answer(mrYes);
  Edit->Delete();
  EXPECT_EQ(LastMessage(), Userstring(173) + " 3 " + Userstring(174) + "?");
  ASSERT_EQ(Tanks().GetCount(), 1);
  EXPECT_EQ(Tanks().GetTank(0)->Description, "Kept");
  EXPECT_EQ(AnalysisOf(*Model).SelectedTanks.Count(), 0);
  EXPECT_EQ(PointCount(), 10);

  ASSERT_TRUE(Undo(*Model));
  ASSERT_EQ(Tanks().GetCount(), 3);
  EXPECT_TRUE(Tanks().GetTank(0)->GetSelected());
  EXPECT_TRUE(Tanks().GetTank(0)->GetCompartment(0)->Built);
  EXPECT_EQ(Record(), Before);
}

TEST_F(EditTanks, DeleteOfTanksOnlyLeavesTheNetAlone) {
  MakeGrid();
  AddTank("Fuel", 10)->SetSelected(true);
  Messages.Answer(mrYes);
  Edit->Delete();
  EXPECT_EQ(LastMessage(), Userstring(173) + " 1 " + Userstring(174) + "?");
  EXPECT_EQ(Tanks().GetCount(), 0);
  EXPECT_EQ(PointCount(), 11);
}

TEST_F(EditTanks, DeletedEmptyLayerLeavesTheCompartmentsThatListedIt) {
  MakeGrid();
  TVeskSubdivisionLayer* Net = Surface().FGetLayer(0);
  TVeskSubdivisionLayer* Empty = Surface().AddNewLayer();
  TVeskTankCompartment* Box = AddTank("Fuel", 10)->GetCompartment(0);
  Box->AllLayers = false;
  Box->Layers.Add(Net);
  Box->Layers.Add(Empty);
  ASSERT_GT(Box->GetVolume(), 0);
  Edit->DeleteEmptyLayers(true);
  ASSERT_EQ(Surface().FGetNumberOfLayers(), 1);
  ASSERT_EQ(Box->Layers.Count(), 1);
  EXPECT_EQ(Box->Layers[0], Net);
  EXPECT_FALSE(Box->Built);
}
