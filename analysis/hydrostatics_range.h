#pragma once
// The range of the hydrostatics table: drafts from StartDraft to EndDraft in steps
// of DraftStep, at Trim (draft forward minus draft aft). A step that is not
// positive, or an end not above the start, gives the start draft alone.

struct TVeskHydrostaticsRange {
  float StartDraft = 0;
  float EndDraft = 0;
  float DraftStep = 0;
  float Trim = 0;
  bool operator==(const TVeskHydrostaticsRange&) const = default;
};
