#include "editing/formats/michlet_waves.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "editing/formats/reader_input.h"
#include "foundation/geometry_utils.h"
#include "foundation/user_strings.h"

namespace {

constexpr float FlatElevation = 0.001f;

[[noreturn]] void Refuse() { throw EImportError(Userstring(102)); }

class TWaveLines {
public:
  explicit TWaveLines(std::string_view Bytes) : FLines(SplitLines(Bytes)) {}

  size_t Count() const { return FLines.size(); }
  // Line Number (from 1).
  std::string_view Line(size_t Number) const {
    if (Number < 1 || Number > FLines.size()) Refuse();
    return FLines[Number - 1];
  }
  // The trimmed comma-separated fields of line Number.
  std::vector<std::string_view> Fields(size_t Number) const {
    std::vector<std::string_view> Result;
    std::string_view Text = Line(Number);
    for (;;) {
      const size_t Comma = Text.find(',');
      Result.push_back(Trimmed(Text.substr(0, Comma)));
      if (Comma == std::string_view::npos) return Result;
      Text.remove_prefix(Comma + 1);
    }
  }
  // The third field of line Number, a count of at least 1.
  int32_t Count(size_t Number) const {
    const std::vector<std::string_view> F = Fields(Number);
    int32_t Value = 0;
    if (F.size() < 3 || !TryTextToInteger(F[2], Value) || Value < 1) Refuse();
    return Value;
  }
  // Fields 2 .. N + 1 of line Number.
  TFloatArray Values(size_t Number, int32_t N) const {
    const std::vector<std::string_view> F = Fields(Number);
    if (F.size() < size_t(N) + 1) Refuse();
    TFloatArray Result(N);
    for (int32_t j = 0; j < N; ++j)
      if (!ParseCoordinate(F[j + 1], Result[j])) Refuse();
    return Result;
  }
  float First(size_t Number) const {
    float Value = 0;
    if (!ParseCoordinate(Fields(Number)[0], Value)) Refuse();
    return Value;
  }

private:
  std::vector<std::string_view> FLines;
};

}  // namespace

TMichletWaves ParseMichletWaves(std::string_view Bytes) {
  const TWaveLines Lines(Bytes);
  const std::string_view Kind = Lines.Count() > 0 ? Lines.Line(1) : std::string_view();
  const bool Rectangular = Kind == "RECTANGULAR PATCH";
  if (!Rectangular && Kind != "SECTORIAL PATCH") Refuse();
  TMichletWaves Waves;
  Waves.Speed = std::string(Trimmed(Lines.Line(3)));
  const int32_t N = Lines.Count(5);
  const int32_t Second = Lines.Count(7);
  const size_t PositionLine = Rectangular ? 13 : 21;
  const int64_t RowCount = Rectangular ? Second / 2 : int64_t(Second) - 1;
  if (RowCount < 1 || PositionLine + RowCount > Lines.Count()) Refuse();
  const TFloatArray Positions = Lines.Values(PositionLine, N);
  for (int64_t r = 0; r < RowCount; ++r) {
    const size_t Number = PositionLine + 1 + r;
    const bool Last = r == RowCount - 1;
    // The last row lies on the centre line whatever the file says.
    const float At = Last ? 0 : Lines.First(Number);
    const TFloatArray Elevations = Lines.Values(Number, N);
    TVeskCoordinateArray& Row = Waves.Rows.emplace_back(N);
    const long double Angle = -static_cast<long double>(At) * std::numbers::pi_v<long double> / 180;
    for (int32_t j = 0; j < N; ++j)
      Row[j] = Rectangular ? SetCoordinate(Positions[j], At, Elevations[j])
                           : SetCoordinate(static_cast<float>(Positions[j] * std::cos(Angle)),
                                           static_cast<float>(Positions[j] * std::sin(Angle)), Elevations[j]);
  }
  return Waves;
}

int LeadingFlatRows(const TMichletWaves& Waves) {
  int Count = 0;
  for (const TVeskCoordinateArray& Row : Waves.Rows) {
    for (const T3DCoordinate& P : Row)
      if (std::fabs(P.Z) > FlatElevation) return Count;
    ++Count;
  }
  return Count;
}
