#pragma once
// Control nets for the developed-plate tests: developable ones (flat, extruded,
// conical) whose refined faces are planar quads, and a doubly curved sphere patch.
// Every net has corner points of type corner, so refinement keeps its corners.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "geometry/curves/curve.h"
#include "geometry/plates/developed_patch.h"
#include "geometry/subdivision/surface.h"
#include "support/scripted_messages.h"

inline constexpr double Degree = std::numbers::pi / 180;

// Rows along the extrusion (x from 0 to Length), columns along a circular arc of
// Radius in the plane x = 0 opening upwards, Sweep degrees wide, centred on y = Y.
inline TVeskCoordinateGrid ExtrudedArc(int Rows, int Columns, double Radius, double Sweep, double Length,
                                       double Y = 3) {
  TVeskCoordinateGrid Grid(Rows);
  for (int i = 0; i < Rows; ++i)
    for (int j = 0; j < Columns; ++j) {
      const double A = (-0.5 + static_cast<double>(j) / (Columns - 1)) * Sweep * Degree;
      Grid[i].push_back(SetCoordinate(static_cast<float>(Length * i / (Rows - 1)),
                                      static_cast<float>(Y + Radius * std::sin(A)),
                                      static_cast<float>(Radius * (1 - std::cos(A)))));
    }
  return Grid;
}

// Rows evenly spaced on rulings through the apex (0, Y, 0): row i at x = Near + i
// * Step, columns around a circle of half the distance, Sweep degrees wide.
inline TVeskCoordinateGrid Cone(int Rows, int Columns, double Near, double Step, double Sweep, double Y = 3) {
  TVeskCoordinateGrid Grid(Rows);
  for (int i = 0; i < Rows; ++i)
    for (int j = 0; j < Columns; ++j) {
      const double T = Near + i * Step;
      const double A = (-0.5 + static_cast<double>(j) / (Columns - 1)) * Sweep * Degree;
      Grid[i].push_back(SetCoordinate(static_cast<float>(T), static_cast<float>(Y + 0.5 * T * std::sin(A)),
                                      static_cast<float>(-0.5 * T * std::cos(A))));
    }
  return Grid;
}

// Rows x Columns points of the plane z = Z from (X, Y) with the given spacings.
inline TVeskCoordinateGrid FlatGrid(int Rows, int Columns, double Width, double Height, double X = 0, double Y = 2,
                                    double Z = 0) {
  TVeskCoordinateGrid Grid(Rows);
  for (int i = 0; i < Rows; ++i)
    for (int j = 0; j < Columns; ++j)
      Grid[i].push_back(SetCoordinate(static_cast<float>(X + Width * j / (Columns - 1)),
                                      static_cast<float>(Y + Height * i / (Rows - 1)), static_cast<float>(Z)));
  return Grid;
}

// Size degrees of longitude by Size degrees of latitude of the sphere of Radius
// whose top lies at (0, 3, 0).
inline TVeskCoordinateGrid SpherePatch(int Points, double Size, double Radius = 10) {
  TVeskCoordinateGrid Grid(Points);
  for (int i = 0; i < Points; ++i)
    for (int j = 0; j < Points; ++j) {
      const double Latitude = (-0.5 + static_cast<double>(i) / (Points - 1)) * Size * Degree;
      const double Longitude = (-0.5 + static_cast<double>(j) / (Points - 1)) * Size * Degree;
      Grid[i].push_back(SetCoordinate(static_cast<float>(Radius * std::cos(Latitude) * std::sin(Longitude)),
                                      static_cast<float>(3 + Radius * std::sin(Latitude)),
                                      static_cast<float>(Radius * std::cos(Latitude) * std::cos(Longitude) - Radius)));
    }
  return Grid;
}

class PlatesTest : public testing::Test {
protected:
  void SetUp() override { Layer().FSetSymmetric(false); }

  TVeskSubdivisionLayer& Layer() const { return *Surface.FGetLayer(0); }

  // The grid's quads on Target (the first layer when nil), corners of type corner.
  void AddNet(const TVeskCoordinateGrid& Grid, TVeskSubdivisionLayer* Target = nullptr) {
    Surface.ImportGrid(Grid, static_cast<int>(Grid.front().size()), true, Target ? Target : &Layer(),
                       static_cast<int>(Grid.size()));
  }

  // The layer's faces refined Level times and unrolled into one plate.
  std::unique_ptr<TVeskDevelopedPatch> Unrolled(int Level, TVeskSubdivisionLayer* Source = nullptr) {
    TVeskSubdivisionLayer& L = Source ? *Source : Layer();
    Surface.FSetDesiredSubdivisionLevel(Level);
    Surface.Rebuild();
    auto Patch = std::make_unique<TVeskDevelopedPatch>(&L);
    Patch->Unroll(L.Faces());
    return Patch;
  }

  TVeskSubdivisionControlPoint* PointAt(const T3DCoordinate& P) const {
    for (TVeskSubdivisionControlPoint* Q : Surface.ControlPoints())
      if (Q->FGetCoordinate() == P) return Q;
    return nullptr;
  }

  static long double Diagonal(const TVeskDevelopedPatch& Patch) {
    const T2DCoordinate Min = Patch.FGetMin2D(), Max = Patch.FGetMax2D();
    return std::hypot(static_cast<long double>(Max.X) - Min.X, static_cast<long double>(Max.Y) - Min.Y);
  }
  // The sum of the faces' true areas.
  static long double TrueArea(const TVeskDevelopedPatch& Patch) {
    long double Area = 0;
    for (const TVeskSubdivisionFace* Face : Patch.FGetFaces()) Area += Face->FGetArea();
    return Area;
  }
  static const T2DCoordinate& Flat(const TVeskDevelopedPatch& Patch, const TVesksubdivisionPoint* P) {
    return Patch.FGetPoints2D().at(static_cast<size_t>(Patch.FGetPoints().SortedIndexOf(P)));
  }
  static long double FlatDistance(const T2DCoordinate& A, const T2DCoordinate& B) {
    return std::hypot(static_cast<long double>(A.X) - B.X, static_cast<long double>(A.Y) - B.Y);
  }
  // The largest |edge error| over the true edge length.
  static double LargestRelativeEdgeError(const TVeskDevelopedPatch& Patch) {
    double Largest = 0;
    for (int e = 0; e < Patch.FGetEdges().Count(); ++e) {
      const TVeskSubdivisionEdge* Edge = Patch.FGetEdges()[e];
      const auto Length = static_cast<double>(
          ExactDistance(Edge->StartPoint->FGetCoordinate(), Edge->EndPoint->FGetCoordinate()));
      Largest = std::max(Largest, std::fabs(Patch.FGetEdgeErrors()[e]) / Length);
    }
    return Largest;
  }
  static void ExpectTrue(const TVeskDevelopedPatch& Patch) {
    ASSERT_TRUE(Patch.FGetHasLayout());
    const long double Tolerance = 1e-6L * Diagonal(Patch);
    for (double Error : Patch.FGetEdgeErrors()) ASSERT_LE(std::fabs(Error), Tolerance);
    const long double Area = TrueArea(Patch);
    EXPECT_LE(Patch.MaxAreaError, 1e-6L * Area);
    EXPECT_LE(std::fabs(Patch.TotalAreaError), 1e-6L * Area);
  }

  TScriptedMessages Messages;
  mutable TVeskSubdivisionSurface Surface;
};
