#pragma once
// TVeskFileBuffer: the in-memory image of every binary file of the program and of
// every undo snapshot. Writers append typed little-endian values; readers take them
// back in the same order. A short read sets ReadError, reports "Error reading from
// file!" once per unguarded primitive and yields the reader's default value.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/file_version.h"
#include "foundation/vector_math.h"

class TJpegImage;

// Raised when a file cannot be opened, created or completely written.
class EFileError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

using TVeskByteArray = std::vector<uint8_t>;

class TVeskFileBuffer {
public:
  TVeskFileBuffer();
  virtual ~TVeskFileBuffer() = default;

  void Clear();
  void ResetPosition();
  void SetCapacity(int N);

  int Capacity() const { return static_cast<int>(FData.size()); }
  int Count() const { return FCount; }
  int Position() const { return FPosition; }
  int BytesLeft() const { return FPosition < FCount ? FCount - FPosition : 0; }
  TVeskFileVersion Version() const { return FVersion; }
  void SetVersion(TVeskFileVersion Version) { FVersion = Version; }
  bool Compressed() const { return FCompressed; }
  bool ReadError() const { return FReadError; }
  bool ShowErrors() const { return FShowErrors; }
  void SetShowErrors(bool Value) { FShowErrors = Value; }
  const uint8_t* Data() const { return FData.data(); }

  void WriteInt32(int32_t Value);
  void WriteInt16(int16_t Value);
  void WriteVersion(TVeskFileVersion Value);
  void WriteBoolean(bool Value);
  void WriteByte(uint8_t Value);
  void WriteSingle(float Value);
  void WriteCoordinate(const T3DCoordinate& Value);
  void WritePlane(const TVeskPlane& Value);
  void WriteBytes(const void* Source, int Length);
  void WriteFloatArray(int Count, const float* Values);
  void WriteFloatArray(const TFloatArray& Values);
  virtual void WriteString(const std::string& Value);
  void WriteJpeg(const TJpegImage& Image);

  void ReadInt32(int32_t& Value);
  void ReadWord(uint16_t& Value);
  void ReadCardinal(uint32_t& Value);
  void ReadVersion(TVeskFileVersion& Value);
  void ReadBoolean(bool& Value);
  void ReadByte(uint8_t& Value);
  void ReadSingle(float& Value);
  void ReadCoordinate(T3DCoordinate& Value);
  void ReadPlane(TVeskPlane& Value);
  void ReadBytes(void* Target, int Length);
  void ReadFloatArray(TFloatArray& Values);
  virtual void ReadString(std::string& Value);
  // Leaves Image unchanged when the record is empty or short; throws EJpegError for
  // a stream that is present but not a valid JPEG picture.
  void ReadJpeg(TJpegImage& Image);

  // Throws EFileError when the file cannot be opened or read.
  void LoadFromFile(const std::filesystem::path& FileName);
  // Writes a temporary file beside FileName and renames it over FileName only when
  // the whole write succeeded. Throws EFileError (and sets ReadError) on failure;
  // the previous file is then left as it was.
  void SaveToFile(const std::filesystem::path& FileName);

  // Throw ECompressionError for a stream that cannot be decoded. Decompress reports
  // a stream that ended before its stored size as an error as well.
  void Compress();
  void Decompress();

private:
  bool ShortRead(int Size);  // reports and marks a short read; true when Size bytes are not left
  void Reserve(int Size);
  void Append(const void* Source, int Length);

  int FCount = 0;
  int FPosition = 0;
  TVeskFileVersion FVersion = fv100;
  TVeskByteArray FData;  // length Capacity
  bool FCompressed = false;
  bool FReadError = false;
  bool FShowErrors = true;
};

// The five bytes in front of a compressed file.
inline constexpr char CompressionMarker[] = "/#$&/";
