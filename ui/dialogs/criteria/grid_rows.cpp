/*
 * Describes, for a section and for each kind of criterion, the grid rows that show and edit its
 * parameters. CriteriaRowsOf picks one shared row object by the node's exact class; that object
 * holds no node data and reads and writes the node it is handed through a constant table of member
 * pointers. Row 0 is the node's description and the table follows from row 1. Numbers are
 * converted from the node's ValueUnits to its Units for display and back when typed. SetText,
 * Toggle and Choose all go through Accepts first, so a locked node or a row whose condition fails
 * stays as it is.
 */
#include "ui/dialogs/criteria/grid_rows.h"

#include <cmath>
#include <span>
#include <string>
#include <typeinfo>

#include "analysis/stability/comparison_operator.h"
#include "analysis/stability/criterion_section.h"
#include "analysis/stability/gz_criteria.h"
#include "analysis/stability/heeling_criteria.h"
#include "foundation/geometry_utils.h"
#include "foundation/unit_conversion.h"
#include "foundation/user_strings.h"

namespace {

// What a value is measured in: angles and the speed are the same in both unit
// systems; lengths, areas under the GZ curve, masses and pressures are held in
// the node's ValueUnits and shown in its Units.
enum TCriteriaUnit { cuNone, cuAngle, cuLength, cuGZArea, cuMass, cuAreaDensity, cuKnots };

// Used in both directions: Value passes ValueUnits to Units, SetText the reverse. Angles, knots
// and plain numbers fall to the default and come back as they were.
float Converted(TCriteriaUnit Unit, TVeskUnitSystem From, TVeskUnitSystem To, float Value) {
  switch (Unit) {
    case cuLength:
    // Radians are the same in both systems, so an area changes by the factor of a length, not by
    // its square.
    case cuGZArea: return ConvertLength(From, To, Value);  // the area is a length times a radian
    case cuMass: return ConvertMass(From, To, Value);
    case cuAreaDensity: return ConvertAreaDensity(From, To, Value);
    default: return Value;
  }
}

// Units is the system shown, not the one the value is held in. A row without a unit gets an empty
// text.
std::string UnitText(TCriteriaUnit Unit, TVeskUnitSystem Units) {
  switch (Unit) {
    case cuAngle: return AngleUnitText(Units);
    case cuLength: return LengthUnitText(Units);
    case cuGZArea: return GZAreaUnitText(Units);
    case cuMass: return MassUnitText(Units);
    case cuAreaDensity: return AreaDensityUnitText(Units);
    case cuKnots: return "knots";
    default: return {};
  }
}

// One row of a kind's table. Column 1 shows one of the fields; While is the row's
// own condition (a value is taken, a check box toggled, only while it holds).
template <class TKind>
struct TRowSpec {
  // The tables name these fields with designated initialisers, which must follow the order of
  // declaration, so moving a field here breaks the tables that set it. A row sets at most one of
  // the five member pointers and OutputUnits; a header sets none.
  int Label = 0;  // user text
  TCriteriaRowKind Kind = rkHeader;
  // A value row with neither Text nor Integer must set this one: SetText uses it without a further
  // test.
  float TKind::*Real = nullptr;
  int32_t TKind::*Integer = nullptr;
  bool TKind::*Flag = nullptr;
  TVeskComparisonOperator TKind::*Operator = nullptr;
  std::string TKind::*Text = nullptr;
  bool OutputUnits = false;  // the section's units, for everything below it
  // Used for Real fields only, and for the shown text only; the node keeps its full precision.
  int Decimals = 0;
  TCriteriaUnit Unit = cuNone;
  // Null means the row has no condition beyond the node being unlocked. It is a plain function
  // pointer, so the lambdas in the tables cannot capture anything and must decide from the node
  // alone.
  bool (*While)(const TKind&) = nullptr;
  bool Negated = false;  // the check box shows the flag's negation
  // Set on the check boxes whose flag is read by another row's While, since toggling them changes
  // what those other rows accept. Set it too when a new While reads a flag.
  bool Repaints = false;
};

// A span does not own its rows, so the table must outlive the object built on it; the tables below
// are constants that last as long as the program.
template <class TKind>
using TRowTable = std::span<const TRowSpec<TKind>>;

// The rows of one kind: row 0 and then its table.
template <class TKind>
class TKindRows final : public TCriteriaRows {
public:
  using TSpec = TRowSpec<TKind>;
  // Count: the kind's number of rows when it varies with the node.
  explicit TKindRows(TRowTable<TKind> Table, int (*Count)(const TKind&) = nullptr) : FTable(Table), FCount(Count) {}

