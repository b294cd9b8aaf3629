#pragma once
// A model with a small hull net, a station, project values and the analysis data
// attached, for the tests of the model file, undo and part files.

#include <cstring>

#include "analysis/craft_analysis.h"
#include "foundation/file_buffer.h"
#include "geometry/subdivision/point.h"
#include "geometry/subdivision/surface.h"
#include "model/intersection.h"
#include "model/model_file.h"
#include "model/project_settings.h"
#include "model_fixture.h"

class ModelFileTest : public testing::Test {
protected:
  void SetUp() override {
    UseEmptyConfigFolder();
    Model = std::make_unique<TVeskCraft>();
    AttachAnalysis(*Model);
  }

  // A 4 x 3 grid of points bent like half a hull section, moved by Shift in x.
  static void AddHull(TVeskCraft& Craft, float Shift = 0) {
    TVeskCoordinateGrid Grid(4, TVeskCoordinateArray(3));
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 3; ++j) Grid[i][j] = SetCoordinate(Shift + i * 2.0f, j * 0.8f, 0.2f * j * j + 0.05f * i);
    Craft.GetSurface().ImportGrid(Grid, 3, true, Craft.GetSurface().FGetActiveLayer(), 4);
    auto* Station = new TVeskIntersection(&Craft);
    Station->IntersectionType = fiStation;
    Station->Plane = TVeskPlane{1, 0, 0, -(Shift + 3.0f)};
    Craft.Stations.Add(Station);
    Craft.GetProjectSettings().SetLength(6.0f + Shift);
    Craft.GetProjectSettings().SetProjectName("Test hull");
  }

  static std::vector<uint8_t> Bytes(const TVeskFileBuffer& Buffer) {
    return std::vector<uint8_t>(Buffer.Data(), Buffer.Data() + Buffer.Count());
  }

  static std::vector<uint8_t> Saved(TVeskCraft& Craft) {
    TVeskFileBuffer Buffer;
    TVeskModelFile::WriteRecord(Craft, Buffer, false);
    return Bytes(Buffer);
  }

  static void ExpectSameDesign(TVeskCraft& A, TVeskCraft& B) {
    ASSERT_EQ(A.GetSurface().FGetNumberOfControlPoints(), B.GetSurface().FGetNumberOfControlPoints());
    for (int i = 0; i < A.GetSurface().FGetNumberOfControlPoints(); ++i) {
      const T3DCoordinate P = A.GetSurface().FGetControlPoint(i)->FGetCoordinate();
      const T3DCoordinate Q = B.GetSurface().FGetControlPoint(i)->FGetCoordinate();
      EXPECT_EQ(P.X, Q.X);
      EXPECT_EQ(P.Y, Q.Y);
      EXPECT_EQ(P.Z, Q.Z);
    }
    EXPECT_EQ(A.GetSurface().FGetNumberOfControlFaces(), B.GetSurface().FGetNumberOfControlFaces());
    EXPECT_EQ(A.GetSurface().FGetNumberOfControlEdges(), B.GetSurface().FGetNumberOfControlEdges());
    EXPECT_EQ(A.GetStationCount(), B.GetStationCount());
    EXPECT_EQ(A.GetPrecision(), B.GetPrecision());
    EXPECT_EQ(A.GetFileVersion(), B.GetFileVersion());
    // The first two versions store no project settings.
    if (A.GetFileVersion() <= fv110) return;
    EXPECT_EQ(A.GetProjectSettings().GetLength(), B.GetProjectSettings().GetLength());
    EXPECT_EQ(A.GetProjectSettings().GetProjectName(), B.GetProjectSettings().GetProjectName());
  }

  TScriptedMessages Messages;
  std::unique_ptr<TVeskCraft> Model;
};
