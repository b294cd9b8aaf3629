#pragma once
// Stand-alone geometric and numeric helpers: splitting triangles by planes,
// segment crossings, table interpolation, float ranges, DXF colour indexes,
// spectrum colours, number and text conversion, and the pixel distance used for
// picking. Every number routine reads and writes "." as the decimal point whatever
// the C or Qt locale is.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/unit_conversion.h"
#include "foundation/vector_math.h"

using TFloatGrid = std::vector<TFloatArray>;  // a table of rows
using TVeskStringArray = std::vector<std::string>;

// Raised by ReadFloatFromLine for a token that is no number; the text names the line.
class EConvertError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// ---- Triangles and planes ----------------------------------------------------------

// Splits triangle P1 P2 P3 by the signed plane distances of its corners into the
// polygon behind the plane (distance <= 0) and the one in front (>= 0); a corner on
// the plane belongs to both and a triangle lying in the plane goes to the back.
// Both polygons keep the triangle's winding. The arrays always hold exactly Count
// points.
void SplitTriangleByDistances(const T3DCoordinate& P1, const T3DCoordinate& P2, const T3DCoordinate& P3,
                              double d1, double d2, double d3, TVeskCoordinateArray& Back, int& BackCount,
                              TVeskCoordinateArray& Front, int& FrontCount);
void SplitTriangleByPlane(const T3DCoordinate& P1, const T3DCoordinate& P2, const T3DCoordinate& P3,
                          const TVeskPlane& Plane, TVeskCoordinateArray& Back, int& BackCount,
                          TVeskCoordinateArray& Front, int& FrontCount);

// ---- Segments ----------------------------------------------------------------------

// True when the segments P1P2 and P3P4 cross strictly inside both of them: a
// crossing at or very near an end of either is not reported (Output is still
// filled). Parallel and collinear segments give false with Output (0, 0).
bool SegmentIntersection2D(const T2DCoordinate& P1, const T2DCoordinate& P2, const T2DCoordinate& P3,
                           const T2DCoordinate& P4, T2DCoordinate& Output);
bool IntersectSegments2D(float X1, float Y1, float X2, float Y2, float X3, float Y3, float X4, float Y4,
                         T2DCoordinate& Output);
// The point of closest approach of the segments P1P2 and P3P4, taken as their
// intersection (skew segments "intersect" where they pass closest). Output is only
// written when the result is true.
bool SegmentIntersection3D(const T3DCoordinate& P1, const T3DCoordinate& P2, const T3DCoordinate& P3,
                           const T3DCoordinate& P4, T3DCoordinate& Output);

// The size of the screen in pixels, which limits what picking considers. The
// platform tells it at start-up; until then a common desktop size is assumed.
void SetScreenSize(int32_t Width, int32_t Height);
int32_t ScreenWidth();
int32_t ScreenHeight();

// Pixel distance from (X, Y) to the screen segment A B, or 1e6 when the segment,
// or the foot of the point on it, lies off the screen. T receives the parameter of
// the foot along A B (untouched when A = B or the segment is off the screen).
float ScreenDistanceToSegment(int32_t AX, int32_t AY, int32_t BX, int32_t BY, int32_t X, int32_t Y,
                              float& T);

// ---- Tables and float lists --------------------------------------------------------

// Linear interpolation in a table whose first column is the key: the first pair
// of successive rows whose keys bracket Value gives every column of Output (the key
// column too). False, with Output unchanged, when no pair brackets Value; a table
// whose rows differ in length (or have no key) is reported as an error.
bool InterpolateTable(const TFloatGrid& Table, TFloatArray& Output, float Value);

// Never more values than this come out of BuildFloatRange, whatever MaxCount says.
inline constexpr int32_t FloatRangeLimit = 1000000;
// Start, Start + Step, ... up to End (End itself included despite rounding); a
// single value Start when Step is not positive or End is not above Start. The
// range stops after MaxCount values (FloatRangeLimit when MaxCount <= 0), and
// where adding Step no longer changes the value.
void BuildFloatRange(float Start, float End, float Step, int32_t MaxCount, int32_t& Count,
                     TFloatArray& Values);
