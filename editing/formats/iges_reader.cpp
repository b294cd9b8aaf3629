/*
 * Reads an IGES file from memory and keeps its rational B-spline curves (entity 126) as knots,
 * weights and control points in model units. LoadFromBytes sorts the records by section, takes
 * delimiters and unit from the global section and then walks the directory, where each curve entry
 * leads to its parameter records. The order matters: the delimiters are needed to find the unit,
 * and the unit to scale the points. Records are views into the list's own copy of the bytes.
 * Points on a curve are evaluated on demand, after its knots have been mapped to 0 .. 1.
 */
#include "editing/formats/iges_reader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "foundation/geometry_utils.h"
#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"

namespace {

constexpr size_t RecordLength = 80;
constexpr size_t DataColumns = 72;
// The rest of a parameter record's 72 columns refers back to the directory entry and must not be
// parsed as data.
constexpr size_t ParameterColumns = 65;
constexpr size_t SectionColumn = 72;  // 0-based: column 73
constexpr int32_t ParameterSpaceUse = 5;
constexpr int UnitFlagParameter = 14;
constexpr int UnitNameParameter = 15;

// Keys for messages that are shown once per load, so a damaged file does not open a dialog for
// each bad record.
enum TIGESMessage { imInvalidCharacter, imInvalidCurve };

// Control characters count as blanks. The cast keeps bytes above 127 from being negative and so
// from passing as blanks.
bool IsBlank(char C) { return static_cast<unsigned char>(C) <= ' '; }

char Upper(char C) { return C >= 'a' && C <= 'z' ? static_cast<char>(C - 'a' + 'A') : C; }

// ---- units ----

// A unit of the table of the global section, in metres (for a metric model) and,
// when it is an imperial unit, in feet (for an imperial model, so that its numbers
// stay exact). A metric unit becomes feet by the program's own foot.
struct TIGESUnit {
  int32_t Flag;
  const char* Name;
  const char* OtherName;
  long double Metres;
  long double Feet;  // 0 for a metric unit
};

constexpr TIGESUnit IGESUnits[] = {
    {1, "IN", "INCH", 0.0254L, 1.0L / 12},      {2, "MM", "", 0.001L, 0},
    {4, "FT", "", 0.3048L, 1},                  {5, "MI", "", 1609.344L, 5280},
    {6, "M", "", 1, 0},                         {7, "KM", "", 1000, 0},
    {8, "MIL", "", 2.54e-5L, 1.0L / 12000},     {9, "UM", "", 1e-6L, 0},
    {10, "CM", "", 0.01L, 0},                   {11, "UIN", "", 2.54e-8L, 1.0L / 12e6L},
};
// The flag that lets the unit's name say which unit it is.
constexpr int32_t NamedUnitFlag = 3;

const TIGESUnit* FindUnit(std::string_view FlagText, std::string_view Name) {
  int32_t Flag = 0;
  // A null result means an unknown unit, for which ReadUnits leaves the numbers unscaled.
  if (!TryTextToInteger(FlagText, Flag)) return nullptr;
  const std::string Key = UpperCase(Trimmed(Name));
  for (const TIGESUnit& Unit : IGESUnits) {
    // The name matters for flag 3 only. With any other flag it is ignored, even if it contradicts
    // the flag.
    if (Flag == NamedUnitFlag ? (Key == Unit.Name || Key == Unit.OtherName) : Flag == Unit.Flag) return &Unit;
  }
  return nullptr;
}

long double ModelUnitsPer(const TIGESUnit& Unit, TVeskUnitSystem Model) {
  if (Model == usMetric) return Unit.Metres;
  // An inch has its own value in feet, so 12 inches become 1 foot without a detour through metres,
  // while a millimetre becomes 0.001 / MetresPerFoot.
  return Unit.Feet > 0 ? Unit.Feet : Unit.Metres / MetresPerFoot;
}

// ---- directory ----

// Positions From .. To (1-based) of a directory entry: 1-72 in its first record,
// 73-144 in its second. Columns a short line left out are blanks.
std::string_view EntryField(const TVeskIGESList::TRecord& First, const TVeskIGESList::TRecord& Second, size_t From,
                            size_t To) {
  const TVeskIGESList::TRecord& Record = From > DataColumns ? Second : First;
  const size_t Offset = From > DataColumns ? DataColumns : 0;
  // Positions 89 to 96 lie in the second record: 89 - 1 - 72 = 16 is the zero-based start there. A
  // field must not straddle the two records.
  const size_t Start = From - 1 - Offset;
  if (Start >= Record.Text.size()) return {};
  return Record.Text.substr(Start, To - From + 1);
}

// A malformed number is 0 (for the entity type: an entity that is skipped).
int32_t EntryInteger(std::string_view Field) {
  int32_t Value = 0;
  const std::string_view Text = Trimmed(Field);
  if (Text.empty() || !TryTextToInteger(Text, Value)) return 0;
  return Value;
}

TVeskIGESEntityData DirectoryEntry(const TVeskIGESList::TRecord& First, const TVeskIGESList::TRecord& Second) {
  TVeskIGESEntityData Data;
  Data.EntityType = EntryInteger(EntryField(First, Second, 1, 8));
  Data.ParameterData = EntryInteger(EntryField(First, Second, 9, 16));
  // The third pair of digits of the status number. The value 5 marks geometry in parameter space,
  // which ReadDirectory passes over.
  Data.EntityUse = EntryInteger(EntryField(First, Second, 69, 70));
  Data.Color = EntryInteger(EntryField(First, Second, 89, 96));
  Data.ParameterLineCount = EntryInteger(EntryField(First, Second, 97, 104));
  Data.EntityLabel = std::string(Trimmed(EntryField(First, Second, 129, 136)));
  // The line in the text file, kept for messages.
  Data.Line = First.Line;
  return Data;
}

}  // namespace

