/*
 * Looks up what each input row needs in one constant table, with the enumerator itself as the
 * index. Each entry pairs a set of methods with a condition on the hull data, and a row is open
 * when its set shares a bit with the checked methods and its condition holds. Nothing is kept
 * between calls, so the answer has to be asked for again whenever the data or the check marks
 * change.
 */
#include "ui/dialogs/resistance/input_rules.h"

#include <array>

#include "analysis/resistance.h"

namespace {

using TData = TVeskSharedInputValues;

// The bits are 1, 2, 4, 8 and 16, so HM | KA is 17 and All is 31.
constexpr TResistanceMethods HM = MethodBit(rmHoltropMennen), HB = MethodBit(rmHollenbach),
                             OO = MethodBit(rmOortmerssen), DS = MethodBit(rmDelftSeries98), KA = MethodBit(rmKaper);
constexpr TResistanceMethods All = HM | HB | OO | DS | KA;

// Condition also receives the checked methods because two of the conditions depend on them as well
// as on the data.
struct TInputRule {
  TResistanceInput Input;
  TResistanceMethods Methods;
  bool (*Condition)(const TData&, TResistanceMethods Checked);
};

bool Always(const TData&, TResistanceMethods) { return true; }
bool NotExtracting(const TData& D, TResistanceMethods) { return !D.ExtractFromModel; }
bool ExtractingTransom(const TData& D, TResistanceMethods) { return D.ExtractTransomData; }
bool NotExtractingTransom(const TData& D, TResistanceMethods) { return !D.ExtractTransomData; }
// Both flags must be off here, while the estimate row needs only extraction off; its check box
// therefore stays open to switch the estimate off again.
bool AngleTyped(const TData& D, TResistanceMethods) { return !D.ExtractFromModel && !D.EstimateEntranceAngle; }
bool HasPropeller(const TData& D, TResistanceMethods) { return D.NumberOfPropellers > 0; }
// With HM checked one propeller is enough, even at zero brackets: the bracket count is a row of HB
// alone and may be closed then.
bool HasShaftBrackets(const TData& D, TResistanceMethods Checked) {
  return D.NumberOfPropellers > 0 && (D.NumberOfShaftBrackets > 0 || (Checked & HM));
}
bool HasBossings(const TData& D, TResistanceMethods Checked) {
  return D.NumberOfPropellers > 0 && (D.NumberOfBossings > 0 || (Checked & HM));
}
bool HasSkeg(const TData& D, TResistanceMethods) { return D.NumberOfSkegs > 0; }
bool HasRudder(const TData& D, TResistanceMethods) { return D.NumberOfRudders > 0; }
bool HasThruster(const TData& D, TResistanceMethods) { return D.NumberOfThrusters > 0; }
bool ExtractingBulb(const TData& D, TResistanceMethods) { return D.ExtractBulbData; }
bool NotExtractingBulb(const TData& D, TResistanceMethods) { return !D.ExtractBulbData; }

// In the order of TResistanceInput.
constexpr TInputRule Rules[] = {
    {riDraft, All, Always},
    {riTrim, HM | HB, Always},
    {riLpp, All, NotExtracting},
    {riLengthOverSurface, HB, NotExtracting},
    {riLwl, All, NotExtracting},
    {riBeam, 0, NotExtracting},
    {riBwl, All, NotExtracting},
    {riTransomLocation, HM | KA, ExtractingTransom},
    {riExtractTransomData, HM | KA, Always},
    {riTransomArea, HM | KA, NotExtractingTransom},
    {riDisplacement, All, NotExtracting},
    {riLCB, HM | OO | DS | KA, NotExtracting},
    {riMidshipArea, All, NotExtracting},
    {riWaterplaneArea, HM | OO | DS, NotExtracting},
    {riLCF, DS, NotExtracting},
    {riEstimateEntranceAngle, HM | OO, NotExtracting},
    {riEntranceAngle, HM | OO | KA, AngleTyped},
    {riWettedSurface, All, NotExtracting},
    {riSternType, HM, Always},
    {riPropellerCount, HM | HB, Always},
    {riRudderCount, HM | HB, Always},
    {riThrusterCount, HM | HB, Always},
    {riPropellerDiameter, HM | HB, HasPropeller},
    {riBladeCount, HM | HB, HasPropeller},
    {riBladeAreaRatio, HM | HB, HasPropeller},
    {riPitchRatio, HM | HB, HasPropeller},
    {riShaftArea, HM, HasPropeller},
    {riShaftBracketCount, HB, HasPropeller},
    {riBossingCount, HB, HasPropeller},
    {riShaftBracketArea, HM, HasShaftBrackets},
    {riBossingArea, HM, HasBossings},
    {riSkegCount, HM, Always},
    {riSkegArea, HM, HasSkeg},
    {riRudderArea, HM, HasRudder},
    {riThrusterDiameter, HM, HasThruster},
    {riBulbLocation, HM, ExtractingBulb},
    {riExtractBulbData, HM, Always},
    {riBulbArea, HM, NotExtractingBulb},
    {riBulbCogHeight, HM, NotExtractingBulb},
};
static_assert(std::size(Rules) == riInputCount);

// The size check above does not notice two swapped rows, which would give each input the other's
// rule; this one stops the build.
constexpr bool InOrder() {
  for (int i = 0; i < riInputCount; ++i)
    if (Rules[i].Input != i) return false;
  return true;
}
static_assert(InOrder(), "the rules follow TResistanceInput");

// An index past the table, riInputCount included, gets the riDraft rule instead of reading beyond
// the array.
const TInputRule& Rule(TResistanceInput Input) { return Rules[Input < riInputCount ? Input : riDraft]; }

}  // namespace

TResistanceMethods InputMethods(TResistanceInput Input) { return Rule(Input).Methods; }

// May be true for a row whose methods are all unchecked; InputEnabled joins both tests.
bool InputCondition(TResistanceInput Input, const TVeskSharedInputValues& Data, TResistanceMethods Checked) {
  return Rule(Input).Condition(Data, Checked);
}

// For riEntranceAngle the set is 1 + 4 + 16 = 21. With KA checked, 21 & 16 is not zero and
// AngleTyped decides; with DS, 21 & 8 is 0 and the condition is not run. The empty set of riBeam
// keeps that row closed for any Checked.
bool InputEnabled(TResistanceInput Input, const TVeskSharedInputValues& Data, TResistanceMethods Checked) {
  return (InputMethods(Input) & Checked) && InputCondition(Input, Data, Checked);
}
