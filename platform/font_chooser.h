#pragma once
// The font chooser (scalable fonts only, preset with the current font, no style).
// The program installs the Qt dialog at start-up; tests install a scripted service.

#include <cstdint>
#include <string>

struct TFontChoice {
  std::string Name;
  int32_t Size = 8;  // points
  bool operator==(const TFontChoice&) const = default;
};

class TFontChooserService {
public:
  virtual ~TFontChooserService() = default;
  // Font holds the preset and receives the choice; false when cancelled (Font is
  // then unchanged).
  virtual bool Choose(TFontChoice& Font) = 0;
};

// nullptr restores the headless default, which cancels every choice.
void SetFontChooserService(TFontChooserService* Service);
TFontChooserService* GetFontChooserService();

bool PromptFont(TFontChoice& Font);
