#pragma once
// The model's progress bar through one long loop: the guard sets the bar up, the
// loop steps it, and the destructor gives the bar back empty (no progress, no
// text) however the loop ends, an exception included. Without a bar attached to
// the model every call does nothing.

#include <string>

class TVeskCraft;
class TVeskProgressIndicator;

class TVeskProgress {
public:
  // Max steps make a full bar (0: a text only). Text is shown until the first
  // step, the bar's status-text mode; an empty text shows nothing.
  TVeskProgress(const TVeskCraft& Model, int Max, const std::string& Text = {});
  ~TVeskProgress();
  TVeskProgress(const TVeskProgress&) = delete;
  TVeskProgress& operator=(const TVeskProgress&) = delete;

  // One step more.
  void Step();
  void SetPosition(int Position);
  int GetPosition() const { return FPosition; }

private:
  // The bar that was set up is the one reset, even if the model's changes.
  TVeskProgressIndicator* FBar;
  int FPosition = 0;
};
