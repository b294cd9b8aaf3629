#pragma once
// TVeskFileBuffer: the in-memory image of every binary file of the program and of
// every undo snapshot. Writers append typed little-endian values; readers take them
// back in the same order. A short read sets ReadError, reports "Error reading from
// file!" once per unguarded primitive and yields the reader's default value.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/file_version.h"
#include "foundation/safe_write.h"
#include "foundation/vector_math.h"

class TJpegImage;

using TVeskByteArray = std::vector<uint8_t>;

class TVeskFileBuffer {
public:
  TVeskFileBuffer();
  virtual ~TVeskFileBuffer() = default;

  void Clear();
  void ResetPosition();
  void SetCapacity(int N);
  // Room for n more bytes, but never less than 1024 at a time.
  void Grow(int n);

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
  // Silent on a short read (ReadError only); Target is then unchanged.
  void ReadBytes(void* Target, int Length);
  // A stored count of 0 or less gives an empty array; a count larger than the bytes
  // left is a short read and gives an empty array as well.
  void ReadFloatArray(TFloatArray& Values);
  virtual void ReadString(std::string& Value);
  // Leaves Image unchanged when the record is empty or short (ReadError, no message);
  // throws EJpegError (foundation/jpeg_image.h) for a stream that is present but not
  // a JPEG picture. The position is then already past the record, so a caller may
  // turn the exception into a read failure of its file.
  void ReadJpeg(TJpegImage& Image);

  // Throws EFileError when the file cannot be opened or read (the buffer is then
  // unchanged). A file of more than 5 bytes that starts with CompressionMarker sets
  // Compressed and loads the bytes after the marker.
  void LoadFromFile(const std::filesystem::path& FileName);
  // Writes the file through SafeWriteFile (foundation/safe_write.h). Throws
  // EFileError (and sets ReadError) on failure; the previous file is then left as
  // it was.
  // BeforeReplace, when given, runs once the new contents are safely on disk and
  // just before they replace FileName (the model file's backup copy is made there).
  void SaveToFile(const std::filesystem::path& FileName, const std::function<void()>& BeforeReplace = {});

  // Throw ECompressionError for a stream that cannot be decoded (the buffer is then
  // unchanged). Decompress rejects a stream that ends before its stored size with
  // "Compressed file is corrupt", so no reader ever sees padded contents.
  void Compress();
  void Decompress();

private:
  bool PastEnd() const { return FPosition > FCount; }  // a short read has happened
  bool ShortRead(int64_t Size);  // reports and marks a short read; true when Size bytes are not left
  void MarkShortRead();
  template <typename T> T Take();
  template <typename T> void Put(T Value);
  void Reserve(int64_t Size);
  void Append(const void* Source, int Length);

  int FCount = 0;
  int FPosition = 0;
  TVeskFileVersion FVersion = fv100;
  TVeskByteArray FData;  // length Capacity
  bool FCompressed = false;
  bool FReadError = false;
  bool FShowErrors = true;
};

// Silences the buffer's own short-read message while it lives, for a reader that
// tells a damaged record once itself; Reporting says whether the buffer reported
// before.
class TVeskQuietReads {
public:
  explicit TVeskQuietReads(TVeskFileBuffer& Buffer) : FBuffer(Buffer), FReporting(Buffer.ShowErrors()) {
    Buffer.SetShowErrors(false);
  }
  ~TVeskQuietReads() { FBuffer.SetShowErrors(FReporting); }
  TVeskQuietReads(const TVeskQuietReads&) = delete;
  TVeskQuietReads& operator=(const TVeskQuietReads&) = delete;
  bool Reporting() const { return FReporting; }

private:
  TVeskFileBuffer& FBuffer;
  bool FReporting;
};

// The five bytes in front of a compressed file.
inline constexpr char CompressionMarker[] = "/#$&/";
