// The control net from the meshes of a VRML 1.0 file (ImportVRML): the file read by
// the VRML reader and handed to the surface.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "editing/formats/vrml_import.h"
#include "foundation/file_buffer.h"
#include "foundation/user_strings.h"
#include "geometry/subdivision/surface.h"
#include "support/scripted_messages.h"
#include "support/test_paths.h"

namespace {

std::vector<uint8_t> NetBytes(TVeskSubdivisionSurface& Surface) {
  TVeskFileBuffer Buffer;
  Surface.ExportVXE(Buffer);
  return std::vector<uint8_t>(Buffer.Data(), Buffer.Data() + Buffer.Count());
}

void AddTriangle(TVeskSubdivisionSurface& Surface) {
  Surface.AddControlFace({SetCoordinate(0, 0, 5), SetCoordinate(1, 0, 5), SetCoordinate(0, 1, 5)}, 3);
}

TEST(VRMLImport, FaceSetsOfTheFileBecomeLayersOfOneNet) {
  TScriptedMessages Messages;
  TVeskSubdivisionSurface Surface;
  AddTriangle(Surface);
  ASSERT_TRUE(ImportVRML(Surface, (TestDataDir() / "editing" / "hull.wrl").string()));
  std::string Problem;
  EXPECT_TRUE(Surface.CheckConsistency(&Problem)) << Problem;
  // Three face sets; the second node's first point is the first node's first point.
  EXPECT_EQ(Surface.FGetNumberOfLayers(), 3);
  EXPECT_EQ(Surface.FGetNumberOfControlPoints(), 8);
  EXPECT_EQ(Surface.FGetNumberOfControlFaces(), 5);
  EXPECT_EQ(Surface.FGetActiveLayer(), Surface.FGetLayer(2));
  EXPECT_EQ(Surface.FGetLayer(1)->FGetNumberOfFaces(), 1);
  EXPECT_TRUE(Messages.Shown.empty());
}

TEST(VRMLImport, MissingFileDoesNothing) {
  TScriptedMessages Messages;
  TVeskSubdivisionSurface Surface;
  AddTriangle(Surface);
  const auto Before = NetBytes(Surface);
  EXPECT_FALSE(ImportVRML(Surface, (TestOutputDir() / "no such file.wrl").string()));
  EXPECT_EQ(NetBytes(Surface), Before);
  EXPECT_TRUE(Messages.Shown.empty());
}

TEST(VRMLImport, FileWithoutMeshesIsToldAndLeavesTheNet) {
  const std::filesystem::path File = TestOutputDir() / "no_mesh.wrl";
  std::ofstream(File) << "#VRML V1.0 ascii\nSeparator { Coordinate3 { point [ 0 0 0 ] } }\n";
  TScriptedMessages Messages;
  TVeskSubdivisionSurface Surface;
  AddTriangle(Surface);
  const auto Before = NetBytes(Surface);
  EXPECT_FALSE(ImportVRML(Surface, File.string()));
  EXPECT_EQ(NetBytes(Surface), Before);
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, Userstring(203) + ".");
}

}  // namespace
