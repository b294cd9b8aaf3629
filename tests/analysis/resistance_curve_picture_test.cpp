// The resistance curves of the Delft worked hull, as the report shows them.
#include "analysis_fixture.h"

#include "analysis/resistance.h"
#include "support/picture_compare.h"
#include "support/test_paths.h"

TEST(ResistanceCurvePicture, DelftAndKaperCurvesOfTheWorkedHull) {
  TFakeModel Model;
  TVeskResistanceModule Module(&Model);
  TVeskSharedInputData& D = Module.InputData;
  D.Lwl = D.Lpp = 10;
  D.Bwl = 3;
  D.Displacement = 7 * 1.025f;
  D.MidshipArea = 7 / (10 * 0.55f);
  D.WaterplaneArea = 22;
  D.WettedSurface = 25;
  D.LCB = 4.7f;
  D.LCF = 4.5f;
  Module.SetEndSpeed(12);
  Module.SetSpeedStep(0.5f);
  const std::unique_ptr<Bitmap> Picture = Module.CreateGraphBitmap(1260, 920);
  ExpectMatchesReference(*Picture, TestDataDir() / "reports" / "graph_resistance_curves.png", 100);
}
