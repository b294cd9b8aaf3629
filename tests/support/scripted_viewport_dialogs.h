#pragma once
// Viewport dialogs for tests: the save-image dialog answers from a script (size
// and name, or a cancel) and records what it proposed; the blending and lighting
// dialogs run a test's callback in place of the user and answer its result.

#include <functional>
#include <string>
#include <vector>

#include "support/scripted_answers.h"
#include "viewport/viewport_dialogs.h"

struct TImageAnswer {
  int Width = 0, Height = 0;
  std::string FileName;
};

class TScriptedViewportDialogs final : public TVeskViewportDialogs, public TScriptedAnswers<TImageAnswer> {
public:
  TScriptedViewportDialogs() { SetViewportDialogs(this); }
  ~TScriptedViewportDialogs() override { SetViewportDialogs(nullptr); }
  TScriptedViewportDialogs(const TScriptedViewportDialogs&) = delete;
  TScriptedViewportDialogs& operator=(const TScriptedViewportDialogs&) = delete;

  bool SaveImage(TVeskViewport&, int& Width, int& Height, std::string& FileName) override {
    Proposed.push_back(TImageAnswer{Width, Height, FileName});
    TImageAnswer Answer;
    if (!Next(Answer)) return false;
    Width = Answer.Width, Height = Answer.Height, FileName = Answer.FileName;
    return true;
  }
  bool BackgroundBlending(TVeskViewport& Viewport) override { return Blending && Blending(Viewport); }
  bool Lighting(TVeskViewport& Viewport) override { return Lights && Lights(Viewport); }

  std::vector<TImageAnswer> Proposed;
  std::function<bool(TVeskViewport&)> Blending, Lights;
};
