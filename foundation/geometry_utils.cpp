#include "foundation/geometry_utils.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cfloat>
#include <cmath>
#include <compare>
#include <random>

#include "foundation/message_dialog.h"

namespace {

using ld = long double;

float ToSingle(ld Value) { return static_cast<float>(Value); }

// ---- Triangles -----------------------------------------------------------------------

T3DCoordinate EdgeCrossing(const T3DCoordinate& Pi, const T3DCoordinate& Pj, double di, double dj) {
  const ld f = di == dj ? 0.5L : -static_cast<ld>(di) / (static_cast<ld>(dj) - di);
  return {ToSingle(Pi.X + (static_cast<ld>(Pj.X) - Pi.X) * f), ToSingle(Pi.Y + (static_cast<ld>(Pj.Y) - Pi.Y) * f),
          ToSingle(Pi.Z + (static_cast<ld>(Pj.Z) - Pi.Z) * f)};
}

double PlaneValue(const TVeskPlane& Plane, const T3DCoordinate& P) {
  return static_cast<double>(static_cast<ld>(Plane.a) * P.X + static_cast<ld>(Plane.b) * P.Y +
                             static_cast<ld>(Plane.c) * P.Z + Plane.d);
}

// ---- Segments ------------------------------------------------------------------------

// The value of the line a·x + b·y + c at a point.
ld LineValue(float a, float b, float c, const T2DCoordinate& P) {
  return static_cast<ld>(a) * P.X + static_cast<ld>(b) * P.Y + c;
}

bool SameStrictSide(ld v1, ld v2) { return v1 != 0 && v2 != 0 && ((v1 > 0) == (v2 > 0)); }

bool StrictlyInside(ld u) { return u > 1e-6L && u < 0.999999L; }

T3DCoordinate Difference(const T3DCoordinate& A, const T3DCoordinate& B) {
  return {ToSingle(static_cast<ld>(A.X) - B.X), ToSingle(static_cast<ld>(A.Y) - B.Y),
          ToSingle(static_cast<ld>(A.Z) - B.Z)};
}

double Dot(const T3DCoordinate& A, const T3DCoordinate& B) {
  return static_cast<double>(static_cast<ld>(A.X) * B.X + static_cast<ld>(A.Y) * B.Y + static_cast<ld>(A.Z) * B.Z);
}

bool AllTiny(const T3DCoordinate& V) {
  return std::fabs(V.X) < 1e-6f && std::fabs(V.Y) < 1e-6f && std::fabs(V.Z) < 1e-6f;
}

int32_t ScreenW = 1920;
int32_t ScreenH = 1080;

// ---- Colours -------------------------------------------------------------------------

struct TRgb {
  uint8_t R, G, B;
};

// Index 10..249: 24 hues 15 degrees apart, ten entries each: five brightness
// levels (1, 0.65, 0.5, 0.3, 0.15), each at full and then half saturation. Channels
// are computed exactly in integers (brightness in twentieths, channel factors in
// eighths) and truncated, which reproduces the published table.
TRgb HueTableColor(int Index) {
  static constexpr int Brightness[5] = {20, 13, 10, 6, 3};
  const int hue = (Index - 10) / 10;  // in steps of 15 degrees
  const int level = (Index - 10) % 10;
  const int v = Brightness[level / 2];
  const bool half = level % 2 == 1;
  const int sector = hue / 4;  // 60-degree sector
  const int quarter = hue % 4;
  // Factors in eighths of the brightness: full, lowest, rising and falling channel.
  const int full = 8;
  const int low = half ? 4 : 0;
  const int rise = half ? 4 + quarter : 2 * quarter;
  const int fall = half ? 8 - quarter : 8 - 2 * quarter;
  int f[3];
  switch (sector) {
    case 0: f[0] = full, f[1] = rise, f[2] = low; break;
    case 1: f[0] = fall, f[1] = full, f[2] = low; break;
    case 2: f[0] = low, f[1] = full, f[2] = rise; break;
    case 3: f[0] = low, f[1] = fall, f[2] = full; break;
    case 4: f[0] = rise, f[1] = low, f[2] = full; break;
    default: f[0] = full, f[1] = low, f[2] = fall; break;
  }
  auto channel = [v](int factor) { return static_cast<uint8_t>(255 * v * factor / 160); };
  return {channel(f[0]), channel(f[1]), channel(f[2])};
}

const std::array<TRgb, 256>& DxfTable() {
  static const std::array<TRgb, 256> table = [] {
    std::array<TRgb, 256> t{};
    const TRgb fixed[10] = {{0, 0, 0},     {255, 0, 0},   {255, 255, 0},   {0, 255, 0},     {0, 255, 255},
                            {0, 0, 255},   {255, 0, 255}, {0, 0, 0},       {128, 128, 128}, {192, 192, 192}};
    for (int i = 0; i < 10; ++i) t[i] = fixed[i];
    for (int i = 10; i < 250; ++i) t[i] = HueTableColor(i);
    const uint8_t greys[6] = {0, 45, 91, 137, 183, 179};
    for (int i = 0; i < 6; ++i) t[250 + i] = {greys[i], greys[i], greys[i]};
    return t;
  }();
  return table;
}

std::mt19937& Generator() {
  static std::mt19937 generator(
      static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                            std::chrono::system_clock::now().time_since_epoch().count()));
  return generator;
}

