// The resistance curves of the Delft worked hull, as the report shows them.
#include "analysis_fixture.h"

#include "analysis/resistance.h"
#include "resistance_hulls.h"
#include "support/picture_compare.h"
#include "support/test_paths.h"

TEST(ResistanceCurvePicture, DelftAndKaperCurvesOfTheWorkedHull) {
  TFakeModel Model;
  TVeskResistanceModule Module(&Model);
  SetDelftHull(Module.InputData);
  Module.SetEndSpeed(12);
  Module.SetSpeedStep(0.5f);
  const std::unique_ptr<Bitmap> Picture = Module.CreateGraphBitmap(1260, 920);
  ExpectMatchesReference(*Picture, TestDataDir() / "reports" / "graph_resistance_curves.png", 100);
}
