#pragma once
// The control net from the polygon meshes of a VRML 1.0 file: each indexed face set
// becomes a layer of control faces, and mesh points that coincide become one
// control point.

#include <string>
#include <string_view>

#include "geometry/subdivision/mesh_import.h"

class TVeskSubdivisionSurface;

// The face sets of a VRML 1.0 file with their coordinate nodes, each node once;
// false (told) for a file that is no VRML 1.0 file.
bool ReadVRMLMesh(std::string_view Bytes, TVeskMeshData& Mesh);

// Nothing happens (false) when no file of that name exists. A file without face
// sets that have coordinates, or with points that are no numbers, is told and
// leaves the surface as it was (false). True when the net was replaced.
bool ImportVRML(TVeskSubdivisionSurface& Surface, const std::string& FileName);