// ---- parameters ----------------------------------------------------------------------------------

std::string_view TVeskIGESParameters::NextParameter() {
  // Splits at delimiters alone, without regard to the lengths of Hollerith strings;
  // NextGlobalParameter does respect them. At the end of the text it returns an empty parameter,
  // and a last one without a delimiter comes back untrimmed.
  if (AtEnd()) return {};
  const size_t End = FText.find(FDelimiter, FPosition);
  if (End == std::string_view::npos) {
    const std::string_view Rest = FText.substr(FPosition);
    FPosition = FText.size();
    return Rest;
  }
  const std::string_view Parameter = Trimmed(FText.substr(FPosition, End - FPosition));
  FPosition = End + 1;
  return Parameter;
}

std::string_view TVeskIGESParameters::ReadString() {
  const std::string_view Parameter = NextParameter();
  // Takes what follows the first H, so "1H;" gives ";". Without an H the parameter is returned as
  // it is.
  const size_t H = Parameter.find('H');
  return H == std::string_view::npos ? Parameter : Parameter.substr(H + 1);
}

bool TVeskIGESParameters::ReadInteger(int32_t& Value) {
  const std::string_view Parameter = Trimmed(NextParameter());
  // An omitted parameter stands for 0. Reading past the end looks the same, which is why LoadData
  // counts the parameters before it reads them.
  if (Parameter.empty()) {
    Value = 0;
    return true;
  }
  return TryTextToInteger(Parameter, Value);
}

bool TVeskIGESParameters::ReadFloat(float& Value) {
  const std::string_view Parameter = Trimmed(NextParameter());
  if (Parameter.empty()) {
    Value = 0;
    return true;
  }
  if (TryTextToFloat(Parameter, Value)) return true;
  // Fortran writes double precision exponents with a D. "1.5D2" is retried as "1.5E2" and gives
  // 150.
  const size_t D = Parameter.find_first_of("Dd");
  if (D == std::string_view::npos) return false;
  std::string Exponent(Parameter);
  Exponent[D] = 'E';
  return TryTextToFloat(Exponent, Value);
}