// Sorts the first Count values ascending and removes every value closer than 1e-5
// to the one kept before it; values beyond Count stay after the sorted part.
void SortFloatArray(TFloatArray& Values, int32_t& Count);

// The nice step of a range of size Value (taken as |Value|, at least 1e-6): a
// power of ten, halved or doubled until the range holds 5 to 20 steps, and never
// below a thousandth of the range. The grid of the developed plates and the axes
// of graphs use it.
double GridSpacing(double Value);

// ---- Colours -----------------------------------------------------------------------

// The colour of DXF colour index 0..255 (0x00BBGGRR); 0 for an index out of range.
uint32_t DxfColor(int32_t Index);
// The DXF colour index 1..255 closest to Color in RGB; black gives 7.
int32_t NearestDxfColorIndex(uint32_t Color);
// The colour at fraction F along the visible spectrum: 0 red, 1 violet.
void SpectrumColor(float F, uint8_t& R, uint8_t& G, uint8_t& B);
uint8_t SpectrumIntensity(float X);
// Each channel 30 .. 254, from the program's random generator.
uint32_t RandomLightColor();
// The program's random generator, seeded once from the clock: an integer
// 0 .. Range - 1 (0 when Range <= 0), and a float in [0, 1).
int32_t RandomInteger(int32_t Range);
float RandomFloat();
// Tests make the random sequence repeatable with a fixed seed.
void SeedRandom(uint32_t Seed);

// ---- Numbers and texts -------------------------------------------------------------

// The number of decimals that shows a value sensibly: 3 for small values, 0 from
// ten thousand on.
int32_t AutoDecimals(double Value);
// Fixed-point text of Value with at most Precision significant digits and Decimals
// decimals, ties rounded away from zero, no "-" before a value that shows as zero
// (the figures of labels, reports and side values).
std::string FormatFloatPrecision(double Value, int32_t Precision, int32_t Decimals);
// Fixed-point text of Value with 15 significant digits and Decimals decimals
// (-1: AutoDecimals).
void FormatFloatFixed(int32_t Decimals, std::string& Text, double Value);
std::string FormatFloatFixed(int32_t Decimals, double Value);
// Fixed-point text with 10 significant digits and Decimals decimals, trailing
// zeros removed but one kept after the point: 1.5 -> "1.5", 2 -> "2.0".
void FormatFloatTrimmed(int32_t Decimals, std::string& Text, double Value);
std::string FormatFloatTrimmed(int32_t Decimals, double Value);
// Fixed-point text with 10 significant digits (Decimals -1: AutoDecimals), blanks
// in front up to Width characters.
void FormatFloatRight(int32_t Decimals, int32_t Width, std::string& Text, double Value);
std::string PadRight(const std::string& Text, int32_t Length);
// A length as a dimension: imperial as feet and inches (5.5 -> 5' 6.0''), metric
// as whole millimetres.
void FormatFeetInches(TVeskUnitSystem UnitSystem, std::string& Text, float Value);

// Splits Text at every Separator, skipping empty parts; with a blank separator
// runs of blanks act as one. Parts holds exactly Count texts.
void SplitString(char Separator, const std::string& Text, TVeskStringArray& Parts, int32_t& Count);
// Takes the next number off the front of a text line (a decimal comma is accepted
// when no point comes before it) and removes it with the blank after it. Throws
// EConvertError naming LineNumber + 1 when the token is no number.
float ReadFloatFromLine(int32_t LineNumber, std::string& Line);
// Whole-text conversions with "." as the decimal point; Value is unchanged on
// failure. Surrounding blanks are allowed; infinities and NaN are refused.
bool TryTextToFloat(std::string_view Text, float& Value);
// The same, throwing EConvertError "'<Text>' is not a valid floating point value".
float TextToFloat(const std::string& Text);
bool TryTextToInteger(std::string_view Text, int32_t& Value);
