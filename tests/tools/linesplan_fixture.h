#pragma once
// The models the lines plan tests draw and export: the box barge 10 long, 4 wide
// (its port half, 0 <= y <= 2, in a symmetric layer) and 3 deep, every fold a
// crease; a single sloping quad with one section of each kind; and examples/ship.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "analysis/hull_fixtures.h"
#include "geometry/subdivision/layer.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/intersection.h"
#include "model/model_file.h"
#include "model/project_settings.h"
#include "support/test_paths.h"

inline TVeskIntersection* AddSection(TVeskCraft& Model, TVeskIntersectionType Kind, const TVeskPlane& Plane) {
  auto* Section = new TVeskIntersection(&Model);
  Section->IntersectionType = Kind;
  Section->Plane = Plane;
  Model.IntersectionList(Kind)->Add(Section);
  return Section;
}
inline TVeskIntersection* AddStation(TVeskCraft& Model, float X) {
  return AddSection(Model, fiStation, SetPlane(1, 0, 0, -X));
}
inline TVeskIntersection* AddButtock(TVeskCraft& Model, float Y) {
  return AddSection(Model, fiButtock, SetPlane(0, 1, 0, -Y));
}
inline TVeskIntersection* AddWaterline(TVeskCraft& Model, float Z) {
  return AddSection(Model, fiWaterline, SetPlane(0, 0, 1, -Z));
}
// The diagonal through height H at the centre plane, at 45 degrees.
inline TVeskIntersection* AddDiagonal(TVeskCraft& Model, float H) {
  const float c = std::sqrt(0.5f);
  return AddSection(Model, fiDiagonal, SetPlane(0, c, c, -c * H));
}

inline void SetParticulars(TVeskCraft& Model, float L, float B, float T) {
  SetMainDimensions(Model, L, B, T);
  TVeskMainParticulars Particulars = Model.GetProjectSettings().GetMainParticulars();
  Particulars.MainParticularsSet = true;
  Model.GetProjectSettings().SetMainParticulars(Particulars);
}

// The box (0, 0, 0)-(10, 2, 3), its draft 1.5.
inline std::unique_ptr<TVeskCraft> MakeBoxCraft() {
  auto Model = MakeHullCraft();
  BuildBox(*Model, 10, 4, 3, true);
  SetParticulars(*Model, 10, 4, 1.5f);
  return Model;
}

// One quad from (0, 0, 0) to (4, 1, 2), z = 2y, its border the creases; a
// station at x = 1, a buttock at y = 0.5, a waterline at z = 0.5 and a diagonal
// through z = 0.9; draft 0.75, the split section at x = 2.
inline std::unique_ptr<TVeskCraft> MakeQuadCraft() {
  auto Model = MakeHullCraft();
  TVeskSubdivisionSurface& S = Model->GetSurface();
  TVeskSubdivisionLayer* Layer = HullLayer(*Model, true);
  AddGridPatch(S, Layer, 2, 2, [](int i, int j) { return SetCoordinate(4.0f * j, 1.0f * i, 2.0f * i); });
  SetParticulars(*Model, 4, 2, 0.75f);
  AddStation(*Model, 1);
  AddButtock(*Model, 0.5f);
  AddWaterline(*Model, 0.5f);
  AddDiagonal(*Model, 0.9f);
  Model->SetBuild(false);
  return Model;
}

inline std::filesystem::path ExampleModel(const char* Stem) {
  return TestDataDir().parent_path().parent_path() / "examples" / (std::string(Stem) + ".vsk");
}

inline std::unique_ptr<TVeskCraft> LoadExample(const char* Stem) {
  auto Model = MakeHullCraft();
  EXPECT_TRUE(TVeskModelFile::Load(*Model, ExampleModel(Stem)));
  return Model;
}
