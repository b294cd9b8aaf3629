/*
 * Turns JPEG streams into packed 32-bit pixels and back through libjpeg. Loading decodes just the
 * header, then keeps a copy of the bytes and the declared size; Decode parses that stored stream
 * again from its start and converts it row by row, so no decoder state survives between calls.
 * Encode runs the other way and wraps the finished stream in a new image. All three operations
 * make a fresh job and arm setjmp on it before their first libjpeg call, because an error may jump
 * there at once.
 */
#include "foundation/jpeg_image.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include <jpeglib.h>

// libjpeg reports fatal errors by calling error_exit, which must not return. Ours
// longjmps back to the operation that started the work, which then throws. Every
// libjpeg object lives in a heap "job" created before setjmp, so nothing the jump
// skips over or leaves behind is an automatic C++ object.

namespace {

// A progressive stream can declare an endless run of scans, each one a full pass
// over the picture; real pictures use a dozen at most.
constexpr int MaxScans = 500;

struct TErrorManager {
  // Must stay the first member: libjpeg knows just the address of Pub, and the handlers cast
  // Info->err back to the whole TErrorManager.
  jpeg_error_mgr Pub;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX] = "JPEG error";
};

// Raises an error with a text that libjpeg's own message table does not hold; a text longer than
// Message is cut.
[[noreturn]] void Fail(j_common_ptr Info, const char* Text) {
  auto* error = reinterpret_cast<TErrorManager*>(Info->err);
  std::snprintf(error->Message, sizeof error->Message, "%s", Text);
  std::longjmp(error->Jump, 1);
}

[[noreturn]] void ErrorExit(j_common_ptr Info) {
  auto* error = reinterpret_cast<TErrorManager*>(Info->err);
  (*Info->err->format_message)(Info, error->Message);
  std::longjmp(error->Jump, 1);
}

// Warnings are about data libjpeg can step over; they are counted, not printed.
void OutputMessage(j_common_ptr) {}

jpeg_error_mgr* InitErrorManager(TErrorManager& Error) {
  // Fills in all the handlers, so the two replacements have to come after it.
  jpeg_std_error(&Error.Pub);
  Error.Pub.error_exit = ErrorExit;
  Error.Pub.output_message = OutputMessage;
  return &Error.Pub;
}

// Runs as libjpeg's progress monitor during the passes over the stream, so picture 501 scans long
// is stopped on the way, not after the work is done.
void LimitScans(j_common_ptr Info) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(Info);
  if (decompress->input_scan_number > MaxScans) Fail(Info, "JPEG picture has too many scans");
}

struct TDecompressJob {
  TErrorManager Error;
  jpeg_decompress_struct Info{};
  jpeg_progress_mgr Progress{};
  bool Created = false;
  std::vector<uint8_t> Row;
  std::vector<uint32_t> Pixels;

  ~TDecompressJob() {
    if (Created) jpeg_destroy_decompress(&Info);
  }

  // Call only after setjmp (Error.Jump) has been armed.
  void ReadHeader(std::span<const uint8_t> Bytes) {
    Info.err = InitErrorManager(Error);
    // This clears the structure except for err, which is why err is set before it and the progress
    // monitor after it.
    jpeg_create_decompress(&Info);
    Created = true;
    Progress.progress_monitor = LimitScans;
    Info.progress = &Progress;
    // The source reads straight from Bytes without copying, so the caller's memory must stay valid
    // as long as the job is in use.
    jpeg_mem_src(&Info, Bytes.data(), static_cast<unsigned long>(Bytes.size()));
    jpeg_read_header(&Info, TRUE);
  }
};

struct TCompressJob {
  TErrorManager Error;
  jpeg_compress_struct Info{};
  bool Created = false;
  unsigned char* Buffer = nullptr;  // malloc'ed by libjpeg's memory destination
  unsigned long Size = 0;
  std::vector<uint8_t> Row;

  ~TCompressJob() {
    if (Created) jpeg_destroy_compress(&Info);
    std::free(Buffer);
  }
};

uint32_t PackRGB(unsigned R, unsigned G, unsigned B) { return (R << 16) | (G << 8) | B; }

// Adobe writes CMYK inverted (0 = full ink); others store it plainly.
uint32_t PackCMYK(unsigned C, unsigned M, unsigned Y, unsigned K, bool Inverted) {
  // From here on 255 means no ink. Plain C = 55, K = 127 becomes 200 and 128, and red is 200 * 128
  // / 255 = 100; an inverted file stores 200 and 128 directly and gives the same red.
  if (!Inverted) {
    C = 255 - C;
    M = 255 - M;
    Y = 255 - Y;
    K = 255 - K;
  }
  return PackRGB(C * K / 255, M * K / 255, Y * K / 255);
}