int64_t TVeskIGESParameters::CountLeft() const {
  if (AtEnd()) return 0;
  // Parameters are separated by delimiters, so "1,2,3" with two of them has 3 left.
  return 1 + std::count(FText.begin() + static_cast<std::ptrdiff_t>(FPosition), FText.end(), FDelimiter);
}

// Reads one parameter of the global section, where strings may contain the delimiters themselves.
// In "3Ha,b," the count 3 makes the value "a,b" instead of ending it at the first comma.
std::string_view TVeskIGESParameters::NextGlobalParameter(char RecordDelimiter) {
  while (!AtEnd() && IsBlank(FText[FPosition])) ++FPosition;
  if (FEnded || AtEnd()) return {};
  const size_t Start = FPosition;
  size_t Digits = Start;
  while (Digits < FText.size() && FText[Digits] >= '0' && FText[Digits] <= '9') ++Digits;
  const bool Hollerith = Digits > Start && Digits < FText.size() && Upper(FText[Digits]) == 'H';
  if (Hollerith) {
    size_t Length = 0;
    // Capped at the text's size in every step, so a long run of digits cannot overflow and the
    // position below stays within the text.
    for (size_t i = Start; i < Digits; ++i) Length = std::min(FText.size(), Length * 10 + (FText[i] - '0'));
    FPosition = std::min(FText.size(), Digits + 1 + Length);
  }
  const char Ends[] = {FDelimiter, RecordDelimiter};
  // For a string the search begins behind its last character, for another value at its start.
  const size_t End = FText.find_first_of(std::string_view(Ends, 2), FPosition);
  const std::string_view Value =
      Hollerith ? FText.substr(Digits + 1, FPosition - Digits - 1) : Trimmed(FText.substr(Start, End - Start));
  // Once the record delimiter or the end of the text is met, later calls return empty values, so
  // missing trailing parameters come out empty instead of being read from what follows.
  FEnded = End == std::string_view::npos || FText[End] == RecordDelimiter;
  FPosition = FEnded && End == std::string_view::npos ? FText.size() : End + 1;
  return Value;
}

// ---- entities --------------------------------------------------------------------------------------

std::string TVeskIGESEntity::GetParameterText(int64_t First, int64_t Last) const {
  return FOwner.ParameterText(First, Last);
}

void TVeskIgesEntity_126::Clear() {
  FCount = 0;
  FDegree = 0;
  FKnots.clear();
  FControlPoints.clear();
  FWeights.clear();
  FNormalized = false;
}

