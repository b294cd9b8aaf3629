#include "editing/formats/offsets_table.h"

#include <cmath>

#include "editing/formats/reader_input.h"
#include "foundation/geometry_utils.h"
#include "foundation/user_strings.h"

namespace {

constexpr float OnWaterline = 1e-4f;
constexpr float OnCentrePlane = 1e-5f;

bool IsBlankChar(char C) { return static_cast<unsigned char>(C) <= ' '; }

// Numbers separated by blanks or line ends, read as the table's items ask.
class TOffsetsReader {
public:
  explicit TOffsetsReader(std::string_view Bytes) : FLines(SplitLines(Bytes)) {
    for (std::string_view Line : FLines) FNumbersLeft += CountWords(Line);
  }

  int64_t NumbersLeft() const { return FNumbersLeft; }
  int32_t Line() const { return static_cast<int32_t>(FLine) + 1; }
  [[noreturn]] void Invalid() const {
    throw EImportError("Invalid floating point value in linenr. " + std::to_string(Line()));
  }

  float Number() {
    while (!AtWord()) {
      if (FLine + 1 >= FLines.size()) throw EImportError(Userstring(115));
      ++FLine;
      FColumn = 0;
    }
    float Value = 0;
    if (!ParseCoordinate(Word(), Value)) Invalid();
    return Value;
  }
  int32_t Integer() {
    const float Value = Number();
    if (Value != std::trunc(Value) || std::fabs(Value) > 1e9f) Invalid();
    return static_cast<int32_t>(Value);
  }
  // Count values from the rest of the current line, 0 for those missing.
  TFloatArray LineValues(int32_t Count) {
    TFloatArray Values(Count, 0.0f);
    for (float& Value : Values) {
      if (!AtWord()) break;
      if (!ParseCoordinate(Word(), Value)) Invalid();
    }
    return Values;
  }
  void SkipRestOfLine() {
    if (FLine < FLines.size()) {
      FNumbersLeft -= CountWords(FLines[FLine].substr(FColumn));
      ++FLine;
    }
    FColumn = 0;
  }

private:
  static int64_t CountWords(std::string_view Text) {
    int64_t Count = 0;
    for (size_t i = 0; i < Text.size(); ++i)
      if (!IsBlankChar(Text[i]) && (i == 0 || IsBlankChar(Text[i - 1]))) ++Count;
    return Count;
  }
  // Past the blanks: true when a word follows on the current line.
  bool AtWord() {
    if (FLine >= FLines.size()) return false;
    const std::string_view Text = FLines[FLine];
    while (FColumn < Text.size() && IsBlankChar(Text[FColumn])) ++FColumn;
    return FColumn < Text.size();
  }
  std::string_view Word() {
    const std::string_view Text = FLines[FLine];
    const size_t Start = FColumn;
    while (FColumn < Text.size() && !IsBlankChar(Text[FColumn])) ++FColumn;
    --FNumbersLeft;
    return Text.substr(Start, FColumn - Start);
  }