  // The added one is row 0, which no table lists: the six entries of AngleOfMaxGZRows give 7 rows.
  // An FCount function must include row 0 in its answer as well.
  int Count(const TVeskCriterionBase& Node) const override {
    return FCount ? FCount(Of(Node)) : static_cast<int>(FTable.size()) + 1;
  }
  TCriteriaRowKind Kind(int Row) const override { return Row == 0 ? rkDescription : Spec(Row).Kind; }
  std::string Label(int Row) const override { return Userstring(Row == 0 ? 298 : Spec(Row).Label); }

  // The first source the row names decides the text. Headers and check boxes name none of them and
  // show an empty text; the tick comes from Checked.
  std::string Value(const TVeskCriterionBase& Node, int Row) const override {
    if (Row == 0) return Node.Description;
    const TSpec& S = Spec(Row);
    const TKind& K = Of(Node);
    if (S.Real) return FormatFloatFixed(S.Decimals, Converted(S.Unit, Node.GetValueUnits(), Node.GetUnits(), K.*S.Real));
    if (S.Integer) return std::to_string(K.*S.Integer);
    if (S.Text) return K.*S.Text;
    if (S.Operator) return ComparisonOperatorText(K.*S.Operator);
    if (S.OutputUnits) return Userstring(Node.GetUnits() == usMetric ? 602 : 603);
    return {};
  }

  std::string Unit(const TVeskCriterionBase& Node, int Row) const override {
    return Row == 0 ? std::string() : UnitText(Spec(Row).Unit, Node.GetUnits());
  }

  // Without Negated the tick is the flag itself. With it, a flag that is true gives true != true,
  // so the box is clear, and a false flag gives a ticked box. Rows without a flag are never
  // ticked.
  bool Checked(const TVeskCriterionBase& Node, int Row) const override {
    const TSpec& S = Spec(Row);
    return S.Flag && (Of(Node).*S.Flag != S.Negated);
  }

  // The one gate for changes, shared by SetText, Toggle and Choose. It refuses row 0, locked
  // nodes, headers and rows whose While does not hold at this moment, so the answer can change
  // after another row is toggled.
  bool Accepts(const TVeskCriterionBase& Node, int Row) const override {
    if (Row == 0 || Node.GetLocked()) return false;
    const TSpec& S = Spec(Row);
    return S.Kind != rkHeader && (!S.While || S.While(Of(Node)));
  }

  bool Repaints(int Row) const override { return Row > 0 && Spec(Row).Repaints; }

  // Tells three outcomes apart: erInvalid for text that is no usable number, erUnchanged when the
  // row takes no text or already holds the value, and erStored when the node was altered. The node
  // is written only in the last case.
  TCriteriaEditResult SetText(TVeskCriterionBase& Node, int Row, const std::string& Text) const override {
    if (!Accepts(Node, Row) || Kind(Row) != rkValue) return erUnchanged;
    const TSpec& S = Spec(Row);
    TKind& K = Of(Node);
    if (S.Text) return Store(K.*S.Text, Text);
    if (S.Integer) {
      int32_t Typed = 0;
      return TryTextToInteger(Text, Typed) ? Store(K.*S.Integer, Typed) : erInvalid;
    }
    float Typed = 0;
    // Compared as text, before any conversion: a held 1.23456 shown with three decimals reads
    // 1.235, and confirming that cell keeps 1.23456.
    if (!TryTextToFloat(Text, Typed)) return erInvalid;
    // Leaving a cell as it was must not round the held value to what it shows.
    if (Text == Value(Node, Row)) return erUnchanged;
    const float Held = Converted(S.Unit, Node.GetUnits(), Node.GetValueUnits(), Typed);
    // Tested after the conversion, so a number that overflows only when converted is refused along
    // with one that was infinite as typed.
    return std::isfinite(Held) ? Store(K.*S.Real, Held) : erInvalid;
  }

  // Flips the stored flag whether or not the row is negated; the tick flips with it either way.
  // False means that nothing changed.
  bool Toggle(TVeskCriterionBase& Node, int Row) const override {
    if (!Accepts(Node, Row) || !Spec(Row).Flag) return false;
    bool& Flag = Of(Node).*Spec(Row).Flag;
    Flag = !Flag;
    return true;
  }

