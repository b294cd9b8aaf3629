// DevelopLayers: the developable layers become plates that carry the model's
// lines and go to the plates viewer; the model stays as it was.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "edit_fixture.h"
#include "geometry/plates/developed_patch.h"
#include "model/intersection.h"
#include "model/project_settings.h"
#include "model/undo.h"
#include "platform/busy_cursor.h"

namespace {

struct TRecordingBar final : TVeskProgressIndicator {
  void ShowText(const std::string& Text) override { Texts.push_back(Text); }
  void SetMax(int) override {}
  void SetPosition(int) override {}
  std::vector<std::string> Texts;
};

class TCountingCursor final : public TBusyCursorService {
public:
  TCountingCursor() { SetBusyCursorService(this); }
  ~TCountingCursor() override { SetBusyCursorService(nullptr); }
  void Begin() override { ++Depth; }
  void End() override { --Depth; }
  int Depth = 0;
};

// What the viewer was shown, copied while the plates lived.
struct TShownPlate {
  std::string Name;
  size_t Stations, Waterlines, Buttocks, Diagonals;
  bool HasLayout;
};

class DevelopLayersTest : public EditTest {
protected:
  void SetUp() override {
    EditTest::SetUp();
    Model->ProgressBar = &Bar;
    Dialogs.PlatesViewer = [this](TVeskCraft&, TFasterList<TVeskDevelopedPatch>& Plates) {
      TextsBeforeViewer = Bar.Texts.size();
      CursorDepthInViewer = Cursor.Depth;
      for (const TVeskDevelopedPatch* Plate : Plates)
        Shown.push_back({Plate->Name, Plate->FGetStations().size(), Plate->FGetWaterlines().size(),
                         Plate->FGetButtocks().size(), Plate->FGetDiagonals().size(), Plate->FGetHasLayout()});
      return true;
    };
  }
  void TearDown() override {
    Model->ProgressBar = nullptr;
    EditTest::TearDown();
  }

  // A named layer holding a Rows x Columns net from Points(i, j).
  template <class TPoint>
  TVeskSubdivisionLayer* NetLayer(const std::string& Name, bool Developable, int Rows, int Columns, TPoint Points) {
    TVeskSubdivisionLayer* Layer = Surface().FGetNumberOfLayers() == 1 && Surface().FGetLayer(0)->FGetNumberOfFaces() == 0
                                       ? Surface().FGetLayer(0)
                                       : Surface().AddNewLayer();
    Layer->FSetName(Name);
    Layer->FSetDevelopable(Developable);
    Layer->FSetSymmetric(false);
    TVeskCoordinateGrid Grid(Rows);
    for (int i = 0; i < Rows; ++i)
      for (int j = 0; j < Columns; ++j) Grid[i].push_back(Points(i, j));
    Surface().ImportGrid(Grid, Columns, true, Layer, Rows);
    return Layer;
  }

  // A bilge of a quarter circle along x = 0 .. 6, a flat bottom beside it and a
  // deck above that is not developable; one station, waterline, buttock and
  // diagonal cross the bilge.
  void MakeHull() {
    NetLayer("Bilge", true, 4, 5, [](int i, int j) {
      const double A = j * 22.5 * 3.14159265358979 / 180;
      return SetCoordinate(2.0f * i, static_cast<float>(1 + std::sin(A)), static_cast<float>(1 - std::cos(A)));
    });
    NetLayer("Bottom", true, 2, 3, [](int i, int j) { return SetCoordinate(6.0f * i, 0.2f + 0.4f * j, 0); });
    NetLayer("Deck", false, 2, 2, [](int i, int j) { return SetCoordinate(6.0f * i, 1.0f * j, 3); });
    ASSERT_NE(Edit->AddIntersection(fiStation, 3.1f), nullptr);
    ASSERT_NE(Edit->AddIntersection(fiWaterline, 0.5f), nullptr);
    ASSERT_NE(Edit->AddIntersection(fiButtock, 1.5f), nullptr);
    ASSERT_NE(Edit->AddIntersection(fiDiagonal, 2.1f), nullptr);
    Model->SetFileChanged(false);
  }

