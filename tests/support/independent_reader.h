#pragma once
// Running the independent readers that check our files (poppler, Pillow): the
// text a command prints, and a picture's pixels as raw RGB bytes for a reader to
// compare with.

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/bitmap.h"

// What Command prints on its standard output.
inline std::string CommandOutput(const std::string& Command) {
  std::string Text;
  std::unique_ptr<FILE, int (*)(FILE*)> Pipe(popen(Command.c_str(), "r"), pclose);
  if (!Pipe) return Text;
  std::array<char, 4096> Buffer;
  for (size_t N; (N = fread(Buffer.data(), 1, Buffer.size(), Pipe.get())) > 0;) Text.append(Buffer.data(), N);
  return Text;
}

// What the system's Python prints for Script (which must not hold a double quote).
inline std::string PythonOutput(const std::string& Script) {
  return CommandOutput("/usr/bin/python3 -c \"" + Script + "\"");
}

// The picture's pixels row by row, three bytes R, G, B each.
inline void WriteRawRgb(const Bitmap& Picture, const std::filesystem::path& FileName) {
  std::ofstream Out(FileName, std::ios::binary);
  for (int Y = 0; Y < Picture.Height(); ++Y)
    for (int X = 0; X < Picture.Width(); ++X) {
      const TColor C = Picture.GetPixel(X, Y);
      const char RGB[3] = {static_cast<char>(GetRValue(C)), static_cast<char>(GetGValue(C)),
                           static_cast<char>(GetBValue(C))};
      Out.write(RGB, 3);
    }
}