  // The position in this list is the enum value that Choice returns and Choose stores, so the
  // texts must stand in the order of the enum's values, counted from zero.
  std::vector<std::string> Choices(int Row) const override {
    std::vector<std::string> Texts;
    if (Row == 0) return Texts;
    if (Spec(Row).Operator) Texts = ComparisonOperatorTexts();
    if (Spec(Row).OutputUnits) Texts = {Userstring(602), Userstring(603)};
    return Texts;
  }

  bool IsComparison(int Row) const override { return Row > 0 && Spec(Row).Operator; }

  // The position of the held value in Choices, or -1 for a row without choices and for a held
  // value beyond the end of the list.
  int Choice(const TVeskCriterionBase& Node, int Row) const override {
    if (Row == 0) return -1;
    const TSpec& S = Spec(Row);
    const int Held = S.Operator ? Of(Node).*S.Operator : S.OutputUnits ? Node.GetUnits() : -1;
    return Held < static_cast<int>(Choices(Row).size()) ? Held : -1;
  }

  bool Choose(TVeskCriterionBase& Node, int Row, int Index) const override {
    if (!Accepts(Node, Row) || Index < 0 || Index >= static_cast<int>(Choices(Row).size())) return false;
    // Picking the entry already held counts as no change, so the caller gets false.
    if (Index == Choice(Node, Row)) return false;
    const TSpec& S = Spec(Row);
    if (S.Operator) Of(Node).*S.Operator = static_cast<TVeskComparisonOperator>(Index);
    if (S.OutputUnits) Node.SetUnits(static_cast<TVeskUnitSystem>(Index));
    return true;
  }

private:
  // Row 1 is FTable[0]. Row must lie between 1 and the table's size; there is no range check here.
  const TSpec& Spec(int Row) const { return FTable[Row - 1]; }
  // An unchecked cast: it holds only because CriteriaRowsOf hands out these rows for nodes of
  // exactly this class. Use a row object only with the kind of node it was fetched for.
  static const TKind& Of(const TVeskCriterionBase& Node) { return static_cast<const TKind&>(Node); }
  static TKind& Of(TVeskCriterionBase& Node) { return static_cast<TKind&>(Node); }
  template <class T>
  static TCriteriaEditResult Store(T& Field, const T& Value) {
    if (Field == Value) return erUnchanged;
    Field = Value;
    return erStored;
  }

