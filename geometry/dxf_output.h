#pragma once
// The DXF text every writer of the program shares: one entry per group code and
// value, the two joined by CR LF, for files that hold an entities section only.
// Layers exist only by the names the entities carry.

#include <string>
#include <vector>

#include "foundation/vector_math.h"

using TVeskDxfLines = std::vector<std::string>;

void DxfPair(TVeskDxfLines& Strings, int Code, const std::string& Value);
// A name that stays on its value line: every control character (a line break in
// a layer name would start a pair of its own) becomes "_".
std::string DxfLayerName(const std::string& Name);
// A number of an entity in space.
std::string DxfNumber(double Value);

// A 3D polyline through Points; mirrored, with Y negated.
void Dxf3DPolyline(TVeskDxfLines& Strings, const std::string& Layer, int Colour, const TVeskCoordinateArray& Points,
                   bool Mirrored);
// A flat polyline through the (X, Y) of Points.
void DxfFlatPolyline(TVeskDxfLines& Strings, const std::string& Layer, int Colour, const TVeskCoordinateArray& Points);
// A polygon mesh of Grid.size() rows of Grid[0].size() vertices. Mirrored, the
// vertices get Y negated and each row is written backwards, so that the mirror
// image faces outward as the original does.
void DxfPolygonMesh(TVeskDxfLines& Strings, const std::string& Layer, int Colour,
                    const std::vector<TVeskCoordinateArray>& Grid, bool Mirrored);
// A 3DFACE of three or four corners, written from the last to the first (a
// triangle repeats its first corner as the fourth); mirrored, from the first to
// the last with Y negated (a triangle repeats its third).
void Dxf3DFace(TVeskDxfLines& Strings, const std::string& Layer, int Colour, const TVeskCoordinateArray& Corners,
               bool Mirrored);

// The whole file: the section around the entities, and its end.
TVeskDxfLines DxfFile(const TVeskDxfLines& Entities);