void PackRow(const uint8_t* Source, int Width, int Components, bool Inverted, uint32_t* Target) {
  for (int x = 0; x < Width; ++x, Source += Components) {
    Target[x] = Components == 4 ? PackCMYK(Source[0], Source[1], Source[2], Source[3], Inverted)
                                : PackRGB(Source[0], Source[1], Source[2]);
  }
}

}  // namespace

void TJpegImage::Clear() {
  FStream.clear();
  FWidth = 0;
  FHeight = 0;
}

void TJpegImage::LoadFromStream(std::span<const uint8_t> Bytes) {
  auto job = std::make_unique<TDecompressJob>();
  // The exception copies the message, so the text outlives the job, which is destroyed as the
  // throw unwinds.
  if (setjmp(job->Error.Jump)) throw EJpegError(job->Error.Message);
  job->ReadHeader(Bytes);
  FStream.assign(Bytes.begin(), Bytes.end());
  FWidth = static_cast<int>(job->Info.image_width);
  FHeight = static_cast<int>(job->Info.image_height);
}

TJpegPixels TJpegImage::Decode() const {
  if (Empty()) return {};
  auto job = std::make_unique<TDecompressJob>();
  if (setjmp(job->Error.Jump)) throw EJpegError(job->Error.Message);
  job->ReadHeader(FStream);
  jpeg_decompress_struct& info = job->Info;
  // Checked before jpeg_start_decompress and the resize calls, which allocate by picture size. The
  // product needs 64 bits: 65500 * 65500 does not fit in 32. A 12000 x 12000 picture has 144000000
  // pixels, above the limit of 134217728, and is refused.
  if (int64_t(info.image_width) * info.image_height > MaxDecodedPixels)
    throw EJpegError("JPEG picture is too large");
  bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  // libjpeg converts YCCK to CMYK but neither of them to RGB, so four-component pictures take that
  // last step in PackRow.
  info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&info);
  const int width = static_cast<int>(info.output_width);
  job->Row.resize(size_t(width) * info.output_components);
  job->Pixels.resize(size_t(width) * info.output_height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = job->Row.data();
    // Worked out before the read, because jpeg_read_scanlines advances output_scanline.
    uint32_t* target = job->Pixels.data() + size_t(width) * info.output_scanline;
    if (jpeg_read_scanlines(&info, &row, 1) != 1) break;
    PackRow(row, width, info.output_components, info.saw_Adobe_marker, target);
  }
  jpeg_finish_decompress(&info);
  return {width, static_cast<int>(info.output_height), std::move(job->Pixels)};
}

TJpegImage TJpegImage::Encode(const uint32_t* Pixels, int Width, int Height, int Stride,
                              int Quality) {
  if (!Pixels || Width < 1 || Height < 1 || Width > JPEG_MAX_DIMENSION ||
      Height > JPEG_MAX_DIMENSION || Stride < Width || Quality < 1 || Quality > 100)
    throw std::invalid_argument("Invalid picture for JPEG encoding");
  auto job = std::make_unique<TCompressJob>();
  if (setjmp(job->Error.Jump)) throw EJpegError(job->Error.Message);
  jpeg_compress_struct& info = job->Info;
  info.err = InitErrorManager(job->Error);
  jpeg_create_compress(&info);
  job->Created = true;
  jpeg_mem_dest(&info, &job->Buffer, &job->Size);
  info.image_width = static_cast<JDIMENSION>(Width);
  info.image_height = static_cast<JDIMENSION>(Height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Chooses the stream's colour space from in_color_space, so the input format has to be set
  // first; the quality then replaces the default tables.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, Quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  job->Row.resize(size_t(Width) * 3);
  while (info.next_scanline < info.image_height) {
    // The multiplication is done in size_t, since a large stride times a late row can exceed int.
    const uint32_t* source = Pixels + size_t(Stride) * info.next_scanline;
    for (int x = 0; x < Width; ++x) {
      job->Row[3 * x] = static_cast<uint8_t>(source[x] >> 16);
      job->Row[3 * x + 1] = static_cast<uint8_t>(source[x] >> 8);
      job->Row[3 * x + 2] = static_cast<uint8_t>(source[x]);
    }
    JSAMPROW row = job->Row.data();
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  TJpegImage image;
  // Buffer and Size describe the complete stream once jpeg_finish_compress has returned, so the
  // copy cannot be made earlier.
  image.FStream.assign(job->Buffer, job->Buffer + job->Size);
  image.FWidth = Width;
  image.FHeight = Height;
  return image;
}