TVeskIGESEntity::TLoadResult TVeskIgesEntity_126::LoadData(const TVeskIGESEntityData& Entry) {
  // The curve is emptied first and its fields are filled only after the whole entry has passed, so
  // an invalid or skipped entry leaves no half-read geometry behind.
  Clear();
  Data = Entry;
  // The directory gives the first record, counted from 1, and the number of records: start 5 with
  // 3 records means 5 to 7. The sum is formed in 64 bits because both numbers come from the file.
  const std::string Text =
      GetParameterText(Entry.ParameterData, static_cast<int64_t>(Entry.ParameterData) + Entry.ParameterLineCount - 1);
  TVeskIGESParameters Parameters(Text, GetOwner().GetParameterDelimiter());
  int32_t Type = 0, K = 0, M = 0;
  // The parameters repeat the entity type, followed by the upper index K of the control points and
  // the degree M. INT32_MAX is refused for K because the number of points, K + 1, must fit FCount.
  if (!Parameters.ReadInteger(Type) || Type != 126 || !Parameters.ReadInteger(K) || !Parameters.ReadInteger(M) ||
      K < 0 || M < 0 || K == INT32_MAX)
    return lrInvalid;
  const int64_t Count = static_cast<int64_t>(K) + 1;
  // K = 3 and M = 3 mean 4 points and 4 + 3 + 1 = 8 knots. The check below then asks for 4 + 8 +
  // 16 = 28 parameters, the last 16 being 4 weights and 12 coordinates.
  const int64_t KnotCount = Count + M + 1;
  // Four properties, the knots, the weights and the control points must all be
  // there before anything is allocated.
  if (Parameters.CountLeft() < 4 + KnotCount + 4 * Count) return lrInvalid;
  // The property flags are passed over. The weights are used even when the curve is declared
  // polynomial.
  for (int i = 0; i < 4; ++i) Parameters.NextParameter();

  std::vector<float> Knots(static_cast<size_t>(KnotCount));
  // Knots must not decrease, since the binary search in FindSpan relies on their order.
  for (size_t i = 0; i < Knots.size(); ++i)
    if (!Parameters.ReadFloat(Knots[i]) || (i > 0 && Knots[i] < Knots[i - 1])) return lrInvalid;
  // Weights must be positive so that the sum GetPoint divides by does not cancel out. The negated
  // comparison also refuses a NaN.
  std::vector<float> Weights(static_cast<size_t>(Count));
  for (float& Weight : Weights)
    if (!Parameters.ReadFloat(Weight) || !(Weight > 0)) return lrInvalid;
  std::vector<T3DCoordinate> Points(static_cast<size_t>(Count));
  const long double Scale = GetOwner().GetUnitScale();
  for (T3DCoordinate& P : Points) {
    for (float* Axis : {&P.X, &P.Y, &P.Z}) {
      float Value = 0;
      if (!Parameters.ReadFloat(Value)) return lrInvalid;
      const long double Converted = Value * Scale;
      // Checked after scaling and before narrowing to float, so the limit applies to model units.
      // NaN and infinity fail this comparison as well.
      if (!(std::fabs(Converted) <= MaxImportedCoordinate)) return lrInvalid;
      *Axis = static_cast<float>(Converted);
    }
  }

  // A curve without length in its parameter is nothing to draw; one whose degree
  // is out of range is left for NormalizeKnots to refuse.
  const int64_t Degree = Count < static_cast<int64_t>(M) + 1 ? Count - 1 : M;
  // The degree is lowered here by the same rule as in NormalizeKnots, and the two must stay in
  // step. Two points with M = 3 count as degree 1 and use 2 + 1 + 1 = 4 of the 6 knots read. If
  // those are all equal, the entry is skipped without a message.
  if (Degree >= 1 && Degree <= MaxIGESDegree) {
    const auto Used = Knots.begin() + static_cast<std::ptrdiff_t>(Count + Degree + 1);
    if (*std::min_element(Knots.begin(), Used) == *std::max_element(Knots.begin(), Used)) return lrSkipped;
  }
  FCount = static_cast<int32_t>(Count);
  FDegree = M;
  FKnots = std::move(Knots);
  FWeights = std::move(Weights);
  FControlPoints = std::move(Points);
  return lrLoaded;
}

void TVeskIgesEntity_126::NormalizeKnots() {
  // A degree p needs at least p + 1 points, so a curve with fewer gets the highest degree its
  // points allow.
  if (FCount < static_cast<int64_t>(FDegree) + 1) FDegree = FCount - 1;
  if (FDegree < 1 || FDegree > MaxIGESDegree) throw EImportError("Invalid degree.");
  const auto Used = FKnots.begin() + (static_cast<std::ptrdiff_t>(FCount) + FDegree + 1);
  const long double Smallest = *std::min_element(FKnots.begin(), Used);
  const long double Range = *std::max_element(FKnots.begin(), Used) - Smallest;
  // For degree 1 and 3 points, the knots 2, 2, 4, 6, 6 become 0, 0, 0.5, 1, 1. The clamp removes
  // rounding beyond the ends. Knots after Used keep their old values, as the evaluation does not
  // reach them.
  for (auto Knot = FKnots.begin(); Knot != Used; ++Knot)
    *Knot = Range > 0 ? static_cast<float>(std::clamp((*Knot - Smallest) / Range, 0.0L, 1.0L)) : 0.0f;
  FNormalized = true;
}

