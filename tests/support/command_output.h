#pragma once
// What a shell command prints on its standard output, for the tests that read
// our files back with independent tools (pdfinfo, ezdxf).

#include <array>
#include <cstdio>
#include <memory>
#include <string>

inline std::string CommandOutput(const std::string& Command) {
  std::string Text;
  std::unique_ptr<FILE, int (*)(FILE*)> Pipe(popen(Command.c_str(), "r"), pclose);
  if (!Pipe) return Text;
  std::array<char, 4096> Buffer;
  for (size_t N; (N = fread(Buffer.data(), 1, Buffer.size(), Pipe.get())) > 0;) Text.append(Buffer.data(), N);
  return Text;
}
