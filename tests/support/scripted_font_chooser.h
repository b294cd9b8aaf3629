#pragma once
// A font-chooser service for tests: records the preset font of every call and
// answers from a script in order; an empty script, or a scripted Cancel, cancels.

#include <vector>

#include "platform/font_chooser.h"
#include "support/scripted_answers.h"

class TScriptedFontChooser final : public TFontChooserService, public TScriptedAnswers<TFontChoice> {
public:
  TScriptedFontChooser() { SetFontChooserService(this); }
  ~TScriptedFontChooser() override { SetFontChooserService(nullptr); }
  TScriptedFontChooser(const TScriptedFontChooser&) = delete;
  TScriptedFontChooser& operator=(const TScriptedFontChooser&) = delete;

  bool Choose(TFontChoice& Font) override {
    Presets.push_back(Font);
    return Next(Font);
  }

  std::vector<TFontChoice> Presets;
};
