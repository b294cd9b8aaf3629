#pragma once
// What the file code of the foundation shares: a POSIX file descriptor that is
// closed when its holder goes, and the text of a failed file operation.

#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

inline std::string FileErrorText(const char* What, const std::filesystem::path& Name, int Error) {
  return std::string(What) + " \"" + Name.string() + "\": " + std::strerror(Error);
}

class TFileDescriptor {
public:
  explicit TFileDescriptor(int Fd = -1) : FFd(Fd) {}
  ~TFileDescriptor() {
    if (FFd >= 0) ::close(FFd);
  }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  int Get() const { return FFd; }
  void Reset(int Fd) {
    if (FFd >= 0) ::close(FFd);
    FFd = Fd;
  }
  // Closes now, so that a failing close (delayed write errors) can be reported.
  int Close() {
    int result = ::close(FFd);
    FFd = -1;
    return result;
  }

private:
  int FFd;
};
