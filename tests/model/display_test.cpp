#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/file_buffer.h"
#include "geometry/subdivision/surface.h"
#include "model/display.h"
#include "model/read_error.h"
#include "model_fixture.h"

namespace {

using DisplayTest = ModelTest;

// Every switch turned away from its default.
void SetAllAwayFromDefaults(TVeskDisplay& D) {
  D.SetShowControlNet(false);
  D.SetShowInteriorEdges(true);
  D.SetShowStations(false);
  D.SetShowButtocks(false);
  D.SetShowWaterlines(false);
  D.SetShowDiagonals(false);
  D.SetModelView(mvBoth);
  D.SetShowNormals(false);
  D.SetShowGrid(false);
  D.SetShowMarkers(false);
  D.SetShowMarkerPoints(false);
  D.SetShowControlCurves(false);
  D.SetShowCurvature(false);
  D.SetShowHydrostaticData(false);
  D.ShowHydroDisplacement() = false;
  D.ShowHydroLateralArea() = false;
  D.ShowHydroSectionalAreas() = false;
  D.ShowHydroMetacentricHeight() = false;
  D.ShowHydroLCF() = false;
  D.SetShowFlowlines(false);
  D.SetShowCriticalPoints(false);
  D.SetShowLeakPointsOnly(true);
  D.SetCurvatureScale(2.5f);
  D.SetCursorIncrement(0.25f);
}

TEST_F(DisplayTest, CursorIncrementIsAtLeastTheToleranceAndAlwaysReported) {
  TVeskDisplay& D = Model->GetDisplay();
  TEventRecorder Recorder;
  Recorder.Attach(*Model);
  D.SetCursorIncrement(0);
  EXPECT_FLOAT_EQ(D.GetCursorIncrement(), 1e-5f);
  D.SetCursorIncrement(1e-5f);
  EXPECT_EQ(Recorder.Events, (std::vector<std::string>{"FileChanged:model", "CursorIncrement:display",
                                                       "CursorIncrement:display"}));
  D.SetCursorIncrement(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(D.GetCursorIncrement(), 1e-5f);
}

TEST_F(DisplayTest, CurvatureScaleChangesBeyondTheToleranceOnly) {
  TVeskDisplay& D = Model->GetDisplay();
  D.SetCurvatureScale(1.000001f);
  EXPECT_FLOAT_EQ(D.GetCurvatureScale(), 1.0f);
  EXPECT_FALSE(Model->GetFileChanged());
  D.IncreaseCurvatureScale();
  D.IncreaseCurvatureScale();
  EXPECT_NEAR(D.GetCurvatureScale(), 1.21f, 1e-6f);
  EXPECT_TRUE(Model->GetFileChanged());
  D.DecreaseCurvatureScale();
  EXPECT_NEAR(D.GetCurvatureScale(), 1.1f, 1e-6f);
}

TEST_F(DisplayTest, UnchangedSwitchDoesNotMarkTheModel) {
  Model->GetDisplay().SetShowGrid(true);
  Model->GetDisplay().SetModelView(mvPort);
  EXPECT_FALSE(Model->GetFileChanged());
  Model->GetDisplay().SetShowGrid(false);
  EXPECT_TRUE(Model->GetFileChanged());
}

TEST_F(DisplayTest, HidingTheControlNetDeselectsEdgesAndPoints) {
  TVeskSubdivisionSurface& Surface = Model->GetSurface();
  TVeskCoordinateArray Points{SetCoordinate(0, 0, 0), SetCoordinate(1, 0, 0), SetCoordinate(1, 1, 0),
                              SetCoordinate(0, 1, 0)};
  TVeskSubdivisionControlFace* Face = Surface.AddControlFace(Points, 4);
  ASSERT_NE(Face, nullptr);
  for (int i = 0; i < Surface.FGetNumberOfControlPoints(); ++i) Surface.FGetControlPoint(i)->FSetSelected(true);
  for (int i = 0; i < Surface.FGetNumberOfControlEdges(); ++i) Surface.FGetControlEdge(i)->FSetSelected(true);
  Face->FSetSelected(true);
  Model->GetDisplay().SetShowControlNet(false);
  EXPECT_EQ(Model->GetSelectedControlPointCount(), 0);
  EXPECT_EQ(Model->GetSelectedControlEdgeCount(), 0);
  EXPECT_EQ(Model->GetSelectedControlFaceCount(), 1);
  Model->GetDisplay().SetShowInteriorEdges(true);
  Model->GetDisplay().SetShowInteriorEdges(false);
  EXPECT_EQ(Model->GetSelectedControlFaceCount(), 0);
}

struct VersionCase {
  TVeskFileVersion Version;
  int Bytes;  // length of the record at that version
};

class DisplayRecordTest : public ModelTest, public testing::WithParamInterface<VersionCase> {};

TEST_P(DisplayRecordTest, RecordHoldsWhatItsVersionStores) {
  const VersionCase Case = GetParam();
  SetAllAwayFromDefaults(Model->GetDisplay());
  Model->SetFileVersion(Case.Version);
  TVeskFileBuffer Buffer;
  Buffer.SetVersion(Case.Version);
  Model->GetDisplay().SaveBinary(Buffer);
  EXPECT_EQ(Buffer.Count(), Case.Bytes);

  Model->Clear();
  Buffer.ResetPosition();
  Model->GetDisplay().LoadBinary(Buffer);
  const TVeskDisplay& D = Model->GetDisplay();
  EXPECT_EQ(Buffer.Position(), Case.Bytes);
  EXPECT_EQ(D.GetModelView(), mvBoth);
  EXPECT_FALSE(D.GetShowControlNet());
  EXPECT_TRUE(D.GetShowInteriorEdges());
  EXPECT_FALSE(D.GetShowCurvature());
  EXPECT_FLOAT_EQ(D.GetCurvatureScale(), 2.5f);
  EXPECT_EQ(D.GetShowControlCurves(), Case.Version < fv195);
  EXPECT_FLOAT_EQ(D.GetCursorIncrement(), Case.Version >= fv210 ? 0.25f : 0.1f);
  EXPECT_EQ(D.GetShowHydrostaticData(), Case.Version < fv220);
  EXPECT_EQ(Model->GetDisplay().ShowHydroLCF(), Case.Version < fv220);
  EXPECT_EQ(D.GetShowFlowlines(), Case.Version < fv250);
  EXPECT_EQ(D.GetShowCriticalPoints(), Case.Version < fv299);
  EXPECT_EQ(D.GetShowLeakPointsOnly(), Case.Version >= fv311);
  EXPECT_EQ(D.GetShowMarkerPoints(), Case.Version < fv311);
  // Switches of every version.
  EXPECT_FALSE(D.GetShowMarkers());
}

INSTANTIATE_TEST_SUITE_P(Versions, DisplayRecordTest,
                         testing::Values(VersionCase{fv100, 18}, VersionCase{fv195, 19}, VersionCase{fv200, 19},
                                         VersionCase{fv210, 23}, VersionCase{fv220, 29}, VersionCase{fv250, 30},
                                         VersionCase{fv299, 31}, VersionCase{fv311, 33}, VersionCase{fv320, 33}));

TVeskFileBuffer RecordOf(TVeskFileVersion Version, int32_t ModelView, float Scale, float Increment) {
  TVeskFileBuffer Buffer;
  Buffer.SetVersion(Version);
  Buffer.WriteInt32(ModelView);
  for (int i = 0; i < 10; ++i) Buffer.WriteBoolean(true);
  Buffer.WriteSingle(Scale);
  Buffer.WriteBoolean(true);
  Buffer.WriteSingle(Increment);
  Buffer.ResetPosition();
  return Buffer;
}

TEST_F(DisplayTest, StoredZeroIncrementReadsAsDefaultStep) {
  TVeskFileBuffer Buffer = RecordOf(fv210, 0, 1.0f, 0.0f);
  Model->GetDisplay().LoadBinary(Buffer);
  EXPECT_FLOAT_EQ(Model->GetDisplay().GetCursorIncrement(), 0.1f);
}

TEST_F(DisplayTest, HostileRecordsFailCleanly) {
  const float NaN = std::numeric_limits<float>::quiet_NaN();
  const float Inf = std::numeric_limits<float>::infinity();
  Model->GetDisplay().SetShowGrid(false);
  for (TVeskFileBuffer Buffer : {RecordOf(fv210, 7, 1, 0.1f), RecordOf(fv210, 0, NaN, 0.1f),
                                 RecordOf(fv210, 0, 1, Inf), RecordOf(fv250, 0, 1, 0.1f)}) {
    Buffer.SetShowErrors(false);
    EXPECT_THROW(Model->GetDisplay().LoadBinary(Buffer), ECraftReadError);
    EXPECT_FALSE(Model->GetDisplay().GetShowGrid());  // left as it was
  }
}

}  // namespace
