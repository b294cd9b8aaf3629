#pragma once
// A colour-chooser service for tests: records the preset colour of every call and
// answers from a script in order; an empty script, or a scripted Cancel, cancels.

#include <vector>

#include "platform/color_chooser.h"
#include "support/scripted_answers.h"

class TScriptedColorChooser final : public TColorChooserService, public TScriptedAnswers<TColor> {
public:
  TScriptedColorChooser() { SetColorChooserService(this); }
  ~TScriptedColorChooser() override { SetColorChooserService(nullptr); }
  TScriptedColorChooser(const TScriptedColorChooser&) = delete;
  TScriptedColorChooser& operator=(const TScriptedColorChooser&) = delete;

  bool Choose(TColor& Color) override {
    Presets.push_back(Color);
    return Next(Color);
  }

  std::vector<TColor> Presets;
};