  TRecordingBar Bar;
  TCountingCursor Cursor;
  std::vector<TShownPlate> Shown;
  size_t TextsBeforeViewer = 0;
  int CursorDepthInViewer = -1;
};

TEST_F(DevelopLayersTest, TheDevelopableLayersGoToTheViewerWithTheModelsLines) {
  MakeHull();
  const std::vector<uint8_t> Before = Record();
  Edit->DevelopLayers();

  ASSERT_EQ(Dialogs.PlatesShown, 1);
  ASSERT_EQ(Shown.size(), 2u);
  EXPECT_EQ(Shown[0].Name, "Bilge");
  EXPECT_EQ(Shown[1].Name, "Bottom");
  for (const TShownPlate& Plate : Shown) EXPECT_TRUE(Plate.HasLayout) << Plate.Name;
  // Each line crosses the bilge once; the bottom lies below the waterline, beside
  // the buttock and under the diagonal, so only the station crosses it.
  EXPECT_EQ(Shown[0].Stations, 1u);
  EXPECT_EQ(Shown[0].Waterlines, 1u);
  EXPECT_EQ(Shown[0].Buttocks, 1u);
  EXPECT_EQ(Shown[0].Diagonals, 1u);
  EXPECT_EQ(Shown[1].Stations, 1u);
  EXPECT_EQ(Shown[1].Waterlines + Shown[1].Buttocks + Shown[1].Diagonals, 0u);

  // Progress per layer, cleared (with the hourglass gone) before the viewer opens.
  ASSERT_EQ(TextsBeforeViewer, Bar.Texts.size());
  EXPECT_EQ(Bar.Texts, (std::vector<std::string>{"Unfolding Bilge", "", "Unfolding Bottom", ""}));
  EXPECT_EQ(CursorDepthInViewer, 0);

  EXPECT_EQ(Record(), Before);
  EXPECT_FALSE(Model->GetFileChanged());
  EXPECT_EQ(Model->GetUndoCount(), 0);
  EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(DevelopLayersTest, ASymmetricLayerShowsBothSides) {
  MakeHull();
  Surface().FGetLayer(0)->FSetSymmetric(true);
  Edit->DevelopLayers();
  ASSERT_EQ(Shown.size(), 3u);
  EXPECT_EQ(Shown[0].Name, "Bilge (SB)");
  EXPECT_EQ(Shown[1].Name, "Bilge (P)");
  EXPECT_EQ(Shown[1].Stations, 1u) << "the twin carries the lines too";
}

// The plates need consistently turned faces: a face turned against its
// neighbours is turned back first, unless the project switches the check off.
TEST_F(DevelopLayersTest, TheModelIsCheckedFirstUnlessTheProjectSaysNot) {
  MakeHull();
  Surface().FGetControlFace(0)->FlipNormal();
  Surface().FSetBuild(false);
  Model->GetProjectSettings().SetDisableSurfaceCheck(true);
  Model->SetFileChanged(false);
  const std::vector<uint8_t> Turned = Record();
  Edit->DevelopLayers();
  EXPECT_EQ(Record(), Turned);
  EXPECT_EQ(Model->GetUndoCount(), 0);

  Model->GetProjectSettings().SetDisableSurfaceCheck(false);
  Model->SetFileChanged(false);
  Edit->DevelopLayers();
  EXPECT_NE(Record(), Turned);
  ASSERT_EQ(Model->GetUndoCount(), 1);
  EXPECT_EQ(Model->GetUndoObject(0)->GetUndoText(), Userstring(148));
  EXPECT_EQ(Dialogs.PlatesShown, 2);
}

TEST_F(DevelopLayersTest, WithoutDevelopableLayersNothingIsShown) {
  MakeHull();
  for (TVeskSubdivisionLayer* Layer : Surface().Layers()) Layer->FSetDevelopable(false);
  Edit->DevelopLayers();
  EXPECT_EQ(Dialogs.PlatesShown, 0);
  EXPECT_TRUE(Bar.Texts.empty());
  EXPECT_EQ(Cursor.Depth, 0);
}

TEST_F(DevelopLayersTest, AViewerThatFailsLeavesTheModelAsItWas) {
  MakeHull();
  const std::vector<uint8_t> Before = Record();
  Dialogs.PlatesViewer = [](TVeskCraft&, TFasterList<TVeskDevelopedPatch>&) -> bool {
    throw std::runtime_error("no window");
  };
  EXPECT_THROW(Edit->DevelopLayers(), std::runtime_error);
  EXPECT_EQ(Cursor.Depth, 0);
  EXPECT_EQ(Record(), Before);
  EXPECT_FALSE(Model->GetFileChanged());
}

}  // namespace