// Finds the knot interval that contains U. The result lies between FDegree and n - 1, so the
// FDegree + 1 control points ending at that index exist. With degree 3, 5 points and knots 0, 0,
// 0, 0, 0.5, 1, 1, 1, 1, U = 0.2 gives 3 and U = 0.7 gives 4.
int32_t TVeskIgesEntity_126::FindSpan(long double U) const {
  const int32_t n = FCount;
  // Also puts the end of the curve, U = 1, into the last interval, where a plain search would find
  // no knot above it.
  if (U >= FKnots[static_cast<size_t>(n - 1)]) return n - 1;
  if (U <= FKnots[static_cast<size_t>(FDegree)]) return FDegree;
  // Knots[Low] <= U < Knots[High] throughout.
  int32_t Low = FDegree, High = n;
  while (High - Low > 1) {
    const int32_t Mid = (Low + High) / 2;
    if (U < FKnots[static_cast<size_t>(Mid)])
      High = Mid;
    else
      Low = Mid;
  }
  return Low;
}

// The Cox-de Boor recurrence, raising the degree by one in each round of the outer loop. The
// result holds the influence of the control points Span - p to Span. For degree 1 between the
// knots 0 and 1, U = 0.25 gives 0.75 and 0.25.
std::vector<long double> TVeskIgesEntity_126::BasisFunctions(int32_t Span, long double U) const {
  const size_t p = static_cast<size_t>(FDegree);
  const size_t i = static_cast<size_t>(Span);
  std::vector<long double> N(p + 1), Left(p + 1), Right(p + 1);
  N[0] = 1;
  for (size_t j = 1; j <= p; ++j) {
    Left[j] = U - FKnots[i + 1 - j];
    Right[j] = FKnots[i + j] - U;
    long double Saved = 0;
    for (size_t r = 0; r < j; ++r) {
      const long double Denominator = Right[r + 1] + Left[j - r];
      // Repeated knots can make the denominator 0; the term then counts as 0 by convention.
      const long double T = Denominator != 0 ? N[r] / Denominator : 0;
      N[r] = Saved + Right[r + 1] * T;
      // Carries the share of the next function over to the next round, because N is updated in
      // place.
      Saved = Left[j - r] * T;
    }
    N[j] = Saved;
  }
  return N;
}

T3DCoordinate TVeskIgesEntity_126::GetPoint(long double U) {
  // A curve that was cleared or never loaded gives the origin instead of indexing empty arrays.
  if (FCount < 2) return T3DCoordinate{0, 0, 0};
  // Done at the first evaluation, so an unusable degree shows up here as an EImportError and not
  // during loading.
  if (!FNormalized) NormalizeKnots();
  // A NaN is replaced first, because clamp would let it through and FindSpan could not place it.
  U = std::isnan(U) ? 0 : std::clamp(U, 0.0L, 1.0L);
  const int32_t Span = FindSpan(U);
  const std::vector<long double> N = BasisFunctions(Span, U);
  long double X = 0, Y = 0, Z = 0, Sum = 0;
  for (int32_t j = 0; j <= FDegree; ++j) {
    const size_t Index = static_cast<size_t>(Span - FDegree + j);
    const long double Weighted = N[static_cast<size_t>(j)] * FWeights[Index];
    const T3DCoordinate& P = FControlPoints[Index];
    X += Weighted * P.X;
    Y += Weighted * P.Y;
    Z += Weighted * P.Z;
    Sum += Weighted;
  }
  // Dividing by the summed weights makes the curve rational. With equal weights they cancel out
  // and a plain B-spline remains.
  if (Sum != 0) {
    X /= Sum;
    Y /= Sum;
    Z /= Sum;
  }
  return T3DCoordinate{static_cast<float>(X), static_cast<float>(Y), static_cast<float>(Z)};
}

// ---- the list --------------------------------------------------------------------------------------

TVeskIGESList::TVeskIGESList() { Clear(); }

TVeskIGESList::~TVeskIGESList() = default;

