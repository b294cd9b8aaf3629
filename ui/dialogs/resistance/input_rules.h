#pragma once
// Which inputs of the resistance dialog are open: each row of inputs is needed by
// a set of methods, and some only under a condition of the hull data. A row is
// open when one of its methods is checked and its condition holds. Only Delft
// Series '98 and Kaper can be checked, so the rows of the other three methods
// stay closed; they show their stored values.

#include <cstdint>

struct TVeskSharedInputValues;

// The methods by their index in the rows' sets.
enum TResistanceMethod : uint8_t {
  rmHoltropMennen = 0,
  rmHollenbach = 1,
  rmOortmerssen = 2,
  rmDelftSeries98 = 3,
  rmKaper = 4
};
// A set of methods, one bit per index.
using TResistanceMethods = uint8_t;
constexpr TResistanceMethods MethodBit(TResistanceMethod Method) { return static_cast<TResistanceMethods>(1u << Method); }

enum TResistanceInput {
  riDraft,
  riTrim,
  riLpp,
  riLengthOverSurface,
  riLwl,
  riBeam,
  riBwl,
  riTransomLocation,
  riExtractTransomData,
  riTransomArea,
  riDisplacement,
  riLCB,
  riMidshipArea,
  riWaterplaneArea,
  riLCF,
  riEstimateEntranceAngle,
  riEntranceAngle,
  riWettedSurface,
  riSternType,
  riPropellerCount,
  riRudderCount,
  riThrusterCount,
  riPropellerDiameter,
  riBladeCount,
  riBladeAreaRatio,
  riPitchRatio,
  riShaftArea,
  riShaftBracketCount,
  riBossingCount,
  riShaftBracketArea,
  riBossingArea,
  riSkegCount,
  riSkegArea,
  riRudderArea,
  riThrusterDiameter,
  riBulbLocation,
  riExtractBulbData,
  riBulbArea,
  riBulbCogHeight,
  riInputCount
};

// The methods that need the row.
TResistanceMethods InputMethods(TResistanceInput Input);
// The row's own condition on the hull data (Checked: the checked methods).
bool InputCondition(TResistanceInput Input, const TVeskSharedInputValues& Data, TResistanceMethods Checked);
// One of Methods is checked and the condition holds.
bool InputEnabled(TResistanceInput Input, const TVeskSharedInputValues& Data, TResistanceMethods Checked);
