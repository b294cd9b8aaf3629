#include "foundation/safe_write.h"

#include <algorithm>
#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/detail/posix_file.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t BlockSize = 4096;

bool WriteAll(int Fd, const uint8_t* Source, size_t Length) {
  while (Length > 0) {
    ssize_t n = ::write(Fd, Source, std::min(Length, BlockSize));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    Source += n;
    Length -= static_cast<size_t>(n);
  }
  return true;
}

// A symbolic link is saved through, so that the link itself survives the rename.
fs::path ResolveTarget(const fs::path& FileName) {
  std::error_code error;
  if (fs::is_symlink(FileName, error)) {
    fs::path resolved = fs::canonical(FileName, error);
    if (!error) return resolved;
  }
  return FileName;
}

fs::path FolderOf(const fs::path& Target) { return Target.has_parent_path() ? Target.parent_path() : fs::path("."); }

// A new file beside the target that replaces it only through Commit; otherwise it
// is removed again.
class TTemporaryFile {
public:
  explicit TTemporaryFile(const fs::path& Target) : FTarget(Target) {
    if (FTarget.filename().empty()) throw EFileError(FileErrorText("Cannot create file", FTarget, EISDIR));
    struct stat existing {};
    bool exists = ::stat(FTarget.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
      throw EFileError(FileErrorText("Cannot create file", FTarget, EISDIR));
    // Renaming over a device or a pipe would replace the special file itself.
    if (exists && !S_ISREG(existing.st_mode))
      throw EFileError("Cannot create file \"" + FTarget.string() + "\": not a regular file");
    Create();
    // Keep the permissions the user gave the file being replaced.
    if (exists) ::fchmod(FFile.Get(), existing.st_mode & 07777);
  }
  ~TTemporaryFile() {
    if (!FCommitted) ::unlink(FName.c_str());
  }
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;

  void Write(std::span<const uint8_t> Bytes) {
    if (!WriteAll(FFile.Get(), Bytes.data(), Bytes.size())) Fail("Error writing file");
  }

  void Commit(const std::function<void()>& BeforeReplace) {
    if (::fsync(FFile.Get()) != 0) Fail("Error writing file");
    if (FFile.Close() != 0) Fail("Error writing file");
    if (BeforeReplace) BeforeReplace();
    if (::rename(FName.c_str(), FTarget.c_str()) != 0) Fail("Cannot replace file");
    FCommitted = true;
    SyncFolder();
  }

private:
  void Create() {
    static std::atomic<unsigned> serial{0};
    const std::string stem = "." + FTarget.filename().string() + "." + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
      FName = FolderOf(FTarget) / (stem + std::to_string(serial++) + ".tmp");
      int fd = ::open(FName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd >= 0) {
        FFile.Reset(fd);
        return;
      }
      if (errno != EEXIST) break;
    }
    throw EFileError(FileErrorText("Cannot create file", FTarget, errno));
  }

  [[noreturn]] void Fail(const char* What) { throw EFileError(FileErrorText(What, FTarget, errno)); }

  // The rename is durable only once the folder entry is on disk; a failure here
  // no longer endangers either version of the file.
  void SyncFolder() {
    TFileDescriptor dir(::open(FolderOf(FTarget).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0) ::fsync(dir.Get());
  }

  fs::path FTarget;
  fs::path FName;
  TFileDescriptor FFile;
  bool FCommitted = false;
};

}  // namespace

void SafeWriteFile(const fs::path& FileName, TFileParts Parts, const std::function<void()>& BeforeReplace) {
  try {
    TTemporaryFile file(ResolveTarget(FileName));
    for (std::span<const uint8_t> part : Parts) file.Write(part);
    file.Commit(BeforeReplace);
  } catch (const fs::filesystem_error& error) {
    throw EFileError(error.what());
  }
}

void SafeWriteFile(const fs::path& FileName, std::string_view Contents, const std::function<void()>& BeforeReplace) {
  SafeWriteFile(FileName, {std::span(reinterpret_cast<const uint8_t*>(Contents.data()), Contents.size())},
                BeforeReplace);
}

void SafeWriteLines(const fs::path& FileName, const std::vector<std::string>& Lines, std::string_view LineEnd) {
  size_t size = 0;
  for (const std::string& line : Lines) size += line.size() + LineEnd.size();
  std::string contents;
  contents.reserve(size);
  for (const std::string& line : Lines) contents.append(line).append(LineEnd);
  SafeWriteFile(FileName, contents);
}
