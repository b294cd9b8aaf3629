#include "model/part_file.h"
#include "geometry/subdivision/face.h"
#include "model_file_fixture.h"

namespace {

using PartFileTest = ModelFileTest;

TEST_F(PartFileTest, OneFaceAndTwoFacesReadBack) {
  AddHull(*Model);
  TVeskSubdivisionSurface& Surface = Model->GetSurface();
  struct TCase {
    int Faces, Points, Edges;
  } Cases[] = {{1, 4, 4}, {2, 6, 7}};
  for (const TCase& Case : Cases) {
    TFasterList<TVeskSubdivisionControlFace> Faces;
    for (int i = 0; i < Case.Faces; ++i) Faces.Add(Surface.FGetControlFace(i));
    TVeskFileBuffer Buffer;
    WritePartFile(*Model, Faces, Buffer);
    TVeskPartFile Part;
    ASSERT_TRUE(ReadPartFile(Buffer, Part));
    EXPECT_EQ(Part.Version, fv320);
    EXPECT_EQ(Part.Surface->FGetNumberOfLayers(), 1);
    EXPECT_EQ(Part.Surface->FGetNumberOfControlPoints(), Case.Points);
    EXPECT_EQ(Part.Surface->FGetNumberOfControlFaces(), Case.Faces);
    EXPECT_EQ(Part.Surface->FGetNumberOfControlEdges(), Case.Edges);
  }
}

TEST_F(PartFileTest, VersionFieldIsTheModelsVersion) {
  AddHull(*Model);
  Model->SetFileVersion(fv300);
  TFasterList<TVeskSubdivisionControlFace> Faces;
  Faces.Add(Model->GetSurface().FGetControlFace(0));
  TVeskFileBuffer Buffer;
  WritePartFile(*Model, Faces, Buffer);
  int32_t Version = 0;
  std::memcpy(&Version, Buffer.Data() + 4 + 18, 4);
  EXPECT_EQ(Version, 23);
}

TEST_F(PartFileTest, DamagedPartsAreRefused) {
  AddHull(*Model);
  TFasterList<TVeskSubdivisionControlFace> Faces;
  Faces.Add(Model->GetSurface().FGetControlFace(0));
  TVeskFileBuffer Good;
  WritePartFile(*Model, Faces, Good);
  for (int Cut : {Good.Count() - 1, Good.Count() / 2, 3}) {
    TVeskFileBuffer Buffer;
    Buffer.WriteBytes(Good.Data(), Cut);
    TVeskPartFile Part;
    Messages.Shown.clear();
    EXPECT_FALSE(ReadPartFile(Buffer, Part));
    EXPECT_EQ(Part.Surface, nullptr);
    EXPECT_EQ(Messages.Shown.size(), 1u);
  }
}

}  // namespace
