#include "foundation/file_buffer.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstring>
#include <span>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/detail/posix_file.h"
#include "foundation/jpeg_image.h"
#include "foundation/lzh_compression.h"
#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"

namespace fs = std::filesystem;

namespace {

constexpr int MinGrowth = 1024;
constexpr int BlockSize = 4096;
constexpr int MarkerLength = 5;
static_assert(sizeof CompressionMarker == MarkerLength + 1);

std::string ReadErrorText() { return Userstring(192); }  // "Error reading from file"

template <typename T>
using TUnsignedOf = std::conditional_t<sizeof(T) == 1, uint8_t,
                    std::conditional_t<sizeof(T) == 2, uint16_t, uint32_t>>;

// Bytes read at Offset, fewer only at the end of the file; -1 on an I/O error.
int64_t ReadAt(int Fd, uint8_t* Target, int64_t Length, int64_t Offset) {
  int64_t done = 0;
  while (done < Length) {
    size_t block = static_cast<size_t>(std::min<int64_t>(Length - done, BlockSize));
    ssize_t n = ::pread(Fd, Target + done, block, Offset + done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += n;
  }
  return done;
}

}  // namespace

// ---- life cycle --------------------------------------------------------------

TVeskFileBuffer::TVeskFileBuffer() {
  FShowErrors = true;
  Clear();
}

void TVeskFileBuffer::Clear() {
  FReadError = false;
  FCompressed = false;
  FCount = 0;
  FPosition = 0;
  TVeskByteArray().swap(FData);
}

void TVeskFileBuffer::ResetPosition() {
  FPosition = 0;
  FReadError = false;
}

void TVeskFileBuffer::SetCapacity(int N) {
  N = std::max(N, 0);
  // Capacity follows the requested size exactly; the storage below grows
  // geometrically so that appending a million values stays linear.
  if (static_cast<size_t>(N) > FData.capacity())
    FData.reserve(std::clamp<size_t>(FData.capacity() * 2, N, INT_MAX));
  FData.resize(static_cast<size_t>(N));
  FCount = std::min(FCount, N);
  FPosition = std::min(FPosition, N);
}

void TVeskFileBuffer::Grow(int n) {
  int64_t capacity = int64_t(Capacity()) + std::max(n, MinGrowth);
  SetCapacity(static_cast<int>(std::min<int64_t>(capacity, INT_MAX)));
}

// ---- writing -----------------------------------------------------------------

void TVeskFileBuffer::Reserve(int64_t Size) {
  if (FCount + Size > INT_MAX) throw std::length_error("File buffer is too large");
  if (Capacity() < FCount + Size) Grow(static_cast<int>(Size));
}

void TVeskFileBuffer::Append(const void* Source, int Length) {
  if (Length <= 0) return;
  Reserve(Length);
  std::memcpy(FData.data() + FCount, Source, static_cast<size_t>(Length));
  FCount += Length;
}

template <typename T>
void TVeskFileBuffer::Put(T Value) {
  auto bits = std::bit_cast<TUnsignedOf<T>>(Value);
  uint8_t bytes[sizeof(T)];
  for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
  Append(bytes, sizeof(T));
}

void TVeskFileBuffer::WriteInt32(int32_t Value) { Put(Value); }
void TVeskFileBuffer::WriteInt16(int16_t Value) { Put(Value); }
void TVeskFileBuffer::WriteBoolean(bool Value) { Put<uint8_t>(Value ? 1 : 0); }
void TVeskFileBuffer::WriteByte(uint8_t Value) { Put(Value); }
void TVeskFileBuffer::WriteSingle(float Value) { Put(Value); }

void TVeskFileBuffer::WriteVersion(TVeskFileVersion Value) {
  Put(static_cast<uint8_t>(Value));
  FVersion = Value;
}

void TVeskFileBuffer::WriteCoordinate(const T3DCoordinate& Value) {
  WriteSingle(Value.X);
  WriteSingle(Value.Y);
  WriteSingle(Value.Z);
}

void TVeskFileBuffer::WritePlane(const TVeskPlane& Value) {
  WriteSingle(Value.a);
  WriteSingle(Value.b);
  WriteSingle(Value.c);
  WriteSingle(Value.d);
}

void TVeskFileBuffer::WriteBytes(const void* Source, int Length) { Append(Source, Length); }

void TVeskFileBuffer::WriteFloatArray(int Count, const float* Values) {
  Count = std::max(Count, 0);
  WriteInt32(Count);
  for (int i = 0; i < Count; ++i) WriteSingle(Values[i]);
}

void TVeskFileBuffer::WriteFloatArray(const TFloatArray& Values) {
  if (Values.size() > INT_MAX) throw std::length_error("Float array is too long");
  WriteFloatArray(static_cast<int>(Values.size()), Values.data());
}

void TVeskFileBuffer::WriteString(const std::string& Value) {
  if (Value.size() > INT_MAX) throw std::length_error("String is too long");
  int length = static_cast<int>(Value.size());
  WriteInt32(length);
  Append(Value.data(), length);
}

void TVeskFileBuffer::WriteJpeg(const TJpegImage& Image) {
  const std::vector<uint8_t>& stream = Image.Stream();
  if (stream.size() > INT_MAX - 20) throw std::length_error("JPEG picture is too large");
  int size = static_cast<int>(stream.size());
  WriteInt32(Image.Width());
  WriteInt32(Image.Height());
  if (Capacity() < int64_t(FCount) + size + 20) Reserve(int64_t(size) + 20);
  WriteInt32(size);
  Append(stream.data(), size);
}

// ---- reading -----------------------------------------------------------------

void TVeskFileBuffer::MarkShortRead() {
  FPosition = FCount + 1;
  FReadError = true;
}

bool TVeskFileBuffer::ShortRead(int64_t Size) {
  if (int64_t(FPosition) + Size <= FCount) return false;
  if (FShowErrors) ShowMessageDialog(ReadErrorText() + "!", mtError, {mbOK});
  MarkShortRead();
  return true;
}

// Call only after ShortRead (sizeof(T)) returned false.
template <typename T>
T TVeskFileBuffer::Take() {
  TUnsignedOf<T> bits = 0;
  for (size_t i = 0; i < sizeof(T); ++i)
    bits |= static_cast<TUnsignedOf<T>>(TUnsignedOf<T>(FData[FPosition + i]) << (8 * i));
  FPosition += sizeof(T);
  return std::bit_cast<T>(bits);
}

void TVeskFileBuffer::ReadInt32(int32_t& Value) {
  Value = 0;
  if (PastEnd() || ShortRead(4)) return;
  Value = Take<int32_t>();
}

void TVeskFileBuffer::ReadWord(uint16_t& Value) {
  Value = 0;
  if (ShortRead(2)) return;
  Value = Take<uint16_t>();
}

void TVeskFileBuffer::ReadCardinal(uint32_t& Value) {
  Value = 0;
  if (ShortRead(4)) return;
  Value = Take<uint32_t>();
}

void TVeskFileBuffer::ReadVersion(TVeskFileVersion& Value) {
  if (ShortRead(1)) return;
  Value = static_cast<TVeskFileVersion>(Take<uint8_t>());
}

void TVeskFileBuffer::ReadBoolean(bool& Value) {
  Value = false;
  if (PastEnd() || ShortRead(1)) return;
  Value = Take<uint8_t>() != 0;
}

void TVeskFileBuffer::ReadByte(uint8_t& Value) {
  Value = 0;
  if (ShortRead(1)) return;
  Value = Take<uint8_t>();
}

void TVeskFileBuffer::ReadSingle(float& Value) {
  Value = 0;
  if (PastEnd() || ShortRead(4)) return;
  Value = Take<float>();
}

void TVeskFileBuffer::ReadCoordinate(T3DCoordinate& Value) {
  Value = ZERO;
  if (ShortRead(12)) return;
  Value.X = Take<float>();
  Value.Y = Take<float>();
  Value.Z = Take<float>();
}

void TVeskFileBuffer::ReadPlane(TVeskPlane& Value) {
  if (ShortRead(16)) return;
  Value.a = Take<float>();
  Value.b = Take<float>();
  Value.c = Take<float>();
  Value.d = Take<float>();
}

void TVeskFileBuffer::ReadBytes(void* Target, int Length) {
  if (PastEnd() || Length <= 0) return;
  if (Length > BytesLeft()) return MarkShortRead();
  std::memcpy(Target, FData.data() + FPosition, static_cast<size_t>(Length));
  FPosition += Length;
}

void TVeskFileBuffer::ReadFloatArray(TFloatArray& Values) {
  Values.clear();
  int32_t count = 0;
  ReadInt32(count);
  // The count is checked against the bytes left before anything is allocated.
  if (count <= 0 || ShortRead(int64_t(count) * 4)) return;
  Values.resize(static_cast<size_t>(count));
  for (float& value : Values) ReadSingle(value);
}

void TVeskFileBuffer::ReadString(std::string& Value) {
  Value.clear();
  if (PastEnd()) return;
  int32_t length = 0;
  ReadInt32(length);
  if (length <= 0 || ShortRead(length)) return;
  Value.assign(reinterpret_cast<const char*>(FData.data() + FPosition), static_cast<size_t>(length));
  FPosition += length;
}

void TVeskFileBuffer::ReadJpeg(TJpegImage& Image) {
  if (BytesLeft() < 12) {
    FReadError = true;
    return;
  }
  int32_t width = 0, height = 0, size = 0;
  ReadInt32(width);
  ReadInt32(height);
  ReadInt32(size);
  if (size <= 0) return;
  if (size > BytesLeft()) return MarkShortRead();
  std::span<const uint8_t> stream(FData.data() + FPosition, static_cast<size_t>(size));
  FPosition += size;
  Image.LoadFromStream(stream);
}

// ---- files -------------------------------------------------------------------

void TVeskFileBuffer::LoadFromFile(const fs::path& FileName) {
  // Non-blocking, so that opening a named pipe by mistake does not hang; regular
  // files ignore the flag.
  TFileDescriptor file(::open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.Get() < 0) throw EFileError(FileErrorText("Cannot open file", FileName, errno));
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) throw EFileError(FileErrorText("Cannot open file", FileName, errno));
  if (!S_ISREG(info.st_mode)) throw EFileError(FileErrorText("Cannot open file", FileName, EISDIR));
  if (info.st_size > INT_MAX) throw EFileError(FileErrorText("Cannot open file", FileName, EFBIG));