// Also gives a new list its defaults. The record lists are emptied along with the bytes they point
// into. ModelUnits is not reset, so the caller's choice survives a load.
void TVeskIGESList::Clear() {
  FEntities.clear();
  for (std::vector<TRecord>* Section : {&FStart, &FGlobal, &FDirectory, &FParameter, &FTerminate}) Section->clear();
  FParameterRead.clear();
  FBytes.clear();
  FParameterDelimiter = ',';
  FRecordDelimiter = ';';
  FUnitScale = 1;
  FMessages = TOnceMessages();
}

TVeskIGESEntity* TVeskIGESList::GetEntity(int32_t Index) const {
  // The list keeps ownership, so the pointer is valid until the next Clear or load.
  return Index >= 0 && Index < Count() ? FEntities[static_cast<size_t>(Index)].get() : nullptr;
}

bool TVeskIGESList::ReadFile(const std::string& FileName, std::string& Bytes) {
  std::error_code Error;
  if (!std::filesystem::exists(FileName, Error)) {
    ShowMessageDialog("File " + FileName + " does not exist.", mtError, {mbOK});
    return false;
  }
  if (!ReadFileBytes(FileName, Bytes)) {
    ShowMessageDialog("Could not acces " + FileName, mtError, {mbOK});
    return false;
  }
  return true;
}

void TVeskIGESList::LoadFromFile(const std::string& FileName) {
  std::string Bytes;
  // When the file cannot be read, the previous contents stay, because clearing happens in
  // LoadFromBytes.
  if (ReadFile(FileName, Bytes)) LoadFromBytes(Bytes);
}

void TVeskIGESList::LoadFromBytes(std::string_view Bytes) {
  Clear();
  // The bytes are copied before they are split, since the records refer to this copy long after
  // the caller's buffer may be gone.
  FBytes.assign(Bytes);
  SplitRecords();
  if (FGlobal.empty()) return;
  // The global section as the standard joins it: its records' 72 columns in a row.
  std::string Global;
  // Short records are padded to full width, so that a string running from one record into the next
  // keeps its blanks and its counted length.
  for (const TRecord& Record : FGlobal) Global += std::string(Record.Text).append(DataColumns - Record.Text.size(), ' ');
  const std::string_view Text = Trimmed(Global);
  size_t Position = 0;
  if (!ReadDelimiters(Text, Position)) {
    ShowMessageDialog("Invalid parameter delimiter!", mtError, {mbOK});
    return;
  }
  ReadUnits(Text, Position);
  ReadDirectory();
}

void TVeskIGESList::SplitRecords() {
  const std::vector<std::string_view> Lines = SplitLines(FBytes);
  for (size_t i = 0; i < Lines.size(); ++i) {
    const int32_t LineNumber = static_cast<int32_t>(std::min<size_t>(i + 1, INT32_MAX));
    // A line longer than 80 characters is cut into several records, which covers files without
    // line breaks. A line of 200 characters yields records at 0, 80 and 160, all with the same
    // line number.
    for (size_t Offset = 0; Offset < Lines[i].size(); Offset += RecordLength) {
      const std::string_view Record = Lines[i].substr(Offset, RecordLength);
      // A record that does not reach column 73 has no section letter and is treated like one with
      // an unknown letter. Lower case is accepted.
      const char Letter = Record.size() > SectionColumn ? Upper(Record[SectionColumn]) : ' ';
      std::vector<TRecord>* Section = Letter == 'S'   ? &FStart
                                      : Letter == 'G' ? &FGlobal
                                      : Letter == 'D' ? &FDirectory
                                      : Letter == 'P' ? &FParameter
                                      : Letter == 'T' ? &FTerminate
                                                      : nullptr;
      if (Section)
        Section->push_back(TRecord{Record.substr(0, DataColumns), LineNumber});
      else if (FMessages.First(imInvalidCharacter))
        ShowMessageDialog(Userstring(411) + " " + std::to_string(LineNumber), mtError, {mbOK});
    }
  }
  // One flag per parameter record, used by ParameterText to hand out each record once.
  FParameterRead.assign(FParameter.size(), false);
}

