#include "model/progress.h"

#include <cstdio>

#include "model/craft.h"

TVeskProgress::TVeskProgress(const TVeskCraft& Model, int Max, const std::string& Text) : FBar(Model.ProgressBar) {
  if (!FBar) return;
  FBar->SetPosition(0);
  FBar->SetMax(Max);
  if (!Text.empty()) FBar->ShowText(Text);
}

TVeskProgress::~TVeskProgress() {
  if (!FBar) return;
  // A bar that fails to repaint must not end the program from a destructor.
  try {
    FBar->SetPosition(0);
    FBar->ShowText("");
  } catch (...) {
    std::fprintf(stderr, "KORVAline: the progress bar could not be reset\n");
  }
}

void TVeskProgress::Step() { SetPosition(FPosition + 1); }

void TVeskProgress::SetPosition(int Position) {
  FPosition = Position;
  if (FBar) FBar->SetPosition(Position);
}