  TRowTable<TKind> FTable;
  int (*FCount)(const TKind&);
};

// ---- the tables ------------------------------------------------------------------------------

using TSection = TVeskCriterionSection;
// The units row must stay last, because SectionRowCount hides it by shortening the count: 3 rows
// are the description, comment and units, 2 leave the units out.
const TRowSpec<TSection> SectionRows[] = {
    {.Label = 601, .Kind = rkValue, .Text = &TSection::Comment},
    {.Label = 600, .Kind = rkDropDown, .OutputUnits = true},
};
// The units row belongs to a section of criteria only.
int SectionRowCount(const TSection& Section) { return Section.HasNoSubsections() ? 3 : 2; }

using TArea = TVeskAreaUnderGZCurve;
// FixedRequiredArea governs four rows through a negated box. While it is true the box is clear and
// only RequiredArea takes a value; toggling it to false ticks the box and opens LowerLimit,
// UpperLimit and UpperRequiredArea too. RequiredArea has no condition as it is used in both
// states.
const TRowSpec<TArea> AreaRows[] = {
    {.Label = 569, .Kind = rkHeader},
    {.Label = 543, .Kind = rkCheckBox, .Flag = &TArea::UseLowerAngle, .Repaints = true},
    {.Label = 538, .Kind = rkValue, .Real = &TArea::LowerAngle, .Decimals = 1, .Unit = cuAngle,
     .While = [](const TArea& C) { return C.UseLowerAngle; }},
    {.Label = 545, .Kind = rkCheckBox, .Flag = &TArea::UseEquilibriumAngle},
    {.Label = 570, .Kind = rkHeader},
    {.Label = 539, .Kind = rkValue, .Real = &TArea::UpperAngle, .Decimals = 1, .Unit = cuAngle},
    {.Label = 540, .Kind = rkCheckBox, .Flag = &TArea::UseDownfloodingAngle},
    {.Label = 541, .Kind = rkCheckBox, .Flag = &TArea::UseVanishingAngle},
    {.Label = 542, .Kind = rkCheckBox, .Flag = &TArea::UseFirstPeak},
    {.Label = 547, .Kind = rkCheckBox, .Flag = &TArea::UseAngleOfMaxGZ},
    {.Label = 546, .Kind = rkHeader},
    {.Label = 597, .Kind = rkCheckBox, .Flag = &TArea::FixedRequiredArea, .Negated = true, .Repaints = true},
    {.Label = 593, .Kind = rkValue, .Real = &TArea::LowerLimit, .Decimals = 1, .Unit = cuAngle,
     .While = [](const TArea& C) { return !C.FixedRequiredArea; }},
    {.Label = 594, .Kind = rkValue, .Real = &TArea::RequiredArea, .Decimals = 3, .Unit = cuGZArea},
    {.Label = 595, .Kind = rkValue, .Real = &TArea::UpperLimit, .Decimals = 1, .Unit = cuAngle,
     .While = [](const TArea& C) { return !C.FixedRequiredArea; }},
    {.Label = 596, .Kind = rkValue, .Real = &TArea::UpperRequiredArea, .Decimals = 3, .Unit = cuGZArea,
     .While = [](const TArea& C) { return !C.FixedRequiredArea; }},
    {.Label = 505, .Kind = rkDropDown, .Operator = &TArea::Comparison},
};

using TMaxGZ = TVeskValueOfMaxGZ;
// No row here has a While, so on an unlocked node every row but the headers can be edited, and no
// check box needs Repaints.
const TRowSpec<TMaxGZ> MaxGZRows[] = {
    {.Label = 569, .Kind = rkHeader},
    {.Label = 538, .Kind = rkValue, .Real = &TMaxGZ::LowerAngle, .Decimals = 1, .Unit = cuAngle},
    {.Label = 543, .Kind = rkCheckBox, .Flag = &TMaxGZ::UseLowerAngle},
    {.Label = 545, .Kind = rkCheckBox, .Flag = &TMaxGZ::UseEquilibriumAngle},
    {.Label = 570, .Kind = rkHeader},
    {.Label = 539, .Kind = rkValue, .Real = &TMaxGZ::UpperAngle, .Decimals = 1, .Unit = cuAngle},
    {.Label = 540, .Kind = rkCheckBox, .Flag = &TMaxGZ::UseDownfloodingAngle},
    {.Label = 542, .Kind = rkCheckBox, .Flag = &TMaxGZ::UseFirstPeak},
    {.Label = 546, .Kind = rkHeader},
    {.Label = 505, .Kind = rkDropDown, .Operator = &TMaxGZ::Comparison},
    {.Label = 506, .Kind = rkValue, .Real = &TMaxGZ::RequiredGZ, .Decimals = 3, .Unit = cuLength},
};

using TAngleGZ = TVeskAngleOfMaxGZ;
// Label 506 is shared with other tables, but the unit belongs to the row: here the requirement is
// an angle and is not converted, while in MaxGZRows it is a length and is.
const TRowSpec<TAngleGZ> AngleOfMaxGZRows[] = {
    {.Label = 570, .Kind = rkHeader},
    {.Label = 542, .Kind = rkCheckBox, .Flag = &TAngleGZ::UseFirstPeak},
    {.Label = 540, .Kind = rkCheckBox, .Flag = &TAngleGZ::UseDownfloodingAngle},
    {.Label = 546, .Kind = rkHeader},
    {.Label = 505, .Kind = rkDropDown, .Operator = &TAngleGZ::Comparison},
    {.Label = 506, .Kind = rkValue, .Real = &TAngleGZ::RequiredAngle, .Decimals = 1, .Unit = cuAngle},
};

using TGMt = TVeskValueOfGMtAt;
const TRowSpec<TGMt> GMtRows[] = {
    {.Label = 543, .Kind = rkCheckBox, .Flag = &TGMt::UserDefinedAngle, .Repaints = true},
    {.Label = 295, .Kind = rkValue, .Real = &TGMt::HeelingAngle, .Decimals = 1, .Unit = cuAngle,
     .While = [](const TGMt& C) { return !C.UserDefinedAngle; }},
    {.Label = 546, .Kind = rkHeader},
    {.Label = 505, .Kind = rkDropDown, .Operator = &TGMt::Comparison},
    {.Label = 506, .Kind = rkValue, .Real = &TGMt::RequiredGMt, .Decimals = 2, .Unit = cuLength},
};

using TWind = TVeskWindMoment;
// Switching TestStaticHeel off leaves TestDeckImmersion as it was, so the row of
// MaxDeckImmersionRatio has to test both flags; testing the second alone would leave it open under
// a closed check box. Rows without a unit, such as the gust multiplier and the ratios, are the
// same in both unit systems.
const TRowSpec<TWind> WindRows[] = {
    {.Label = 501, .Kind = rkValue, .Real = &TWind::WindPressure, .Decimals = 2, .Unit = cuAreaDensity},
    {.Label = 503, .Kind = rkValue, .Integer = &TWind::CosinePower},
    {.Label = 502, .Kind = rkValue, .Real = &TWind::GustMultiplier, .Decimals = 2},
    {.Label = 549, .Kind = rkCheckBox, .Flag = &TWind::CEAtHalfDraft},
    {.Label = 570, .Kind = rkHeader},
    {.Label = 133, .Kind = rkCheckBox, .Flag = &TWind::UseUpperAngle, .Repaints = true},
    {.Label = 539, .Kind = rkValue, .Real = &TWind::UpperAngle, .Decimals = 1, .Unit = cuAngle,
     .While = [](const TWind& C) { return C.UseUpperAngle; }},
    {.Label = 540, .Kind = rkCheckBox, .Flag = &TWind::UseDownfloodingAngle},
    {.Label = 541, .Kind = rkCheckBox, .Flag = &TWind::UseVanishingAngle},
    {.Label = 542, .Kind = rkCheckBox, .Flag = &TWind::UseFirstPeak},
    {.Label = 547, .Kind = rkCheckBox, .Flag = &TWind::UseAngleOfMaxGZ},
    {.Label = 135, .Kind = rkHeader},
    {.Label = 134, .Kind = rkCheckBox, .Flag = &TWind::UseIMORollbackAngle, .Repaints = true},
    {.Label = 135, .Kind = rkValue, .Real = &TWind::RollbackAngle, .Decimals = 1, .Unit = cuAngle,
     .While = [](const TWind& C) { return !C.UseIMORollbackAngle; }},
    {.Label = 546, .Kind = rkHeader},
    {.Label = 250, .Kind = rkCheckBox, .Flag = &TWind::TestStaticHeel, .Repaints = true},
    {.Label = 251, .Kind = rkValue, .Real = &TWind::MaxStaticHeel, .Decimals = 1, .Unit = cuAngle,
     .While = [](const TWind& C) { return C.TestStaticHeel; }},
    {.Label = 561, .Kind = rkCheckBox, .Flag = &TWind::TestDeckImmersion,
     .While = [](const TWind& C) { return C.TestStaticHeel; }, .Repaints = true},
    {.Label = 562, .Kind = rkValue, .Real = &TWind::MaxDeckImmersionRatio, .Decimals = 3,
     .While = [](const TWind& C) { return C.TestStaticHeel && C.TestDeckImmersion; }},
    {.Label = 592, .Kind = rkDropDown, .Operator = &TWind::Comparison},
    {.Label = 253, .Kind = rkValue, .Real = &TWind::RequiredAreaRatio, .Decimals = 3},
};

using TCrowding = TVeskPassengerCrowdingHeelingAngle;
// PassengerCount and CosinePower are Integer rows, so their text must parse as a whole number and
// is never converted. PassengerLocation takes a value only while UseHalfBeam is off.
const TRowSpec<TCrowding> CrowdingRows[] = {
    {.Label = 571, .Kind = rkValue, .Integer = &TCrowding::PassengerCount},
    {.Label = 572, .Kind = rkValue, .Real = &TCrowding::PassengerWeight, .Decimals = 1, .Unit = cuMass},
    {.Label = 574, .Kind = rkCheckBox, .Flag = &TCrowding::UseHalfBeam, .Repaints = true},
    {.Label = 573, .Kind = rkValue, .Real = &TCrowding::PassengerLocation, .Decimals = 3, .Unit = cuLength,
     .While = [](const TCrowding& C) { return !C.UseHalfBeam; }},
    {.Label = 503, .Kind = rkValue, .Integer = &TCrowding::CosinePower},
    {.Label = 546, .Kind = rkHeader},
    {.Label = 505, .Kind = rkDropDown, .Operator = &TCrowding::Comparison},
    {.Label = 506, .Kind = rkValue, .Real = &TCrowding::RequiredAngle, .Decimals = 1, .Unit = cuAngle},
};

using TTurning = TVeskHighSpeedTurningHeelingAngle;
// RadiusFromLength opens exactly one of two rows: LengthFraction while it is true, TurningRadius
// while it is false. The refused row still shows its value and keeps it for when the flag is
// switched back.
const TRowSpec<TTurning> TurningRows[] = {
    {.Label = 575, .Kind = rkValue, .Real = &TTurning::ServiceSpeed, .Decimals = 2, .Unit = cuKnots},
    {.Label = 576, .Kind = rkCheckBox, .Flag = &TTurning::RadiusFromLength, .Repaints = true},
    {.Label = 577, .Kind = rkValue, .Real = &TTurning::LengthFraction, .Decimals = 3,
     .While = [](const TTurning& C) { return C.RadiusFromLength; }},
    {.Label = 578, .Kind = rkValue, .Real = &TTurning::TurningRadius, .Decimals = 3, .Unit = cuLength,
     .While = [](const TTurning& C) { return !C.RadiusFromLength; }},
    {.Label = 579, .Kind = rkCheckBox, .Flag = &TTurning::LeverFromHalfDraft, .Repaints = true},
    {.Label = 580, .Kind = rkValue, .Real = &TTurning::Lever, .Decimals = 3, .Unit = cuLength,
     .While = [](const TTurning& C) { return !C.LeverFromHalfDraft; }},
    {.Label = 581, .Kind = rkValue, .Real = &TTurning::ConstantMultiplier, .Decimals = 3},
    {.Label = 503, .Kind = rkValue, .Integer = &TTurning::CosinePower},
    {.Label = 546, .Kind = rkHeader},
    {.Label = 505, .Kind = rkDropDown, .Operator = &TTurning::Comparison},
    {.Label = 506, .Kind = rkValue, .Real = &TTurning::RequiredAngle, .Decimals = 1, .Unit = cuAngle},
};

// Compares the exact class, which is what makes the cast in Of valid. A class derived from TKind
// does not match and needs rows of its own.
template <class TKind>
const TCriteriaRows* RowsIf(const TVeskCriterionBase& Node, const TKindRows<TKind>& Rows) {
  return typeid(Node) == typeid(TKind) ? &Rows : nullptr;
}

}  // namespace

