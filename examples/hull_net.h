#pragma once
// Building blocks for hull control nets made in code: rectangular patches of
// points on a layer, crease lines along rows of points, the flat transom that
// closes a half hull aft, and a pass that turns every face the same way round.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/vector_math.h"

class TVeskSubdivisionSurface;
class TVeskSubdivisionLayer;
class TVeskSubdivisionControlPoint;

// Coordinates [row][column]; every row has the same number of columns.
using TPointRow = std::vector<T3DCoordinate>;
using TPointGrid = std::vector<TPointRow>;
using TControlRow = std::vector<TVeskSubdivisionControlPoint*>;
using TControlGrid = std::vector<TControlRow>;

// The surface's layer at Index (a new one past the end), named and coloured.
TVeskSubdivisionLayer* NamedLayer(TVeskSubdivisionSurface& Surface, int Index, const std::string& Name,
                                  uint32_t Color);

// One control point per coordinate (a coordinate on the boundary of what is
// already there becomes that boundary point, which stitches patches together) and
// one face per cell; a cell with only three distinct corners becomes a triangle.
TControlGrid AddPatch(TVeskSubdivisionSurface& Surface, TVeskSubdivisionLayer* Layer, const TPointGrid& Grid);

TControlRow Column(const TControlGrid& Grid, int Index);
TPointRow Column(const TPointGrid& Grid, int Index);

// Makes the edges between consecutive points creases. Faces added later reset the
// crease of an edge they share, so creases go on after the last patch.
void CreaseLine(TVeskSubdivisionSurface& Surface, const TControlRow& Points);

// A flat transom bounded by the hull's aft edge Edge (from the keel to the deck
// edge, all in one plane), the centre line and a straight top edge at the height
// of the deck edge. Edge[Split] is where the aft edge turns from the bottom into
// the side; the transom gets Split + 1 points across and Edge.size() - Split
// rows, filled in between as a Coons patch, so it stays in the edge's plane.
TPointGrid TransomGrid(const TPointRow& Edge, int Split);

// Turns faces so that every edge between two faces is run through in opposite
// directions by them, starting from the first face of each connected piece.
void OrientFaces(TVeskSubdivisionSurface& Surface);
void FlipAllFaces(TVeskSubdivisionSurface& Surface);

// The mixes the hull shapes are written with.
inline float Lerp(float A, float B, float T) { return A + (B - A) * T; }
T3DCoordinate Lerp(const T3DCoordinate& A, const T3DCoordinate& B, float T);