  const int64_t size = info.st_size;
  int64_t offset = 0;
  if (size > MarkerLength) {
    uint8_t marker[MarkerLength];
    int64_t n = ReadAt(file.Get(), marker, MarkerLength, 0);
    if (n < 0) throw EFileError(FileErrorText("Error reading file", FileName, errno));
    if (n == MarkerLength && std::memcmp(marker, CompressionMarker, MarkerLength) == 0) offset = MarkerLength;
  }
  TVeskByteArray body(static_cast<size_t>(size - offset));
  int64_t n = ReadAt(file.Get(), body.data(), size - offset, offset);
  if (n < 0) throw EFileError(FileErrorText("Error reading file", FileName, errno));

  FData = std::move(body);
  FCount = static_cast<int>(n);  // less than Capacity only when the file shrank meanwhile
  FCompressed = offset > 0;
  FPosition = 0;
  FReadError = false;
}

void TVeskFileBuffer::SaveToFile(const fs::path& FileName, const std::function<void()>& BeforeReplace) {
  FReadError = false;
  const std::span<const uint8_t> marker(reinterpret_cast<const uint8_t*>(CompressionMarker),
                                        FCompressed ? MarkerLength : 0);
  try {
    SafeWriteFile(FileName, {marker, std::span(FData.data(), static_cast<size_t>(FCount))}, BeforeReplace);
  } catch (const EFileError&) {
    FReadError = true;
    throw;
  }
}

// ---- compression -------------------------------------------------------------

void TVeskFileBuffer::Compress() {
  std::vector<uint8_t> packed = CompressStream({FData.data(), static_cast<size_t>(FCount)});
  if (packed.size() > INT_MAX) throw std::length_error("File buffer is too large");
  FCount = static_cast<int>(packed.size());
  FData = std::move(packed);
  FCompressed = true;
}

void TVeskFileBuffer::Decompress() {
  TDecompressResult result = DecompressStream({FData.data(), static_cast<size_t>(FCount)});
  if (result.Status != TDecompressStatus::Complete || result.Data.size() > INT_MAX)
    throw ECompressionError("Compressed file is corrupt");
  FCount = static_cast<int>(result.Data.size());
  FData = std::move(result.Data);
  FCompressed = false;
}