// ---- Numbers -------------------------------------------------------------------------

// A decimal value 0.Digits x 10^Exponent, Digits without trailing zeros; empty
// Digits is zero.
struct TDecimal {
  bool Negative = false;
  std::string Digits;
  int Exponent = 0;
};

// Value rounded half away from zero to at most Precision significant digits and at
// most Decimals decimals, from an expansion long enough that a true tie shows.
TDecimal RoundDecimal(double Value, int Precision, int Decimals) {
  TDecimal result;
  result.Negative = std::signbit(Value);
  if (Value == 0) return result;
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(Value), std::chars_format::scientific, 40).ptr;
  const std::string text(buffer, end);
  const size_t e = text.find('e');
  std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
  int exponent = std::stoi(text.substr(e + 1)) + 1;
  const int keep = std::min(Precision, exponent + Decimals);
  if (keep < 0) return result;
  const bool roundUp = digits[keep] >= '5';
  digits.resize(keep);
  if (roundUp) {
    int i = keep - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {
      digits = "1";  // 0.999.. became 1.000..; the zeros go below anyway
      ++exponent;
    }
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  result.Digits = digits;
  result.Exponent = exponent;
  return result;
}

// Too many integer digits for the precision: d.dddE+x with Precision digits.
std::string ExponentText(double Value, int Precision) {
  const TDecimal d = RoundDecimal(Value, Precision, 400);
  std::string mantissa = d.Digits.empty() ? "0" : d.Digits;
  std::string text = d.Negative ? "-" : "";
  text += mantissa[0];
  if (mantissa.size() > 1) text += "." + mantissa.substr(1);
  text += "E+" + std::to_string(d.Exponent - 1);
  return text;
}

// The fixed-point text of the old platform's float formatting: Precision
// significant digits, Decimals decimals, ties rounded away from zero, never a
// "-" before a value that shows as zero.
std::string FixedText(double Value, int Precision, int Decimals) {
  if (std::isnan(Value)) return "NAN";
  if (std::isinf(Value)) return Value > 0 ? "INF" : "-INF";
  Decimals = std::clamp(Decimals, 0, 18);
  const TDecimal d = RoundDecimal(Value, Precision, Decimals);
  if (d.Exponent > Precision) return ExponentText(Value, Precision);
  auto digitAt = [&d](int index) { return index >= 0 && index < static_cast<int>(d.Digits.size()) ? d.Digits[index] : '0'; };
  std::string text = d.Negative && !d.Digits.empty() ? "-" : "";
  if (d.Exponent <= 0) text += '0';
  for (int i = 0; i < d.Exponent; ++i) text += digitAt(i);
  if (Decimals > 0) {
    text += '.';
    for (int k = 0; k < Decimals; ++k) text += digitAt(d.Exponent + k);
  }
  return text;
}

bool IsBlank(char C) { return static_cast<unsigned char>(C) <= ' '; }

std::string_view Trimmed(std::string_view Text) {
  size_t first = 0, last = Text.size();
  while (first < last && IsBlank(Text[first])) ++first;
  while (last > first && IsBlank(Text[last - 1])) --last;
  return Text.substr(first, last - first);
}

// from_chars does not take a leading "+"; the texts of other programs do.
std::string_view WithoutPlus(std::string_view Text) {
  if (Text.size() > 1 && Text[0] == '+' && Text[1] != '-' && Text[1] != '+') Text.remove_prefix(1);
  return Text;
}

}  // namespace

// ---- Triangles and planes ------------------------------------------------------------

