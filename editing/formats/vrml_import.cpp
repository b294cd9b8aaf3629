/*
 * Copies the face sets of a parsed VRML document into plain mesh data, which is handed to the
 * caller or to the surface. The document owns its nodes and dies with each function, so the mesh
 * holds copies and refers to coordinate nodes by index.
 */
#include "editing/formats/vrml_import.h"

#include <filesystem>
#include <system_error>
#include <unordered_map>

#include "editing/formats/vrml_reader.h"
#include "geometry/subdivision/surface.h"

namespace {

// The face sets with their coordinate nodes, each node once.
TVeskMeshData MeshOf(const std::vector<TVRMLIndexedFaceSet*>& FaceSets) {
  TVeskMeshData Mesh;
  std::unordered_map<const TVRMLCoordinate3*, int32_t> NodeOf;
  for (const TVRMLIndexedFaceSet* Set : FaceSets) {
    const TVRMLCoordinate3* Coordinates = Set->FGetCoordinates();
    // The index is the node count before adding. Two face sets on the same first node both get 0,
    // and its points are copied once.
    auto [At, Added] = NodeOf.emplace(Coordinates, static_cast<int32_t>(Mesh.Nodes.size()));
    if (Added) {
      TVeskCoordinateArray& Points = Mesh.Nodes.emplace_back();
      Points.reserve(Coordinates->FGetPointCount());
      for (int32_t i = 0; i < Coordinates->FGetPointCount(); ++i) Points.push_back(Coordinates->FGetPoint(i));
    }
    TVeskMeshFaceSet& Target = Mesh.FaceSets.emplace_back();
    Target.Node = At->second;
    Target.Faces.reserve(Set->FGetFaceCount());
    for (int32_t i = 0; i < Set->FGetFaceCount(); ++i) Target.Faces.push_back(Set->FGetFace(i));
  }
  return Mesh;
}

}  // namespace

bool ReadVRMLMesh(std::string_view Bytes, TVeskMeshData& Mesh) {
  TVRMLList Document;
  if (!Document.LoadFromBytes(Bytes)) return false;
  Mesh = MeshOf(Document.CreateFaceSetList());
  return true;
}

bool ImportVRML(TVeskSubdivisionSurface& Surface, const std::string& FileName) {
  std::error_code Error;
  if (!std::filesystem::exists(FileName, Error)) return false;
  TVRMLList Document;
  // No result comes back here: a failed load leaves the new document empty, and ImportFaceSets
  // gets a mesh without face sets.
  Document.LoadFromFile(FileName);
  return Surface.ImportFaceSets(MeshOf(Document.CreateFaceSetList()));
}
