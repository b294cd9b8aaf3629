// Our BMP decoder against Qt's reader on the layouts the usual programs write, and
// its refusals of damaged and hostile files.

#include "platform/bmp_decode.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/jpeg_image.h"
#include "platform/qt/bitmap_image.h"

namespace {

// What a BMP file holds, from which TBmpFile writes its bytes.
struct TBmpSpec {
  uint32_t InfoSize = 40;
  int32_t Width = 0, Height = 0;
  uint16_t Bits = 24;
  uint32_t Compression = 0;
  uint32_t Used = 0;                // palette entries declared (0: all)
  std::vector<uint32_t> Palette;    // 0x00RRGGBB
  std::vector<uint32_t> Masks;      // red, green, blue (alpha): in the header or after it
  std::vector<uint8_t> Pixels;      // as stored
  uint16_t Planes = 1;
};

void Put(std::vector<uint8_t>& Out, uint32_t Value, int Bytes) {
  for (int I = 0; I < Bytes; ++I) Out.push_back(static_cast<uint8_t>(Value >> (8 * I)));
}

std::vector<uint8_t> BmpFile(const TBmpSpec& Spec) {
  std::vector<uint8_t> Info;
  Put(Info, Spec.InfoSize, 4);
  if (Spec.InfoSize == 12) {
    Put(Info, static_cast<uint32_t>(Spec.Width), 2);
    Put(Info, static_cast<uint32_t>(Spec.Height), 2);
    Put(Info, Spec.Planes, 2);
    Put(Info, Spec.Bits, 2);
  } else {
    Put(Info, static_cast<uint32_t>(Spec.Width), 4);
    Put(Info, static_cast<uint32_t>(Spec.Height), 4);
    Put(Info, Spec.Planes, 2);
    Put(Info, Spec.Bits, 2);
    Put(Info, Spec.Compression, 4);
    Put(Info, static_cast<uint32_t>(Spec.Pixels.size()), 4);
    Put(Info, 3780, 4);
    Put(Info, 3780, 4);
    Put(Info, Spec.Used, 4);
    Put(Info, 0, 4);
    for (uint32_t Mask : Spec.Masks) Put(Info, Mask, 4);
    Info.resize(std::max<size_t>(Info.size(), Spec.InfoSize), 0);
  }
  std::vector<uint8_t> Palette;
  for (uint32_t Color : Spec.Palette) Put(Palette, Color, Spec.InfoSize == 12 ? 3 : 4);
  const uint32_t Offset = static_cast<uint32_t>(14 + Info.size() + Palette.size());
  std::vector<uint8_t> Out{'B', 'M'};
  Put(Out, Offset + static_cast<uint32_t>(Spec.Pixels.size()), 4);
  Put(Out, 0, 4);
  Put(Out, Offset, 4);
  Out.insert(Out.end(), Info.begin(), Info.end());
  Out.insert(Out.end(), Palette.begin(), Palette.end());
  Out.insert(Out.end(), Spec.Pixels.begin(), Spec.Pixels.end());
  return Out;
}

// Bytes that exercise every bit pattern, the same from run to run.
std::vector<uint8_t> Noise(size_t Count, uint32_t Seed) {
  std::vector<uint8_t> Bytes(Count);
  for (uint8_t& B : Bytes) {
    Seed = Seed * 1103515245u + 12345u;
    B = static_cast<uint8_t>(Seed >> 16);
  }
  return Bytes;
}

std::vector<uint32_t> Colors(int Count) {
  std::vector<uint32_t> Result;
  for (int I = 0; I < Count; ++I)
    Result.push_back((uint32_t(I * 37 % 256) << 16) | (uint32_t(I * 91 % 256) << 8) | uint32_t(255 - I));
  return Result;
}

size_t RowBytes(int Bits, int Width) { return (static_cast<size_t>(Bits) * Width + 31) / 32 * 4; }

TBmpSpec Plain(int Bits, int Width, int Height, uint32_t Seed) {
  TBmpSpec Spec;
  Spec.Width = Width;
  Spec.Height = Height;
  Spec.Bits = static_cast<uint16_t>(Bits);
  if (Bits <= 8) Spec.Palette = Colors(1 << Bits);
  Spec.Pixels = Noise(RowBytes(Bits, Width) * static_cast<size_t>(Height < 0 ? -Height : Height), Seed);
  return Spec;
}

Bitmap QtDecoded(const std::vector<uint8_t>& Bytes) {
  QByteArray Data(reinterpret_cast<const char*>(Bytes.data()), static_cast<qsizetype>(Bytes.size()));
  QBuffer Device(&Data);
  Device.open(QIODevice::ReadOnly);
  QImageReader Reader(&Device, "bmp");
  const QImage Image = Reader.read();
  EXPECT_FALSE(Image.isNull()) << Reader.errorString().toStdString();
  return BitmapFromImage(Image);
}

Bitmap Decoded(const std::vector<uint8_t>& Bytes) { return DecodeBmp(Bytes, TJpegImage::MaxDecodedPixels); }

std::string Refusal(const std::vector<uint8_t>& Bytes) {
  try {
    Decoded(Bytes);
  } catch (const EBmpError& Error) {
    return Error.what();
  }
  return "accepted";
}

struct TLayoutCase {
  const char* Name;
  TBmpSpec Spec;
};

TBmpSpec With(TBmpSpec Spec, void (*Change)(TBmpSpec&)) {
  Change(Spec);
  return Spec;
}

std::vector<TLayoutCase> LayoutCases() {
  return {
      {"mono", Plain(1, 13, 7, 1)},
      {"sixteen_colours", Plain(4, 9, 5, 2)},
      {"palette", Plain(8, 17, 6, 3)},
      {"short_palette", With(Plain(8, 5, 4, 4),
                             [](TBmpSpec& S) {
                               S.Used = 20;
                               S.Palette.resize(20);
                               for (uint8_t& P : S.Pixels) P %= 20;
                             })},
      {"rgb555", Plain(16, 5, 4, 5)},
      {"rgb565", With(Plain(16, 6, 3, 6),
                      [](TBmpSpec& S) {
                        S.Compression = 3;
                        S.Masks = {0xF800, 0x07E0, 0x001F};
                      })},
      {"true_colour", Plain(24, 7, 3, 7)},
      {"top_down", Plain(24, 7, -3, 8)},
      {"xrgb", Plain(32, 4, 4, 9)},  // the top bytes are noise: a Bitmap is opaque
      {"alpha_mask_v4", With(Plain(32, 3, 5, 19),
                             [](TBmpSpec& S) {
                               S.InfoSize = 108;
                               S.Compression = 3;
                               S.Masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
                             })},
      {"bit_fields_v4", With(Plain(32, 3, 5, 10),
                             [](TBmpSpec& S) {
                               S.InfoSize = 108;
                               S.Compression = 3;
                               S.Masks = {0x0000FF00, 0x00FF0000, 0xFF000000};
                             })},
      {"v5_header", With(Plain(24, 5, 2, 11), [](TBmpSpec& S) { S.InfoSize = 124; })},
      {"os2_palette", With(Plain(8, 6, 3, 12), [](TBmpSpec& S) { S.InfoSize = 12; })},
      {"os2_true_colour", With(Plain(24, 3, 4, 13), [](TBmpSpec& S) { S.InfoSize = 12; })},
      // Runs (of two alternating indices in RLE4), absolute runs of odd length
      // (padded) and of even length, ends of lines and of the picture. Qt leaves
      // pixels a stream skips undefined, so these streams cover every pixel.
      {"rle8", With(Plain(8, 8, 3, 14),
                    [](TBmpSpec& S) {
                      S.Compression = 1;
                      S.Pixels = {3, 5, 0, 3, 7, 8, 9, 0, 2, 1, 0, 0, 0, 8, 1, 2, 3, 4, 5, 6, 7, 8,
                                  0, 0, 8, 200, 0, 1};
                    })},
      {"rle4", With(Plain(4, 8, 3, 15),
                    [](TBmpSpec& S) {
                      S.Compression = 2;
                      S.Pixels = {5, 0x12, 0, 3, 0x34, 0x50, 0, 0, 8, 0xAB, 0, 0, 0, 6, 0xCD, 0xEF, 0x01, 0,
                                  2, 0x99, 0, 1};
                    })},
  };
}

}  // namespace

