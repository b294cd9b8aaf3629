#include "geometry/entity.h"

#include <gtest/gtest.h>

#include "geometry/curves/spline.h"

namespace {

// An entity whose rebuild makes a known box.
class TBoxEntity : public TVeskEntity {
public:
  void Rebuild() override {
    Build = true;
    Min = {1, 2, 3};
    Max = {4, 5, 6};
    ++Rebuilds;
  }
  int Rebuilds = 0;
};

TEST(Entity, NewEntityIsUnbuiltWithZeroBoxAndBaseMemory) {
  TVeskEntity entity;
  EXPECT_FALSE(entity.FGetBuild());
  EXPECT_EQ(entity.FGetMin(), ZERO);
  EXPECT_EQ(entity.FGetMax(), ZERO);
  EXPECT_EQ(entity.FGetMemory(), 39);
  EXPECT_EQ(entity.PenWidth, 1);
  EXPECT_EQ(entity.Color, clBlack);
  EXPECT_EQ(entity.PenStyle, psSolid);
}

TEST(Entity, ReadersRebuildOnlyWhenUnbuilt) {
  TBoxEntity entity;
  EXPECT_EQ(entity.FGetMin(), (T3DCoordinate{1, 2, 3}));
  EXPECT_EQ(entity.FGetMax(), (T3DCoordinate{4, 5, 6}));
  EXPECT_EQ(entity.Rebuilds, 1);
}

TEST(Entity, SettingBuildFalseDiscardsTheBoxAndTrueKeepsIt) {
  TBoxEntity entity;
  entity.Rebuild();
  entity.FSetBuild(true);
  EXPECT_EQ(entity.FGetMax(), (T3DCoordinate{4, 5, 6}));
  entity.FSetBuild(false);
  EXPECT_FALSE(entity.FGetBuild());
  entity.FSetBuild(true);  // no rebuild: the box stays discarded
  EXPECT_EQ(entity.FGetMin(), ZERO);
  EXPECT_EQ(entity.FGetMax(), ZERO);
}

TEST(Entity, ExtentsWidenTheCallersBox) {
  TBoxEntity entity;
  T3DCoordinate lo{2, 0, 10}, hi{3, 1, 11};
  entity.Extents(lo, hi);
  EXPECT_EQ(lo, (T3DCoordinate{1, 0, 3}));
  EXPECT_EQ(hi, (T3DCoordinate{4, 5, 11}));

  TVeskEntity base;  // its box is the origin
  T3DCoordinate lo2{1, 1, 1}, hi2{2, 2, 2};
  base.Extents(lo2, hi2);
  EXPECT_EQ(lo2, ZERO);
  EXPECT_EQ(hi2, (T3DCoordinate{2, 2, 2}));
}

TEST(Entity, ClearRestoresThePen) {
  TVeskEntity entity;
  entity.Color = clRed;
  entity.PenWidth = 3;
  entity.PenStyle = psDot;
  entity.Clear();
  EXPECT_EQ(entity.Color, clBlack);
  EXPECT_EQ(entity.PenWidth, 1);
  EXPECT_EQ(entity.PenStyle, psSolid);
}

TEST(Entity, DuplicateMakesTheSameClassWithTheSameData) {
  TVeskSpline spline;
  spline.Add({0, 0, 0});
  spline.Add({1, 2, 3});
  spline.Add({2, 0, 1});
  spline.FSetKnuckle(1, true);
  spline.Color = clBlue;
  std::unique_ptr<TVeskEntity> copy = spline.Duplicate();
  auto* duplicate = dynamic_cast<TVeskSpline*>(copy.get());
  ASSERT_NE(duplicate, nullptr);
  EXPECT_EQ(duplicate->Color, clBlue);
  ASSERT_EQ(duplicate->FGetNumberOfPoints(), 3);
  EXPECT_EQ(duplicate->FGetPoint(1), (T3DCoordinate{1, 2, 3}));
  EXPECT_TRUE(duplicate->FGetKnuckle(1));
  EXPECT_FALSE(duplicate->FGetBuild());
}

}  // namespace