void SplitTriangleByDistances(const T3DCoordinate& P1, const T3DCoordinate& P2, const T3DCoordinate& P3,
                              double d1, double d2, double d3, TVeskCoordinateArray& Back, int& BackCount,
                              TVeskCoordinateArray& Front, int& FrontCount) {
  Back.clear();
  Front.clear();
  if (d1 <= 0 && d2 <= 0 && d3 <= 0) {
    Back = {P1, P2, P3};
  } else if (d1 > 0 && d2 > 0 && d3 > 0) {
    Front = {P1, P2, P3};
  } else {
    Back.reserve(6);
    Front.reserve(6);
    const T3DCoordinate* p[3] = {&P1, &P2, &P3};
    const double d[3] = {d1, d2, d3};
    for (int i = 0; i < 3; ++i) {
      const int j = (i + 1) % 3;
      if (d[i] <= 0) Back.push_back(*p[i]);
      if (d[i] >= 0) Front.push_back(*p[i]);
      if ((d[i] < 0 && d[j] > 0) || (d[i] > 0 && d[j] < 0)) {
        const T3DCoordinate crossing = EdgeCrossing(*p[i], *p[j], d[i], d[j]);
        Back.push_back(crossing);
        Front.push_back(crossing);
      }
    }
  }
  BackCount = static_cast<int>(Back.size());
  FrontCount = static_cast<int>(Front.size());
}

void SplitTriangleByPlane(const T3DCoordinate& P1, const T3DCoordinate& P2, const T3DCoordinate& P3,
                          const TVeskPlane& Plane, TVeskCoordinateArray& Back, int& BackCount,
                          TVeskCoordinateArray& Front, int& FrontCount) {
  SplitTriangleByDistances(P1, P2, P3, PlaneValue(Plane, P1), PlaneValue(Plane, P2), PlaneValue(Plane, P3), Back,
                           BackCount, Front, FrontCount);
}

// ---- Segments ------------------------------------------------------------------------

bool SegmentIntersection2D(const T2DCoordinate& P1, const T2DCoordinate& P2, const T2DCoordinate& P3,
                           const T2DCoordinate& P4, T2DCoordinate& Output) {
  Output = {0, 0};
  const float a1 = P2.Y - P1.Y, b1 = P1.X - P2.X;
  const float c1 = ToSingle(static_cast<ld>(P2.X) * P1.Y - static_cast<ld>(P1.X) * P2.Y);
  if (SameStrictSide(LineValue(a1, b1, c1, P3), LineValue(a1, b1, c1, P4))) return false;
  const float a2 = P4.Y - P3.Y, b2 = P3.X - P4.X;
  const float c2 = ToSingle(static_cast<ld>(P4.X) * P3.Y - static_cast<ld>(P3.X) * P4.Y);
  if (SameStrictSide(LineValue(a2, b2, c2, P1), LineValue(a2, b2, c2, P2))) return false;
  if (static_cast<ld>(a1) * b2 - static_cast<ld>(a2) * b1 == 0) return false;

  const ld x1 = P1.X, y1 = P1.Y, x2 = P2.X, y2 = P2.Y, x3 = P3.X, y3 = P3.Y, x4 = P4.X, y4 = P4.Y;
  const ld denominator = (y4 - y3) * (x2 - x1) - (y2 - y1) * (x4 - x3);
  if (denominator == 0) return false;  // the rounded coefficients hid a parallel pair
  const ld ua = ((y1 - y3) * (x4 - x3) - (y4 - y3) * (x1 - x3)) / denominator;
  const ld ub = ((y1 - y3) * (x2 - x1) - (y2 - y1) * (x1 - x3)) / denominator;
  Output = {ToSingle(x1 + ua * (x2 - x1)), ToSingle(y1 + ua * (y2 - y1))};
  return StrictlyInside(ua) && StrictlyInside(ub);
}

bool IntersectSegments2D(float X1, float Y1, float X2, float Y2, float X3, float Y3, float X4, float Y4,
                         T2DCoordinate& Output) {
  return SegmentIntersection2D({X1, Y1}, {X2, Y2}, {X3, Y3}, {X4, Y4}, Output);
}