TEST(BmpDecode, ReadsEveryLayoutAsQtDoes) {
  for (const TLayoutCase& Case : LayoutCases()) {
    SCOPED_TRACE(Case.Name);
    const std::vector<uint8_t> Bytes = BmpFile(Case.Spec);
    const Bitmap Ours = Decoded(Bytes);
    EXPECT_EQ(Ours.Width(), Case.Spec.Width);
    EXPECT_EQ(Ours.Height(), Case.Spec.Height < 0 ? -Case.Spec.Height : Case.Spec.Height);
    EXPECT_EQ(Ours, QtDecoded(Bytes));
  }
}

TEST(BmpDecode, ReadsWhatTheProgramWrites) {
  Bitmap Picture(5, 3, clWhite);
  Picture.SetPixel(0, 0, 0x0000FF);
  Picture.SetPixel(4, 2, 0x00FF00);
  EXPECT_EQ(Decoded(Picture.EncodeBmp()), Picture);
}

TEST(BmpDecode, RefusesDamagedAndHostileFiles) {
  auto Truncated = [](TBmpSpec Spec, size_t Keep) {
    std::vector<uint8_t> Bytes = BmpFile(Spec);
    Bytes.resize(Bytes.size() - Keep);
    return Bytes;
  };
  TBmpSpec Rle = Plain(8, 4, 2, 20);
  Rle.Compression = 1;
  Rle.Pixels = {4, 1, 0, 0, 2, 1};  // the second line stops half way
  const struct {
    const char* Name;
    std::vector<uint8_t> Bytes;
    std::string Reason;
  } Cases[] = {
      {"not a BMP", {'B', 'M', 'x'}, "it is not a BMP picture"},
      {"rows missing", Truncated(Plain(24, 30, 30, 21), 100), "the file is cut short"},
      {"palette missing", BmpFile(With(Plain(8, 2, 2, 22), [](TBmpSpec& S) { S.Palette.clear(), S.Pixels.clear(); })),
       "the file is cut short"},
      {"run-length stream cut", BmpFile(Rle), "the file is cut short"},
      {"huge", BmpFile(With(Plain(24, 1, 1, 23), [](TBmpSpec& S) { S.Width = S.Height = 100000; })),
       "the picture is too large"},
      {"more pixels than allowed",
       BmpFile(With(Plain(24, 1, 1, 24), [](TBmpSpec& S) { S.Width = S.Height = 20000; })),
       "the picture is too large"},
      {"empty", BmpFile(With(Plain(24, 1, 1, 25), [](TBmpSpec& S) { S.Width = 0; })), "the picture is empty"},
      {"negative width", BmpFile(With(Plain(24, 1, 1, 26), [](TBmpSpec& S) { S.Width = -5; })),
       "it is not a BMP picture"},
      {"two planes", BmpFile(With(Plain(24, 1, 1, 27), [](TBmpSpec& S) { S.Planes = 2; })),
       "it is not a BMP picture"},
      {"embedded JPEG", BmpFile(With(Plain(24, 1, 1, 28), [](TBmpSpec& S) { S.Compression = 4; })),
       "it is not a BMP picture"},
      {"run-length top-down", BmpFile(With(Rle, [](TBmpSpec& S) { S.Height = -2; })), "it is not a BMP picture"},
      {"palette too long", BmpFile(With(Plain(8, 1, 1, 29), [](TBmpSpec& S) { S.Used = 300; })),
       "it is not a BMP picture"},
  };
  for (const auto& Case : Cases) EXPECT_EQ(Refusal(Case.Bytes), Case.Reason) << Case.Name;
}
TEST(BmpDecode, PixelsARunLengthStreamSkipsKeepTheFirstColour) {
  TBmpSpec Spec = Plain(8, 4, 3, 16);
  Spec.Compression = 1;
  // Two pixels, a jump of one to the right and one line up, one pixel, the end.
  Spec.Pixels = {2, 7, 0, 2, 1, 1, 1, 9, 0, 1};
  const Bitmap Picture = Decoded(BmpFile(Spec));
  auto Pixel = [&](int Index) { return PixelToColor(0xFF000000u | Spec.Palette[Index]); };
  // Bottom-up: the stream starts on the last row.
  EXPECT_EQ(Picture.GetPixel(0, 2), Pixel(7));
  EXPECT_EQ(Picture.GetPixel(1, 2), Pixel(7));
  EXPECT_EQ(Picture.GetPixel(3, 1), Pixel(9));
  for (const TPoint P : {TPoint{2, 2}, TPoint{3, 2}, TPoint{0, 1}, TPoint{2, 1}, TPoint{0, 0}, TPoint{3, 0}})
    EXPECT_EQ(Picture.GetPixel(P.X, P.Y), Pixel(0)) << P.X << "," << P.Y;
}
