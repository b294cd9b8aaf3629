// Wind silhouettes: areas, centroids and lever for a waterplane, the bilge keel
// setter, copying, transformations and the record at its versions.

#include <gtest/gtest.h>

#include "foundation/file_buffer.h"
#include "model/craft_attachment.h"
#include "model/read_error.h"
#include "model/wind_silhouette.h"
#include "model_fixture.h"

namespace {

class WindSilhouetteTest : public ModelTest {
protected:
  TVeskWindSilhouette* AddSilhouette() {
    auto* S = TVeskCraftBase::Make<TVeskWindSilhouette>(Model.get());
    Model->WindSilhouettes.Add(S);
    return S;
  }
  // A rectangle in the profile plane with knuckles at its corners.
  static void AddRectangle(TVeskWindSilhouette& S, float X0, float Z0, float X1, float Z1, uint8_t Kind = 0) {
    TVeskWindSilhouetteItem* Item = S.AddItem();
    Item->Kind = Kind;
    for (const T3DCoordinate& P : {SetCoordinate(X0, 0, Z0), SetCoordinate(X1, 0, Z0), SetCoordinate(X1, 0, Z1),
                                   SetCoordinate(X0, 0, Z1)})
      Item->GetContour().Add(P);
    for (int i = 0; i < 4; ++i) Item->GetContour().FSetKnuckle(i, true);
  }
};

TEST_F(WindSilhouetteTest, RectangleCutByTheWaterplane) {
  for (uint8_t Kind : {0, 1}) {
    TVeskWindSilhouette* S = AddSilhouette();
    AddRectangle(*S, 0, -2, 10, 4, Kind);
    TVeskWindSilhouetteData D;
    S->Calculate({0, 0, 1, 0}, D);
    EXPECT_NEAR(D.Area1, 20, 1e-3f);
    EXPECT_NEAR(D.Centroid1.X, 5, 1e-3f);
    EXPECT_NEAR(D.Centroid1.Z, -1, 1e-4f);
    EXPECT_NEAR(D.Area2, 40, 1e-3f);
    EXPECT_NEAR(D.Centroid2.Z, 2, 1e-4f);
    EXPECT_NEAR(D.Lever, 3, 1e-4f);
    EXPECT_EQ(D.Area3, Kind == 1 ? D.Area2 : 0.0f);
    EXPECT_EQ(D.Centroid3, Kind == 1 ? D.Centroid2 : ZERO);
  }
}

TEST_F(WindSilhouetteTest, ContoursAddAsFirstMoments) {
  TVeskWindSilhouette* S = AddSilhouette();
  AddRectangle(*S, 0, -1, 10, 1);  // hull
  AddRectangle(*S, 2, 1, 6, 3);    // deck house, wholly above
  TVeskWindSilhouetteData D;
  S->Calculate({0, 0, 1, 0}, D);
  EXPECT_NEAR(D.Area1, 10, 1e-3f);
  EXPECT_NEAR(D.Area2, 18, 1e-3f);
  EXPECT_NEAR(D.Centroid2.X, (10 * 5 + 8 * 4) / 18.0f, 1e-3f);
  EXPECT_NEAR(D.Centroid2.Z, (10 * 0.5f + 8 * 2) / 18.0f, 1e-3f);
}

TEST_F(WindSilhouetteTest, AContourAboveThePlaneHasNoLever) {
  TVeskWindSilhouette* S = AddSilhouette();
  AddRectangle(*S, 0, 1, 10, 4);
  TVeskWindSilhouetteData D;
  S->Calculate({0, 0, 1, 0}, D);
  EXPECT_EQ(D.Area1, 0);
  EXPECT_NEAR(D.Area2, 30, 1e-3f);
  EXPECT_EQ(D.Lever, 0);
  EXPECT_EQ(BilgeTypeName(0), "Round bilges");
  EXPECT_EQ(BilgeTypeName(1), "Sharp bilges");
}

TEST_F(WindSilhouetteTest, BilgeKeelAreaIgnoresTinyChanges) {
  TVeskWindSilhouette* S = AddSilhouette();
  S->SetBilgeKeelArea(1e-6f);
  EXPECT_FALSE(Model->GetFileChanged());
  EXPECT_EQ(S->GetBilgeKeelArea(), 0);
  S->SetBilgeKeelArea(2);
  EXPECT_TRUE(Model->GetFileChanged());
  EXPECT_EQ(S->GetBilgeKeelArea(), 2);
}

TEST_F(WindSilhouetteTest, AssignMoveScaleAndDelete) {
  TVeskWindSilhouette* S = AddSilhouette();
  S->Name = "Sails";
  S->BilgeType = 1;
  S->SetBilgeKeelArea(1.5f);
  AddRectangle(*S, 0, 0, 1, 1, 1);
  S->GetItem(0)->Name = "main";
  TVeskWindSilhouette* Copy = AddSilhouette();
  Copy->Assign(*S);
  Copy->Move({1, 0, 2});
  Copy->Scale({2, 1, 3});
  EXPECT_EQ(Copy->Name, "Sails");
  EXPECT_EQ(Copy->BilgeType, 1);
  EXPECT_EQ(Copy->GetBilgeKeelArea(), 1.5f);
  ASSERT_EQ(Copy->GetCount(), 1);
  EXPECT_EQ(Copy->GetItem(0)->Name, "main");
  EXPECT_EQ(Copy->GetItem(0)->Kind, 1);
  EXPECT_EQ(Copy->GetItem(0)->GetContour().FGetPoint(2), SetCoordinate(4, 0, 9));
  EXPECT_EQ(S->GetItem(0)->GetContour().FGetPoint(2), SetCoordinate(1, 0, 1));
  EXPECT_EQ(Copy->GetIndex(), 1);
  S->Delete();
  EXPECT_EQ(Model->GetWindSilhouetteCount(), 1);
  EXPECT_EQ(Copy->GetIndex(), 0);
  EXPECT_THROW(Model->GetWindSilhouette(1), std::out_of_range);
}

// Hears what the load cases would hear.
class TSilhouetteListener : public TVeskCraftAttachment {
public:
  explicit TSilhouetteListener(std::vector<std::pair<const TVeskCraftBase*, bool>>& Calls) : FCalls(Calls) {}
  void Clear() override {}
  void InvalidateTanks() override {}
  void InvalidateLoadCases() override {}
  void ConvertUnits(TVeskUnitSystem, TVeskUnitSystem) override {}
  void Scale(const T3DCoordinate&) override {}
  void Move(const T3DCoordinate&) override {}
  void WindSilhouetteChanged(const TVeskCraftBase* Silhouette, bool Removed) override {
    FCalls.emplace_back(Silhouette, Removed);
  }

private:
  std::vector<std::pair<const TVeskCraftBase*, bool>>& FCalls;
};

TEST_F(WindSilhouetteTest, LoadCasesHearOfKeelAreaChangesAndDeletion) {
  std::vector<std::pair<const TVeskCraftBase*, bool>> Calls;
  Model->AddAttachment(std::make_unique<TSilhouetteListener>(Calls));
  TVeskWindSilhouette* S = AddSilhouette();
  S->SetBilgeKeelArea(0);
  S->SetBilgeKeelArea(3);
  S->Delete();
  using TCall = std::pair<const TVeskCraftBase*, bool>;
  EXPECT_EQ(Calls, (std::vector<TCall>{{S, false}, {S, true}}));
}

class WindSilhouetteRecordTest : public WindSilhouetteTest {
protected:
  TVeskFileBuffer Saved(const TVeskWindSilhouette& S, TVeskFileVersion Version) {
    TVeskFileBuffer Buffer;
    Buffer.SetVersion(Version);
    S.SaveBinary(Buffer);
    Buffer.ResetPosition();
    return Buffer;
  }
};

TEST_F(WindSilhouetteRecordTest, RoundTripAtBothLayouts) {
  TVeskWindSilhouette* S = AddSilhouette();
  S->Name = "Profile";
  S->BilgeType = 1;
  S->SetBilgeKeelArea(0.75f);
  S->Option = false;
  AddRectangle(*S, 0, -2, 10, 4, 1);
  S->GetItem(0)->Flag = true;
  for (TVeskFileVersion Version : {fv310, fv312, fv313, fv320}) {
    TVeskFileBuffer Buffer = Saved(*S, Version);
    TVeskWindSilhouette* Read = AddSilhouette();
    Read->LoadBinary(Buffer);
    EXPECT_FALSE(Buffer.ReadError());
    EXPECT_EQ(Buffer.BytesLeft(), 0);
    EXPECT_EQ(Read->Name, "Profile");
    EXPECT_EQ(Read->BilgeType, 1);
    EXPECT_EQ(Read->GetBilgeKeelArea(), 0.75f);
    // Older files carry two legacy values instead of the option, which reads true.
    EXPECT_EQ(Read->Option, Version <= fv312) << Version;
    ASSERT_EQ(Read->GetCount(), 1);
    EXPECT_EQ(Read->GetItem(0)->GetOwner(), Read);
    EXPECT_TRUE(Read->GetItem(0)->Flag);
    EXPECT_EQ(Read->GetItem(0)->Kind, 1);
    EXPECT_EQ(Read->GetItem(0)->GetContour().FGetNumberOfPoints(), 4);
    Read->Delete();
  }
}

TEST_F(WindSilhouetteRecordTest, DamagedRecordsLeaveTheSilhouetteAsItWas) {
  TVeskWindSilhouette* S = AddSilhouette();
  S->Name = "Profile";
  AddRectangle(*S, 0, -2, 10, 4);
  AddRectangle(*S, 1, 4, 2, 5);
  const TVeskFileBuffer Good = Saved(*S, fv320);
  TVeskWindSilhouette* Target = AddSilhouette();
  Target->Name = "Old";
  AddRectangle(*Target, 0, 0, 1, 1);
  Messages.Answer(mrOk);
  for (int Length = 0; Length < Good.Count(); Length += 2) {
    TVeskFileBuffer Short;
    Short.SetVersion(fv320);
    Short.SetShowErrors(false);
    Short.WriteBytes(Good.Data(), Length);
    Short.ResetPosition();
    EXPECT_THROW(Target->LoadBinary(Short), ECraftReadError) << Length;
    EXPECT_EQ(Target->Name, "Old");
    EXPECT_EQ(Target->GetCount(), 1);
  }
  TVeskFileBuffer Huge;
  Huge.SetVersion(fv320);
  Huge.SetShowErrors(false);
  Huge.WriteString("x");
  Huge.WriteInt32(0);
  Huge.WriteSingle(0);
  Huge.WriteBoolean(true);
  Huge.WriteInt32(1 << 30);
  Huge.ResetPosition();
  EXPECT_THROW(Target->LoadBinary(Huge), ECraftReadError);
  EXPECT_EQ(Target->GetCount(), 1);
}

}  // namespace