bool SegmentIntersection3D(const T3DCoordinate& P1, const T3DCoordinate& P2, const T3DCoordinate& P3,
                           const T3DCoordinate& P4, T3DCoordinate& Output) {
  const T3DCoordinate d21 = Difference(P2, P1);
  const T3DCoordinate d43 = Difference(P4, P3);
  const T3DCoordinate d13 = Difference(P1, P3);
  if (AllTiny(d43) || AllTiny(d21)) return false;
  const double d4343 = Dot(d43, d43);
  const double d4321 = Dot(d21, d43);
  const double d2121 = Dot(d21, d21);
  const double denominator = d2121 * d4343 - d4321 * d4321;
  if (std::fabs(denominator) < 1e-6) return false;
  const double d1343 = Dot(d13, d43);
  const double d1321 = Dot(d13, d21);
  const double mua = (d1343 * d4321 - d1321 * d4343) / denominator;
  const double mub = (d1343 + d4321 * mua) / d4343;
  if (!(mua > -1e-6 && mua < 1 && mub > -1e-6 && mub < 1)) return false;
  Output = {ToSingle(P1.X + static_cast<ld>(mua) * d21.X), ToSingle(P1.Y + static_cast<ld>(mua) * d21.Y),
            ToSingle(P1.Z + static_cast<ld>(mua) * d21.Z)};
  return true;
}

void SetScreenSize(int32_t Width, int32_t Height) {
  ScreenW = Width;
  ScreenH = Height;
}

int32_t ScreenWidth() { return ScreenW; }
int32_t ScreenHeight() { return ScreenH; }

float ScreenDistanceToSegment(int32_t AX, int32_t AY, int32_t BX, int32_t BY, int32_t X, int32_t Y,
                              float& T) {
  constexpr float Far = 1e6f;
  if ((AX < 0 && BX < 0) || (AX > ScreenW && BX > ScreenW) || (AY < 0 && BY < 0) ||
      (AY > ScreenH && BY > ScreenH))
    return Far;
  const ld dx = static_cast<ld>(BX) - AX, dy = static_cast<ld>(BY) - AY;
  const ld px = static_cast<ld>(X) - AX, py = static_cast<ld>(Y) - AY;
  if (dx == 0 && dy == 0) return ToSingle(std::sqrt(px * px + py * py));
  T = ToSingle((px * dx + py * dy) / (dx * dx + dy * dy));
  if (T < 0 || T > 1) return Far;
  const ld fx = AX + T * dx, fy = AY + T * dy;
  if (fx < 0 || fy < 0 || fx > ScreenW || fy > ScreenH) return Far;
  const ld ex = X - fx, ey = Y - fy;
  return ToSingle(std::sqrt(ex * ex + ey * ey));
}

// ---- Tables and float lists ----------------------------------------------------------

bool InterpolateTable(const TFloatGrid& Table, TFloatArray& Output, float Value) {
  if (Table.empty()) return false;
  const size_t columns = Table.front().size();
  const bool regular =
      columns > 0 && std::all_of(Table.begin(), Table.end(), [columns](const TFloatArray& row) { return row.size() == columns; });
  if (!regular) {
    ShowMessageDialog("Invalid table in InterpolateTable", mtError, {mbOK});
    return false;
  }
  for (size_t i = 0; i + 1 < Table.size(); ++i) {
    const TFloatArray& r1 = Table[i];
    const TFloatArray& r2 = Table[i + 1];
    const float k1 = r1[0], k2 = r2[0];
    if (!((k1 <= Value && Value <= k2) || (k1 >= Value && Value >= k2))) continue;
    // Equal keys bracket only their own value: take the first row rather than 0/0.
    const ld f = k1 == k2 ? 0.0L : (static_cast<ld>(Value) - k1) / (static_cast<ld>(k2) - k1);
    Output.resize(columns);
    for (size_t j = 0; j < columns; ++j) Output[j] = ToSingle(r1[j] + (static_cast<ld>(r2[j]) - r1[j]) * f);
    return true;
  }
  return false;
}

void BuildFloatRange(float Start, float End, float Step, int32_t MaxCount, int32_t& Count,
                     TFloatArray& Values) {
  if (!(End >= Start)) End = Start;
  const int32_t limit = MaxCount > 0 ? std::min(MaxCount, FloatRangeLimit) : FloatRangeLimit;
  Values.clear();
  if (!(Step > 0) || End == Start || !std::isfinite(Start) || !std::isfinite(End) || !std::isfinite(Step)) {
    Values.push_back(Start);
    Count = 1;
    return;
  }
  const ld expected = (static_cast<ld>(End) - Start) / Step + 11;
  Values.reserve(static_cast<size_t>(std::min<ld>(expected, limit)));
  const ld slack = static_cast<ld>(Step) * 0.01L;
  float value = Start;
  while (static_cast<int32_t>(Values.size()) < limit && (value <= End || value - static_cast<ld>(End) <= slack)) {
    Values.push_back(value);
    const float next = value + Step;
    if (next == value) break;  // the step is lost below the resolution of the value
    value = next;
  }
  Count = static_cast<int32_t>(Values.size());
}