std::vector<std::string> ComparisonOperatorTexts() {
  std::vector<std::string> Texts;
  // Runs on an int since the enum has no increment of its own, and includes coGreater. The
  // operators must have consecutive values from coLess to coGreater.
  for (int Operator = coLess; Operator <= coGreater; ++Operator)
    Texts.push_back(ComparisonOperatorText(static_cast<TVeskComparisonOperator>(Operator)));
  return Texts;
}

// The row objects are built once, on the first call, and shared by all nodes of their kind; the
// caller must not delete them, and the pointer stays good when the node goes. A new kind needs a
// table, a static here and an entry in the loop below, or its nodes get nullptr. At most one entry
// of that loop is not null, so its order does not matter.
const TCriteriaRows* CriteriaRowsOf(const TVeskCriterionBase* Node) {
  static const TKindRows<TSection> Section(SectionRows, SectionRowCount);
  static const TKindRows<TArea> Area(AreaRows);
  static const TKindRows<TMaxGZ> MaxGZ(MaxGZRows);
  static const TKindRows<TAngleGZ> AngleOfMaxGZ(AngleOfMaxGZRows);
  static const TKindRows<TGMt> GMt(GMtRows);
  static const TKindRows<TWind> Wind(WindRows);
  static const TKindRows<TCrowding> Crowding(CrowdingRows);
  static const TKindRows<TTurning> Turning(TurningRows);
  if (!Node) return nullptr;
  for (const TCriteriaRows* Rows :
       {RowsIf(*Node, Section), RowsIf(*Node, Area), RowsIf(*Node, MaxGZ), RowsIf(*Node, AngleOfMaxGZ),
        RowsIf(*Node, GMt), RowsIf(*Node, Wind), RowsIf(*Node, Crowding), RowsIf(*Node, Turning)})
    if (Rows) return Rows;
  return nullptr;
}

// Zero for no node and for a class without rows; a node with rows has at least its description, so
// zero never stands for an empty table.
int CriteriaRowCount(const TVeskCriterionBase* Node) {
  const TCriteriaRows* Rows = CriteriaRowsOf(Node);
  return Rows ? Rows->Count(*Node) : 0;
}
