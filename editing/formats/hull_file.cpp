/*
 * Parses a text of one value per line into chines, station positions and two names, with lengths
 * converted to feet. A cursor hands out the lines in turn, so the order of the calls in
 * ParseHullFile is the layout of the file. The point count is checked against the number of lines
 * first; then the bulkheads are read, regrouped from bulkheads into chines and mirrored along x.
 */
#include "editing/formats/hull_file.h"

#include <algorithm>
#include <cstdint>

#include "editing/formats/reader_input.h"
#include "foundation/geometry_utils.h"
#include "foundation/user_strings.h"

namespace {

constexpr float InchesPerFoot = 12;
constexpr int MainBulkheads = 5;
constexpr int AllBulkheads = 13;
constexpr int StationCount = 8;
// Between the stations and the designer.
constexpr int SkippedLines = 9;
// The point count, the line after the main bulkheads, the designer and the name.
constexpr int OtherLines = 4;

class THullLines {
public:
  explicit THullLines(std::string_view Bytes) : FLines(SplitLines(Bytes)) {}

  size_t Count() const { return FLines.size(); }
  // May move the cursor beyond the last line, since Next checks the position and returns an empty
  // text there.
  void Skip(size_t Count) { FNext += Count; }
  std::string Text() { return std::string(Trimmed(Next())); }
  float Length() {
    float Value = 0;
    if (!ParseCoordinate(Next(), Value)) Invalid();
    return Value / InchesPerFoot;
  }
  int32_t Integer() {
    int32_t Value = 0;
    if (!TryTextToInteger(Next(), Value)) Invalid();
    return Value;
  }
  // Next has already advanced FNext past the bad line, so the zero-based index now equals that
  // line's number counted from 1.
  [[noreturn]] void Invalid() const {
    throw EImportError("Invalid floating point value in linenr. " + std::to_string(FNext));
  }

private:
  std::string_view Next() { return FNext < FLines.size() ? FLines[FNext++] : std::string_view(); }
  std::vector<std::string_view> FLines;
  size_t FNext = 0;
};

// Bulkheads of n points, each point as y, z, x.
std::vector<TVeskCoordinateArray> ReadBulkheads(THullLines& Lines, int Count, int32_t n) {
  std::vector<TVeskCoordinateArray> Bulkheads(Count, TVeskCoordinateArray(n));
  for (TVeskCoordinateArray& Bulkhead : Bulkheads)
    for (T3DCoordinate& P : Bulkhead) {
      P.Y = Lines.Length();
      P.Z = Lines.Length();
      P.X = Lines.Length();
    }
  return Bulkheads;
}

float LargestX(const std::vector<TVeskCoordinateArray>& Bulkheads) {
  // Starts from a real point, so there must be at least one bulkhead with one point; the check for
  // n < 1 guarantees it.
  float Largest = Bulkheads[0][0].X;
  for (const TVeskCoordinateArray& Bulkhead : Bulkheads)
    for (const T3DCoordinate& P : Bulkhead) Largest = std::max(Largest, P.X);
  return Largest;
}

}  // namespace

THullFile ParseHullFile(std::string_view Bytes, const std::function<bool()>& UseIntermediate) {
  THullLines Lines(Bytes);
  const int32_t n = Lines.Integer();
  if (n < 1) throw EImportError("Invalid floating point value in linenr. 1");
  // Every line the point count asks for is there before anything is allocated.
  if (int64_t(n) * 3 * (MainBulkheads + AllBulkheads) + StationCount + SkippedLines + OtherLines >
      static_cast<int64_t>(Lines.Count()))
    throw EImportError(Userstring(115));
  // For n = 4 the check above asked for 4 * 3 * 18 + 8 + 9 + 4 = 237 lines, with the intermediate
  // bulkheads counted whether they are used or not.
  std::vector<TVeskCoordinateArray> Bulkheads = ReadBulkheads(Lines, MainBulkheads, n);
  Lines.Skip(1);
  // Both branches consume the same number of lines, otherwise the stations would be read from the
  // wrong place. An empty function counts as a no.
  if (UseIntermediate && UseIntermediate())
    Bulkheads = ReadBulkheads(Lines, AllBulkheads, n);
  else
    Lines.Skip(size_t(AllBulkheads) * n * 3);
  // Determined after the choice of bulkheads, because points and stations must be mirrored about
  // the same x. With a largest x of 40, a point at 40 moves to 0 and one at 0 moves to 40.
  const float Largest = LargestX(Bulkheads);
  THullFile File;
  File.Chines.assign(n, TVeskCoordinateArray());
  for (int32_t i = 0; i < n; ++i)
    for (const TVeskCoordinateArray& Bulkhead : Bulkheads) {
      T3DCoordinate P = Bulkhead[i];
      P.X = Largest - P.X;
      File.Chines[i].push_back(P);
    }
  for (int k = 0; k < StationCount; ++k) File.Stations.push_back(Largest - Lines.Length());
  Lines.Skip(SkippedLines);
  File.Designer = Lines.Text();
  File.ProjectName = Lines.Text();
  return File;
}