// The first parameter is the parameter delimiter (empty: ","), the second the
// record delimiter (empty: ";").
bool TVeskIGESList::ReadDelimiters(std::string_view Global, size_t& Position) {
  if (Global.empty()) return false;
  if (Global[0] == ',') {
    FParameterDelimiter = ',';
    Position = 1;
  } else if (Global[0] == '1' && Global.size() >= 4) {
    // In "1H|" followed by "|", index 2 is the delimiter itself and index 3 the one that ends this
    // parameter, so reading goes on at 4.
    FParameterDelimiter = Global[2];
    Position = 4;
  } else {
    return false;
  }
  if (Position < Global.size() && Global[Position] == ',') {
    FRecordDelimiter = ';';
    ++Position;
    return true;
  }
  TVeskIGESParameters Parameters(Global.substr(Position), FParameterDelimiter);
  const std::string_view Delimiter = Parameters.ReadString();
  FRecordDelimiter = Delimiter.empty() ? ';' : Delimiter[0];
  // Turns the unread remainder back into an offset in the whole global section, where ReadUnits
  // continues.
  Position = Global.size() - Parameters.Rest().size();
  return true;
}

void TVeskIGESList::ReadUnits(std::string_view Global, size_t Position) {
  TVeskIGESParameters Parameters(Global.substr(Position), FParameterDelimiter);
  std::string_view Flag, Name;
  // Counting starts at 3 because the two delimiters have been consumed. The parameters before the
  // unit must be read in turn, since they vary in length.
  for (int Number = 3; Number <= UnitNameParameter; ++Number) {
    const std::string_view Value = Parameters.NextGlobalParameter(FRecordDelimiter);
    if (Number == UnitFlagParameter) Flag = Value;
    if (Number == UnitNameParameter) Name = Value;
  }
  const TIGESUnit* Unit = FindUnit(Flag, Name);
  FUnitScale = Unit ? ModelUnitsPer(*Unit, ModelUnits) : 1;
}

void TVeskIGESList::ReadDirectory() {
  // An entry takes two records, and an odd one at the end is ignored.
  for (size_t i = 0; i + 1 < FDirectory.size(); i += 2) {
    const TVeskIGESEntityData Entry = DirectoryEntry(FDirectory[i], FDirectory[i + 1]);
    if (Entry.EntityType != 126 || Entry.EntityUse == ParameterSpaceUse) continue;
    auto Curve = std::make_unique<TVeskIgesEntity_126>(*this);
    // A curve joins the list only when it has loaded. An invalid one is reported and the loop goes
    // on, so one bad entry does not cost the others.
    switch (Curve->LoadData(Entry)) {
      case TVeskIGESEntity::lrLoaded:
        FEntities.push_back(std::move(Curve));
        break;
      case TVeskIGESEntity::lrInvalid:
        if (FMessages.First(imInvalidCurve))
          ShowMessageDialog("Invalid curve in line " + std::to_string(Entry.Line), mtError, {mbOK});
        break;
      case TVeskIGESEntity::lrSkipped:
        break;
    }
  }
}

std::string TVeskIGESList::ParameterText(int64_t First, int64_t Last) {
  // A range reaching outside the section is cut to the records that exist, and one entirely
  // outside gives an empty text.
  First = std::max<int64_t>(First, 1);
  Last = std::min<int64_t>(Last, static_cast<int64_t>(FParameter.size()));
  if (First > Last) return {};
  const auto Begin = FParameterRead.begin() + (First - 1), End = FParameterRead.begin() + Last;
  // A record that has been handed out is not given again, which bounds the work when many entries
  // point at the same records. LoadData finds no entity type in the empty text and reports the
  // entry as invalid.
  if (std::find(Begin, End, true) != End) return {};
  std::fill(Begin, End, true);
  std::string Text;
  for (int64_t i = First - 1; i < Last; ++i)
    Text += Trimmed(FParameter[static_cast<size_t>(i)].Text.substr(0, ParameterColumns));
  // The closing record delimiter would otherwise stick to the last number and make it unreadable.
  if (!Text.empty() && Text.back() == FRecordDelimiter) Text.pop_back();
  return Text;
}
