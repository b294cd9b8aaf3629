#include "editing/formats/curve_files.h"

#include <algorithm>
#include <cmath>

#include "editing/formats/reader_input.h"
#include "foundation/geometry_utils.h"

namespace {

// x, y and z off the front of Line, each bounded as every imported coordinate;
// throws EConvertError naming Index + 1 otherwise.
T3DCoordinate ReadPoint(int32_t Index, std::string& Line) {
  float Values[3];
  for (float& Value : Values) {
    Value = ReadFloatFromLine(Index, Line);
    if (std::fabs(Value) > MaxImportedCoordinate)
      throw EConvertError("Invalid floating point value in linenr. " + std::to_string(int64_t(Index) + 1));
  }
  return SetCoordinate(Values[0], Values[1], Values[2]);
}

std::string WithBlanksForTabs(std::string_view Line) {
  std::string Text(Line);
  std::replace(Text.begin(), Text.end(), '\t', ' ');
  return Text;
}

}  // namespace

TCareneFile ParseCareneFile(std::string_view Bytes) {
  const std::vector<std::string_view> Lines = SplitLines(Bytes);
  TCareneFile File;
  if (Lines.empty()) return File;
  File.ProjectName = std::string(Trimmed(Lines[0].substr(0, 18)));
  size_t i = 1;
  while (i < Lines.size()) {
    if (!Lines[i].starts_with("LINE")) {
      ++i;
      continue;
    }
    // The line after the keyword names the section.
    i += 2;
    TVeskCoordinateArray& Section = File.Sections.emplace_back();
    for (; i < Lines.size() && !Lines[i].empty(); ++i) {
      std::string Line = WithBlanksForTabs(Lines[i]);
      try {
        Section.push_back(ReadPoint(static_cast<int32_t>(i), Line));
      } catch (const EConvertError& Error) {
        throw EImportError(Error.what());
      }
    }
  }
  return File;
}

TCurveTextFile ParseCurveTextFile(std::string_view Bytes) {
  const std::vector<std::string_view> Lines = SplitLines(Bytes);
  TCurveTextFile File;
  if (!Lines.empty()) {
    const std::string First = WithBlanksForTabs(Lines[0]);
    std::string_view Unit = Trimmed(First);
    Unit = Unit.substr(0, Unit.find(' '));
    int32_t Id = -1;
    File.UnitsValid = TryTextToInteger(Unit, Id) && (Id == usMetric || Id == usImperial);
    if (File.UnitsValid) File.Units = static_cast<TVeskUnitSystem>(Id);
  }
  TVeskCoordinateArray Current;
  auto EndCurve = [&] {
    if (Current.size() > 1) File.Curves.push_back(std::move(Current));
    Current.clear();
  };
  for (size_t i = 1; i < Lines.size(); ++i) {
    std::string Line = UpperCase(Trimmed(WithBlanksForTabs(Lines[i])));
    if (Line.empty()) {
      EndCurve();
      continue;
    }
    if (Line == "EOF") break;
    try {
      Current.push_back(ReadPoint(static_cast<int32_t>(i), Line));
    } catch (const EConvertError&) {
      File.ErrorLine = static_cast<int32_t>(i) + 1;
      Current.clear();
      return File;
    }
  }
  EndCurve();
  return File;
}
