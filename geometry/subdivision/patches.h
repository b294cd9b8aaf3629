#pragma once
// Rectangular patches of quads and the grids of points over them. A layer written
// as DXF polygon meshes needs its quads arranged in patches (TVeskSubdivisionSurface::
// ExtractPatches) and, for each patch, its refined points as one rectangular grid
// of M x N vertices (TVeskSubdivisionSurface::BuildPatchGrid).

#include <cstdint>
#include <vector>

class TVeskSubdivisionControlFace;
class TVesksubdivisionPoint;

// One rectangular patch of control faces, indexed [row][column]; a cell is nil
// where the patch has no face.
struct TVeskFaceGrid {
  std::vector<std::vector<TVeskSubdivisionControlFace*>> Faces;
  int32_t Columns = 0;
  int32_t Rows = 0;
};

// The patches in use, each one entry (ExtractPatches also gives their count).
using TVeskFaceArray = std::vector<TVeskFaceGrid>;

// Points indexed [row][column].
using TVeskSubdivisionGrid = std::vector<std::vector<TVesksubdivisionPoint*>>;

// The most start faces BuildPatchGrid tries: trying every refined face of a large
// patch would take hours, and a patch that the first ones do not cover is written
// face by face anyway.
inline constexpr int MaxPatchGridAttempts = 16;
