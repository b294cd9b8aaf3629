#pragma once
// What the model asks of a hydrostatic calculation. Every live calculation
// registers itself with its model (TVeskCraft::RegisterHydrostaticCalc) and
// unregisters when it is destroyed; the model tells it when its results are stale
// and carries its draft and trim along when the whole model is scaled.

class TVeskHydrostaticCalcBase {
public:
  virtual ~TVeskHydrostaticCalcBase() = default;
  // False discards the results, which are computed anew when next asked for.
  virtual void SetCalculated(bool Value) = 0;
  virtual float GetDraft() const = 0;
  virtual void SetDraft(float Draft) = 0;
  // Draft forward minus draft aft.
  virtual float GetTrim() const = 0;
  virtual void SetTrim(float Trim) = 0;
};