  std::vector<std::string_view> FLines;
  size_t FLine = 0, FColumn = 0;
  int64_t FNumbersLeft = 0;
};

bool Flag(TOffsetsReader& Reader) {
  const bool Set = Reader.Integer() == 1;
  Reader.SkipRestOfLine();
  return Set;
}

float Item(TOffsetsReader& Reader) {
  const float Value = Reader.Number();
  Reader.SkipRestOfLine();
  return Value;
}

// The column of waterline w.
int32_t WaterlineColumn(const TOffsetsTable& T, int32_t w) { return T.ExtraFirst ? w + 1 : w; }

void ReadStation(TOffsetsReader& Reader, TOffsetsTable& T, TVeskCoordinateArray& Row, float& Centreline) {
  const float X = Reader.Number();
  T.StationPositions.push_back(X);
  for (int32_t w = 0; w < T.Waterlines; ++w)
    Row[WaterlineColumn(T, w)] = SetCoordinate(X, Reader.Number(), T.Heights[w]);
  if (T.ExtraLast) {
    const float Z = Reader.Number();
    Row.back() = SetCoordinate(X, Reader.Number(), Z);
  }
  if (T.CentrelineHeights) Centreline = Reader.Number();
  if (T.ExtraFirst) {
    const float Z = Reader.Number();
    Row.front() = SetCoordinate(X, Reader.Number(), Z);
  }
  Reader.SkipRestOfLine();
}

// The first point below the height, on a waterline whose next one lies above it,
// comes onto the centre line at that height.
void ApplyCentrelineHeight(TVeskCoordinateArray& Row, float Height) {
  for (size_t k = 0; k + 1 < Row.size(); ++k)
    if (Row[k].Z <= Height && Height < Row[k + 1].Z) {
      Row[k] = SetCoordinate(Row[k].X, 0, Height);
      return;
    }
}

void ApplyFirstEnds(TOffsetsTable& T, const TFloatArray& Ends) {
  for (int32_t w = 0; w < T.Waterlines; ++w) {
    const int32_t c = WaterlineColumn(T, w);
    const float V = Ends[w];
    for (int32_t s = 0; s + 1 < T.Stations; ++s) {
      T3DCoordinate& P = T.Grid[s][c];
      const bool Reached = P.X > V || T.Grid[s + 1][c].X >= V;
      if (Reached && std::fabs(P.Z - T.Heights[w]) < OnWaterline) {
        P.X = V;
        break;
      }
    }
  }
}

void ApplySecondEnds(TOffsetsTable& T, const TFloatArray& Ends) {
  for (int32_t w = 0; w < T.Waterlines; ++w) {
    const int32_t c = WaterlineColumn(T, w);
    const float V = Ends[w];
    for (int32_t s = 1; s < T.Stations; ++s) {
      T3DCoordinate& P = T.Grid[s][c];
      if (std::fabs(P.Y) < OnCentrePlane && T.Grid[s - 1][c].X <= V && V < P.X &&
          std::fabs(P.Z - T.Heights[w]) < OnWaterline) {
        P = SetCoordinate(V, 0, T.Heights[w]);
        break;
      }
    }
  }
}

}  // namespace

TOffsetsTable ParseOffsetsTable(std::string_view Bytes) {
  TOffsetsReader Reader(Bytes);
  TOffsetsTable T;
  T.Waterlines = Reader.Integer();
  if (T.Waterlines < 1) Reader.Invalid();
  Reader.SkipRestOfLine();
  T.Stations = Reader.Integer();
  if (T.Stations < 2) Reader.Invalid();
  Reader.SkipRestOfLine();
  T.ExtraLast = Flag(Reader);
  T.CentrelineHeights = Flag(Reader);
  T.FirstEnds = Flag(Reader);
  T.SecondEnds = Flag(Reader);
  T.ExtraFirst = Flag(Reader);
  const int32_t M = T.Columns();
  if (M < 2) throw EImportError("Invalid floating point value in linenr. 1");
  T.Length = Item(Reader);
  T.Beam = Item(Reader);
  T.Draft = Item(Reader);
  // Every station line holds its position and a number per column (two per extra
  // point): a table that needs more than the file holds is refused before it is made.
  const int64_t PerStation = 1 + int64_t(T.Waterlines) + (T.ExtraLast ? 2 : 0) + (T.CentrelineHeights ? 1 : 0) +
                             (T.ExtraFirst ? 2 : 0);
  if (T.Waterlines + PerStation * T.Stations > Reader.NumbersLeft()) throw EImportError(Userstring(115));
  for (int32_t w = 0; w < T.Waterlines; ++w) T.Heights.push_back(Reader.Number());
  Reader.SkipRestOfLine();
  TFloatArray FirstEnds, SecondEnds;
  if (T.FirstEnds) {
    FirstEnds = Reader.LineValues(T.Waterlines);
    Reader.SkipRestOfLine();
  }
  T.Grid.assign(T.Stations, TVeskCoordinateArray(M));
  TFloatArray Centrelines(T.Stations, 0.0f);
  for (int32_t s = 0; s < T.Stations; ++s) ReadStation(Reader, T, T.Grid[s], Centrelines[s]);
  if (T.SecondEnds) SecondEnds = Reader.LineValues(T.Waterlines);
  if (T.CentrelineHeights)
    for (int32_t s = 0; s < T.Stations; ++s) ApplyCentrelineHeight(T.Grid[s], Centrelines[s]);
  if (T.FirstEnds) ApplyFirstEnds(T, FirstEnds);
  if (T.SecondEnds) ApplySecondEnds(T, SecondEnds);
  return T;
}
