#pragma once
// A polygon mesh handed to the surface to become its control net
// (TVeskSubdivisionSurface::ImportFaceSets): coordinate nodes, and face sets whose
// faces index the points of one node. The reader of a mesh format fills it; the
// indices are those of the file and are checked by the surface.

#include <cstdint>
#include <vector>

#include "foundation/vector_math.h"

struct TVeskMeshFaceSet {
  int32_t Node = -1;  // position in TVeskMeshData::Nodes
  std::vector<std::vector<int32_t>> Faces;
};

struct TVeskMeshData {
  std::vector<TVeskCoordinateArray> Nodes;
  std::vector<TVeskMeshFaceSet> FaceSets;
};