void SortFloatArray(TFloatArray& Values, int32_t& Count) {
  Count = std::clamp<int32_t>(Count, 0, static_cast<int32_t>(Values.size()));
  if (Count < 2) return;
  const auto first = Values.begin();
  // A total order, so that a NaN from a damaged file cannot break the sort.
  std::sort(first, first + Count, [](float a, float b) { return std::strong_order(a, b) < 0; });
  int32_t kept = 1;
  for (int32_t i = 1; i < Count; ++i) {
    if (std::fabs(static_cast<ld>(Values[i]) - Values[kept - 1]) < 1e-5L) continue;
    Values[kept++] = Values[i];
  }
  Values.erase(first + kept, first + Count);
  Count = kept;
}

// ---- Colours -------------------------------------------------------------------------

uint32_t DxfColor(int32_t Index) {
  if (Index < 0 || Index > 255) return 0;
  const TRgb c = DxfTable()[Index];
  return c.R | (static_cast<uint32_t>(c.G) << 8) | (static_cast<uint32_t>(c.B) << 16);
}

int32_t NearestDxfColorIndex(uint32_t Color) {
  const int r = Color & 0xFF, g = (Color >> 8) & 0xFF, b = (Color >> 16) & 0xFF;
  int32_t best = 1;
  int bestDistance = -1;
  for (int32_t i = 1; i < 256; ++i) {
    const TRgb& c = DxfTable()[i];
    const int distance = (c.R - r) * (c.R - r) + (c.G - g) * (c.G - g) + (c.B - b) * (c.B - b);
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

uint8_t SpectrumIntensity(float X) {
  if (!(X > 0)) return 0;
  if (X >= 1) return 255;
  return static_cast<uint8_t>(std::nearbyint(255.0L * std::pow(static_cast<ld>(X), 0.8L)));
}

void SpectrumColor(float F, uint8_t& R, uint8_t& G, uint8_t& B) {
  const float w = ToSingle((1 - static_cast<ld>(F)) * 280 + 420);
  const ld W = w;
  ld r = 0, g = 0, b = 0;
  if (W >= 380 && W < 440) {
    r = -(W - 440) / 60, b = 1;
  } else if (W >= 440 && W < 490) {
    g = (W - 440) / 50, b = 1;
  } else if (W >= 490 && W < 510) {
    g = 1, b = -(W - 510) / 20;
  } else if (W >= 510 && W < 580) {
    r = (W - 510) / 70, g = 1;
  } else if (W >= 580 && W < 645) {
    r = 1, g = -(W - 645) / 65;
  } else if (W >= 645 && W < 781) {
    r = 1;
  }
  R = SpectrumIntensity(ToSingle(r));
  G = SpectrumIntensity(ToSingle(g));
  B = SpectrumIntensity(ToSingle(b));
}

int32_t RandomInteger(int32_t Range) {
  if (Range <= 0) return 0;
  return std::uniform_int_distribution<int32_t>(0, Range - 1)(Generator());
}

float RandomFloat() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(Generator()); }

void SeedRandom(uint32_t Seed) { Generator().seed(Seed); }

uint32_t RandomLightColor() {
  const uint32_t r = 30 + RandomInteger(225);
  const uint32_t g = 30 + RandomInteger(225);
  const uint32_t b = 30 + RandomInteger(225);
  return r | (g << 8) | (b << 16);
}

double GridSpacing(double Value) {
  const long double Range = std::max<long double>(std::fabs(Value), 1e-6L);
  // The program divides by 2.30258 where it means ln 10, here as in AutoDecimals.
  long double Step = std::pow(10.0L, std::nearbyint(std::log(Range) / 2.30258L - 1));
  while (Range / Step < 5) Step /= 2;
  while (Range / Step > 20) Step *= 2;
  if (Range / 1000 > Step) Step = Range / 1000;
  return static_cast<double>(Step);
}

// ---- Numbers and texts ---------------------------------------------------------------

int32_t AutoDecimals(double Value) {
  const double magnitude = std::fabs(Value) >= 1e-6 ? std::fabs(Value) : 1e-6;
  const double decimals = 4 - std::trunc(std::log(magnitude) / 2.30258);
  return static_cast<int32_t>(std::clamp(decimals, 0.0, 3.0));
}

std::string FormatFloatPrecision(double Value, int32_t Precision, int32_t Decimals) {
  return FixedText(Value, Precision, Decimals);
}

void FormatFloatFixed(int32_t Decimals, std::string& Text, double Value) {
  Text = FixedText(Value, 15, Decimals == -1 ? AutoDecimals(Value) : Decimals);
}

std::string FormatFloatFixed(int32_t Decimals, double Value) {
  std::string text;
  FormatFloatFixed(Decimals, text, Value);
  return text;
}

void FormatFloatTrimmed(int32_t Decimals, std::string& Text, double Value) {
  Text = FixedText(Value, 10, Decimals);
  // Only the decimals of a plain fixed-point text may go: never the zeros of an
  // integer part or of an exponent.
  if (Text.find('.') == std::string::npos || Text.find('E') != std::string::npos) return;
  while (Text.back() == '0') Text.pop_back();
  if (Text.back() == '.') Text += '0';
}

std::string FormatFloatTrimmed(int32_t Decimals, double Value) {
  std::string text;
  FormatFloatTrimmed(Decimals, text, Value);
  return text;
}

void FormatFloatRight(int32_t Decimals, int32_t Width, std::string& Text, double Value) {
  Text = FixedText(Value, 10, Decimals == -1 ? AutoDecimals(Value) : Decimals);
  if (static_cast<int32_t>(Text.size()) < Width) Text.insert(0, Width - Text.size(), ' ');
}

std::string PadRight(const std::string& Text, int32_t Length) {
  std::string result = Text;
  if (static_cast<int32_t>(result.size()) < Length) result.append(Length - result.size(), ' ');
  return result;
}

void FormatFeetInches(TVeskUnitSystem UnitSystem, std::string& Text, float Value) {
  if (UnitSystem != usImperial) {
    Text = FixedText(std::nearbyint(static_cast<double>(Value) * 1000), 18, 0);
    return;
  }
  double feet = std::trunc(static_cast<double>(Value));
  std::string inches = FixedText(std::fabs(static_cast<double>(Value) - feet) * 12, 15, 1);
  // 11.95 inches and more show as a whole foot more, not as 12.0 inches.
  if (inches == "12.0") {
    feet += Value < 0 ? -1 : 1;
    inches = "0.0";
  }
  Text = (feet == 0 && Value < 0 ? "-" : "") + FixedText(feet, 18, 0) + "' " + inches + "''";
}

void SplitString(char Separator, const std::string& Text, TVeskStringArray& Parts, int32_t& Count) {
  Parts.clear();
  std::string rest = Text;
  for (size_t cut = rest.find(Separator); cut != std::string::npos; cut = rest.find(Separator)) {
    if (cut > 0) Parts.push_back(rest.substr(0, cut));
    rest.erase(0, cut + 1);
    if (Separator == ' ') rest = std::string(Trimmed(rest));
  }
  if (!rest.empty()) Parts.push_back(rest);
  Count = static_cast<int32_t>(Parts.size());
}

float ReadFloatFromLine(int32_t LineNumber, std::string& Line) {
  size_t start = 0;
  while (start < Line.size() && IsBlank(Line[start])) ++start;
  Line.erase(0, start);
  const size_t comma = Line.find(',');
  if (comma != std::string::npos) {
    const size_t point = Line.find('.');
    if (point == std::string::npos || point > comma) Line[comma] = '.';
  }
  size_t end = 0;
  while (end < Line.size() && !IsBlank(Line[end])) ++end;
  const std::string token = Line.substr(0, end);
  Line.erase(0, end < Line.size() ? end + 1 : end);
  float value = 0;
  if (!TryTextToFloat(token, value))
    throw EConvertError("Invalid floating point value in linenr. " + std::to_string(static_cast<int64_t>(LineNumber) + 1));
  return value;
}

bool TryTextToFloat(std::string_view Text, float& Value) {
  const std::string_view text = WithoutPlus(Trimmed(Text));
  double parsed = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed, std::chars_format::general);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return false;
  if (!std::isfinite(parsed) || std::fabs(parsed) > FLT_MAX) return false;
  Value = static_cast<float>(parsed);
  return true;
}

float TextToFloat(const std::string& Text) {
  float Value = 0;
  if (!TryTextToFloat(Text, Value)) throw EConvertError("'" + Text + "' is not a valid floating point value");
  return Value;
}

bool TryTextToInteger(std::string_view Text, int32_t& Value) {
  const std::string_view text = WithoutPlus(Trimmed(Text));
  int32_t parsed = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed, 10);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return false;
  Value = parsed;
  return true;
}
