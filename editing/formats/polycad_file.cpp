/*
 * Collects the non-empty lines of a geometry file, finds the section headers among them and reads
 * each section from its header on: main dimensions where the section type has them, then a grid of
 * control points. One line reader carries the position, the section number and the stop flag
 * through the helpers. Once the flag is set the helpers return early and no further section is
 * read. Contours come last, and only when no section stopped the reading.
 */
#include "editing/formats/polycad_file.h"

#include <array>

#include "editing/formats/reader_input.h"
#include "foundation/geometry_utils.h"
#include "foundation/user_strings.h"

// Errors is kept by reference and must outlive the reader; the line views point into the caller's
// bytes.
TPolyCadLines::TPolyCadLines(std::vector<std::string_view> Lines, std::vector<std::string>& Errors)
    : FLines(std::move(Lines)), FErrors(Errors) {}

void TPolyCadLines::Error(const std::string& Text) {
  FErrors.push_back(Text);
  Stop = true;
}

std::string TPolyCadLines::ReadNextLine() {
  if (Position >= FLines.size()) {
    Error(Userstring(115));
    return {};
  }
  return std::string(FLines[Position++]);
}

template <class T>
T TPolyCadLines::ReadValue(const std::string& Line, int Message, bool (*Parse)(std::string_view, T&)) {
  // After a failed ReadNextLine the text is empty and has no "=", so the end-of-file message stays
  // the only one.
  const size_t Equals = Line.find('=');
  if (Equals == std::string::npos) {
    Stop = true;
    return T();
  }
  T Value{};
  if (!Parse(Trimmed(std::string_view(Line).substr(Equals + 1)), Value)) {
    Error(Userstring(Message) + " " + std::to_string(Current));
    return T();
  }
  return Value;
}

int32_t TPolyCadLines::ReadIntegerValue(const std::string& Line) { return ReadValue<int32_t>(Line, 116, TryTextToInteger); }

float TPolyCadLines::ReadFloatValue(const std::string& Line) { return ReadValue<float>(Line, 117, ParseCoordinate); }

std::string TPolyCadLines::NextWord(std::string& Line) {
  // Only a space separates words; a tab stays part of the word.
  const size_t Blank = Line.find(' ');
  if (Blank == std::string::npos) {
    Stop = true;
    return {};
  }
  std::string Word = Line.substr(0, Blank);
  Line = std::string(Trimmed(std::string_view(Line).substr(Blank + 1)));
  return Word;
}

