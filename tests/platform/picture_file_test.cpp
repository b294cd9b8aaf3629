// Reading picture files: BMP decoded, JPEG kept as its stream, anything else refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/picture_file.h"
#include "support/test_paths.h"

namespace {

class PictureFileTest : public testing::Test {
protected:
  void SetUp() override {
    Folder = std::filesystem::absolute(TestOutputDir() / "platform" / "picture_file");
    std::filesystem::create_directories(Folder);
  }
  std::filesystem::path Folder;
};

}  // namespace

TEST(PictureFileName, JpegExtensionsInAnyCase) {
  for (const char* Name : {"a.jpg", "b.JPG", "c.Jpeg"}) EXPECT_TRUE(IsJpegFileName(Name)) << Name;
  for (const char* Name : {"a.bmp", "jpg", "a.jpg.bmp", "a.jpe"}) EXPECT_FALSE(IsJpegFileName(Name)) << Name;
}

TEST_F(PictureFileTest, BitmapReadsBackPixelForPixel) {
  Bitmap Picture(5, 3, clWhite);
  Picture.SetPixel(0, 0, 0x0000FF);
  Picture.SetPixel(4, 2, 0x00FF00);
  Picture.SaveToBmp(Folder / "pixels.bmp");
  EXPECT_EQ(LoadBitmapFile(Folder / "pixels.bmp"), Picture);
  const TJpegImage AsJpeg = LoadPictureAsJpeg(Folder / "pixels.bmp", 100);
  EXPECT_EQ(AsJpeg.Width(), 5);
  EXPECT_EQ(AsJpeg.Height(), 3);
}

TEST_F(PictureFileTest, JpegKeepsItsStream) {
  const TJpegImage Source = Bitmap(9, 4, 0x204060).EncodeJpeg(60);
  std::ofstream(Folder / "p.jpg", std::ios::binary)
      .write(reinterpret_cast<const char*>(Source.Stream().data()), Source.Stream().size());
  EXPECT_EQ(LoadPictureAsJpeg(Folder / "p.jpg", 100).Stream(), Source.Stream());
}

TEST_F(PictureFileTest, DamagedFilesThrowWithTheirName) {
  std::ofstream(Folder / "damaged.bmp", std::ios::binary) << "BM not really";
  std::ofstream(Folder / "damaged.jpg", std::ios::binary) << "\xFF\xD8 not really";
  for (const char* Name : {"damaged.bmp", "damaged.jpg", "absent.bmp"}) {
    try {
      LoadPictureAsJpeg(Folder / Name, 100);
      ADD_FAILURE() << Name << " was accepted";
    } catch (const EPictureFileError& Error) {
      EXPECT_NE(std::string(Error.what()).find(Name), std::string::npos);
    }
  }
}
