#include "platform/picture_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Refuse(const fs::path& FileName, const std::string& Reason) {
  throw EPictureFileError("\"" + FileName.string() + "\" could not be read as a picture: " + Reason + ".");
}

std::vector<uint8_t> ReadBytes(const fs::path& FileName) {
  std::error_code Error;
  const std::uintmax_t Size = fs::file_size(FileName, Error);
  if (Error) Refuse(FileName, "the file cannot be opened");
  if (Size > MaxPictureFileSize) Refuse(FileName, "the file is too large");
  std::ifstream In(FileName, std::ios::binary);
  std::vector<uint8_t> Bytes(static_cast<size_t>(Size));
  if (!In || !In.read(reinterpret_cast<char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size())))
    Refuse(FileName, "the file cannot be read");
  return Bytes;
}

// Also keeps the pictures the viewports decode later within what decoding accepts.
void CheckSize(const fs::path& FileName, int64_t Width, int64_t Height) {
  if (Width <= 0 || Height <= 0) Refuse(FileName, "the picture is empty");
  if (Width > Bitmap::MaxSide || Height > Bitmap::MaxSide || Width * Height > TJpegImage::MaxDecodedPixels)
    Refuse(FileName, "the picture is too large");
}

uint32_t LittleEndian(const std::vector<uint8_t>& Bytes, size_t At, int Count) {
  uint32_t Value = 0;
  for (int i = Count - 1; i >= 0; --i) Value = (Value << 8) | Bytes[At + i];
  return Value;
}

// The BMP reader fills missing rows of an uncompressed picture instead of failing;
// a file shorter than the pixels its header declares is refused here instead.
// Other layouts are left to the reader.
bool IsTruncatedPlainBmp(const std::vector<uint8_t>& Bytes) {
  constexpr size_t HeaderSize = 54;
  if (Bytes.size() < HeaderSize || Bytes[0] != 'B' || Bytes[1] != 'M') return false;
  const uint32_t InfoSize = LittleEndian(Bytes, 14, 4);
  const uint32_t Compression = LittleEndian(Bytes, 30, 4);
  if (InfoSize < 40 || Compression != 0) return false;
  const int64_t Width = static_cast<int32_t>(LittleEndian(Bytes, 18, 4));
  const int64_t Height = static_cast<int32_t>(LittleEndian(Bytes, 22, 4));
  const int64_t BitsPerPixel = LittleEndian(Bytes, 28, 2);
  if (Width <= 0 || Width > Bitmap::MaxSide || Height == 0 || std::abs(Height) > Bitmap::MaxSide) return false;
  const int64_t RowSize = (BitsPerPixel * Width + 31) / 32 * 4;
  const int64_t Needed = static_cast<int64_t>(LittleEndian(Bytes, 10, 4)) + RowSize * std::abs(Height);
  return Needed > static_cast<int64_t>(Bytes.size());
}

}  // namespace

bool IsJpegFileName(const fs::path& FileName) {
  std::string Extension = FileName.extension().string();
  std::transform(Extension.begin(), Extension.end(), Extension.begin(),
                 [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
  return Extension == ".jpg" || Extension == ".jpeg";
}

TJpegImage LoadJpegFile(const fs::path& FileName) {
  const std::vector<uint8_t> Bytes = ReadBytes(FileName);
  TJpegImage Image;
  try {
    Image.LoadFromStream(Bytes);
  } catch (const EJpegError&) {
    Refuse(FileName, "it is not a JPEG picture");
  }
  CheckSize(FileName, Image.Width(), Image.Height());
  return Image;
}

Bitmap LoadBitmapFile(const fs::path& FileName) {
  std::vector<uint8_t> Bytes = ReadBytes(FileName);
  if (IsTruncatedPlainBmp(Bytes)) Refuse(FileName, "the file is cut short");
  QByteArray Data = QByteArray::fromRawData(reinterpret_cast<const char*>(Bytes.data()),
                                            static_cast<qsizetype>(Bytes.size()));
  QBuffer Device(&Data);
  Device.open(QIODevice::ReadOnly);
  // Only BMP: the reader must not guess another format from the content.
  QImageReader Reader(&Device, "bmp");
  Reader.setDecideFormatFromContent(false);
  // Our own size limit decides; Qt's smaller default would call a large but
  // acceptable picture unreadable.
  Reader.setAllocationLimit(1024);
  const QSize Size = Reader.size();
  if (!Size.isValid()) Refuse(FileName, "it is not a BMP picture");
  CheckSize(FileName, Size.width(), Size.height());
  const QImage Image = Reader.read();
  if (Image.isNull()) Refuse(FileName, "it is not a BMP picture");
  CheckSize(FileName, Image.width(), Image.height());
  return Bitmap::FromImage(Image);
}

TJpegImage LoadPictureAsJpeg(const fs::path& FileName, int Quality) {
  if (IsJpegFileName(FileName)) return LoadJpegFile(FileName);
  const Bitmap Picture = LoadBitmapFile(FileName);
  try {
    return Picture.EncodeJpeg(Quality);
  } catch (const std::exception&) {
    Refuse(FileName, "the picture cannot be converted");
  }
}