namespace {

constexpr char ShipLines[] = "[TShipLines]";
constexpr char YachtLines[] = "[TYachtLines]";
constexpr char SplineSurface[] = "[TBSplineSurface]";
constexpr char ContoursHeader[] = "[TContours]";

bool Contains(std::string_view Line, std::string_view Key) { return Line.find(Key) != std::string_view::npos; }

bool IsSectionHeader(std::string_view Line) {
  return Contains(Line, SplineSurface) || Contains(Line, ShipLines) || Contains(Line, YachtLines);
}

// Length, beam and draft at their lines after the header (1-based), then the lines
// up to the grid part skipped.
struct TDimensionLayout {
  std::array<int, 3> Lines;
  int GridStart;
};
constexpr TDimensionLayout YachtLayout{{1, 4, 7}, 20};
constexpr TDimensionLayout ShipLayout{{2, 3, 5}, 28};

void ReadDimensions(TPolyCadLines& L, const TDimensionLayout& Layout, TPolyCadFile& File) {
  float* Targets[3] = {&File.Length, &File.Beam, &File.Draft};
  int Read = 0;
  for (int k = 0; k < 3 && !L.Stop; ++k) {
    while (Read + 1 < Layout.Lines[k] && !L.Stop) {
      L.ReadNextLine();
      ++Read;
    }
    *Targets[k] = L.ReadFloatValue(L.ReadNextLine());
    ++Read;
  }
  while (Read + 1 < Layout.GridStart && !L.Stop) {
    L.ReadNextLine();
    ++Read;
  }
  if (!L.Stop) File.ParticularsSet = true;
}

// NextWord needs a blank after the word, for Z as well: "1 2 3 1" gives (1, 2, 3), while "1 2 3"
// stops the reading without a message.
bool ReadCoordinate(TPolyCadLines& L, std::string& Line, int Message, float& Value) {
  const std::string Word = L.NextWord(Line);
  if (L.Stop) return false;
  if (ParseCoordinate(Word, Value)) return true;
  L.Error(Userstring(Message) + " " + std::to_string(L.Current));
  return false;
}

void ReadGrid(TPolyCadLines& L, TPolyCadFile& File) {
  for (int k = 0; k < 2 && !L.Stop; ++k) L.ReadNextLine();
  if (L.Stop) return;
  const int32_t Columns = L.ReadIntegerValue(L.ReadNextLine());
  if (L.Stop) return;
  const int32_t Rows = L.ReadIntegerValue(L.ReadNextLine());
  // A grid smaller than 2 x 2 gives no patch but leaves the stop flag clear, so the next section
  // is still read.
  if (L.Stop || Columns <= 1 || Rows <= 1) return;
  // A count beyond the lines left would read past the end of the file.
  if (int64_t(Columns) * Rows > static_cast<int64_t>(L.LinesLeft())) {
    L.Error(Userstring(115));
    return;
  }
  TPolyCadPatch Patch;
  Patch.Columns = Columns;
  Patch.Rows = Rows;
  // The check above bounds this allocation by the lines left. It multiplies in 64 bits because
  // 65536 x 65536 does not fit in 32.
  Patch.Grid.assign(Rows, TVeskCoordinateArray(Columns));
  // The points run down the rows of one column before the next column starts: with 3 columns and 2
  // rows, the fourth point goes to Grid[1][1].
  for (int32_t c = 0; c < Columns; ++c)
    for (int32_t r = 0; r < Rows; ++r) {
      std::string Line(Trimmed(L.ReadNextLine()));
      T3DCoordinate& P = Patch.Grid[r][c];
      if (!ReadCoordinate(L, Line, 119, P.X) || !ReadCoordinate(L, Line, 120, P.Y) ||
          !ReadCoordinate(L, Line, 121, P.Z))
        return;
    }
  File.Patches.push_back(std::move(Patch));
}

void ReadContours(TPolyCadLines& L, const std::vector<std::string_view>& Lines, TPolyCadFile& File) {
  size_t Header = 0;
  while (Header < Lines.size() && !Contains(Lines[Header], ContoursHeader)) ++Header;
  if (Header == Lines.size()) return;
  L.Current = static_cast<int32_t>(Header) + 1;
  L.Position = Header + 1;
  const int32_t Count = L.ReadIntegerValue(L.ReadNextLine());
  if (L.Stop || Count < 1) return;
  for (int32_t k = 0; k < Count && !L.Stop; ++k) {
    std::string Line(Trimmed(L.ReadNextLine()));
    // A missing line already has its message; going on could add another for the empty word.
    if (L.Stop) return;
    const std::string Word = L.NextWord(Line);
    TPolyCadContour Contour;
    if (!TryTextToInteger(Word, Contour.Kind)) {
      L.Error(Userstring(116) + " " + std::to_string(L.Current));
      return;
    }
    if (!ParseCoordinate(Line, Contour.Distance)) {
      L.Error(Userstring(122));
      return;
    }
    File.Contours.push_back(Contour);
  }
}

}  // namespace

TPolyCadFile ParsePolyCadFile(std::string_view Bytes) {
  std::vector<std::string_view> Lines;
  // The layouts count lines from the header, so empty lines must be gone first. A line of blanks
  // still counts.
  for (std::string_view Line : SplitLines(Bytes))
    if (!Line.empty()) Lines.push_back(Line);
  TPolyCadFile File;
  std::vector<size_t> Sections;
  for (size_t i = 0; i < Lines.size(); ++i)
    if (IsSectionHeader(Lines[i])) Sections.push_back(i);
  if (Sections.empty()) {
    File.NoSurfaces = true;
    return File;
  }
  TPolyCadLines L(Lines, File.Errors);
  for (size_t s = 0; s < Sections.size() && !L.Stop; ++s) {
    // Each section starts at its own header, wherever the one before it ended.
    L.Position = Sections[s];
    L.Current = static_cast<int32_t>(s) + 1;
    const std::string Header = L.ReadNextLine();
    if (Contains(Header, YachtLines))
      ReadDimensions(L, YachtLayout, File);
    else if (Contains(Header, ShipLines))
      ReadDimensions(L, ShipLayout, File);
    if (!L.Stop) ReadGrid(L, File);
  }
  // Taken before the contours are read, so an error there adds its message but does not refuse the
  // patches.
  File.Stopped = L.Stop;
  if (!File.Stopped) ReadContours(L, Lines, File);
  return File;
}
