#include "platform/picture_file.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/bmp_decode.h"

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
  try {
    return DecodeBmp(ReadBytes(FileName), TJpegImage::MaxDecodedPixels);
  } catch (const EBmpError& Error) {
    Refuse(FileName, Error.what());
  }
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
