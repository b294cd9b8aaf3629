#pragma once
// The geometry file of a B-spline hull program (".geo"): surface sections whose
// control points become rectangular patches, main dimensions in the ship-lines and
// yacht-lines sections, and a list of contours. Parsed whole, with the messages
// the reading gives in order, before a model is touched.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/vector_math.h"

struct TPolyCadPatch {
  int32_t Columns = 0, Rows = 0;
  // Rows x Columns points.
  std::vector<TVeskCoordinateArray> Grid;
};

struct TPolyCadContour {
  int32_t Kind = 0;  // 1 station, 2 buttock, 3 waterline, others ignored
  float Distance = 0;
};

struct TPolyCadFile {
  // No surface section at all.
  bool NoSurfaces = false;
  // A surface section could not be read: the whole file is refused.
  bool Stopped = false;
  bool ParticularsSet = false;
  float Length = 0, Beam = 0, Draft = 0;
  std::vector<TPolyCadPatch> Patches;
  std::vector<TPolyCadContour> Contours;
  // Error messages in the order the reading gave them.
  std::vector<std::string> Errors;
};

TPolyCadFile ParsePolyCadFile(std::string_view Bytes);

// The reading position over the file's lines with the stop flag the whole import
// shares; each routine sets the flag where it cannot go on.
class TPolyCadLines {
public:
  TPolyCadLines(std::vector<std::string_view> Lines, std::vector<std::string>& Errors);

  bool Stop = false;
  // The number named in the value messages: the surface section being read (from
  // 1), or the position of the contours' header line.
  int32_t Current = 0;

  // Index of the line to read next.
  size_t Position = 0;
  size_t LinesLeft() const { return Position < FLines.size() ? FLines.size() - Position : 0; }
  // The next line; at the end an empty text, the stop flag and "Unexpected end of file!".
  std::string ReadNextLine();
  // The text after the first "=": without one the flag is set silently (0).
  int32_t ReadIntegerValue(const std::string& Line);
  float ReadFloatValue(const std::string& Line);
  // The text before the first blank, the trimmed rest left in Line; a line without
  // a blank gives an empty text and sets the flag.
  std::string NextWord(std::string& Line);
  void Error(const std::string& Text);

private:
  // The value after the "=" as Parse reads it; Message names a value that does not.
  template <class T>
  T ReadValue(const std::string& Line, int Message, bool (*Parse)(std::string_view, T&));
  std::vector<std::string_view> FLines;
  std::vector<std::string>& FErrors;
};
