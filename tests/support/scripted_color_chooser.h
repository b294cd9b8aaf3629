#pragma once
// A colour-chooser service for tests: records the preset colour of every call and
// answers from a script in order; an empty script, or a scripted Cancel, cancels.

#include <deque>
#include <optional>
#include <vector>

#include "platform/color_chooser.h"

class TScriptedColorChooser final : public TColorChooserService {
public:
  TScriptedColorChooser() { SetColorChooserService(this); }
  ~TScriptedColorChooser() override { SetColorChooserService(nullptr); }
  TScriptedColorChooser(const TScriptedColorChooser&) = delete;
  TScriptedColorChooser& operator=(const TScriptedColorChooser&) = delete;

  void Answer(TColor Color) { FAnswers.emplace_back(Color); }
  void Cancel() { FAnswers.emplace_back(std::nullopt); }

  bool Choose(TColor& Color) override {
    Presets.push_back(Color);
    if (FAnswers.empty()) return false;
    const std::optional<TColor> Next = FAnswers.front();
    FAnswers.pop_front();
    if (!Next) return false;
    Color = *Next;
    return true;
  }

  std::vector<TColor> Presets;

private:
  std::deque<std::optional<TColor>> FAnswers;
};
